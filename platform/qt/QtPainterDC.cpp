#include "platform/qt/QtPainterDC.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QStaticText>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

QColor ToQColor(COLORREF c) {
    return QColor(static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)),
                  static_cast<int>(GetBValue(c)));
}

int Round(double v) {
    return static_cast<int>(std::lround(v));
}

// The height a font asks for, in device pixels, before the cell/character
// distinction is applied.
constexpr int kDefaultFontPixels = 13;

// Texts laid out once: a window draws the same labels, scale numbers and
// title lines at every repaint, and the labels measure "x" and "II" for each
// label. Per font (and device resolution), the ascent and descent, and per
// text its advance and its glyphs. The cache lives across surfaces, for the
// GUI thread's pictures; it forgets a font's texts when they grow past a
// bound, and every font when there are too many.
struct LaidOutText {
    double advance = 0;
    bool prepared = false;
    QStaticText glyphs;
};

struct FontTexts {
    QFont font;
    int dpiX = 0;
    int dpiY = 0;
    double ascent = 0;
    double descent = 0;
    std::unordered_map<std::string, LaidOutText> texts;
};

constexpr size_t kMaxFonts = 16;
constexpr size_t kMaxTextsPerFont = 20000;

struct TextCache {
    std::vector<std::unique_ptr<FontTexts>> fonts;
    unsigned generation = 1; // changes whenever a FontTexts goes
};

void ForgetTexts();

TextCache& Texts() {
    // Never destroyed with the statics: the glyphs must go before the
    // application's fonts, at its end.
    static TextCache* cache = [] {
        qAddPostRoutine(ForgetTexts);
        return new TextCache;
    }();
    return *cache;
}

void ForgetTexts() {
    TextCache& cache = Texts();
    cache.fonts.clear();
    ++cache.generation;
}

FontTexts& TextsOf(const QFont& font, const QPaintDevice* device) {
    TextCache& cache = Texts();
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    for (const auto& f : cache.fonts) {
        if (f->dpiX == dpiX && f->dpiY == dpiY && f->font == font) {
            return *f;
        }
    }
    if (cache.fonts.size() >= kMaxFonts) {
        cache.fonts.clear();
        ++cache.generation;
    }
    auto entry = std::make_unique<FontTexts>();
    entry->font = font;
    entry->dpiX = dpiX;
    entry->dpiY = dpiY;
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    entry->ascent = metrics.ascent();
    entry->descent = metrics.descent();
    cache.fonts.push_back(std::move(entry));
    return *cache.fonts.back();
}

LaidOutText& TextIn(FontTexts& font, const std::string& text, const QPaintDevice* device) {
    auto found = font.texts.find(text);
    if (found != font.texts.end()) {
        return found->second;
    }
    if (font.texts.size() >= kMaxTextsPerFont) {
        font.texts.clear();
    }
    LaidOutText& t = font.texts[text];
    const QFontMetricsF metrics(font.font, const_cast<QPaintDevice*>(device));
    t.advance = metrics.horizontalAdvance(QString::fromStdString(text));
    return t;
}

// A text that the painter lays out as one line of glyphs, the same whether
// drawn at once or from its glyphs laid out before: no control characters
// (line breaks, tabs), which drawing a string treats on its own.
bool PlainLine(const std::string& text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

} // namespace

QtPainterDC::QtPainterDC(QPainter* painter, QSize deviceSize, bool printing)
    : m_painter(painter), m_size(deviceSize), m_printing(printing),
      m_rasterOps(painter && painter->paintEngine() &&
                  painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
    if (m_painter) {
        // The old system drew lines and fills without smoothing; text keeps
        // the platform's own rendering.
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
        m_antialiasing = 0;
    }
}

QtPainterDC::~QtPainterDC() {
    Flush();
}

void QtPainterDC::SetBatchLines(bool batch) {
    if (!batch) {
        Flush();
    }
    m_batchLines = batch;
}

void QtPainterDC::Flush() {
    if (!m_painter) {
        return;
    }
    if (!m_pendingLines.empty()) {
        SetAntialiasing(false);
        m_painter->drawLines(m_pendingLines.data(), static_cast<int>(m_pendingLines.size()));
        m_pendingLines.clear();
    }
    if (!m_pendingSmoothLines.empty()) {
        SetAntialiasing(true);
        m_painter->drawLines(m_pendingSmoothLines.data(),
                             static_cast<int>(m_pendingSmoothLines.size()));
        m_pendingSmoothLines.clear();
    }
}

void QtPainterDC::SetAntialiasing(bool on) {
    if (m_antialiasing != (on ? 1 : 0)) {
        m_painter->setRenderHint(QPainter::Antialiasing, on);
        m_antialiasing = on ? 1 : 0;
    }
}

int QtPainterDC::GetDeviceCaps(int index) const {
    QPaintDevice* device = m_painter ? m_painter->device() : nullptr;
    switch (index) {
    case HORZRES:
        return m_size.width();
    case VERTRES:
        return m_size.height();
    case LOGPIXELSX:
        return device ? device->logicalDpiX() : 96;
    case LOGPIXELSY:
        return device ? device->logicalDpiY() : 96;
    default:
        return 0;
    }
}

