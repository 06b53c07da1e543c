// Time numbers on the screen, measured in the screen's own font: in windows
// as narrow as five runs tiled side by side on a small screen, neighbouring
// numbers keep a gap of two pixels between them ("10 20 30", never "102030").
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>

#include "platform/qt/QtPainterDC.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/PlotText.h"
#include "views/chromatogram/ScaleLayout.h"

namespace {

TEST(ScaleOnScreen, NeighbouringTimeNumbersKeepAGapBetweenThem) {
    const struct {
        int width;
        int height;
        double span;      // minutes
        double abundance; // the top of the abundance axis
    } cases[] = {
        {150, 460, 63.0, 6.6e6}, {190, 460, 63.0, 6.6e6}, {150, 460, 26.0, 3600.0},
        {240, 180, 63.0, 6.6e6}, {320, 240, 35.0, 7.2e5}, {800, 600, 63.0, 6.6e6},
    };
    const scale::TickText text = [](double t) { return std::to_string(std::lround(t)); };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " +
                     std::to_string(c.span) + " min");
        QImage image(c.width, c.height, QImage::Format_RGB32);
        QPainter painter(&image);
        QtPainterDC dc(&painter, image.size());
        const CRect client(0, 0, c.width, c.height);
        PreparePlotMapping(dc, client);
        // The plot moves in from the left for the widest abundance number,
        // as in the window, which leaves the time numbers less room.
        const std::optional<CRect> place =
            scale::ScreenPlotPlace(dc, client, CRect(), true, 0.0, c.abundance,
                                   CKelvorinView::NiceStep(c.abundance / 7.0), text);
        ASSERT_TRUE(place.has_value());
        scale::ApplyPlotPlace(dc, client, *place);
        dc.SelectObject(PlotTextFont(16 * PlotUnitsPerPixel(c.height)));
        const double step =
            scale::FittingStep(dc, 0.0, c.span, CKelvorinView::NiceStep(c.span / 7.0), true, text);
        const double sx = std::fabs(dc.ScaleX());
        double previousRight = -1e9;
        int numbers = 0;
        for (double t = step; t < c.span; t += step) {
            const double x = t / c.span * 6000.0 * sx;
            const double half = dc.GetTextExtent(text(t)).cx * sx / 2.0;
            EXPECT_GE(x - half - previousRight, 2.0) << "before " << text(t);
            previousRight = x + half;
            ++numbers;
        }
        EXPECT_GE(numbers, 1);
        painter.end();
    }
}

} // namespace
