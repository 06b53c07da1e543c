// Manual integration in the document: the sum over the samples under a drawn
// baseline less the trapezoid beneath it, times the interval; the baseline's
// heights turned back into signal values; and the apex time of every reader
// in minutes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixtures/DocumentFixture.h"

namespace {

// A GC run as the AIA chromatography reader leaves it: samples from index 1.
struct GcRun {
    DocumentFixture fx;
    std::unique_ptr<CKelvorinDoc> doc = fx.MakeDocument();

    GcRun(size_t samples, float interval) {
        doc->AllocateSignal(static_cast<int64_t>(samples) + 1);
        doc->m_lPoints = static_cast<int32_t>(samples);
        doc->m_fInterval = interval;
        doc->m_bAiaChrom = 1;
        doc->m_dRangeMax = 120.0;
    }
    void Fill(long from, long to, double value) {
        for (long i = from; i <= to; ++i) {
            doc->m_pdSignal[static_cast<size_t>(i)] = value;
        }
    }
};

TEST(PeakIntegration, TheWorkedExample) {
    // 0.5 s per sample, 100 over samples 10..20, a line at height 0.
    GcRun run(100, 0.5f);
    run.Fill(10, 20, 100.0);
    const auto p = run.doc->IntegrateSamples(10, 20, 0.0, 0.0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->sum, 1100.0);
    EXPECT_EQ(p->area, 550);
    EXPECT_EQ(p->apex, 10); // the first of the equal largest
    EXPECT_EQ(p->apexValue, 100.0);

    double baseStart = -1, baseEnd = -1;
    long apex = -1;
    int apexY = -1;
    EXPECT_EQ(run.doc->IntegratePeak(20, 10, 0, 0, &baseStart, &baseEnd, &apex, &apexY), 550);
    EXPECT_EQ(baseStart, 0.0);
    EXPECT_EQ(baseEnd, 0.0);
    EXPECT_EQ(apex, 10);
    EXPECT_EQ(apexY, 5000); // 100 of a full scale of 120
}

TEST(PeakIntegration, AreasForBaselinesAndEnds) {
    struct Case {
        const char* what;
        long from, to;
        double baseStart, baseEnd;
        int64_t area;
    };
    // Signal 100 over 10..20, 0 elsewhere, 100 samples at 0.5 s.
    const Case cases[] = {
        {"ends in either order", 20, 10, 0.0, 0.0, 550},
        {"a sloping baseline: trapezoid over 10 intervals", 10, 20, 20.0, 60.0, 350},
        // net = 1100 - 200 x 10 = -900: shown as a negative area, not as a
        // huge unsigned number.
        {"a baseline above the trace", 10, 20, 200.0, 200.0, -450},
        {"ends beyond the run are held at its samples", -50, 5000, 0.0, 0.0, 550},
        {"an end before the first stored sample", -3, 15, 0.0, 0.0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GcRun run(100, 0.5f);
        run.Fill(10, 20, 100.0);
        const auto p = run.doc->IntegrateSamples(c.from, c.to, c.baseStart, c.baseEnd);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->area, c.area);
        EXPECT_LE(p->from, p->to);
        EXPECT_GE(p->from, 0);
        EXPECT_LE(p->to, 100);
    }
}

TEST(PeakIntegration, BaselineHeightsAreTurnedBackThroughTheZoom) {
    GcRun run(100, 1.0f);
    run.Fill(40, 60, 900.0);
    run.doc->m_dRangeMax = 1200.0;
    run.doc->m_fYZoomScale = 2.0f;
    run.doc->m_fYZoomOffset = 0.25f;
    // Height 3000 of a window magnified twice from a quarter of the scale:
    // (3000 / 2 / 6000 + 0.25) x 1200 = 600.
    EXPECT_DOUBLE_EQ(run.doc->SignalAtTraceHeight(3000), 600.0);
    EXPECT_EQ(run.doc->TraceHeightOf(600.0), 3000);
    double baseStart = 0, baseEnd = 0;
    long apex = 0;
    int apexY = 0;
    const auto area =
        run.doc->IntegratePeak(40, 60, 3000, 3000, &baseStart, &baseEnd, &apex, &apexY);
    ASSERT_TRUE(area);
    EXPECT_EQ(baseStart, 600.0);
    EXPECT_EQ(baseEnd, 600.0);
    // 21 samples of 900 less 20 intervals under 600, one second each.
    EXPECT_EQ(*area, 21 * 900 - 20 * 600);
    EXPECT_EQ(apexY, 6000); // 900 lies at the top of that window
}

TEST(PeakIntegration, NoSourceFlagIntegratesNothingAndFillsNothing) {
    GcRun run(100, 0.5f);
    run.Fill(10, 20, 100.0);
    run.doc->m_bAiaChrom = 0;
    double baseStart = -7, baseEnd = -7;
    long apex = -7;
    int apexY = -7;
    EXPECT_FALSE(run.doc->IntegratePeak(10, 20, 0, 0, &baseStart, &baseEnd, &apex, &apexY));
    EXPECT_EQ(baseStart, -7);
    EXPECT_EQ(baseEnd, -7);
    EXPECT_EQ(apex, -7);
    EXPECT_EQ(apexY, -7);

    // Each reader's flag allows it; a run without a signal never does.
    for (BOOL CKelvorinDoc::*flag :
         {&CKelvorinDoc::m_bFromResultFile, &CKelvorinDoc::m_bFromSeries8,
          &CKelvorinDoc::m_bFromFixedHeader, &CKelvorinDoc::m_bFromSeries81,
          &CKelvorinDoc::m_bAiaChrom, &CKelvorinDoc::m_bFrom9998, &CKelvorinDoc::m_bFromSeries130,
          &CKelvorinDoc::m_bFromSeries179, &CKelvorinDoc::m_bFromSeries181}) {
        GcRun flagged(100, 0.5f);
        flagged.doc->m_bAiaChrom = 0;
        (*flagged.doc).*flag = 1;
        EXPECT_TRUE(flagged.doc->IntegrateSamples(1, 5, 0, 0));
    }
    DocumentFixture fx;
    auto empty = fx.MakeDocument();
    empty->m_bAiaChrom = 1;
    EXPECT_FALSE(empty->IntegrateSamples(1, 5, 0, 0));
}

TEST(PeakIntegration, ApexTimesAreInMinutesForEveryReader) {
    struct Case {
        const char* reader;
        BOOL CKelvorinDoc::*flag;
        float startTime; // as the reader stores it
        float interval;  // seconds
        long sample;
        double minutes;
    };
    const Case cases[] = {
        // First point at index 1, at the time array's first time (seconds).
        {"AIA, interval variable", &CKelvorinDoc::m_bAiaChrom, 0.0f, 0.4f, 491, 196.0 / 60},
        {"AIA, time array from 3.381 s", &CKelvorinDoc::m_bAiaChrom, 3.381f, 1.0f, 1, 3.381 / 60},
        // Header start in ms x 0.001, so seconds; first point at index 1.
        {"type 8/3, start 1.0 s", &CKelvorinDoc::m_bFromSeries8, 1.0f, 0.5f, 3, 2.0 / 60},
        // The start (minutes) is already in the index: not added again.
        {"type 81, start 1.0 min", &CKelvorinDoc::m_bFromSeries81, 1.0f, 0.5f, 120, 1.0},
        // The three-character types store each point at its time's index too.
        {"type 130, start 0.5 min", &CKelvorinDoc::m_bFromSeries130, 0.5f, 0.2f, 300, 1.0},
        {"type 179", &CKelvorinDoc::m_bFromSeries179, 0.02f, 0.2f, 300, 1.0},
        {"type 181", &CKelvorinDoc::m_bFromSeries181, 0.02f, 0.2f, 300, 1.0},
        // Index 0 at time 0.
        {"0xAA55 and text", &CKelvorinDoc::m_bFromResultFile, 0.0f, 0.5f, 120, 1.0},
        {"fixed header", &CKelvorinDoc::m_bFromFixedHeader, 0.0f, 0.1f, 0, 0.0},
        {"0x9998", &CKelvorinDoc::m_bFrom9998, 0.0f, 1.0f, 90, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        DocumentFixture fx;
        auto doc = fx.MakeDocument();
        (*doc).*c.flag = 1;
        doc->m_fStartTime = c.startTime;
        doc->m_fInterval = c.interval;
        EXPECT_NEAR(doc->RetentionMinutes(c.sample), c.minutes, 1e-6);
        // A retention time leads back to its sample.
        EXPECT_EQ(doc->SampleAtRetention(doc->RetentionMinutes(c.sample)), c.sample);
    }
}

std::optional<Bytes> RealFile(const std::string& relative) {
    const std::string path = std::string(ZENTROVA_REALDATA) + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PeakIntegration, ARealRunAgreesWithItsOwnPeakTableUnderItsOwnBaselines) {
    const auto bytes = RealFile("aia-chrom/lc-uv-4651pts.cdf");
    if (!bytes) {
        GTEST_SKIP() << "real data not present";
    }
    DocumentFixture fx;
    fx.files.Add("/real/RUN.CDF", *bytes);
    BOOL loaded = FALSE;
    const auto doc = fx.Open("/real/RUN.CDF", &loaded);
    ASSERT_EQ(loaded, TRUE);
    ASSERT_EQ(doc->m_nPeaks, 8);
    // peak_area and peak_retention_time of the file (mAU x s, seconds).
    const double areas[] = {556.765,  419.8254, 66.5661,  294.5137,
                            244.5305, 72.32331, 2314.475, 3948.423};
    const double times[] = {196.0651, 332.5664, 527.5499, 709.6469,
                            734.9355, 799.1224, 1030.167, 1177.76};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("peak " + std::to_string(k + 1));
        const size_t i = static_cast<size_t>(k);
        const auto p = doc->IntegrateSamples(
            static_cast<long>(doc->SampleAtRetention(doc->m_pdBaseStartTime[i])),
            static_cast<long>(doc->SampleAtRetention(doc->m_pdBaseStopTime[i])),
            doc->m_pdBaseStartValue[i], doc->m_pdBaseStopValue[i]);
        ASSERT_TRUE(p);
        EXPECT_NEAR(static_cast<double>(p->area), areas[k], 0.02 * areas[k] + 1.0);
        // The apex sample lies within one sample of the integrator's apex.
        EXPECT_NEAR(doc->RetentionMinutes(p->apex), times[k] / 60.0, 0.4 / 60.0 + 1e-9);
    }
}

} // namespace
