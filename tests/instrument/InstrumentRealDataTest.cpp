// The typed chromatogram and scan-file readers on files written by real
// instruments (skipped where the collection is absent).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/PackedAbundance.h"
#include "fixtures/DocumentFixture.h"

namespace {

std::string RealFile(const std::string& relative) {
    return std::string(ZENTROVA_REALDATA) + "/" + relative;
}

// Documents on the real disk, with the recording platform of the fixture.
struct DiskDocuments {
    DocumentFixture fx;
    DiskFileSystem disk;

    std::unique_ptr<CKelvorinDoc> Open(const std::string& path, BOOL* result = nullptr) {
        DocumentContext c = fx.Context();
        c.files = &disk;
        auto doc = std::make_unique<CKelvorinDoc>(c);
        doc->SetPathName(path);
        const BOOL r = doc->OpenDataFile();
        if (result) {
            *result = r;
        }
        return doc;
    }
    const std::vector<ShownMessage>& Messages() const { return fx.platform.m_messages; }
};

#define SKIP_WITHOUT(path)                                                                         \
    if (!std::filesystem::exists(path)) {                                                          \
        GTEST_SKIP() << "real data not present: " << (path);                                       \
    }

TEST(InstrumentRealData, Type81GcRun) {
    const std::string path = RealFile("type81/gc-2699pts.ch");
    SKIP_WITHOUT(path);
    DiskDocuments d;
    BOOL result = FALSE;
    auto doc = d.Open(path, &result);
    ASSERT_TRUE(result);
    EXPECT_EQ(doc->m_strReaderName, "ReadType81File");
    EXPECT_EQ(doc->m_strSampleName, "5970 mix 10nG");
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      5970 mix 10nG");
    EXPECT_NEAR(doc->m_fStartTime, 3.00044, 1e-5);
    EXPECT_NEAR(doc->m_fRunEndTime, 11.99711, 1e-5);
    EXPECT_FLOAT_EQ(doc->m_fInterval, 0.2f);
    // 2699 points from the index of the start time on; the count is the
    // index of the last one.
    const int32_t first = 900; // trunc(3.00044 min / 0.2 s x 60)
    for (int32_t i = 0; i < first; ++i) {
        ASSERT_EQ(doc->m_pdSignal[static_cast<size_t>(i)], 0.0) << i;
    }
    EXPECT_GT(doc->m_pdSignal[first], 0.0);
    EXPECT_EQ(doc->m_lPoints - first + 1, 2699);
    double largest = 0.0;
    for (int32_t i = 0; i <= doc->m_lPoints; ++i) {
        largest = std::max(largest, doc->m_pdSignal[static_cast<size_t>(i)]);
    }
    EXPECT_NEAR(doc->m_dSignalMax, 1.2 * largest, 1e-9 * largest);
    EXPECT_TRUE(d.Messages().empty());
}

TEST(InstrumentRealData, Type81FidRun) {
    const std::string path = RealFile("type81/gcfid_5.d/fid1a.ch");
    SKIP_WITHOUT(path);
    DiskDocuments d;
    auto doc = d.Open(path);
    EXPECT_EQ(doc->m_strReaderName, "ReadType81File");
    EXPECT_EQ(doc->m_nInfoLines, 6);
    ASSERT_GT(doc->m_lPoints, 1000);
    EXPECT_GT(doc->m_fInterval, 0.0f);
    for (int32_t i = 0; i <= doc->m_lPoints; ++i) {
        ASSERT_TRUE(std::isfinite(doc->m_pdSignal[static_cast<size_t>(i)])) << i;
    }
    EXPECT_GT(doc->m_dSignalMax, 0.0);
    EXPECT_EQ(doc->m_bHasPeaks, 0); // no peak file beside it
}

TEST(InstrumentRealData, Type30ReadsAsType8) {
    const std::string path = RealFile("type30/brown.D/dad1A.ch");
    SKIP_WITHOUT(path);
    DiskDocuments d;
    auto doc = d.Open(path);
    EXPECT_EQ(doc->m_strReaderName, "ReadType8File");
    EXPECT_EQ(doc->m_strTypeString, "30");
    EXPECT_EQ(doc->m_lPoints, 1351);
    EXPECT_EQ(doc->m_bFromSeries8, 1);
    // The stored largest and bottom values bound the points (x 4/3).
    double largest = -1e300, smallest = 1e300;
    for (int32_t i = 1; i <= doc->m_lPoints; ++i) {
        largest = std::max(largest, doc->m_pdSignal[static_cast<size_t>(i)]);
        smallest = std::min(smallest, doc->m_pdSignal[static_cast<size_t>(i)]);
    }
    EXPECT_NEAR(largest, doc->m_lLargestRaw * 1.3333333333333333, 1.0);
    EXPECT_NEAR(smallest, doc->m_lBottomRaw * 1.3333333333333333, 1.0);
    EXPECT_TRUE(d.Messages().empty());
}

// (time in minutes, TIC) rows of the instrument's own TIC export.
std::vector<std::pair<double, double>> TicExport(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::pair<double, double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        double t = 0, v = 0;
        char comma = 0;
        std::istringstream fields(line);
        if (fields >> t >> comma >> v && comma == ',') {
            rows.push_back({t, v});
        }
    }
    return rows;
}

