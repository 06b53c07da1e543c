// Setting and applying the solvent exclusion time.
#include <gtest/gtest.h>

#include "views/ZoomFixture.h"
#include "views/chromatogram/SolventExclusionDlg.h"

namespace {

constexpr UINT kDialog = CSolventExclusionDlg::IDD;
constexpr int kEdit = CSolventExclusionDlg::IDC_EXCLUSION_TIME;
const char* const kKey = "Solvent Exclusion Time";
const char* const kOutOfRange = "Solvent exclusion time is out of range.";

struct SetCase {
    const char* typed;
    std::optional<std::string> stored; // nullopt: nothing is stored
};

TEST(SetSolventExclusion, StoresATimeInsideTheRun) {
    // 3000 samples at 0.2 s: a 10-minute run.
    const SetCase cases[] = {
        {"1.51", "151"}, // in single precision 100 x 1.51 is 151, not 150.99...
        {"0", "0"},      {"10", "1000"}, {"10.01", std::nullopt}, {"-0.5", std::nullopt},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.typed);
        HostedView h;
        h.FillGcRun(3000, 0.2f);
        const ZoomSnapshot before = ZoomSnapshot::Of(*h.doc);
        h.Answer(kDialog, {{kEdit, c.typed}});
        ASSERT_TRUE(h.view.OnCmdMsg(ID_EDIT_SET_SOLVENT_EXCLUSION, nullptr));
        EXPECT_EQ(h.Stored(kKey), c.stored);
        EXPECT_TRUE(h.Messages().empty());
        // Setting the time does not apply it.
        EXPECT_EQ(ZoomSnapshot::Of(*h.doc), before);
    }
}

TEST(SetSolventExclusion, DialogStartsFromTheStoredTime) {
    HostedView h;
    h.FillGcRun(3000, 0.2f);
    h.Store(kKey, "151");
    auto seen = h.PeekAndCancel(kDialog);
    h.view.OnSetSolventExclusion();
    EXPECT_EQ((*seen)[kEdit], "1.51");
    EXPECT_EQ(h.Stored(kKey), "151") << "Cancel stores nothing";

    // A refused time leaves the stored one as it was.
    h.Answer(kDialog, {{kEdit, "12"}});
    h.view.OnSetSolventExclusion();
    EXPECT_EQ(h.Stored(kKey), "151");
}

// 20 minutes at 0.5 s: a solvent peak of 5000 just before 1.51 minutes
// (sample 180), 700 at sample 181 and 100 elsewhere.
void FillSolventRun(HostedView& h) {
    h.FillGcRun(2400, 0.5f, [](int32_t i) { return i == 180 ? 5000.0 : i == 181 ? 700.0 : 100.0; });
}

TEST(ApplySolventExclusion, ScalesToTheSignalAfterTheStoredTime) {
    HostedView h;
    FillSolventRun(h);
    h.Store(kKey, "151"); // 151 / 0.5 x 0.6 = 181.2: samples from 181 on
    h.DragAndRedraw(HostedView::Pixel(1500, 5000), HostedView::Pixel(3000, 1000));
    ASSERT_EQ(h.view.m_nZoomDepth, 1);

    ASSERT_TRUE(h.view.OnCmdMsg(ID_VIEW_APPLY_SOLVENT_EXCLUSION, nullptr));

    const CKelvorinDoc& d = *h.doc;
    EXPECT_TRUE(h.Messages().empty());
    EXPECT_DOUBLE_EQ(d.m_dRangeMax, 1.2 * 700);
    EXPECT_EQ(d.m_dShownMax, d.m_dRangeMax);
    EXPECT_EQ(d.m_dRangeMin, 0.0);
    // The whole run, without magnification; the history is kept.
    EXPECT_EQ(d.m_lFirstSample, 0);
    EXPECT_EQ(d.m_lPointsShown, 2400);
    EXPECT_EQ(d.m_fYZoomOffset, 0.0f);
    EXPECT_EQ(d.m_fYZoomScale, 1.0f);
    EXPECT_EQ(h.view.m_nZoomDepth, 1);

    // Full goes back to the run's own scale.
    h.view.OnViewFull();
    EXPECT_EQ(d.m_dRangeMax, 1.2 * 5000);
}

struct ApplyCase {
    const char* name;
    const char* stored; // nullptr: no key
    bool inRange;
    double rangeMax;
};

