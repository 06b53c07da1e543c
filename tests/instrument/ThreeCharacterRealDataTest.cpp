// The readers of the three-character typed files on files written by real
// instruments (skipped where the collection is absent): every point against
// the values another reader decoded from the same files, and the peaks of
// the data system's own reports on the peaks of the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "fixtures/DocumentFixture.h"

namespace {

std::string RealFile(const std::string& relative) {
    return std::string(ZENTROVA_REALDATA) + "/" + relative;
}

struct DiskDocument {
    DocumentFixture fx;
    DiskFileSystem disk;
    BOOL result = FALSE;

    std::unique_ptr<CKelvorinDoc> Open(const std::string& path) {
        DocumentContext c = fx.Context();
        c.files = &disk;
        auto doc = std::make_unique<CKelvorinDoc>(c);
        doc->SetPathName(path);
        result = doc->OpenDataFile();
        return doc;
    }
};

// The (time in minutes, value) rows of a reference file, after its header line.
std::vector<std::pair<double, double>> ReferenceRows(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::pair<double, double>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double t = 0, v = 0;
        char comma = 0;
        if (fields >> t >> comma >> v) {
            rows.emplace_back(t, v);
        }
    }
    return rows;
}

struct ReferenceCase {
    const char* file;
    const char* reference;
    const char* reader;
    const char* sample;
    const char* unit;
    float interval;
};

TEST(ThreeCharacterRealData, EveryPointAgreesWithItsReference) {
    const ReferenceCase cases[] = {
        {"modern/gc-fid-179.ch", "modern/gc-fid-179.reference.csv", "ReadType179File", "", "pA",
         0.05f},
        {"modern/lc-elsd-130.ch", "modern/lc-elsd-130.reference.csv", "ReadType130File", "blank",
         "mAU", 0.1f},
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = RealFile(c.file);
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << "real data not present: " << path;
        }
        const auto rows = ReferenceRows(RealFile(c.reference));
        ASSERT_GT(rows.size(), 1000u);
        DiskDocument d;
        auto doc = d.Open(path);
        ASSERT_TRUE(d.result);
        EXPECT_TRUE(d.fx.platform.m_messages.empty());
        EXPECT_EQ(doc->m_strReaderName, c.reader);
        EXPECT_EQ(doc->m_strSampleName, c.sample);
        EXPECT_EQ(doc->m_strSignalUnit, c.unit);
        EXPECT_FLOAT_EQ(doc->m_fInterval, c.interval);

        const int32_t first = doc->m_lFirstPointIndex;
        EXPECT_EQ(doc->m_lPoints - first + 1, static_cast<int32_t>(rows.size()));
        const double halfInterval = c.interval / 2 / 60.0;
        double largest = 0.0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const size_t k = static_cast<size_t>(first) + i;
            const double value = doc->m_pdSignal[k];
            // The stored counts times the scale, as exact as doubles allow.
            ASSERT_NEAR(value, rows[i].second, 1e-12 * std::abs(rows[i].second)) << i;
            // The viewer places point k at k x interval.
            ASSERT_NEAR(static_cast<double>(k) * doc->m_fInterval / 60.0, rows[i].first,
                        halfInterval)
                << i;
            largest = std::max(largest, value);
        }
        EXPECT_NEAR(doc->m_fStartTime, rows.front().first, 1e-6);
        EXPECT_NEAR(doc->m_fEndTime, rows.back().first, 1e-5);
        EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1.2 * largest);
    }
}

TEST(ThreeCharacterRealData, TheOnceRefusedType179FileOpensLikeTheOther) {
    const std::string path = RealFile("unsupported/type179.ch");
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << "real data not present: " << path;
    }
    DiskDocument d;
    auto doc = d.Open(path);
    ASSERT_TRUE(d.result);
    EXPECT_TRUE(d.fx.platform.m_messages.empty());
    EXPECT_EQ(doc->m_strReaderName, "ReadType179File");
    EXPECT_EQ(doc->m_strSampleName, "BB7125_3-spiropyrollidine_cof");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    SYSTEM");
    EXPECT_EQ(doc->m_strInfo[5], "Signal:      FID1A, Front Signal (pA)");
    EXPECT_EQ(doc->m_strSystemVersion, "A.01.15 Rev. C.01.07 SR2 [2");
    EXPECT_FLOAT_EQ(doc->m_fInterval, 0.05f);
    // 12000 points from 49.657 ms (index 1) to 10 minutes.
    EXPECT_EQ(doc->m_lFirstPointIndex, 1);
    EXPECT_EQ(doc->m_lPoints, 12000);
    EXPECT_NEAR(doc->m_fEndTime, 10.0, 1e-5);
    // An FID baseline near 8 pA: every point in the detector's range.
    for (int32_t k = 1; k <= doc->m_lPoints; ++k) {
        const double v = doc->m_pdSignal[static_cast<size_t>(k)];
        ASSERT_TRUE(v > 7.0 && v < 9.0) << k << " " << v;
    }
}

