// Zoom by box, back by double-click, and Full, on GC and GC/MS documents.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "views/ZoomFixture.h"

namespace {

// The cases compare this text with the whole message, so wording, the double space and the final
// full stop all count.
const char* const kMissed = "Well, you missed the display box.  Try again.";

// A second window on the same document, which must follow every change.
struct SecondWindow {
    // Declare it after the HostedView it joins. Locals are destroyed in reverse order, so this
    // view goes while the document it was added to still exists.
    explicit SecondWindow(HostedView& h) : view(h.fx.Context().settings) {
        view.m_pWindow = &win;
        view.m_pPlatform = &h.fx.platform;
        h.doc->AddView(&view);
        view.OnInitialUpdate();
        // The initial update may itself invalidate the window. Counting restarts here, so a later
        // non-zero count comes from the action under test.
        win.m_invalidations = 0;
    }
    // Declared before the view, which keeps a pointer to it, so the window is destroyed after the
    // view.
    TestViewWindow win;
    CKelvorinView view;
};

// One hour at 0.5 s per sample: 7200 samples, 1.2 samples per trace point.
// The largest sample is 1000, so the full scale is 1200.
void FillHourRun(HostedView& h) {
    // The one high sample lies halfway through the run, at 3600 x 0.5 s = 30 minutes. It alone
    // sets the full scale, 1.2 x 1000.
    h.FillGcRun(7200, 0.5f, [](int32_t i) { return i == 3600 ? 1000.0 : 100.0; });
}

// Unchanged and Missed both leave the zoom state alone. They differ in that Missed also shows the
// message box and Unchanged is silent.
enum class Outcome { Unchanged, Missed, Zoomed };

// The defaults from yOffset on describe a box over the full plot height, so such cases list only
// their sample window. For cases that do not zoom these fields are not read.
struct BoxCase {
    const char* name;
    CPoint from;
    std::optional<CPoint> to; // nullopt: the drag is cancelled with Esc
    Outcome outcome;
    // When zoomed:
    int32_t firstSample = 0;
    // A count, not the last sample: plot x 1500 to 3000 at 1.2 samples per point starts at sample
    // 1800 and shows 1800 samples.
    int32_t pointsShown = 0;
    // A fraction of the 6000-unit plot height. The scale is 6000 divided by the height of the box,
    // and rangeMin and shownMax are the same two edges in signal units.
    double yOffset = 0.0;
    double yScale = 1.0;
    double rangeMin = 0.0;
    double shownMax = 1200.0;
};

TEST(ZoomByBox, GcBoxesAgainstThePlotArea) {
    // The flat box traced: x is (400 - 109) x 6 = 1746 units, x 1.2 = sample 2095, and 11 pixels
    // are 66 units or 79 samples, fractions dropped. Its bottom is (1100 - 403) x 6 = 4182 units,
    // so the offset is 4182 / 6000 = 0.697 and the minimum 0.697 x 1200 = 836.4. Three pixels are
    // 18 units, giving the scale 6000 / 18 = 333.3. Eleven pixels across are enough to count as a
    // drag, however few there are down.
    const BoxCase cases[] = {
        {"a 10 x 10 drag is a click", {400, 400}, CPoint{410, 410}, Outcome::Unchanged},
        {"an 11 x 3 drag zooms into a very flat box",
         {400, 400},
         CPoint{411, 403},
         Outcome::Zoomed,
         2095,
         79,
         0.697,
         333.33334,
         836.4,
         840.0},
        {"a box from left of the axis is cut at x = 0",
         {50, 100},
         CPoint{409, 1100},
         Outcome::Zoomed,
         0,
         2160},
        {"a box past the right edge is cut at x = 6000",
         {909, 100},
         CPoint{1190, 1100},
         Outcome::Zoomed,
         5760,
         1440},
        {"x 1500..3000 of a 7200-sample window", HostedView::Pixel(1500, 6000),
         HostedView::Pixel(3000, 0), Outcome::Zoomed, 1800, 1800},
        {"the same box dragged from its other corner", HostedView::Pixel(3000, 0),
         HostedView::Pixel(1500, 6000), Outcome::Zoomed, 1800, 1800},
        {"wholly left of the plot", {10, 300}, CPoint{100, 600}, Outcome::Missed},
        {"wholly right of the plot", {1120, 300}, CPoint{1190, 600}, Outcome::Missed},
        {"wholly above the plot", {300, 20}, CPoint{600, 90}, Outcome::Missed},
        {"wholly below the plot", {300, 1110}, CPoint{600, 1190}, Outcome::Missed},
        {"cut to no width at the left edge", {50, 300}, CPoint{109, 600}, Outcome::Unchanged},
        {"cut to no width at the right edge", {1109, 300}, CPoint{1150, 600}, Outcome::Unchanged},
        {"a vertical drag has no width", {400, 300}, CPoint{400, 600}, Outcome::Unchanged},
        {"a horizontal drag has no height", {300, 500}, CPoint{600, 500}, Outcome::Unchanged},
        {"a drag cancelled with Esc", {300, 300}, std::nullopt, Outcome::Unchanged},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view and document for each case, so the history starts empty and no message is
        // left from the case before.
        HostedView h;
        FillHourRun(h);
        SecondWindow other(h);
        const ZoomSnapshot before = ZoomSnapshot::Of(*h.doc);

        h.Drag(c.from, c.to);

        const CKelvorinDoc& d = *h.doc;
        // A box that is not accepted must leave no trace: no saved level, which would cost the
        // user an extra double-click later, and no repaint of the other window.
        if (c.outcome != Outcome::Zoomed) {
            EXPECT_EQ(ZoomSnapshot::Of(d), before);
            EXPECT_EQ(h.view.m_nZoomDepth, 0);
            EXPECT_EQ(other.win.m_invalidations, 0);
            if (c.outcome == Outcome::Missed) {
                // ASSERT rather than EXPECT, because the next lines index the first message.
                ASSERT_EQ(h.Messages().size(), 1u);
                EXPECT_EQ(h.Messages()[0].text, kMissed);
                EXPECT_EQ(h.Messages()[0].caption, "Zentrova");
                EXPECT_EQ(h.Messages()[0].IconName(), "information");
            } else {
                EXPECT_TRUE(h.Messages().empty());
            }
            continue;
        }
        EXPECT_TRUE(h.Messages().empty());
        EXPECT_EQ(d.m_lFirstSample, c.firstSample);
        EXPECT_EQ(d.m_lPointsShown, c.pointsShown);
        EXPECT_NEAR(d.m_fYZoomOffset, c.yOffset, 1e-6);
        EXPECT_NEAR(d.m_fYZoomScale, c.yScale, 1e-3);
        EXPECT_NEAR(d.m_dRangeMin, c.rangeMin, 1e-3);
        EXPECT_NEAR(d.m_dShownMax, c.shownMax, 1e-3);
        EXPECT_EQ(d.m_dRangeMax, 1200.0); // the full scale is not part of a zoom
        EXPECT_EQ(h.view.m_nZoomDepth, 1);
        // Only the fact of a repaint is checked, not how often the window is invalidated.
        EXPECT_GT(other.win.m_invalidations, 0);

        // A double-click inside the window goes back to where it was.
        h.view.OnLButtonDblClk(0, {600, 600});
        // Compared without tolerance, floats included: going back must give the earlier values
        // exactly, not a recalculation that comes close.
        EXPECT_EQ(ZoomSnapshot::Of(d), before);
        EXPECT_EQ(h.view.m_nZoomDepth, 0);
    }
}

TEST(ZoomByBox, PixelsMapThroughTheIntegerViewportOrigin) {
    // 665 x 485: the origin lies at (665 / 11, 485 / 12) = (60, 40) pixels;
    // a fractional origin (60.45, 40.42) would land the box a few samples
    // and abundance units away.
    HostedView h({0, 0, 665, 485});
    // 6000 samples on 6000 trace points make one sample per point, so plot x and sample numbers
    // agree. The single 1000 again gives the full scale 1200.
    h.FillGcRun(6000, 0.5f, [](int32_t i) { return i == 10 ? 1000.0 : 100.0; });

    h.Drag({160, 40}, CPoint{260, 440});

    const CKelvorinDoc& d = *h.doc;
    EXPECT_EQ(d.m_lFirstSample, 1082);              // x1 = 7200 / 665 x 100 = 1082.7
    EXPECT_EQ(d.m_lPointsShown, 1082);              // x2 - x1 = 1082.7 at one sample per point
    EXPECT_NEAR(d.m_fYZoomOffset, 0.0123711, 1e-7); // uBottom = 7200 / 485 x 5
    EXPECT_NEAR(d.m_fYZoomScale, 1.0104166, 1e-6);
    EXPECT_NEAR(d.m_dRangeMin, 14.84536, 1e-4);
    // The top edge is not cut at the plot's top: pixel 40 lies 405 pixels above the base at 485 -
    // 40 = 445, and 405 x 7200 / 485 = 6012.4 units. The shown maximum therefore ends slightly
    // above the full scale of 1200.
    EXPECT_NEAR(d.m_dShownMax, 1202.47423, 1e-4);
}

// The pixel scale divides by the client width and height, which are 0 here. The drag covers 50
// pixels each way, well past a click, so its size is not what stops it.
TEST(ZoomByBox, WindowWithoutClientAreaIgnoresTheDrag) {
    HostedView h({0, 0, 0, 0});
    FillHourRun(h);
    const ZoomSnapshot before = ZoomSnapshot::Of(*h.doc);
    h.Drag({0, 0}, CPoint{50, 50});
    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), before);
    EXPECT_TRUE(h.Messages().empty());
}

