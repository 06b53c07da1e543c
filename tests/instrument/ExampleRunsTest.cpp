// The example runs committed under examples/ open with their companions:
// the peak reports beside the typed chromatograms, the peak section and the
// ion map of the GC/MS run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixtures/DocumentFixture.h"
#include "tools/examples/ExampleRuns.h"

namespace {

// The generator is looked up in the build tree and the committed runs in the source tree. Both
// macros have to be defined as string literals by the build.
const std::string kGenerator = std::string(ZENTROVA_BINARY_DIR) + "/tools/zentrova-examples";
const std::string kCommitted = std::string(ZENTROVA_SOURCE_DIR) + "/examples";

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string and no error, so callers have to check for emptiness themselves.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ExampleRuns, CommittedFilesAreTheGeneratorsOutput) {
    if (!std::filesystem::exists(kGenerator)) {
        GTEST_SKIP() << "the example generator is not built";
    }
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal. Afterwards it holds the name of the new directory.
    char dir[] = "/tmp/zentrova-examples-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string command = "'" + kGenerator + "' '" + dir + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name :
         {"EXAMPLE8.CH", "EXAMPLE8.PRC", "EXAMPLE81.D/FID1A.CH", "EXAMPLE81.D/EXAMPLE81.PRC",
          "EXAMPLE2.D/DATA.MS", "EXAMPLE2.D/EXAMPLE2.MAP"}) {
        const std::string made = ReadWhole(std::string(dir) + "/" + name);
        // Without this check a file that is missing on both sides would compare as two equal empty
        // strings.
        ASSERT_FALSE(made.empty()) << name;
        EXPECT_EQ(ReadWhole(kCommitted + "/" + name), made)
            << name << " differs from the generator's output: run zentrova-examples examples";
    }
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup cannot fail the test.
    std::filesystem::remove_all(dir, ec);
}

// Opens the committed runs from the real disk, while the rest of the context still comes from the
// fixture. The document is given a pointer to the disk member, so this object has to outlive it;
// the tests declare it before the document, which is therefore destroyed first.
struct ExampleDocuments {
    DocumentFixture fx;
    DiskFileSystem disk;

    std::unique_ptr<CKelvorinDoc> Open(const std::string& relative) {
        const std::string path = kCommitted + "/" + relative;
        // A missing example gives a null pointer, which the tests assert on before they use the
        // document.
        if (!std::filesystem::exists(path)) {
            return nullptr;
        }
        DocumentContext c = fx.Context();
        c.files = &disk;
        auto doc = std::make_unique<CKelvorinDoc>(c);
        doc->SetPathName(path);
        m_result = doc->OpenDataFile();
        return doc;
    }
    BOOL m_result = FALSE;
};

TEST(ExampleRuns, Type8WithItsPeakReport) {
    ExampleDocuments e;
    auto doc = e.Open("EXAMPLE8.CH");
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(e.m_result);
    EXPECT_EQ(doc->m_strReaderName, "ReadType8File");
    EXPECT_EQ(doc->m_lPoints, 3000);
    EXPECT_FLOAT_EQ(doc->m_fInterval, 0.2f);
    EXPECT_EQ(doc->m_bHasPeaks, 1);
    EXPECT_EQ(doc->m_nPeaks, 11);
    EXPECT_EQ(doc->m_nNamedPeaks, 9);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Octane");
    // Every peak's top lies inside the run and above its baseline.
    for (int i = 0; i < doc->m_nPeaks; ++i) {
        // Peak times are in seconds, so dividing by the interval gives an index, cut down to a
        // whole number: 61.5 s at 0.2 s a point gives 307.
        const auto at =
            static_cast<size_t>(doc->m_pfPeakTime[static_cast<size_t>(i)] / doc->m_fInterval);
        ASSERT_LE(at, static_cast<size_t>(doc->m_lPoints));
        EXPECT_GT(doc->m_pdSignal[at], doc->m_pdBaseStartValue[static_cast<size_t>(i)]) << i;
    }
    EXPECT_TRUE(e.fx.platform.m_messages.empty());
}