// The data system's reports give each peak's retention time and width; the
// trace must peak there.
TEST(ThreeCharacterRealData, ReportedPeaksLieOnPeaksOfTheTrace) {
    struct Case {
        const char* file;
        const char* unit;
        std::vector<double> times; // from REPORT01.CSV / REPORT02.CSV
    };
    const Case cases[] = {
        {"modern/gc-181-with-reports.D/FID1A.ch",
         "pA",
         {2.82446193695069, 4.05652809143067, 9.2093152999878}},
        {"modern/gc-181-with-reports.D/TCD2B.ch", "25 uV", {2.827800989151}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = RealFile(c.file);
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << "real data not present: " << path;
        }
        DiskDocument d;
        auto doc = d.Open(path);
        ASSERT_TRUE(d.result);
        EXPECT_TRUE(d.fx.platform.m_messages.empty());
        EXPECT_EQ(doc->m_strReaderName, "ReadType181File");
        EXPECT_EQ(doc->m_strSignalUnit, c.unit);
        EXPECT_EQ(doc->m_strSampleName, "DFA-708-01");
        // 0 to 719.8 s at 0.2 s: 3600 points; the word after them is not one.
        EXPECT_FLOAT_EQ(doc->m_fInterval, 0.2f);
        EXPECT_EQ(doc->m_lFirstPointIndex, 0);
        EXPECT_EQ(doc->m_lPoints, 3599);

        ASSERT_EQ(doc->m_nPeaks, static_cast<int16_t>(c.times.size()));
        for (size_t i = 0; i < c.times.size(); ++i) {
            EXPECT_NEAR(doc->m_pfPeakTime[i], c.times[i] * 60.0, 1e-3);
            // The top of the trace within a peak width either side lies
            // within one point of the reported time.
            const double from = doc->m_pdBaseStartTime[i] * 300.0;
            const double to = doc->m_pdBaseStopTime[i] * 300.0;
            size_t top = static_cast<size_t>(from);
            for (size_t k = top; k <= static_cast<size_t>(to); ++k) {
                if (doc->m_pdSignal[k] > doc->m_pdSignal[top]) {
                    top = k;
                }
            }
            EXPECT_NEAR(static_cast<double>(top), c.times[i] * 300.0, 1.0);
            // A real peak, well above its baseline.
            EXPECT_GT(doc->m_pdSignal[top],
                      1.5 * std::max(doc->m_pdBaseStartValue[i], doc->m_pdBaseStopValue[i]));
        }
    }
}

// The text report of the same run, read when the CSV reports are not there:
// the same peaks, to the 3 decimals it prints.
TEST(ThreeCharacterRealData, TheTextReportGivesTheSamePeaksAsTheCsvReports) {
    const std::string dir = RealFile("modern/gc-181-with-reports.D");
    if (!std::filesystem::exists(dir + "/Report.TXT")) {
        GTEST_SKIP() << "real data not present: " << dir;
    }
    for (const char* signal : {"FID1A.ch", "TCD2B.ch"}) {
        SCOPED_TRACE(signal);
        DiskDocument withCsv;
        auto csv = withCsv.Open(dir + "/" + signal);

        DocumentFixture fx;
        for (const char* name : {signal, "Report.TXT"}) {
            std::ifstream in(dir + "/" + name, std::ios::binary);
            fx.files.Add(std::string("/run.D/") + name,
                         Bytes(std::istreambuf_iterator<char>(in), {}));
        }
        auto text = fx.Open(std::string("/run.D/") + signal);
        ASSERT_GT(csv->m_nPeaks, 0);
        ASSERT_EQ(text->m_nPeaks, csv->m_nPeaks);
        for (size_t i = 0; i < static_cast<size_t>(csv->m_nPeaks); ++i) {
            EXPECT_NEAR(text->m_pfPeakTime[i], csv->m_pfPeakTime[i], 0.0005 * 60 + 1e-4);
            EXPECT_EQ(text->m_pstrPeakTimeText[i], csv->m_pstrPeakTimeText[i]);
        }
    }
}

} // namespace
