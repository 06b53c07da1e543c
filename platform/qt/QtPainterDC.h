// A drawing surface on a QPainter: the screen (a view's backing image), the
// printer and print preview.
//
// CDC keeps the state and the logical-to-device arithmetic; this class turns
// the selected pen, brush and font into Qt's at device size and draws. Pens
// are scaled by the x mapping (at least one pixel; width 0 is one pixel),
// fonts by the y mapping. Rotated text (escapement) is aligned in its own
// rotated frame, as the old window system did.
#pragma once

#include <QFont>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <QSize>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/DrawingSurface.h"

// A text laid out once in a font, for a surface on another thread that
// draws it without laying it out again (which waits on the application's
// fonts): its glyphs, where they sit from the top left of its line, and the
// line's metrics.
struct TextGlyphs {
    QList<quint32> indexes;
    QList<QPointF> positions;
    double advance = 0;
    double ascent = 0;
    double descent = 0;
};

class QtPainterDC : public CDC {
public:
    // painter must be active on its device for the life of the surface;
    // deviceSize is the surface in device pixels.
    QtPainterDC(QPainter* painter, QSize deviceSize, bool printing = false);
    ~QtPainterDC() override;
    QtPainterDC(const QtPainterDC&) = delete;
    QtPainterDC& operator=(const QtPainterDC&) = delete;

    int GetDeviceCaps(int index) const override;
    CRect GetClipBox() const override;
    bool IsPrinting() const override { return m_printing; }
    // Smooths the lines drawn with the plain pen (the screen's pictures);
    // paper, metafile renderings and raster operations stay unsmoothed.
    void SetSmoothLines(bool smooth) { m_smoothLines = smooth; }
    // Gathers the one-pixel lines drawn one after another with the same pen
    // and raster operation and hands them to the painter together, when
    // anything else is drawn, the pen or the operation changes, Flush is
    // called or the surface goes. The pixels are those of the lines drawn
    // one at a time. Only for a painter that nothing else draws on, or ends,
    // while the surface lives (a window's picture); off by default.
    void SetBatchLines(bool batch);
    // Draws the gathered lines now.
    void Flush();
    // Draws each text on an image from its glyphs as laid out the first time
    // it was drawn in that font (the labels and numbers of one window come
    // back at every repaint) instead of laying the string out afresh. Off by
    // default; never on paper.
    void SetReuseGlyphs(bool reuse) { m_reuseGlyphs = reuse; }
    // Lays each text out on its own instead of through the layouts that the
    // GUI thread's surfaces share (and reuses no glyphs): for a surface that
    // draws on another thread. On by default.
    void SetSharedLayouts(bool shared) { m_sharedLayouts = shared; }

    // A text drawn at the current state: the device pixels it may touch,
    // and its glyphs laid out once (in the layouts the GUI thread's
    // surfaces share), or nullptr for a text not drawn from plain glyphs of
    // the font itself (control characters, glyphs of another font standing
    // in, underlined or struck-out fonts).
    struct LaidOutTextAt {
        CRect bounds;
        std::shared_ptr<const TextGlyphs> glyphs;
    };
    LaidOutTextAt LayOutText(CPoint at, const std::string& text) const;
    // Draws the glyphs of a text at the current state as DrawText draws the
    // text, in this surface's thread's own copy of the font.
    void DrawGlyphs(CPoint at, const TextGlyphs& glyphs);

    // The Qt font for a logical font at the current mapping.
    QFont DeviceFont(const CFont& font) const;
    // The family that a face name and pitch-and-family byte select: the face
    // itself when it is installed, else a family of the requested kind (the
    // face "Label" names no real font and always goes by its family bits).
    static QString FamilyFor(const std::string& faceName, unsigned char pitchAndFamily);

protected:
    void DrawLine(CPoint from, CPoint to) override;
    void DrawText(CPoint at, const std::string& text) override;
    CSize MeasureText(const std::string& text) const override;
    void FillRect(const CRect& rect, COLORREF color) override;

private:
    QFont MakeFont(const CFont& font) const;
    QRawFont RawFontOf(const QFont& font);
    // A text's background and state around draw(), which draws its glyphs
    // in the text's frame (the reference point at dx, dy), in font where
    // one is given (glyphs of a raw font need none).
    template <class Draw>
    void PaintText(CPoint at, const QFont* font, double width, double ascent, double descent,
                   double dx, double dy, Draw&& draw);
    void ApplyPen();
    void ApplyRasterOp();
    void SetAntialiasing(bool on);

    QPainter* m_painter;
    QSize m_size;
    bool m_printing;
    bool m_rasterOps; // the device supports raster operations (images do)
    bool m_smoothLines = false;
    // What was last given to the painter, so long polylines set it once.
    bool m_penApplied = false;
    CPen m_appliedPen;
    double m_appliedScale = 0;
    int m_appliedRop = -1;
    int m_antialiasing = -1; // the hint last given, -1 for not known
    // The lines gathered; either whole-pixel ones or (smoothed) ones through
    // pixel centres, never both.
    bool m_batchLines = false;
    bool m_reuseGlyphs = false;
    bool m_sharedLayouts = true;
    bool m_pendingSmooth = false;
    std::vector<QLine> m_pendingLines;
    std::vector<QLineF> m_pendingSmoothLines;
    // The last fonts made, for the many texts drawn in a few fonts.
    struct MadeFont {
        CFont logical;
        double scale = 0;
        QFont font;
    };
    mutable std::vector<MadeFont> m_madeFonts;
    // The last texts measured.
    struct Measured {
        std::string text;
        CFont font;
        double sx = 0;
        double sy = 0;
        CSize size;
    };
    mutable std::array<Measured, 4> m_measured{};
    mutable size_t m_nextMeasured = 0;
    std::vector<std::pair<QFont, QRawFont>> m_rawFonts;
};