// The loaded run is the one the generator computed: every point (x 4/3) and
// every row of the report, to the decimals the report prints.
TEST(ExampleRuns, Type8HoldsTheComputedRun) {
    const examples::TypedRun run = examples::AlkaneType8();
    ExampleDocuments e;
    auto doc = e.Open("EXAMPLE8.CH");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_lPoints, static_cast<int32_t>(run.raw.size()));
    for (size_t i = 0; i < run.raw.size(); ++i) {
        // An exact comparison of doubles, which holds only if the reader multiplies by this same
        // constant. Sample i of the run is point i + 1 of the document.
        ASSERT_EQ(doc->m_pdSignal[i + 1], run.raw[i] * 1.3333333333333333) << i;
    }
    EXPECT_EQ(doc->m_strSampleName, run.header.sampleName);

    ASSERT_EQ(doc->m_nPeaks, static_cast<int16_t>(run.peaks.size()));
    // The report's times are moved by one interval, in seconds for the peak time and in minutes
    // for the ends of the baseline.
    const double interval = doc->m_fInterval; // added to every time
    size_t named = 0;
    for (size_t i = 0; i < run.peaks.size(); ++i) {
        const writers::PeakRow& row = run.peaks[i];
        SCOPED_TRACE(i);
        // Times print with 3 decimals, values with 1.
        EXPECT_NEAR(doc->m_pfPeakTime[i], row.retentionMin * 60.0 + interval, 0.0005 * 60.0 + 1e-4);
        EXPECT_NEAR(doc->m_pdBaseStartTime[i], row.baseStartMin + interval / 60.0, 0.0005 + 1e-9);
        EXPECT_NEAR(doc->m_pdBaseStopTime[i], row.baseStopMin + interval / 60.0, 0.0005 + 1e-9);
        EXPECT_NEAR(doc->m_pdBaseStartValue[i], row.baseStartValue, 0.05 + 1e-9);
        EXPECT_NEAR(doc->m_pdBaseStopValue[i], row.baseStopValue, 0.05 + 1e-9);
        EXPECT_EQ(doc->m_pnPeakUnnamed[i], row.name.empty() ? 1 : 0);
        if (!row.name.empty()) {
            // Labels are packed: only named peaks take a slot, so this index falls behind i after
            // the first unnamed peak.
            EXPECT_EQ(doc->m_pstrPeakLabel[named++], row.name);
        }
    }
    EXPECT_EQ(doc->m_nNamedPeaks, static_cast<int16_t>(named));
}

TEST(ExampleRuns, Type81InADirectoryWithItsPeakReport) {
    ExampleDocuments e;
    auto doc = e.Open("EXAMPLE81.D/FID1A.CH");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_strReaderName, "ReadType81File");
    EXPECT_FLOAT_EQ(doc->m_fStartTime, 0.5f);
    // The start time of 0.5 min is 30 s, and it fills the slots 0 to 149 with zeros, which makes
    // 0.2 s a slot. The 3300 samples follow in slots 150 to 3449, so the count is the last index.
    EXPECT_EQ(doc->m_pdSignal[149], 0.0); // before the start time
    EXPECT_GT(doc->m_pdSignal[150], 0.0);
    EXPECT_EQ(doc->m_lPoints, 150 + 3300 - 1);
    EXPECT_EQ(doc->m_nPeaks, 10);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Benzene");
    EXPECT_TRUE(e.fx.platform.m_messages.empty());
}

TEST(ExampleRuns, SelectedIonRunWithPeaksAndItsIonMap) {
    ExampleDocuments e;
    auto doc = e.Open("EXAMPLE2.D/DATA.MS");
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(e.m_result);
    EXPECT_EQ(doc->m_strReaderName, "ReadScanFile");
    EXPECT_EQ(doc->m_lPoints, 1440);
    EXPECT_EQ(doc->m_bNoIonList, 0);
    // The ions are read by a separate call after the load, and the checks on their number, names
    // and masses depend on it.
    doc->ReadScanIons();
    ASSERT_EQ(doc->m_nIons, 14);
    EXPECT_EQ(doc->m_bIonNames, 1); // from EXAMPLE2.MAP
    // The label keeps the two decimals of the name, while the mass of the same ion is held as
    // 128.1.
    EXPECT_EQ(doc->m_pstrIonLabel[2], "128.06");
    EXPECT_FLOAT_EQ(doc->m_pfIonMass[2], 128.1f);
    EXPECT_EQ(doc->m_nPeaks, 10);
    EXPECT_EQ(doc->m_pstrPeakLabel[9], "Chrysene");
    EXPECT_TRUE(e.fx.platform.m_messages.empty());
}

} // namespace