TEST(ZoomHistory, ADoubleClickStepsBackOneLevel) {
    HostedView h;
    FillHourRun(h);
    const ZoomSnapshot full = ZoomSnapshot::Of(*h.doc);
    // The redraw between the boxes matters: it lowers the samples per trace point from 1.2 to 1800
    // / 6000 = 0.3, the factor the second box has to be converted with.
    h.DragAndRedraw(HostedView::Pixel(1500, 6000), HostedView::Pixel(3000, 0));
    const ZoomSnapshot first = ZoomSnapshot::Of(*h.doc);
    h.DragAndRedraw(HostedView::Pixel(0, 3000), HostedView::Pixel(3000, 600));
    ASSERT_EQ(h.view.m_nZoomDepth, 2);
    ASSERT_NE(ZoomSnapshot::Of(*h.doc), first);

    struct Click {
        CPoint point;
        bool inside;
    };
    // The client rectangle holds 0..1199 both ways.
    const Click outside[] = {
        {{-1, 600}, false}, {{1200, 600}, false}, {{600, 1200}, false}, {{600, -3}, false}};
    // Each point lies just beyond a different edge. Right and bottom are exclusive, so 1200 is
    // already outside.
    for (const Click& c : outside) {
        h.view.OnLButtonDblClk(0, c.point);
    }
    EXPECT_EQ(h.view.m_nZoomDepth, 2) << "double-clicks outside the window do nothing";

    // The two opposite corner pixels still count as inside, and each double-click undoes one box
    // only.
    h.view.OnLButtonDblClk(0, {1199, 1199});
    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), first);
    h.view.OnLButtonDblClk(0, {0, 0});
    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), full);
    EXPECT_EQ(h.view.m_nZoomDepth, 0);

    // Without a saved level a double-click changes nothing.
    SecondWindow other(h);
    h.view.OnLButtonDblClk(0, {600, 600});
    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), full);
    EXPECT_EQ(other.win.m_invalidations, 0);
}

