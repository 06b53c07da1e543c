// The drawing surface on QPainter: the anisotropic mapping, pens scaled to
// the device, pattern fills, the NOT-XOR raster operation, fonts by height
// and face, text alignment (also rotated) and text extent.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include "platform/qt/QtPainterDC.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

struct Surface {
    QImage image{660, 480, QImage::Format_RGB32};
    QPainter painter;
    std::unique_ptr<QtPainterDC> dc;

    Surface() {
        image.fill(Qt::white);
        painter.begin(&image);
        dc = std::make_unique<QtPainterDC>(&painter, image.size());
    }
    // The plot mapping of the chromatogram window: 7200 x 7200 logical
    // units on the client area, the origin at (width / 11, height / 12).
    void PlotMapping() {
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(7200, 7200);
        dc->SetViewportExt(660, 480);
        dc->SetViewportOrg(60, 40);
    }
    QImage Done() {
        painter.end();
        return image;
    }
};

QRgb Pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y);
}

// The box of every pixel that is not white; null when there is none.
QRect Ink(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kWhite) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(PainterDC, MapsLogicalToDeviceByTheAnisotropicMapping) {
    Surface s;
    s.PlotMapping();
    EXPECT_EQ(s.dc->LPtoDP({0, 0}), (CPoint{60, 40}));
    EXPECT_EQ(s.dc->LPtoDP({6000, 6000}), (CPoint{610, 440}));
    EXPECT_EQ(s.dc->LPtoDP({7200, 3600}), (CPoint{720, 280}));
    EXPECT_EQ(s.dc->DPtoLP({610, 440}), (CPoint{6000, 6000}));
    EXPECT_EQ(s.dc->GetDeviceCaps(HORZRES), 660);
    EXPECT_EQ(s.dc->GetDeviceCaps(VERTRES), 480);
    const CRect clip = s.dc->GetClipBox();
    EXPECT_EQ(clip.TopLeft(), s.dc->DPtoLP({0, 0}));
    EXPECT_EQ(clip.BottomRight(), s.dc->DPtoLP({660, 480}));

    // A thin pen is one pixel whatever the mapping.
    s.dc->SelectObject(CPen{PS_SOLID, 0, RGB(255, 0, 0)});
    s.dc->MoveTo(0, 0);
    s.dc->LineTo(6000, 0);
    const QImage image = s.Done();
    EXPECT_EQ(Pixel(image, 60, 40), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(image, 400, 40), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(image, 400, 39), kWhite);
    EXPECT_EQ(Pixel(image, 400, 41), kWhite);
    EXPECT_EQ(Pixel(image, 59, 40), kWhite);
}

TEST(PainterDC, PensAreScaledToTheDeviceAndNeverThinnerThanOnePixel) {
    const struct {
        int logicalWidth;
        int pixels;
    } cases[] = {{0, 1}, {1, 1}, {60, 6}, {120, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logicalWidth);
        Surface s;
        s.PlotMapping();
        s.dc->SelectObject(CPen{PS_SOLID, c.logicalWidth, RGB(0, 0, 0)});
        s.dc->MoveTo(3000, 1000);
        s.dc->LineTo(3000, 5000);
        const QImage image = s.Done();
        int dark = 0;
        for (int x = 0; x < image.width(); ++x) {
            dark += Pixel(image, x, 240) != kWhite;
        }
        EXPECT_EQ(dark, c.pixels);
    }
}

TEST(PainterDC, PatBltFillsWithTheBrushInLogicalUnits) {
    Surface s;
    s.PlotMapping();
    s.dc->SelectObject(CBrush{RGB(0, 0, 255)});
    s.dc->SetROP2(R2_NOTXORPEN); // a pattern copy ignores the line raster operation
    s.dc->PatBlt(0, 0, 6000, 6000, PATCOPY);
    const QImage image = s.Done();
    EXPECT_EQ(Ink(image), QRect(60, 40, 550, 400));
    EXPECT_EQ(Pixel(image, 300, 200), qRgb(0, 0, 255));
}

TEST(PainterDC, NotXorLinesShowOnceAndVanishWhenDrawnAgain) {
    Surface s;
    s.dc->SelectObject(CBrush{RGB(200, 220, 240)});
    s.dc->PatBlt(100, 100, 200, 200, PATCOPY);
    const QImage before = s.image.copy();
    s.dc->SetROP2(R2_NOTXORPEN);
    s.dc->SelectObject(CPen{PS_SOLID, 1, RGB(255, 0, 255)});
    s.dc->MoveTo(50, 150);
    s.dc->LineTo(350, 250);
    s.painter.end();
    // ~(pen ^ screen): on white the pen's own colour, on the fill its mix.
    EXPECT_EQ(Pixel(s.image, 50, 150), qRgb(255, 0, 255));
    EXPECT_NE(s.image, before);
    s.painter.begin(&s.image);
    QtPainterDC again(&s.painter, s.image.size());
    again.SetROP2(R2_NOTXORPEN);
    again.SelectObject(CPen{PS_SOLID, 1, RGB(255, 0, 255)});
    again.MoveTo(50, 150);
    again.LineTo(350, 250);
    s.painter.end();
    EXPECT_EQ(s.image, before);
}