CRect QtPainterDC::GetClipBox() const {
    QRect device(QPoint(0, 0), m_size);
    if (m_painter && m_painter->hasClipping()) {
        device = device.intersected(m_painter->clipBoundingRect().toAlignedRect());
    }
    const CPoint a = DPtoLP({device.left(), device.top()});
    const CPoint b = DPtoLP({device.left() + device.width(), device.top() + device.height()});
    CRect r(a.x, a.y, b.x, b.y);
    r.NormalizeRect();
    return r;
}

QString QtPainterDC::FamilyFor(const std::string& faceName, unsigned char pitchAndFamily) {
    const QString face = QString::fromStdString(faceName);
    if (!face.isEmpty() && face != QLatin1String("Label") && QFontDatabase::hasFamily(face)) {
        return face;
    }
    const unsigned family = pitchAndFamily & 0xF0u;
    const unsigned pitch = pitchAndFamily & 0x0Fu;
    if (family == FF_MODERN || pitch == FIXED_PITCH) {
        return QStringLiteral("DejaVu Sans Mono");
    }
    if (family == FF_ROMAN) {
        return QStringLiteral("DejaVu Serif");
    }
    return QStringLiteral("DejaVu Sans");
}

QFont QtPainterDC::DeviceFont(const CFont& font) const {
    const double scale = ScaleY();
    if (m_fontCached && font == m_cachedFor && scale == m_cachedScale) {
        return m_cachedFont;
    }
    m_cachedFont = MakeFont(font);
    m_cachedFor = font;
    m_cachedScale = scale;
    m_fontCached = true;
    return m_cachedFont;
}

QFont QtPainterDC::MakeFont(const CFont& font) const {
    QFont f(FamilyFor(font.faceName, font.pitchAndFamily));
    const unsigned family = font.pitchAndFamily & 0xF0u;
    if (family == FF_MODERN || (font.pitchAndFamily & 0x0Fu) == FIXED_PITCH) {
        f.setStyleHint(QFont::Monospace);
        f.setFixedPitch(true);
    } else if (family == FF_ROMAN) {
        f.setStyleHint(QFont::Serif);
    } else {
        f.setStyleHint(QFont::SansSerif);
    }
    f.setWeight(static_cast<QFont::Weight>(font.weight <= 0 ? FW_NORMAL
                                                            : std::clamp(font.weight, 1, 1000)));
    f.setItalic(font.italic != 0);
    f.setUnderline(font.underline != 0);
    f.setStrikeOut(font.strikeOut != 0);
    f.setKerning(false);

    // A positive height is the cell height (ascent plus descent), a negative
    // one the character height (the em size), both in logical units.
    const double pixels = std::fabs(font.height * ScaleY());
    if (font.height == 0 || pixels < 0.5) {
        f.setPixelSize(font.height == 0 ? kDefaultFontPixels : 1);
        return f;
    }
    f.setPixelSize(std::max(1, Round(pixels)));
    if (font.height > 0) {
        const QFontMetricsF metrics(f, m_painter ? m_painter->device() : nullptr);
        const double cell = metrics.ascent() + metrics.descent();
        if (cell > 0) {
            f.setPixelSize(std::max(1, Round(pixels * pixels / cell)));
        }
    }
    return f;
}