TEST(ApplySolventExclusion, StoredTimesAgainstTheRun) {
    const ApplyCase cases[] = {
        {"no stored time takes the whole run", nullptr, true, 1.2 * 5000},
        {"0 takes the whole run", "0", true, 1.2 * 5000},
        {"the last sample", "1999", true, 120}, // k = 2398.8 -> 2398
        // k = 2400 equals the samples shown: no sample would be left, and the
        // full scale would become 0.
        {"exactly the run's end", "2000", false, 0},
        {"past the run's end", "2500", false, 0},
        {"a negative time edited into the file", "-10", false, 0},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostedView h;
        FillSolventRun(h);
        if (c.stored) {
            h.Store(kKey, c.stored);
        }
        h.DragAndRedraw(HostedView::Pixel(1500, 5000), HostedView::Pixel(3000, 1000));
        const ZoomSnapshot zoomed = ZoomSnapshot::Of(*h.doc);

        h.view.ApplySolventExclusion();

        const CKelvorinDoc& d = *h.doc;
        // The window is reset in every case.
        EXPECT_EQ(d.m_lFirstSample, 0);
        EXPECT_EQ(d.m_lPointsShown, 2400);
        EXPECT_EQ(d.m_fYZoomScale, 1.0f);
        if (c.inRange) {
            EXPECT_TRUE(h.Messages().empty());
            EXPECT_DOUBLE_EQ(d.m_dRangeMax, c.rangeMax);
            continue;
        }
        ASSERT_EQ(h.Messages().size(), 1u);
        EXPECT_EQ(h.Messages()[0].text, kOutOfRange);
        EXPECT_EQ(h.Messages()[0].caption, "Error");
        EXPECT_EQ(h.Messages()[0].IconName(), "stop");
        // The full scale stays; the scale shows the whole of it again, as
        // the trace does.
        EXPECT_EQ(d.m_dRangeMax, zoomed.rangeMax);
        EXPECT_EQ(d.m_dShownMax, zoomed.rangeMax);
        EXPECT_EQ(d.m_dRangeMin, 0.0);
        EXPECT_GT(d.m_dRangeMax, 0.0);
    }
}

TEST(ApplySolventExclusion, ATailWithoutSignalKeepsTheRunsScale) {
    HostedView h;
    h.FillGcRun(2400, 0.5f, [](int32_t i) { return i < 1200 ? 100.0 : 0.0; });
    h.Store(kKey, "1500"); // 15 minutes: sample 1800, in the silent tail
    h.view.ApplySolventExclusion();
    EXPECT_TRUE(h.Messages().empty());
    EXPECT_EQ(h.doc->m_dRangeMax, h.doc->m_dSignalMax);
}

TEST(SolventExclusion, OnlyForGcDocuments) {
    struct Kind {
        const char* name;
        bool massSpec;
    };
    for (const Kind k : {Kind{"GC", false}, Kind{"GC/MS", true}}) {
        SCOPED_TRACE(k.name);
        HostedView h;
        if (k.massSpec) {
            h.FillGcMsRun(600, 0.05f);
        } else {
            FillSolventRun(h);
        }
        for (UINT id : {ID_EDIT_SET_SOLVENT_EXCLUSION, ID_VIEW_APPLY_SOLVENT_EXCLUSION}) {
            CCmdUI ui(id);
            ASSERT_TRUE(h.view.OnCmdMsg(id, &ui));
            EXPECT_EQ(ui.m_bEnabled, !k.massSpec) << id;
        }
        if (!k.massSpec) {
            continue;
        }
        // Reached anyway (an accelerator), the commands do nothing.
        h.Store(kKey, "100");
        h.DragAndRedraw(HostedView::Pixel(1500, 5000), HostedView::Pixel(3000, 1000));
        const ZoomSnapshot zoomed = ZoomSnapshot::Of(*h.doc);
        h.Answer(kDialog, {{kEdit, "2"}});
        h.view.OnSetSolventExclusion();
        h.view.ApplySolventExclusion();
        EXPECT_TRUE(h.fx.platform.m_dialogsRun.empty());
        EXPECT_EQ(h.Stored(kKey), "100");
        EXPECT_EQ(ZoomSnapshot::Of(*h.doc), zoomed);
    }
}

} // namespace
