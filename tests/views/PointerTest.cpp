// The pointer over a chromatogram: the read-out of time and value at a
// pixel, wheel zoom around the pointer with its history, panning and Home.
#include <gtest/gtest.h>

#include "ZoomFixture.h"
#include "platform/testing/ScriptedPlatform.h"
#include "views/chromatogram/PointerReadout.h"
#include "views/ion/MSIonView.h"

namespace {

// 2400 samples at 0.5 s: 20 minutes; sample i holds 1000 + i / 4.
void FillRamp(HostedView& h) {
    h.FillGcRun(2400, 0.5f, [](int32_t i) { return 1000.0 + i / 4.0; });
}

TEST(PointerReadout, NumbersShowTheDigitsThatMatter) {
    const std::pair<double, const char*> values[] = {{3538.70185546875, "3538.7"},
                                                     {3538701.0, "3538701"},
                                                     {0.05, "0.05"},
                                                     {12.0, "12"},
                                                     {-7.25, "-7.25"},
                                                     {0.0, "0"},
                                                     {123456.7, "123457"}};
    for (const auto& [value, text] : values) {
        EXPECT_EQ(ReadoutValueText(value), text) << value;
    }
    EXPECT_EQ(PointerReadoutText(12.3456, 0, 250.5), "Time 12.346 min  Signal 250.5");
    EXPECT_EQ(PointerReadoutText(1.0, 812, 3538701.0),
              "Time 1.000 min  Scan 812  Abundance 3538701");
}

TEST(PointerReadout, GivesTheTimeAndSignalAtAPixelOfTheGcPlot) {
    HostedView h;
    FillRamp(h);
    struct Case {
        int x, u;            // plot point
        const char* readout; // "" outside the plot
    };
    const Case cases[] = {
        // The axis counts from sample 0 at time 0: 6 units are 2.4 samples.
        {6, 3000, "Time 0.020 min  Signal 1000.5"},
        // A quarter of 20 minutes: 5 minutes is sample 600.
        {1500, 3000, "Time 5.000 min  Signal 1150"},
        {6000, 0, "Time 20.000 min  Signal 1600"},
        {-60, 3000, ""},
        {3000, 6060, ""},
        {3000, -60, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.u));
        EXPECT_EQ(h.view.ReadoutAt(HostedView::Pixel(c.x, c.u)), c.readout);
    }
    // Zoomed to 5 .. 10 minutes the same pixel reads a later time.
    h.DragAndRedraw(HostedView::Pixel(1500, 6000), HostedView::Pixel(3000, 0));
    EXPECT_EQ(h.view.ReadoutAt(HostedView::Pixel(3000, 3000)), "Time 7.500 min  Signal 1225");
}

TEST(PointerReadout, NamesTheNearestScanOfAGcMsRun) {
    HostedView h;
    // Scan i at i / 10 minutes, its total ion current 100 x i.
    h.FillGcMsRun(200, 0.1f, [](int32_t i) { return 100.0 * i; });
    h.doc->m_fTimeWindowStart = 0.0f;
    // 6000 units are 20 minutes: x 1530 is 5.1 minutes, scan 51.
    EXPECT_EQ(h.view.ReadoutAt(HostedView::Pixel(1530, 100)),
              "Time 5.100 min  Scan 51  Abundance 5100");
    EXPECT_EQ(h.view.ReadoutAt({5, 5}), "");
}

TEST(WheelZoom, EachNotchIsOneLevelAroundThePointerAndADoubleClickStepsBack) {
    HostedView h;
    FillRamp(h);
    const ZoomSnapshot full = ZoomSnapshot::Of(*h.doc);
    // At 5 minutes (a quarter across): the window narrows to 0.7 of its
    // width, the pointer's time staying under the pointer.
    const CPoint at = HostedView::Pixel(1500, 3000);
    h.view.OnMouseWheel(0, WHEEL_DELTA, at);
    h.PrepareAsDrawn();
    EXPECT_EQ(h.view.m_nZoomDepth, 1);
    EXPECT_EQ(h.doc->m_lPointsShown, 1680);
    EXPECT_EQ(h.doc->m_lFirstSample, 180);
    EXPECT_EQ(h.view.ReadoutAt(at), "Time 5.000 min  Signal 1150");
    // The abundance window is left alone.
    EXPECT_EQ(h.doc->m_dShownMax, full.shownMax);
    const ZoomSnapshot once = ZoomSnapshot::Of(*h.doc);
    h.view.OnMouseWheel(0, WHEEL_DELTA, at);
    h.PrepareAsDrawn();
    EXPECT_EQ(h.view.m_nZoomDepth, 2);
    EXPECT_LT(h.doc->m_lPointsShown, once.pointsShown);

    // Ctrl: the abundance axis, around the pointer's abundance.
    h.view.OnMouseWheel(MK_CONTROL, WHEEL_DELTA, HostedView::Pixel(3000, 0));
    h.PrepareAsDrawn();
    EXPECT_EQ(h.view.m_nZoomDepth, 3);
    EXPECT_EQ(h.doc->m_dRangeMin, 0.0);
    EXPECT_NEAR(h.doc->m_dShownMax, full.shownMax * 0.7, 1.0);

    // Double-clicks step back through the wheel's levels.
    h.view.OnLButtonDblClk(0, at);
    h.view.OnLButtonDblClk(0, at);
    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), once);
    h.view.OnLButtonDblClk(0, at);
    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), full);

    // Out from the whole run there is nothing further to show: no level.
    h.view.OnMouseWheel(0, -WHEEL_DELTA, at);
    EXPECT_EQ(h.view.m_nZoomDepth, 0);
    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), full);
}