void QtPainterDC::ApplyRasterOp() {
    const int rop = GetROP2();
    if (rop == m_appliedRop || !m_painter) {
        return;
    }
    Flush();
    m_appliedRop = rop;
    if (!m_rasterOps) {
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    switch (rop) {
    case R2_NOTXORPEN:
        // ~(pen ^ screen): drawing the same line twice restores the screen.
        m_painter->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        break;
    case R2_NOT:
        m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        break;
    default:
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
}

void QtPainterDC::ApplyPen() {
    const CPen& pen = GetCurrentPen();
    const double scale = std::fabs(ScaleX());
    if (m_penApplied && pen == m_appliedPen && scale == m_appliedScale) {
        return;
    }
    Flush();
    m_penApplied = true;
    m_appliedPen = pen;
    m_appliedScale = scale;
    if (pen.style == PS_NULL) {
        m_painter->setPen(Qt::NoPen);
        return;
    }
    const int width = pen.width <= 0 ? 1 : std::max(1, Round(pen.width * scale));
    QPen q(ToQColor(pen.color));
    q.setWidth(width);
    q.setStyle(pen.style == PS_DOT ? Qt::DotLine : Qt::SolidLine);
    // Wide pens end and join round, as the old system's geometric pens did.
    q.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    q.setJoinStyle(width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    m_painter->setPen(q);
}

void QtPainterDC::DrawLine(CPoint from, CPoint to) {
    if (!m_painter) {
        return;
    }
    ApplyRasterOp();
    ApplyPen();
    const CPoint a = LPtoDP(from);
    const CPoint b = LPtoDP(to);
    // Smoothed lines keep their pixel geometry. A raster operation must
    // stay exact (drawing a rubber line twice restores the picture), so it
    // is never smoothed.
    const bool smooth = m_smoothLines && GetROP2() == R2_COPYPEN;
    const int width = m_painter->pen().width();
    // The painter draws a run of one-pixel lines given together line by
    // line, as it draws them one at a time; a wider pen fills the run's
    // outline as one shape, which differs where the lines overlap.
    const bool batch = m_batchLines && width <= 1 && m_painter->pen().style() != Qt::NoPen;
    if (batch && smooth != m_pendingSmooth) {
        Flush();
    }
    // An odd-width line through pixel centres covers whole pixels, at any
    // device pixel ratio, instead of two half-lit rows.
    const double centre = width % 2 == 1 ? 0.5 : 0.0;
    const QLine whole(a.x, a.y, b.x, b.y);
    const QLineF smoothed(QPointF(a.x + centre, a.y + centre), QPointF(b.x + centre, b.y + centre));
    if (batch) {
        m_pendingSmooth = smooth;
        if (smooth) {
            m_pendingSmoothLines.push_back(smoothed);
        } else {
            m_pendingLines.push_back(whole);
        }
        return;
    }
    Flush();
    SetAntialiasing(smooth);
    if (smooth) {
        m_painter->drawLine(smoothed);
    } else {
        m_painter->drawLine(whole);
    }
}

void QtPainterDC::DrawText(CPoint at, const std::string& text) {
    if (!m_painter || text.empty()) {
        return;
    }
    Flush();
    const QFont font = DeviceFont(GetCurrentFont());
    QPaintDevice* device = m_painter->device();
    FontTexts& texts = TextsOf(font, device);
    LaidOutText& laid = TextIn(texts, text, device);
    const double width = laid.advance;
    const double ascent = texts.ascent;
    const double descent = texts.descent;
    const unsigned align = GetTextAlign();

    // The reference point in the text's own (rotated) frame.
    double dx = 0;
    if ((align & TA_HORZ_MASK) == TA_CENTER) {
        dx = -width / 2;
    } else if ((align & TA_HORZ_MASK) == TA_RIGHT) {
        dx = -width;
    }
    double dy = ascent; // TA_TOP: the top of the cell at the point
    if ((align & TA_VERT_MASK) == TA_BASELINE) {
        dy = 0;
    } else if ((align & TA_VERT_MASK) == TA_BOTTOM) {
        dy = -descent;
    }

    const CPoint p = LPtoDP(at);
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->translate(p.x, p.y);
    // Escapement is counter-clockwise in tenths of a degree; Qt turns clockwise.
    m_painter->rotate(-GetCurrentFont().escapement / 10.0);
    m_painter->setFont(font);
    if (GetBkMode() == OPAQUE) {
        m_painter->fillRect(QRectF(dx, dy - ascent, width, ascent + descent),
                            ToQColor(GetBkColor()));
    }
    m_painter->setPen(ToQColor(GetTextColor()));
    // On the screen's images the glyphs laid out at an earlier repaint are
    // drawn again, placed by the top of the line as the string's would be.
    const bool reuseGlyphs = m_reuseGlyphs && !m_printing && m_painter->paintEngine() &&
                             m_painter->paintEngine()->type() == QPaintEngine::Raster &&
                             PlainLine(text);
    if (reuseGlyphs) {
        if (!laid.prepared) {
            laid.glyphs.setTextFormat(Qt::PlainText);
            laid.glyphs.setText(QString::fromStdString(text));
            laid.glyphs.prepare(m_painter->transform(), font);
            laid.prepared = true;
        }
        m_painter->drawStaticText(QPointF(dx, dy - ascent), laid.glyphs);
    } else {
        m_painter->drawText(QPointF(dx, dy), QString::fromStdString(text));
    }
    m_painter->restore();
    m_penApplied = false;
    m_appliedRop = -1;
}

CSize QtPainterDC::MeasureText(const std::string& text) const {
    const QFont font = DeviceFont(GetCurrentFont());
    const double sx = std::fabs(ScaleX());
    const double sy = std::fabs(ScaleY());
    if (sx == 0 || sy == 0) {
        return {};
    }
    QPaintDevice* device = m_painter ? m_painter->device() : nullptr;
    FontTexts& texts = TextsOf(font, device);
    const double width = TextIn(texts, text, device).advance;
    const double height = texts.ascent + texts.descent;
    return {Round(width / sx), Round(height / sy)};
}

void QtPainterDC::FillRect(const CRect& rect, COLORREF color) {
    if (!m_painter) {
        return;
    }
    const CPoint a = LPtoDP(rect.TopLeft());
    const CPoint b = LPtoDP(rect.BottomRight());
    CRect d(a.x, a.y, b.x, b.y);
    d.NormalizeRect();
    Flush();
    // A pattern copy replaces the pixels whatever the line raster operation.
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->fillRect(QRect(d.left, d.top, d.Width(), d.Height()), ToQColor(color));
    m_painter->restore();
    m_penApplied = false;
    m_appliedRop = -1;
}