TEST(InstrumentRealData, FullScanRunAgreesWithTheInstrumentsTicExport) {
    const std::string full = RealFile("type2/yellow.D/data.ms");
    const std::string sim = RealFile("type2/yellow.D/dataSim.ms");
    const std::string csv = RealFile("type2/yellow.D/tic_front.csv");
    SKIP_WITHOUT(full);
    SKIP_WITHOUT(sim);
    SKIP_WITHOUT(csv);
    DiskDocuments d;
    auto fullDoc = d.Open(full);
    auto simDoc = d.Open(sim);
    ASSERT_EQ(fullDoc->m_lPoints, 1307);
    ASSERT_EQ(simDoc->m_lPoints, 1309);

    // The export holds the scans of both runs of the sample, in time order:
    // every row is the next scan of one of them.
    const auto rows = TicExport(csv);
    ASSERT_GT(rows.size(), 2600u);
    int32_t i = 1, j = 1;
    auto matches = [](const CKelvorinDoc& doc, int32_t scan, const std::pair<double, double>& row) {
        return scan <= doc.m_lPoints &&
               std::abs(doc.m_pfTime[static_cast<size_t>(scan)] - row.first) < 1e-5 &&
               doc.m_pdSignal[static_cast<size_t>(scan)] == row.second;
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        if (matches(*fullDoc, i, rows[r])) {
            ++i;
        } else if (matches(*simDoc, j, rows[r])) {
            ++j;
        } else {
            FAIL() << "row " << r + 3 << " (" << rows[r].first << ", " << rows[r].second
                   << ") matches no scan";
        }
    }
    EXPECT_EQ(i - 1, 1307); // every scan of the full-scan run was in the export
    EXPECT_GE(j - 1, 1300);

    EXPECT_EQ(fullDoc->m_bNoIonList, 1);
    EXPECT_NEAR(fullDoc->m_fStartTime, 0.09555, 1e-5);
    EXPECT_NEAR(fullDoc->m_fEndTime, 8.49383, 1e-5);
    EXPECT_TRUE(d.Messages().empty());

    // About 200 masses a scan: the ion table stops at its capacity and says so.
    fullDoc->ReadScanIons();
    EXPECT_EQ(fullDoc->m_nIons, CKelvorinDoc::kMaxIons);
    ASSERT_EQ(d.Messages().size(), 1u);
    EXPECT_EQ(fullDoc->m_bIonLimitReported, 1);
    EXPECT_NEAR(fullDoc->m_pfTime[1], 0.09555, 1e-5);
}

TEST(InstrumentRealData, SelectedIonRunHasTwoIons) {
    const std::string path = RealFile("type2/yellow.D/dataSim.ms");
    SKIP_WITHOUT(path);
    DiskDocuments d;
    auto doc = d.Open(path);
    ASSERT_EQ(doc->m_lPoints, 1309);
    EXPECT_EQ(doc->m_bNoIonList, 0);
    doc->ReadScanIons();
    ASSERT_EQ(doc->m_nIons, 2);
    std::vector<float> masses{doc->m_pfIonMass[1], doc->m_pfIonMass[2]};
    std::sort(masses.begin(), masses.end());
    EXPECT_EQ(masses, (std::vector<float>{131.0f, 202.0f}));
    // The directory's total ion current of each scan is the sum of its two
    // decoded abundances (the instrument rounds it, so within 1).
    for (int32_t s = 1; s <= doc->m_lPoints; ++s) {
        const auto at = static_cast<size_t>(s);
        const double sum = DecodePackedAbundance(doc->m_ppnIonAbund[1][at]) +
                           DecodePackedAbundance(doc->m_ppnIonAbund[2][at]);
        ASSERT_NEAR(sum, doc->m_pdSignal[at], 1.0) << "scan " << s;
    }
    EXPECT_TRUE(d.Messages().empty());
}

TEST(InstrumentRealData, RunWithBlankHeaderTexts) {
    const std::string path = RealFile("type2/alkanes.D/data.ms");
    SKIP_WITHOUT(path);
    DiskDocuments d;
    BOOL result = FALSE;
    auto doc = d.Open(path, &result);
    ASSERT_TRUE(result);
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      ");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    ");
    ASSERT_GT(doc->m_lPoints, 1000);
    for (int32_t s = 2; s <= doc->m_lPoints; ++s) {
        ASSERT_GT(doc->m_pfTime[static_cast<size_t>(s)], doc->m_pfTime[static_cast<size_t>(s - 1)])
            << s;
    }
    doc->ReadScanIons();
    EXPECT_EQ(doc->m_nIons, CKelvorinDoc::kMaxIons);
}

} // namespace
