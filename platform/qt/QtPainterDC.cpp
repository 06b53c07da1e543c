#include "platform/qt/QtPainterDC.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QTextLayout>
#include <QTransform>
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
    // The glyphs, laid out the first time they were asked for (laidOut);
    // none for a text not drawn from them.
    bool laidOut = false;
    std::shared_ptr<const TextGlyphs> run;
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
        if (f->dpiX == dpiX && f->dpiY == dpiY && (f->font.isCopyOf(font) || f->font == font)) {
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
    for (const MadeFont& made : m_madeFonts) {
        if (made.scale == scale && made.logical == font) {
            return made.font;
        }
    }
    // A drawing goes back and forth between a few fonts (labels, numbers,
    // titles): the last few made are kept.
    constexpr size_t kKept = 4;
    if (m_madeFonts.size() >= kKept) {
        m_madeFonts.erase(m_madeFonts.begin());
    }
    m_madeFonts.push_back({font, scale, MakeFont(font)});
    return m_madeFonts.back().font;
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

namespace {

// How a text sits in its own (rotated) frame: its advance, the font's
// ascent and descent, and the reference point's offset from the pen
// position by the alignment.
struct TextPlacement {
    double width = 0;
    double ascent = 0;
    double descent = 0;
    double dx = 0;
    double dy = 0;
    LaidOutText* laid = nullptr; // in the shared cache, where that was used
};

TextPlacement Align(double width, double ascent, double descent, unsigned align) {
    TextPlacement t;
    t.width = width;
    t.ascent = ascent;
    t.descent = descent;
    if ((align & TA_HORZ_MASK) == TA_CENTER) {
        t.dx = -width / 2;
    } else if ((align & TA_HORZ_MASK) == TA_RIGHT) {
        t.dx = -width;
    }
    t.dy = ascent; // TA_TOP: the top of the cell at the point
    if ((align & TA_VERT_MASK) == TA_BASELINE) {
        t.dy = 0;
    } else if ((align & TA_VERT_MASK) == TA_BOTTOM) {
        t.dy = -descent;
    }
    return t;
}

TextPlacement PlaceText(const QFont& font, const QPaintDevice* device, const std::string& text,
                        unsigned align, bool shared) {
    if (shared) {
        FontTexts& texts = TextsOf(font, device);
        LaidOutText& laid = TextIn(texts, text, device);
        TextPlacement t = Align(laid.advance, texts.ascent, texts.descent, align);
        t.laid = &laid;
        return t;
    }
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    return Align(metrics.horizontalAdvance(QString::fromStdString(text)), metrics.ascent(),
                 metrics.descent(), align);
}

// The glyphs of a text laid out once in the shared layouts (laid, with the
// font's ascent and descent), for drawing from plain glyphs of the font
// itself; nullptr otherwise (control characters, glyphs of a font standing
// in, underlined or struck-out fonts).
std::shared_ptr<const TextGlyphs> RunOf(LaidOutText& laid, double ascent, double descent,
                                        const QFont& font, const QPaintDevice* device,
                                        const std::string& text) {
    if (laid.laidOut) {
        return laid.run;
    }
    laid.laidOut = true;
    if (!PlainLine(text) || font.underline() || font.strikeOut()) {
        return nullptr;
    }
    QTextLayout layout(QString::fromStdString(text), font, const_cast<QPaintDevice*>(device));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().rawFont() != QRawFont::fromFont(font)) {
        return nullptr;
    }
    auto run = std::make_shared<TextGlyphs>();
    run->indexes = runs.front().glyphIndexes();
    run->positions = runs.front().positions();
    run->advance = laid.advance;
    run->ascent = ascent;
    run->descent = descent;
    laid.run = std::move(run);
    return laid.run;
}

} // namespace

void QtPainterDC::DrawText(CPoint at, const std::string& text) {
    if (!m_painter || text.empty()) {
        return;
    }
    const QFont font = DeviceFont(GetCurrentFont());
    const TextPlacement t =
        PlaceText(font, m_painter->device(), text, GetTextAlign(), m_sharedLayouts);
    // On the screen's images the glyphs laid out at an earlier repaint are
    // drawn again, placed by the top of the line as the string's would be:
    // those of a text drawn from the plain glyphs of its font (a text with
    // decorations or glyphs of a font standing in is drawn from its string).
    if (t.laid && m_reuseGlyphs && !m_printing && m_painter->paintEngine() &&
        m_painter->paintEngine()->type() == QPaintEngine::Raster) {
        if (const auto run = RunOf(*t.laid, t.ascent, t.descent, font, m_painter->device(), text)) {
            DrawGlyphs(at, *run);
            return;
        }
    }
    PaintText(at, &font, t.width, t.ascent, t.descent, t.dx, t.dy,
              [&] { m_painter->drawText(QPointF(t.dx, t.dy), QString::fromStdString(text)); });
}

