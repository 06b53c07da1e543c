// The sampling interval of runs held as point times in minutes: the span
// over the number of points, in the single-precision reading that stored
// runs were read with, the same in every reader that computes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/ScanSpacing.h"
#include "fixtures/DocumentFixture.h"
#include "fixtures/NetcdfFixtures.h"
#include "fixtures/ScanFiles.h"
#include "tools/writers/AifSetWriter.h"
#include "tools/writers/NetcdfAia.h"

namespace {

// 1.5 minutes over 7 points: here the single-precision reading and a
// double one part.
constexpr float kSevenPointsOverNinetySeconds = 12.8571434f;
constexpr int32_t kSevenPoints = 7;

// Point times as m_pfTime holds them: element 0 unused, then the points.
std::vector<float> Times(std::vector<float> fromIndex1) {
    fromIndex1.insert(fromIndex1.begin(), 0.0f);
    return fromIndex1;
}

// n points from first to last minutes (the spacing looks at these two only).
std::vector<float> Span(float first, float last, int32_t n) {
    std::vector<float> times(static_cast<size_t>(n), first);
    times.back() = last;
    return times;
}

TEST(ScanSpacing, SpanOverThePointsInSinglePrecision) {
    // The double reading of the same span, for the cases where it differs.
    ASSERT_NE(kSevenPointsOverNinetySeconds, static_cast<float>(1.5 / 7.0 * 60.0));
    const struct {
        const char* what;
        std::vector<float> times; // from index 1
        int32_t n;
        float seconds;
    } cases[] = {
        {"0, 1 and 2 minutes: 2 / 3 x 60", {0.0f, 1.0f, 2.0f}, 3, 40.0f},
        {"n = 4 over 2 minutes, from 0.5", {0.5f, 1.0f, 1.5f, 2.0f}, 4, 22.5f},
        {"1.5 minutes over 7 points",
         {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f},
         kSevenPoints,
         kSevenPointsOverNinetySeconds},
        // The scans of a real GC/MS run: 10.0072165 to 20.1555672 minutes in
        // 1531 scans (the double reading gives 0.397714585).
        {"a real run's first and last scan", Span(10.0072165f, 20.1555672f, 1531), 1531,
         0.397714615f},
        {"one point: no span", {3.0f}, 1, 0.0f},
        {"no points", {}, 0, 0.0f},
        {"more points than times", {0.0f, 1.0f}, 3, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScanSpacingSeconds(Times(c.times), c.n), c.seconds) << c.what;
    }
    EXPECT_NE(0.397714615f, static_cast<float>((20.1555672f - 10.0072165f) / 1531.0 * 60.0));
}

// Every reader that spreads its points over time takes its interval the
// same way: 7 points 15 seconds apart, from the first at 0 (or, for the
// file sets, at 1/7 of a 1.75-minute run).
TEST(ScanSpacing, EveryReaderReadsTheSameInterval) {
    struct Case {
        const char* reader;
        std::string path;
        std::vector<std::pair<std::string, Bytes>> files;
    };
    std::vector<Case> cases;
    {
        // 40 ions a scan: enough records for the open sequence to take the
        // file for mass spectrometry.
        ncwrite::AiaMassSpec run;
        for (int k = 0; k < kSevenPoints; ++k) {
            ncwrite::AiaScan scan{15.0 * k, {}};
            for (int m = 0; m < 40; ++m) {
                scan.points.push_back({50.0 + m, 10.0 + k});
            }
            run.scans.push_back(scan);
        }
        cases.push_back({"ReadAiaMassSpec",
                         "/data/SEVEN.CDF",
                         {{"/data/SEVEN.CDF", ncwrite::AiaMassSpecWriter(run).Write()}}});
    }
    {
        std::vector<writers::ScanRecord> scans;
        for (int k = 0; k < kSevenPoints; ++k) {
            scans.push_back(fixtures::ScanOf(15000 * k, {{50.0, 10.0 + k}}));
        }
        cases.push_back(
            {"ReadScanFile",
             "/data/SEVEN.D/DATA.MS",
             {{"/data/SEVEN.D/DATA.MS", fixtures::ScanFile(fixtures::ScanRunOf(scans))}}});
    }
    {
        writers::AifSetRun run;
        run.runTimeMinutes = 1.75f;
        run.counts.assign(kSevenPoints, 5);
        cases.push_back({"ReadAifFileSet",
                         "/data/SEVEN.AIF",
                         {{"/data/SEVEN.AIF", writers::WriteAifRunFile("SEVEN")},
                          {"/data/SEVEN.i11", writers::WriteAifHeader(run)},
                          {"/data/SEVEN.r11", writers::WriteAifRaw(run)}}});
    }
    {
        writers::RSetRun run;
        run.runTimeMinutes = 1.75f;
        run.samples.assign(kSevenPoints, 5);
        cases.push_back({"ReadRFileSet",
                         "/data/SEVEN.R01",
                         {{"/data/SEVEN.AIF", writers::WriteAifRunFile("SEVEN")},
                          {"/data/SEVEN.i01", writers::WriteRHeader(run)},
                          {"/data/SEVEN.R01", writers::WriteRRaw(run)}}});
    }
    for (const Case& c : cases) {
        DocumentFixture fx;
        for (const auto& [path, bytes] : c.files) {
            fx.files.Add(path, bytes);
        }
        const auto doc = fx.Open(c.path);
        ASSERT_EQ(doc->m_strReaderName, c.reader);
        ASSERT_EQ(doc->m_lPoints, kSevenPoints) << c.reader;
        EXPECT_EQ(doc->m_pfTime[static_cast<size_t>(kSevenPoints)] - doc->m_pfTime[1], 1.5f)
            << c.reader;
        EXPECT_EQ(doc->m_fInterval, kSevenPointsOverNinetySeconds) << c.reader;
    }
}

} // namespace
