// Scale numbers in windows of every size: none is cut at the window's edge
// or drawn over another, where the standard layout has room the picture is
// the standard one, and a moved plot is where the mouse looks for it. The text boxes follow the
// recording surface's fixed-pitch model (each character 0.6 of the font height).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "SyntheticRun.h"
#include "fixtures/DocumentFixture.h"
#include "platform/testing/RecordingDC.h"
#include "views/chromatogram/ManualIntegration.h"
#include "views/chromatogram/ZoomSupport.h"

namespace {

using synthetic::LoadGcRun;
using synthetic::PlotHost;

constexpr unsigned kTimeAlign = TA_CENTER | TA_TOP;
constexpr unsigned kAbundAlign = TA_RIGHT | TA_BASELINE;

// A text's box in device pixels, by its alignment and the final mapping
// (the scale is drawn under one mapping).
CRect DeviceBox(const RecordingDC& dc, const DrawCall& c) {
    const int h = std::abs(c.font.height);
    const int w = static_cast<int>(c.text.size()) * h * 6 / 10;
    CRect box;
    if (static_cast<unsigned>(c.value) == kTimeAlign) {
        box = CRect(c.x - w / 2, c.y, c.x + w - w / 2, c.y + h);
    } else {
        box = CRect(c.x - w, c.y - h, c.x, c.y);
    }
    const CPoint a = dc.LPtoDP({box.left, box.top});
    const CPoint b = dc.LPtoDP({box.right, box.bottom});
    CRect device(a.x, a.y, b.x, b.y);
    device.NormalizeRect();
    return device;
}

bool Overlap(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::vector<DrawCall> ScaleTexts(const RecordingDC& dc) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : dc.CallsOf(DrawCall::TextOut)) {
        const unsigned align = static_cast<unsigned>(c.value);
        if (align == kTimeAlign || align == kAbundAlign) {
            out.push_back(c);
        }
    }
    return out;
}

struct ScaleRun {
    const char* name;
    size_t samples;
    float interval;
    double largest;
};

// A 7-digit total ion current over an hour, a GC trace of 6 digits over 35
// minutes, and a small signal over 8 minutes (numbers with decimals).
const ScaleRun kRuns[] = {
    {"7-digit signal, 60 min", 14400, 0.25f, 3538701.0},
    {"6-digit signal, 35 min", 8400, 0.25f, 250000.0},
    {"small signal, 8 min", 1920, 0.25f, 6.5},
};

// Among them the windows of five runs tiled side by side on small screens.
const CSize kSurfaces[] = {{150, 460}, {190, 460}, {240, 180},  {320, 240},  {466, 280},
                           {640, 300}, {800, 600}, {1400, 900}, {2560, 1400}};

std::vector<double> Signal(const ScaleRun& run) {
    std::vector<double> s(run.samples, run.largest / 10.0);
    s[run.samples / 2] = run.largest;
    return s;
}

TEST(ScaleFit, NoNumberIsCutOrOverlapsAnotherInAnyWindow) {
    for (const ScaleRun& run : kRuns) {
        for (const CSize size : kSurfaces) {
            SCOPED_TRACE(std::string(run.name) + " in " + std::to_string(size.cx) + "x" +
                         std::to_string(size.cy));
            DocumentFixture fixture;
            PlotHost host(fixture, CRect(0, 0, size.cx, size.cy));
            LoadGcRun(*host.doc, Signal(run), run.interval);
            host.Paint();
            // The second paint starts from the moved plot, as the screen does.
            const auto dc = host.Paint();
            const std::vector<DrawCall> texts = ScaleTexts(*dc);
            ASSERT_GE(texts.size(), 2u);
            int time = 0;
            int abundance = 0;
            for (size_t i = 0; i < texts.size(); ++i) {
                const CRect box = DeviceBox(*dc, texts[i]);
                EXPECT_GE(box.left, 0) << texts[i].text;
                EXPECT_LE(box.right, size.cx) << texts[i].text;
                EXPECT_GE(box.top, 0) << texts[i].text;
                EXPECT_LE(box.bottom, size.cy) << texts[i].text;
                // Time numbers side by side also keep a gap (two pixels,
                // at least one after the boxes' rounding), or "10", "20",
                // "30" run together.
                const bool timeText = static_cast<unsigned>(texts[i].value) == kTimeAlign;
                const int space = timeText ? 1 : 0;
                const CRect spaced(box.left - space, box.top, box.right + space, box.bottom);
                for (size_t j = i + 1; j < texts.size(); ++j) {
                    EXPECT_FALSE(Overlap(spaced, DeviceBox(*dc, texts[j])))
                        << texts[i].text << " and " << texts[j].text;
                }
                (static_cast<unsigned>(texts[i].value) == kTimeAlign ? time : abundance) += 1;
            }
            // Each axis keeps numbers to read.
            EXPECT_GE(time, 1);
            EXPECT_GE(abundance, 1);
        }
    }
}

