#include "platform/qt/BandedPicture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CallRecording.h"
#include "platform/Parallel.h"
#include "platform/qt/QtPainterDC.h"

namespace {

// Two bands a thread, so that a band dense with labels does not hold up
// the rest, and none narrower than this.
constexpr int kNarrowestBand = 64;

// Pictures with more texts or lines than these are drawn in bands.
constexpr size_t kTextsForBands = 64;
constexpr size_t kLinesForBands = 20000;

bool WorthBands(const std::vector<DrawCall>& calls) {
    size_t texts = 0;
    size_t lines = 0;
    for (const DrawCall& c : calls) {
        texts += c.kind == DrawCall::TextOut ? 1 : 0;
        lines += c.kind == DrawCall::LineTo ? 1 : 0;
    }
    return texts >= kTextsForBands || lines >= kLinesForBands;
}

int BandsFor(const QSize& size) {
    const auto threads = static_cast<int>(parallel::Threads());
    if (threads <= 1) {
        return 1;
    }
    return std::clamp(size.width() / kNarrowestBand, 1, 2 * threads);
}

// Keeps the calls of a drawing; its state, measures and device are those of
// a surface on the picture that draws nothing, so that the drawing lays
// itself out as it would on the picture's own surface.
class PictureRecorder final : public CallRecorder {
public:
    PictureRecorder(QPainter* measuring, QSize size, std::shared_ptr<std::vector<DrawCall>> log)
        : CallRecorder(std::move(log)), m_surface(measuring, size) {}

    bool TextOut(int x, int y, const std::string& text) override {
        // Where the text goes and its glyphs, as the picture's surface lays
        // them out, for the bands to draw.
        m_text = m_surface.LayOutText({x, y}, text);
        m_glyphs.resize(Calls().size());
        m_glyphs.push_back(m_text.glyphs);
        return CallRecorder::TextOut(x, y, text);
    }
    // The glyphs of each TextOut of Calls(), by its index (nullptr: to be
    // laid out by the band).
    std::vector<std::shared_ptr<const TextGlyphs>> TakeGlyphs() {
        m_glyphs.resize(Calls().size());
        return std::move(m_glyphs);
    }

    int SetMapMode(int mode) override {
        m_surface.SetMapMode(mode);
        return CallRecorder::SetMapMode(mode);
    }
    CSize SetWindowExt(int cx, int cy) override {
        m_surface.SetWindowExt(cx, cy);
        return CallRecorder::SetWindowExt(cx, cy);
    }
    CPoint SetWindowOrg(int x, int y) override {
        m_surface.SetWindowOrg(x, y);
        return CallRecorder::SetWindowOrg(x, y);
    }
    CSize SetViewportExt(int cx, int cy) override {
        m_surface.SetViewportExt(cx, cy);
        return CallRecorder::SetViewportExt(cx, cy);
    }
    CPoint SetViewportOrg(int x, int y) override {
        m_surface.SetViewportOrg(x, y);
        return CallRecorder::SetViewportOrg(x, y);
    }
    CPen SelectObject(const CPen& pen) override {
        m_surface.SelectObject(pen);
        return CallRecorder::SelectObject(pen);
    }
    CBrush SelectObject(const CBrush& brush) override {
        m_surface.SelectObject(brush);
        return CallRecorder::SelectObject(brush);
    }
    CFont SelectObject(const CFont& font) override {
        m_surface.SelectObject(font);
        return CallRecorder::SelectObject(font);
    }
    unsigned SetTextAlign(unsigned flags) override {
        m_surface.SetTextAlign(flags);
        return CallRecorder::SetTextAlign(flags);
    }

    int GetDeviceCaps(int index) const override { return m_surface.GetDeviceCaps(index); }
    CRect GetClipBox() const override { return m_surface.GetClipBox(); }

protected:
    CSize MeasureText(const std::string& text) const override {
        return m_surface.GetTextExtent(text);
    }

