// Time Range and Abundance Range of the chromatogram window.
#include <gtest/gtest.h>

#include "views/ZoomFixture.h"
#include "views/chromatogram/MaxAbundanceDlg.h"
#include "views/chromatogram/TimeRangeDlg.h"

namespace {

constexpr UINT kTimeRange = CTimeRangeDlg::IDD;
constexpr int kFrom = CTimeRangeDlg::IDC_FROM;
constexpr int kTo = CTimeRangeDlg::IDC_TO;
constexpr UINT kAbundance = CMaxAbundanceDlg::IDD;
constexpr int kMaxEdit = CMaxAbundanceDlg::IDC_MAX_ABUNDANCE;

// 20 minutes at 0.5 s: 2400 samples of 100, with 1000 at sample 100 (0.83 min)
// and 500 at sample 400 (3.33 min).
void FillTwentyMinuteRun(HostedView& h) {
    h.FillGcRun(2400, 0.5f, [](int32_t i) { return i == 100 ? 1000.0 : i == 400 ? 500.0 : 100.0; });
}

struct TimeRangeCase {
    const char* name;
    const char* from;
    const char* to;
    bool accepted;
    int32_t firstSample;
    int32_t pointsShown;
    double rangeMax;
    const char* storedFrom;
    const char* storedTo;
};

TEST(TimeRange, GcWindowFromMinutes) {
    const TimeRangeCase cases[] = {
        {"2 to 5 minutes", "2", "5", true, 240, 360, 600.0, "200", "500"},
        {"a To past the run's end is limited to it", "15", "30", true, 1800, 600, 120.0, "1500",
         "3000"},
        {"a negative From starts at the beginning", "-0.5", "1", true, 0, 120, 1200.0, "-50",
         "100"},
        {"From after To", "5", "2", false, 0, 0, 0, "500", "200"},
        {"From equal to To", "3", "3", false, 0, 0, 0, "300", "300"},
        {"From past the run's end", "25", "30", false, 0, 0, 0, "2500", "3000"},
        // Shorter than one sample (0.5 s): no sample would be shown.
        {"a range within one sample", "1.001", "1.005", false, 0, 0, 0, "100", "100"},
    };
    for (const TimeRangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostedView h;
        FillTwentyMinuteRun(h);
        const ZoomSnapshot before = ZoomSnapshot::Of(*h.doc);
        h.Answer(kTimeRange, {{kFrom, c.from}, {kTo, c.to}});

        ASSERT_TRUE(h.view.OnCmdMsg(ID_VIEW_TIME_RANGE, nullptr));

        // The typed values are stored whether or not they fit the run.
        EXPECT_EQ(h.Stored("From Time"), c.storedFrom);
        EXPECT_EQ(h.Stored("To Time"), c.storedTo);
        const CKelvorinDoc& d = *h.doc;
        if (!c.accepted) {
            ASSERT_EQ(h.Messages().size(), 1u);
            EXPECT_EQ(h.Messages()[0].text, "Incorrect Time Range");
            EXPECT_EQ(h.Messages()[0].caption, "Zentrova");
            EXPECT_EQ(h.Messages()[0].IconName(), "stop");
            EXPECT_EQ(ZoomSnapshot::Of(d), before);
            continue;
        }
        EXPECT_TRUE(h.Messages().empty());
        EXPECT_EQ(d.m_lFirstSample, c.firstSample);
        EXPECT_EQ(d.m_lPointsShown, c.pointsShown);
        EXPECT_DOUBLE_EQ(d.m_dRangeMax, c.rangeMax); // 1.2 x the window's largest sample
        EXPECT_EQ(d.m_dShownMax, d.m_dRangeMax);
        EXPECT_EQ(d.m_dRangeMin, 0.0);
        EXPECT_EQ(d.m_fYZoomOffset, 0.0f);
        EXPECT_EQ(d.m_fYZoomScale, 1.0f);
    }
}

TEST(TimeRange, DialogStartsFromTheStoredHundredths) {
    HostedView h;
    FillTwentyMinuteRun(h);
    // Nothing stored: From 0 and To the run's length.
    auto seen = h.PeekAndCancel(kTimeRange);
    h.view.OnViewTimeRange();
    EXPECT_EQ((*seen)[kFrom], "0");
    EXPECT_EQ((*seen)[kTo], "20");

    h.Answer(kTimeRange, {{kFrom, "2.5"}, {kTo, "7.25"}});
    h.view.OnViewTimeRange();
    seen = h.PeekAndCancel(kTimeRange);
    h.view.OnViewTimeRange();
    EXPECT_EQ((*seen)[kFrom], "2.5");
    EXPECT_EQ((*seen)[kTo], "7.25");

    // The keys are signed 16-bit hundredths and come back as written: a
    // From before the run's start once came back as 654.86.
    const struct {
        const char* from;
        const char* stored;
    } negative[] = {{"-0.5", "-50"}, {"-300.25", "-30025"}, {"-0.25", "-25"}};
    for (const auto& c : negative) {
        SCOPED_TRACE(c.from);
        h.Answer(kTimeRange, {{kFrom, c.from}, {kTo, "1"}});
        h.view.OnViewTimeRange();
        EXPECT_EQ(h.Stored("From Time"), c.stored);
        seen = h.PeekAndCancel(kTimeRange);
        h.view.OnViewTimeRange();
        EXPECT_EQ((*seen)[kFrom], c.from);
    }
}

TEST(TimeRange, CancelChangesNothing) {
    HostedView h;
    FillTwentyMinuteRun(h);
    const ZoomSnapshot before = ZoomSnapshot::Of(*h.doc);
    h.Answer(kTimeRange, {{kFrom, "2"}, {kTo, "5"}}, IDCANCEL);
    h.view.OnViewTimeRange();
    EXPECT_EQ(ZoomSnapshot::Of(*h.doc), before);
    EXPECT_FALSE(h.Stored("From Time"));
    EXPECT_FALSE(h.Stored("To Time"));
}

TEST(TimeRange, KeepsAFirstSampleAbove65535) {
    // 100,000 samples at 0.5 s is 833 minutes.
    HostedView h;
    h.FillGcRun(100000, 0.5f);
    h.Answer(kTimeRange, {{kFrom, "600"}, {kTo, "700"}});
    h.view.OnViewTimeRange();
    EXPECT_EQ(h.doc->m_lFirstSample, 72000);
    EXPECT_EQ(h.doc->m_lPointsShown, 12000);
    // The keys hold 16 bits: 60000 hundredths are written as -5536, 70000 as 4464.
    EXPECT_EQ(h.Stored("From Time"), "-5536");
    EXPECT_EQ(h.Stored("To Time"), "4464");
}

TEST(TimeRange, LeavesTheZoomHistoryAlone) {
    HostedView h;
    FillTwentyMinuteRun(h);
    const ZoomSnapshot full = ZoomSnapshot::Of(*h.doc);
    h.DragAndRedraw(HostedView::Pixel(1500, 6000), HostedView::Pixel(3000, 0));
    h.Answer(kTimeRange, {{kFrom, "2"}, {kTo, "5"}});
    h.view.OnViewTimeRange();
    ASSERT_EQ(h.doc->m_lFirstSample, 240);
    EXPECT_EQ(h.view.m_nZoomDepth, 1);

    // Back to the state saved before the box; the full scale of the time
    // range is not part of the history.
    h.view.OnLButtonDblClk(0, {600, 600});
    EXPECT_EQ(h.doc->m_lFirstSample, full.firstSample);
    EXPECT_EQ(h.doc->m_lPointsShown, full.pointsShown);
    EXPECT_EQ(h.doc->m_dShownMax, full.shownMax);
    EXPECT_DOUBLE_EQ(h.doc->m_dRangeMax, 600.0);
}

TEST(TimeRange, AWindowWithoutSignalKeepsTheRunsScale) {
    // Nothing but zeros in the first ten minutes: 1.2 x 0 would be a full
    // scale of 0, on which nothing can be drawn.
    HostedView h;
    h.FillGcRun(2400, 0.5f, [](int32_t i) { return i <= 1200 ? 0.0 : 100.0; });
    h.Answer(kTimeRange, {{kFrom, "1"}, {kTo, "5"}});
    h.view.OnViewTimeRange();
    EXPECT_EQ(h.doc->m_lFirstSample, 120);
    EXPECT_EQ(h.doc->m_dRangeMax, h.doc->m_dSignalMax);
    EXPECT_EQ(h.doc->m_dShownMax, h.doc->m_dSignalMax);
}

TEST(TimeRange, GcMsWindowInMinutes) {
    // 600 scans 0.05 min apart; the total ion current of scan i is i.
    HostedView h;
    h.FillGcMsRun(600, 0.05f, [](int32_t i) { return static_cast<double>(i); });
    h.Answer(kTimeRange, {{kFrom, "6"}, {kTo, "12"}});
    h.view.OnViewTimeRange();
    const CKelvorinDoc& d = *h.doc;
    EXPECT_FLOAT_EQ(d.m_fXZoomScale, 5.0f);
    EXPECT_FLOAT_EQ(d.m_fXZoomOffset, 0.2f);
    EXPECT_EQ(d.m_fTimeWindowStart, 6.0f);
    EXPECT_EQ(d.m_fEndTime, 12.0f);
    EXPECT_DOUBLE_EQ(d.m_dRangeMax, 1.2 * 240); // scan 240 is at 12.0 minutes
    EXPECT_EQ(d.m_dRangeMin, 0.0);

    // To is limited to the last scan's time.
    h.Answer(kTimeRange, {{kFrom, "27"}, {kTo, "45"}});
    h.view.OnViewTimeRange();
    EXPECT_EQ(d.m_fEndTime, d.m_pfTime[600]);
    EXPECT_FLOAT_EQ(d.m_fXZoomScale, 10.0f);

    h.Answer(kTimeRange, {{kFrom, "31"}, {kTo, "45"}});
    h.view.OnViewTimeRange();
    ASSERT_EQ(h.Messages().size(), 1u);
    EXPECT_EQ(h.Messages()[0].text, "Incorrect Time Range");
}

struct AbundanceCase {
    const char* typed;
    bool accepted;
    double rangeMax;
    double shownMax;
};

TEST(AbundanceRange, ShowsTheDigitsThatMatterAndKeepsAnUneditedValue) {
    HostedView h;
    FillTwentyMinuteRun(h);
    // A full scale as a reader of single-precision data leaves it.
    h.doc->m_dRangeMax = 3538.70185546875;
    auto seen = h.PeekAndCancel(kAbundance);
    h.view.OnViewAbundanceRange();
    EXPECT_EQ((*seen)[kMaxEdit], "3538.702");
    // OK on the text as shown: the value is the one the window had.
    h.Answer(kAbundance, {});
    h.view.OnViewAbundanceRange();
    EXPECT_EQ(h.doc->m_dRangeMax, 3538.70185546875);
    h.doc->m_dRangeMax = 4246441.2;
    seen = h.PeekAndCancel(kAbundance);
    h.view.OnViewAbundanceRange();
    EXPECT_EQ((*seen)[kMaxEdit], "4246441");
    // A typed value is taken as typed.
    h.Answer(kAbundance, {{kMaxEdit, "5000.25"}});
    h.view.OnViewAbundanceRange();
    EXPECT_EQ(h.doc->m_dRangeMax, 5000.25);
}

TEST(AbundanceRange, SetsTheTopOfTheScale) {
    const AbundanceCase cases[] = {
        {"850.7", true, 850.7, 850.0},
        // A full scale below 1 keeps its fraction, so the scale keeps a span.
        {"0.25", true, 0.25, 0.25},
        {"0", false, 0, 0},
        {"-5", false, 0, 0},
    };
    for (const AbundanceCase& c : cases) {
        SCOPED_TRACE(c.typed);
        HostedView h;
        FillTwentyMinuteRun(h);
        h.DragAndRedraw(HostedView::Pixel(1500, 5000), HostedView::Pixel(3000, 1000));
        const ZoomSnapshot zoomed = ZoomSnapshot::Of(*h.doc);
        auto seen = std::make_shared<std::string>();
        DialogScript script;
        script.templateId = kAbundance;
        script.fill = [seen, &c](ScriptedDialogWindow& w) {
            *seen = w.m_text[kMaxEdit];
            w.m_text[kMaxEdit] = c.typed;
        };
        h.fx.platform.m_dialogScripts.push_back(script);

        ASSERT_TRUE(h.view.OnCmdMsg(ID_VIEW_ABUNDANCE_RANGE, nullptr));

        EXPECT_EQ(*seen, "1200") << "the dialog starts with the full scale";
        const CKelvorinDoc& d = *h.doc;
        if (!c.accepted) {
            ASSERT_EQ(h.Messages().size(), 1u);
            EXPECT_EQ(h.Messages()[0].text, "The maximum abundance must be greater than 0.");
            EXPECT_EQ(ZoomSnapshot::Of(d), zoomed);
            continue;
        }
        EXPECT_TRUE(h.Messages().empty());
        EXPECT_EQ(d.m_dRangeMax, c.rangeMax);
        EXPECT_EQ(d.m_dShownMax, c.shownMax);
        // The bottom of the window, the offsets and the magnifications stay.
        EXPECT_EQ(d.m_dRangeMin, zoomed.rangeMin);
        EXPECT_EQ(d.m_fYZoomOffset, zoomed.yOffset);
        EXPECT_EQ(d.m_fYZoomScale, zoomed.yScale);
        EXPECT_EQ(d.m_lFirstSample, zoomed.firstSample);
        EXPECT_EQ(h.view.m_nZoomDepth, 1);
    }
}

} // namespace