TEST(ZoomHistory, AFortyFirstBoxDropsTheOldestLevel) {
    // 72,000 samples; each box keeps the right nine tenths of the window, so
    // every level differs from the others.
    HostedView h;
    h.FillGcRun(72000, 0.5f);
    std::vector<ZoomSnapshot> states{ZoomSnapshot::Of(*h.doc)};
    // states[n] is the view after box n, and box n saves states[n - 1]. Box 41 therefore pushes
    // out states[0] and leaves states[1] to states[40]. Some 950 of the 72,000 samples are still
    // shown at the end, enough for every box to change the window.
    for (int n = 1; n <= 41; ++n) {
        h.DragAndRedraw(HostedView::Pixel(600, 6000), HostedView::Pixel(6000, 0));
        states.push_back(ZoomSnapshot::Of(*h.doc));
        ASSERT_NE(states[static_cast<size_t>(n)], states[static_cast<size_t>(n) - 1])
            << "box " << n << " was accepted";
    }
    EXPECT_EQ(h.view.m_nZoomDepth, CKelvorinView::kZoomLevels);

    // Stepping back returns through the 40 newest levels exactly ...
    for (int n = 40; n >= 1; --n) {
        h.view.OnLButtonDblClk(0, {600, 600});
        h.PrepareAsDrawn();
        ASSERT_EQ(ZoomSnapshot::Of(*h.doc), states[static_cast<size_t>(n)]) << "level " << n;
    }
    // ... and the state before the first box is gone.
    EXPECT_EQ(h.view.m_nZoomDepth, 0);
    // With the history empty this click must do nothing, so the view stays at the first box
    // instead of reaching the whole run.
    h.view.OnLButtonDblClk(0, {600, 600});
    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), states[1]);
}