void QtPainterDC::DrawGlyphs(CPoint at, const TextGlyphs& glyphs) {
    if (!m_painter || glyphs.indexes.isEmpty()) {
        return;
    }
    const QFont font = DeviceFont(GetCurrentFont());
    const TextPlacement t = Align(glyphs.advance, glyphs.ascent, glyphs.descent, GetTextAlign());
    PaintText(at, nullptr, t.width, t.ascent, t.descent, t.dx, t.dy, [&] {
        QGlyphRun run;
        run.setRawFont(RawFontOf(font));
        run.setGlyphIndexes(glyphs.indexes);
        run.setPositions(glyphs.positions);
        m_painter->drawGlyphRun(QPointF(t.dx, t.dy - t.ascent), run);
    });
}

QRawFont QtPainterDC::RawFontOf(const QFont& font) {
    for (const auto& [f, raw] : m_rawFonts) {
        if (f == font) {
            return raw;
        }
    }
    if (m_rawFonts.size() >= 8) {
        m_rawFonts.clear();
    }
    m_rawFonts.emplace_back(font, QRawFont::fromFont(font));
    return m_rawFonts.back().second;
}

template <class Draw>
void QtPainterDC::PaintText(CPoint at, const QFont* font, double width, double ascent,
                            double descent, double dx, double dy, Draw&& draw) {
    Flush();
    const CPoint p = LPtoDP(at);
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->translate(p.x, p.y);
    // Escapement is counter-clockwise in tenths of a degree; Qt turns clockwise.
    m_painter->rotate(-GetCurrentFont().escapement / 10.0);
    if (font) {
        m_painter->setFont(*font);
    }
    if (GetBkMode() == OPAQUE) {
        m_painter->fillRect(QRectF(dx, dy - ascent, width, ascent + descent),
                            ToQColor(GetBkColor()));
    }
    m_painter->setPen(ToQColor(GetTextColor()));
    draw();
    m_painter->restore();
    m_penApplied = false;
    m_appliedRop = -1;
}

QtPainterDC::LaidOutTextAt QtPainterDC::LayOutText(CPoint at, const std::string& text) const {
    const QFont font = DeviceFont(GetCurrentFont());
    const QPaintDevice* device = m_painter ? m_painter->device() : nullptr;
    const TextPlacement t = PlaceText(font, device, text, GetTextAlign(), m_sharedLayouts);
    const CPoint p = LPtoDP(at);
    QTransform frame;
    frame.translate(p.x, p.y);
    frame.rotate(-GetCurrentFont().escapement / 10.0);
    const QRectF cell = frame.mapRect(QRectF(t.dx, t.dy - t.ascent, t.width, t.ascent + t.descent));
    // Glyphs may reach past their cell (italics, accents, smoothing): a
    // line's height around it covers them.
    const double margin = t.ascent + t.descent + 2;
    LaidOutTextAt laid;
    laid.bounds = CRect(static_cast<int>(std::floor(cell.left() - margin)),
                        static_cast<int>(std::floor(cell.top() - margin)),
                        static_cast<int>(std::ceil(cell.right() + margin)),
                        static_cast<int>(std::ceil(cell.bottom() + margin)));
    if (t.laid && !text.empty()) {
        laid.glyphs = RunOf(*t.laid, t.ascent, t.descent, font, device, text);
    }
    return laid;
}

CSize QtPainterDC::MeasureText(const std::string& text) const {
    const double sx = std::fabs(ScaleX());
    const double sy = std::fabs(ScaleY());
    if (sx == 0 || sy == 0) {
        return {};
    }
    // The texts measured again and again ("x", "II" beside every label) are
    // answered from the last few.
    for (const Measured& m : m_measured) {
        if (m.sx == sx && m.sy == sy && m.text == text && m.font == GetCurrentFont()) {
            return m.size;
        }
    }
    const QFont font = DeviceFont(GetCurrentFont());
    const TextPlacement t = PlaceText(font, m_painter ? m_painter->device() : nullptr, text,
                                      TA_LEFT | TA_TOP, m_sharedLayouts);
    const CSize size{Round(t.width / sx), Round((t.ascent + t.descent) / sy)};
    m_measured[m_nextMeasured] = {text, GetCurrentFont(), sx, sy, size};
    m_nextMeasured = (m_nextMeasured + 1) % m_measured.size();
    return size;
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