TEST(ScaleFit, WhereTheStandardLayoutHasRoomThePictureIsUnchanged) {
    // A wide window: the plot starts at width / 11 and the steps are the
    // standard ones (a seventh of the window, rounded).
    DocumentFixture fixture;
    PlotHost host(fixture, CRect(0, 0, 1400, 900));
    LoadGcRun(*host.doc, Signal(kRuns[0]), kRuns[0].interval);
    const auto dc = host.Paint();
    EXPECT_TRUE(host.view.m_rectPlot.IsRectEmpty());
    EXPECT_EQ(dc->GetViewportOrg().x, 1400 / 11);
    EXPECT_EQ(dc->GetViewportExt().cx, 1400);
    std::vector<std::string> time;
    std::vector<std::string> abundance;
    for (const DrawCall& c : ScaleTexts(*dc)) {
        (static_cast<unsigned>(c.value) == kTimeAlign ? time : abundance).push_back(c.text);
    }
    EXPECT_EQ(time, (std::vector<std::string>{"10", "20", "30", "40", "50"}));
    // 1.2 x 3538701 over 7 is 606634, which the step rounding takes to 1e6.
    EXPECT_EQ(abundance, (std::vector<std::string>{"1000000", "2000000", "3000000", "4000000"}));
}

TEST(ScaleFit, ANarrowOrShortWindowMovesThePlotAndTheMouseFollows) {
    for (const CSize size : {CSize{320, 240}, CSize{780, 70}}) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        DocumentFixture fixture;
        PlotHost host(fixture, CRect(0, 0, size.cx, size.cy));
        LoadGcRun(*host.doc, Signal(kRuns[0]), kRuns[0].interval);
        host.Paint();
        const auto dc = host.Paint();
        const CRect place = host.view.m_rectPlot;
        ASSERT_FALSE(place.IsRectEmpty());
        EXPECT_EQ(dc->GetViewportOrg().x, place.left);
        EXPECT_EQ(dc->GetViewportOrg().y, place.top);
        // The plot's right edge stays where the standard layout puts it.
        EXPECT_NEAR(dc->LPtoDP({6000, 0}).x, size.cx / 11 + size.cx * 5 / 6, 1);
        // Points of the plot and the plot units the mouse reads there agree
        // with the drawing's mapping.
        for (const CPoint p : {CPoint{0, 0}, CPoint{1500, 3000}, CPoint{6000, 6000}}) {
            const CPoint px = dc->LPtoDP(p);
            EXPECT_NEAR(zoom::PlotX(px.x, size.cx, place), p.x, 7200.0 / place.Width() + 1);
            EXPECT_NEAR(zoom::PlotU(px.y, size.cy, place), 6000 - p.y, 7200.0 / place.Height() + 1);
            // Manual integration reads the same point.
            const CPoint up = integration::HeightUpPoint(px, CRect(0, 0, size.cx, size.cy), place);
            EXPECT_NEAR(up.x, p.x, 7200.0 / place.Width() + 1);
            EXPECT_NEAR(up.y, 6000 - p.y, 7200.0 / place.Height() + 1);
        }
    }
}

} // namespace