TEST(ZoomFull, ShowsTheWholeRunAtItsOwnScale) {
    HostedView h;
    FillHourRun(h);
    const ZoomSnapshot full = ZoomSnapshot::Of(*h.doc);
    // Two levels are saved, to show that Full empties the history instead of stepping back once.
    h.DragAndRedraw(HostedView::Pixel(1500, 5000), HostedView::Pixel(3000, 1000));
    h.DragAndRedraw(HostedView::Pixel(1500, 5000), HostedView::Pixel(3000, 1000));
    // A solvent exclusion scale that Full must undo.
    h.doc->m_dRangeMax = 300.0;
    // Added after the zooms and the direct change of scale, so the invalidations counted below
    // come from Full.
    SecondWindow other(h);

    ASSERT_TRUE(h.view.OnCmdMsg(ID_VIEW_FULL, nullptr));

    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), full);
    // The scale is taken back from m_dSignalMax, which the lowered m_dRangeMax did not touch.
    EXPECT_EQ(h.doc->m_dRangeMax, h.doc->m_dSignalMax);
    EXPECT_EQ(h.view.m_nZoomDepth, 0);
    EXPECT_GT(other.win.m_invalidations, 0);
    // Nothing is left to step back to.
    h.view.OnLButtonDblClk(0, {600, 600});
    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), full);
}

// --- GC/MS -----------------------------------------------------------------------

// 30 minutes of scans 0.05 min apart; a total ion current of 10,000
// everywhere gives the full scale 12,000.
void FillThirtyMinuteGcMsRun(HostedView& h, double tic = 10000.0) {
    // The full scale follows tic: 100 gives 120, small enough for a box to span only a few
    // abundance units.
    h.FillGcMsRun(600, 0.05f, [tic](int32_t) { return tic; });
}

// The time defaults are the whole 30-minute run. The x offset and scale are fractions of the plot
// width, as the y pair is of its height.
struct GcMsBoxCase {
    const char* name;
    double tic;
    CPoint from;
    CPoint to;
    Outcome outcome;
    double xOffset = 0, xScale = 1, timeFrom = 0, timeTo = 30;
    double yOffset = 0, yScale = 1, rangeMin = 0, shownMax = 0;
};

