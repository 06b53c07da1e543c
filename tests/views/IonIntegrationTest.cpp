// Manual integration in an ion chromatogram window: the scans strictly
// between the two times of the drawn line, less the line's height at the
// same scans, times the scan spacing - abundance x seconds, as the
// chromatogram window's samples give signal x seconds.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/DocumentFixture.h"
#include "fixtures/ScanFiles.h"
#include "views/chromatogram/IntegrationTabletDlg.h"
#include "views/ion/IonIntegration.h"
#include "views/ion/MSIonView.h"

namespace {

using fixtures::ScanOf;
using fixtures::ScanRunOf;

// Scans 1..60 at 0.1 min; abundance 100 over scans 10..20 (1.0 to 2.0 min).
std::vector<float> Times() {
    std::vector<float> t(61, 0.0f);
    for (size_t i = 1; i <= 60; ++i) {
        t[i] = static_cast<float>(i) * 0.1f;
    }
    return t;
}
std::vector<int32_t> Abundances() {
    std::vector<int32_t> a(61, 0);
    for (size_t i = 10; i <= 20; ++i) {
        a[i] = 100;
    }
    return a;
}

TEST(IonIntegration, ScansBetweenTheTimesLessTheLineUnderThem) {
    struct Case {
        const char* what;
        double t1, t2;
        int32_t base1, base2;
        int32_t scans, apex, startScan, stopScan;
        int64_t area;
    };
    const Case cases[] = {
        // 11 scans of 100 at 6 s each.
        {"a flat line at 0", 0.95, 2.05, 0, 0, 11, 10, 9, 20, 6600},
        {"the ends in either order", 2.05, 0.95, 0, 0, 11, 10, 9, 20, 6600},
        // The line rises 100 per minute from 0.95: under the 11 scans it
        // sums 100 x (0.05 + 0.15 + ... + 1.05) = 605.
        {"a sloping line", 0.95, 2.05, 0, 110, 11, 10, 9, 20, (1100 - 605) * 6},
        {"a line above the trace", 0.95, 2.05, 200, 200, 11, 10, 9, 20, (1100 - 2200) * 6},
        // Times on scans: only the scans strictly between are summed.
        {"ends on scans", 1.0, 2.0, 0, 0, 9, 11, 10, 20, 5400},
        {"no scan between the ends", 1.02, 1.08, 0, 0, 0, 0, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p =
            IntegrateIonScans(Times(), Abundances(), 60, c.t1, c.t2, c.base1, c.base2, 6.0);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->scans, c.scans);
        EXPECT_EQ(p->apex, c.apex);
        EXPECT_EQ(p->startScan, c.startScan);
        EXPECT_EQ(p->stopScan, c.stopScan);
        EXPECT_NEAR(static_cast<double>(p->area), static_cast<double>(c.area), 1.0);
    }
    // Two times 0.03 minutes apart or closer: nothing is summed.
    EXPECT_FALSE(IntegrateIonScans(Times(), Abundances(), 60, 1.0, 1.029, 0, 0, 6.0));
    // Arrays shorter than the scan count are read only as far as they go.
    const auto p = IntegrateIonScans(Times(), {0, 5, 7}, 60, 0.0, 6.0, 0, 0, 6.0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->sum, 12);
}

// A scan file of 60 scans, 0.1 min apart, mass 69 at 100 over scans 10..20,
// in an ion window of 396 x 396 pixels: 396 / 11 = 36 and 11 x 396 / 12 = 363
// place the plot's corner, and a pixel is 7200 / 396 plot units.
struct IonHost {
    DocumentFixture fixture;
    std::unique_ptr<CKelvorinDoc> doc;
    TestViewWindow window{CRect{0, 0, 396, 396}};
    CMSIonView view;

    IonHost() : view(fixture.Context().settings) {
        std::vector<writers::ScanRecord> scans;
        for (int i = 1; i <= 60; ++i) {
            scans.push_back(ScanOf(i * 6000, {{69.0, i >= 10 && i <= 20 ? 100.0 : 1.0}}));
        }
        fixture.files.Add("/data/RUN1.D/DATA.MS", fixtures::ScanFile(ScanRunOf(scans)));
        doc = fixture.Open("/data/RUN1.D/DATA.MS");
        doc->m_fSelectedMass = 69.0f;
        view.m_pWindow = &window;
        view.m_pPlatform = &fixture.platform;
        doc->AddView(&view);
        view.OnInitialUpdate();
        RecordingDC dc({396, 396});
        view.OnPrepareDC(&dc);
        view.OnDraw(&dc);
    }
    ~IonHost() { doc->RemoveView(&view); }
    // The pixel of time t (minutes) on the time axis.
    static CPoint At(double minutes) {
        return {36 + static_cast<int>(std::lround(minutes / 6.0 * 6000.0 * 396.0 / 7200.0)), 363};
    }
    void Drag(double from, double to) {
        view.OnRButtonDown(MK_RBUTTON, At(from));
        view.OnMouseMove(MK_RBUTTON, At((from + to) / 2));
        view.OnMouseMove(MK_RBUTTON, At(to));
        view.OnRButtonUp(0, At(to));
    }
};

TEST(IonIntegration, ARightDragInAnIonWindowAddsTheLineWithTheIon) {
    IonHost h;
    ASSERT_EQ(h.view.m_lPoints, 60);
    ASSERT_NEAR(h.view.SecondsPerScan(), 6.0, 1e-4);
    CIntegrationTabletDlg* tablet = CIntegrationTabletDlg::Open(&h.fixture.platform, {});
    ASSERT_TRUE(tablet);
    h.Drag(0.95, 2.05);
    // Scans 10..20 at 100 above a line along the time axis (abundance 0).
    ASSERT_EQ(tablet->Lines().size(), 1u);
    EXPECT_EQ(tablet->Lines()[0],
              h.doc->m_strSampleName + "\t" + h.view.m_strIonText + "\t1.000\t100.0\t6600");
    EXPECT_FALSE(h.view.m_strIonText.empty());
    EXPECT_EQ(h.view.m_nIntegrations, 1);

    // The same scan at both ends integrates nothing.
    h.view.OnRButtonDown(MK_RBUTTON, IonHost::At(1.5));
    h.view.OnMouseMove(MK_RBUTTON, {IonHost::At(1.5).x, 100});
    h.view.OnRButtonUp(0, {IonHost::At(1.5).x, 100});
    EXPECT_EQ(tablet->Lines().size(), 1u);
}

TEST(IonIntegration, WithTheTabletClosedTheAreaStandsAtTheApexScan) {
    IonHost h;
    h.window.m_directCalls->clear();
    h.Drag(2.05, 0.95); // right to left
    std::vector<DrawCall> texts;
    for (const DrawCall& c : *h.window.m_directCalls) {
        if (c.kind == DrawCall::TextOut) {
            texts.push_back(c);
        }
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "6600");
    EXPECT_EQ(texts[0].x, h.view.PlotXOfScan(10)); // the apex scan, at 1.0 of 6.0 min
    EXPECT_EQ(texts[0].x, 1000);
    EXPECT_EQ(texts[0].y, h.view.HeightOfAbundance(100));
}

} // namespace