    std::optional<CRect> DeviceBounds(const DrawCall& call) const override {
        switch (call.kind) {
        case DrawCall::LineTo: {
            // Wide pens end round; smoothing reaches a pixel further.
            const int margin =
                static_cast<int>(std::ceil(std::fabs(GetCurrentPen().width * ScaleX()))) + 3;
            return Around(LPtoDP(GetCurrentPosition()), LPtoDP({call.x, call.y}), margin);
        }
        case DrawCall::TextOut:
            return m_text.bounds;
        case DrawCall::PatBlt:
            return Around(LPtoDP({call.x, call.y}), LPtoDP({call.x + call.cx, call.y + call.cy}),
                          1);
        default:
            return std::nullopt;
        }
    }

private:
    static CRect Around(CPoint a, CPoint b, int margin) {
        return CRect(std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin,
                     std::max(a.x, b.x) + margin + 1, std::max(a.y, b.y) + margin + 1);
    }

    QtPainterDC m_surface;
    QtPainterDC::LaidOutTextAt m_text; // of the TextOut being recorded
    std::vector<std::shared_ptr<const TextGlyphs>> m_glyphs;
};

} // namespace

void DrawWindowPicture(QImage& picture, const std::function<void(CDC&)>& draw, int bands) {
    const QSize size = picture.deviceIndependentSize().toSize();
    const qreal ratio = picture.devicePixelRatio();
    const bool chosen = bands <= 0;
    if (chosen) {
        bands = BandsFor(size);
    }
    // At other resolutions than the screen's own the bands are not drawn
    // exactly as the whole.
    if (bands <= 1 || ratio != 1.0) {
        QPainter painter(&picture);
        QtPainterDC dc(&painter, size);
        dc.SetSmoothLines(true);
        // Only this surface draws on the picture while it lives.
        dc.SetBatchLines(true);
        dc.SetReuseGlyphs(true);
        draw(dc);
        return;
    }
    const auto log = std::make_shared<std::vector<DrawCall>>();
    std::vector<std::shared_ptr<const TextGlyphs>> glyphs;
    {
        QPainter measuring(&picture);
        PictureRecorder recorder(&measuring, size, log);
        draw(recorder);
        glyphs = recorder.TakeGlyphs();
    }
    const std::vector<DrawCall>& calls = *log;
    uchar* const bits = picture.bits();
    // A picture of a few texts and lines is drawn on this thread: on the
    // cores it would gain little, and the first picture of a window would
    // wait for the threads to start and to load their fonts.
    if (chosen && !WorthBands(calls)) {
        bands = 1;
    }
    const auto count = static_cast<size_t>(bands);
    auto drawBand = [&](size_t band, unsigned) {
        const auto left = static_cast<int>(static_cast<size_t>(size.width()) * band / count);
        const auto right = static_cast<int>(static_cast<size_t>(size.width()) * (band + 1) / count);
        // The band's own view of the picture's pixels: it writes only
        // inside its clip, which no other band's overlaps.
        QImage view(bits, picture.width(), picture.height(), picture.bytesPerLine(),
                    picture.format());
        view.setDevicePixelRatio(ratio);
        QPainter painter(&view);
        painter.setClipRect(QRect(left, 0, right - left, size.height()));
        QtPainterDC dc(&painter, size);
        dc.SetSmoothLines(true);
        dc.SetBatchLines(true);
        dc.SetSharedLayouts(false);
        const CRect within(left, 0, right, size.height());
        for (size_t i = 0; i < calls.size(); ++i) {
            const DrawCall& call = calls[i];
            if (!MayTouch(call, within)) {
                if (call.kind == DrawCall::LineTo) {
                    dc.MoveTo(call.x, call.y);
                }
            } else if (call.kind == DrawCall::TextOut && glyphs[i]) {
                dc.DrawGlyphs({call.x, call.y}, *glyphs[i]);
            } else {
                ReplayCall(call, dc);
            }
        }
    };
    if (count == 1) {
        drawBand(0, 0);
    } else {
        parallel::ForEach(count, drawBand);
    }
}