TEST(ZoomByBox, GcMsBoxesAgainstThePlotArea) {
    // Plot x 1500 to 3000 is offset 1500 / 6000 = 0.25 and scale 6000 / 1500 = 4, so minutes 7.5
    // to 15. With full scale 120, 360 units are 7.2 abundance units, kept as 7. For the box above
    // the plot exact arithmetic gives 12120 and 12960, while the table expects 12119 and 12959, so
    // it also reacts to changes in precision or rounding.
    const GcMsBoxCase cases[] = {
        {"x 1500..3000 at full height", 10000, HostedView::Pixel(1500, 6000),
         HostedView::Pixel(3000, 0), Outcome::Zoomed, 0.25, 4, 7.5, 15, 0, 1, 0, 12000},
        // The height is not tested: a box above the plot still zooms.
        {"a box above the plot",
         10000,
         {300, 20},
         {600, 90},
         Outcome::Zoomed,
         0.191,
         3.3333333,
         5.73,
         14.73,
         1.01,
         14.285714,
         12119,
         12959},
        // Full scale 120: 300 plot units high is 6 abundance units, 360 is 7.
        {"an abundance window of 6 is refused", 100, HostedView::Pixel(1500, 300),
         HostedView::Pixel(3000, 0), Outcome::Unchanged},
        {"an abundance window of 7 is accepted", 100, HostedView::Pixel(1500, 360),
         HostedView::Pixel(3000, 0), Outcome::Zoomed, 0.25, 4, 7.5, 15, 0, 16.666666, 0, 7},
        {"wholly left of the plot", 10000, {10, 300}, {100, 600}, Outcome::Missed},
        {"wholly right of the plot", 10000, {1120, 300}, {1190, 600}, Outcome::Missed},
        {"cut to no width at the left edge", 10000, {50, 300}, {109, 600}, Outcome::Unchanged},
        {"a vertical drag has no width", 10000, {400, 300}, {400, 600}, Outcome::Unchanged},
        {"a horizontal drag has no height", 10000, {300, 500}, {600, 500}, Outcome::Unchanged},
    };
    for (const GcMsBoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostedView h;
        FillThirtyMinuteGcMsRun(h, c.tic);
        SecondWindow other(h);
        const ZoomSnapshot before = ZoomSnapshot::Of(*h.doc);

        h.Drag(c.from, c.to);

        const CKelvorinDoc& d = *h.doc;
        if (c.outcome != Outcome::Zoomed) {
            EXPECT_EQ(ZoomSnapshot::Of(d), before);
            EXPECT_EQ(h.view.m_nZoomDepth, 0);
            EXPECT_EQ(h.Messages().size(), c.outcome == Outcome::Missed ? 1u : 0u);
            if (c.outcome == Outcome::Missed) {
                EXPECT_EQ(h.Messages()[0].text, kMissed);
                EXPECT_EQ(h.Messages()[0].caption, "Zentrova");
                EXPECT_EQ(h.Messages()[0].IconName(), "information");
            }
            continue;
        }
        EXPECT_TRUE(h.Messages().empty());
        EXPECT_NEAR(d.m_fXZoomOffset, c.xOffset, 1e-6);
        EXPECT_NEAR(d.m_fXZoomScale, c.xScale, 1e-5);
        EXPECT_NEAR(d.m_fTimeWindowStart, c.timeFrom, 1e-5);
        EXPECT_NEAR(d.m_fEndTime, c.timeTo, 1e-5);
        EXPECT_NEAR(d.m_fYZoomOffset, c.yOffset, 1e-6);
        EXPECT_NEAR(d.m_fYZoomScale, c.yScale, 1e-4);
        // Compared exactly, unlike the offsets and scales above, which are single-precision
        // fractions.
        EXPECT_EQ(d.m_dRangeMin, c.rangeMin); // whole abundances
        EXPECT_EQ(d.m_dShownMax, c.shownMax);
        EXPECT_EQ(d.m_lPointsShown, 600) << "the GC sample window is not used";
        EXPECT_EQ(h.view.m_nZoomDepth, 1);
        EXPECT_GT(other.win.m_invalidations, 0);

        h.view.OnLButtonDblClk(0, {600, 600});
        EXPECT_EQ(ZoomSnapshot::Of(d), before);
    }
}

TEST(ZoomFull, GcMsReturnsToTheWholeTimeSpan) {
    HostedView h;
    FillThirtyMinuteGcMsRun(h);
    h.DragAndRedraw(HostedView::Pixel(1500, 5000), HostedView::Pixel(3000, 1000));
    ASSERT_EQ(h.view.m_nZoomDepth, 1);
    // Differs from the run's own 12000, so the checks below show that Full restores the scale as
    // well as the window.
    h.doc->m_dRangeMax = 5000.0;

    h.view.OnViewFull();

    const CKelvorinDoc& d = *h.doc;
    EXPECT_EQ(d.m_fTimeWindowStart, 0.0f);
    // A GC/MS zoom overwrites the end time, so Full has to take it from the last scan. Scans are
    // stored from index 1, which puts the last of 600 at index 600. Comparing with that entry
    // avoids relying on 600 x 0.05f being exactly 30.
    EXPECT_EQ(d.m_fEndTime, d.m_pfTime[600]);
    EXPECT_EQ(d.m_fXZoomOffset, 0.0f);
    EXPECT_EQ(d.m_fXZoomScale, 1.0f);
    EXPECT_EQ(d.m_fYZoomOffset, 0.0f);
    EXPECT_EQ(d.m_fYZoomScale, 1.0f);
    EXPECT_EQ(d.m_dRangeMin, 0.0);
    EXPECT_EQ(d.m_dRangeMax, 12000.0);
    EXPECT_EQ(d.m_dShownMax, 12000.0);
    EXPECT_EQ(h.view.m_nZoomDepth, 0);
}

} // namespace