TEST(WheelZoom, ShiftWheelAndArrowsMoveAZoomedWindowInsideTheRunAndHomeIsFull) {
    HostedView h;
    FillRamp(h);
    const ZoomSnapshot full = ZoomSnapshot::Of(*h.doc);
    // 5 .. 10 minutes: samples 600 .. 1200.
    h.DragAndRedraw(HostedView::Pixel(1500, 6000), HostedView::Pixel(3000, 0));
    ASSERT_EQ(h.doc->m_lFirstSample, 600);
    ASSERT_EQ(h.doc->m_lPointsShown, 600);
    h.view.OnKeyDown(VK_RIGHT);
    EXPECT_EQ(h.doc->m_lFirstSample, 750);
    h.view.OnMouseWheel(MK_SHIFT, WHEEL_DELTA, HostedView::Pixel(3000, 3000));
    EXPECT_EQ(h.doc->m_lFirstSample, 600);
    // Moving keeps the width and stops at the run's ends.
    for (int i = 0; i < 10; ++i) {
        h.view.OnKeyDown(VK_LEFT);
    }
    EXPECT_EQ(h.doc->m_lFirstSample, 0);
    EXPECT_EQ(h.doc->m_lPointsShown, 600);
    for (int i = 0; i < 20; ++i) {
        h.view.OnKeyDown(VK_RIGHT);
    }
    EXPECT_EQ(h.doc->m_lFirstSample, 1800);
    // Moving is not zooming: the history holds the box alone.
    EXPECT_EQ(h.view.m_nZoomDepth, 1);
    h.view.OnKeyDown(VK_HOME);
    EXPECT_EQ(h.view.m_nZoomDepth, 0);
    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), full);
}

TEST(WheelZoom, AGcMsRunZoomsItsTimeSpanAroundThePointer) {
    HostedView h;
    h.FillGcMsRun(200, 0.1f);
    const CPoint at = HostedView::Pixel(3000, 3000); // 10 minutes
    h.view.OnMouseWheel(0, WHEEL_DELTA, at);
    h.PrepareAsDrawn();
    EXPECT_EQ(h.view.m_nZoomDepth, 1);
    EXPECT_NEAR(h.doc->m_fTimeWindowStart, 3.0f, 1e-4);
    EXPECT_NEAR(h.doc->m_fEndTime, 17.0f, 1e-4);
    EXPECT_NEAR(h.doc->m_fXZoomScale, 20.0f / 14.0f, 1e-4);
    EXPECT_NEAR(h.doc->m_fXZoomOffset, 0.15f, 1e-6);
    h.view.OnLButtonDblClk(0, at);
    EXPECT_EQ(h.view.m_nZoomDepth, 0);
    EXPECT_EQ(h.doc->m_fXZoomScale, 1.0f);
}

} // namespace

namespace {

// An ion window of 100 scans 0.1 minutes apart (scan i at i / 10 minutes,
// abundance 10 x i), its zoom state as a first drawing leaves it, in a
// 1200 x 1200 window (6 plot units a pixel).
struct IonWindow {
    DocumentFixture fx;
    TestViewWindow window{CRect{0, 0, 1200, 1200}};
    CMSIonView view{fx.Context().settings};
    IonWindow() {
        view.m_pWindow = &window;
        view.m_lPoints = 100;
        view.m_pfTime.assign(101, 0.0f);
        view.m_plAbund.assign(101, 0);
        for (int i = 1; i <= 100; ++i) {
            view.m_pfTime[static_cast<size_t>(i)] = static_cast<float>(i) / 10.0f;
            view.m_plAbund[static_cast<size_t>(i)] = 10 * i;
        }
        view.m_lMaxAbund = 1200;
        view.m_lFullMaxAbund = 1200;
        view.OnViewFull();
    }
};

TEST(PointerReadout, AnIonWindowNamesItsNearestScanAndAbundance) {
    IonWindow w;
    ASSERT_FLOAT_EQ(w.view.m_fTimeTo, 10.0f);
    // x 1500 of 10 minutes is 2.5 minutes, the time of scan 25.
    EXPECT_EQ(w.view.ReadoutAt(HostedView::Pixel(1500, 3000)),
              "Time 2.500 min  Scan 25  Abundance 250");
    EXPECT_EQ(w.view.ReadoutAt(HostedView::Pixel(-60, 3000)), "");
    // A wheel notch there zooms this window alone, around 2.5 minutes, and
    // a double-click steps back.
    w.view.OnMouseWheel(0, WHEEL_DELTA, HostedView::Pixel(1500, 3000));
    EXPECT_EQ(w.view.m_nZoomDepth, 1);
    EXPECT_NEAR(w.view.m_fTimeFrom, 2.5f - 2.5f * 0.7f, 1e-4);
    EXPECT_NEAR(w.view.m_fTimeTo, 2.5f + 7.5f * 0.7f, 1e-4);
    EXPECT_EQ(w.view.ReadoutAt(HostedView::Pixel(1500, 3000)),
              "Time 2.500 min  Scan 25  Abundance 250");
    w.view.OnKeyDown(VK_RIGHT);
    EXPECT_NEAR(w.view.m_fTimeFrom, 0.75f + 7.0f / 4.0f, 1e-4);
    w.view.OnLButtonDblClk(0, HostedView::Pixel(1500, 3000));
    EXPECT_EQ(w.view.m_nZoomDepth, 0);
    EXPECT_FLOAT_EQ(w.view.m_fTimeTo, 10.0f);
}

} // namespace