TEST(PainterDC, TheLabelFaceIsAFixedPitchFamily) {
    EXPECT_EQ(QtPainterDC::FamilyFor("Label", FF_MODERN).toStdString(), "DejaVu Sans Mono");
    EXPECT_EQ(QtPainterDC::FamilyFor("", FIXED_PITCH).toStdString(), "DejaVu Sans Mono");
    EXPECT_EQ(QtPainterDC::FamilyFor("No Such Face", FF_SWISS).toStdString(), "DejaVu Sans");
    EXPECT_EQ(QtPainterDC::FamilyFor("DejaVu Serif", FF_MODERN).toStdString(), "DejaVu Serif");
    Surface s;
    const QFont font = s.dc->DeviceFont(CFont::Create(20, 0, FW_BOLD, FF_MODERN, "Label"));
    const QFontInfo info(font);
    EXPECT_TRUE(info.fixedPitch());
    EXPECT_EQ(info.family().toStdString(), "DejaVu Sans Mono");
    EXPECT_EQ(font.weight(), QFont::Bold);
}

TEST(PainterDC, TextExtentIsTheUnrotatedSizeInLogicalUnits) {
    Surface s;
    s.PlotMapping();
    // 300 logical units of cell height are 20 pixels here.
    s.dc->SelectObject(CFont::Create(300, 0, FW_NORMAL, FF_MODERN, "Label"));
    const CSize x = s.dc->GetTextExtent("x");
    EXPECT_NEAR(x.cy, 300, 15);
    const CSize four = s.dc->GetTextExtent("WWWW");
    EXPECT_NEAR(four.cx, 4 * s.dc->GetTextExtent("W").cx, 4);
    EXPECT_EQ(s.dc->GetTextExtent("iiii").cx, four.cx); // fixed pitch
    EXPECT_EQ(four.cy, x.cy);
    // Rotation does not change the extent.
    s.dc->SelectObject(CFont::Create(300, 900, FW_NORMAL, FF_MODERN, "Label"));
    EXPECT_EQ(s.dc->GetTextExtent("WWWW"), four);
    // Twice the height, twice the extent.
    s.dc->SelectObject(CFont::Create(600, 0, FW_NORMAL, FF_MODERN, "Label"));
    EXPECT_NEAR(s.dc->GetTextExtent("WWWW").cx, 2 * four.cx, 2 * 15);
}

TEST(PainterDC, TextIsAlignedToItsReferencePoint) {
    struct Case {
        unsigned align;
        int escapement;
    };
    for (const Case c :
         {Case{TA_LEFT | TA_TOP, 0}, Case{TA_CENTER | TA_BASELINE, 0}, Case{TA_RIGHT | TA_TOP, 0},
          Case{TA_LEFT | TA_TOP, 900}, Case{TA_RIGHT | TA_BASELINE, 900}}) {
        SCOPED_TRACE(testing::Message() << "align " << c.align << ", escapement " << c.escapement);
        Surface s;
        s.dc->SetBkMode(TRANSPARENT);
        s.dc->SetTextAlign(c.align);
        s.dc->SelectObject(CFont::Create(24, c.escapement, FW_NORMAL, FF_MODERN, "Label"));
        const CSize extent = s.dc->GetTextExtent("HHHHHH");
        s.dc->TextOut(300, 240, "HHHHHH");
        const QRect ink = Ink(s.Done());
        ASSERT_FALSE(ink.isNull());
        if (c.escapement == 0) {
            EXPECT_NEAR(ink.width(), extent.cx, 6);
            if ((c.align & TA_HORZ_MASK) == TA_LEFT) {
                EXPECT_NEAR(ink.left(), 300, 3);
            } else if ((c.align & TA_HORZ_MASK) == TA_CENTER) {
                EXPECT_NEAR(ink.center().x(), 300, 3);
            } else {
                EXPECT_NEAR(ink.right(), 300, 3);
            }
            if ((c.align & TA_VERT_MASK) == TA_TOP) {
                EXPECT_GE(ink.top(), 240);
                EXPECT_LT(ink.top(), 240 + extent.cy / 2);
            } else {
                EXPECT_NEAR(ink.bottom(), 239, 1); // capitals stand on the baseline
            }
        } else {
            // Rotated a quarter turn: the text runs upward, and its own
            // frame's alignment turns with it.
            EXPECT_NEAR(ink.height(), extent.cx, 6);
            EXPECT_LT(ink.width(), extent.cy);
            if (c.align == (TA_LEFT | TA_TOP)) {
                EXPECT_NEAR(ink.bottom(), 240, 3); // starts at the point and rises
                EXPECT_GE(ink.left(), 300);        // the cell's top faces left
            } else {
                EXPECT_NEAR(ink.top(), 240, 3); // ends at the point
                EXPECT_LE(ink.right(), 301);    // stands on its baseline
            }
        }
    }
}

TEST(PainterDC, OpaqueTextFillsItsCellWithTheBackgroundColour) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
        Surface s;
        s.dc->SetBkMode(mode);
        s.dc->SetBkColor(RGB(0, 255, 0));
        s.dc->SetTextColor(RGB(0, 0, 0));
        s.dc->SelectObject(CFont::Create(20, 0, FW_NORMAL, FF_SWISS, ""));
        s.dc->TextOut(100, 100, "a b");
        const QImage image = s.Done();
        bool green = false;
        for (int y = 95; y < 130; ++y) {
            for (int x = 95; x < 160; ++x) {
                green = green || image.pixel(x, y) == qRgb(0, 255, 0);
            }
        }
        EXPECT_EQ(green, mode == OPAQUE);
    }
}

} // namespace
