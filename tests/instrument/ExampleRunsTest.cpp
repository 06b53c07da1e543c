// The example runs committed under examples/ open with their companions:
// the peak reports beside the typed chromatograms, the peak section and the
// ion map of the GC/MS run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixtures/DocumentFixture.h"

namespace {

const std::string kGenerator = std::string(ZENTROVA_BINARY_DIR) + "/tools/zentrova-examples";
const std::string kCommitted = std::string(ZENTROVA_SOURCE_DIR) + "/examples";

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ExampleRuns, CommittedFilesAreTheGeneratorsOutput) {
    if (!std::filesystem::exists(kGenerator)) {
        GTEST_SKIP() << "the example generator is not built";
    }
    char dir[] = "/tmp/zentrova-examples-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string command = "'" + kGenerator + "' '" + dir + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name :
         {"EXAMPLE8.CH", "EXAMPLE8.PRC", "EXAMPLE81.D/FID1A.CH", "EXAMPLE81.D/EXAMPLE81.PRC",
          "EXAMPLE2.D/DATA.MS", "EXAMPLE2.D/EXAMPLE2.MAP"}) {
        const std::string made = ReadWhole(std::string(dir) + "/" + name);
        ASSERT_FALSE(made.empty()) << name;
        EXPECT_EQ(ReadWhole(kCommitted + "/" + name), made)
            << name << " differs from the generator's output: run zentrova-examples examples";
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

struct ExampleDocuments {
    DocumentFixture fx;
    DiskFileSystem disk;

    std::unique_ptr<CKelvorinDoc> Open(const std::string& relative) {
        const std::string path = kCommitted + "/" + relative;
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
        const auto at =
            static_cast<size_t>(doc->m_pfPeakTime[static_cast<size_t>(i)] / doc->m_fInterval);
        ASSERT_LE(at, static_cast<size_t>(doc->m_lPoints));
        EXPECT_GT(doc->m_pdSignal[at], doc->m_pdBaseStartValue[static_cast<size_t>(i)]) << i;
    }
    EXPECT_TRUE(e.fx.platform.m_messages.empty());
}

TEST(ExampleRuns, Type81InADirectoryWithItsPeakReport) {
    ExampleDocuments e;
    auto doc = e.Open("EXAMPLE81.D/FID1A.CH");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_strReaderName, "ReadType81File");
    EXPECT_FLOAT_EQ(doc->m_fStartTime, 0.5f);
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
    doc->ReadScanIons();
    ASSERT_EQ(doc->m_nIons, 14);
    EXPECT_EQ(doc->m_bIonNames, 1); // from EXAMPLE2.MAP
    EXPECT_EQ(doc->m_pstrIonLabel[2], "128.06");
    EXPECT_FLOAT_EQ(doc->m_pfIonMass[2], 128.1f);
    EXPECT_EQ(doc->m_nPeaks, 10);
    EXPECT_EQ(doc->m_pstrPeakLabel[9], "Chrysene");
    EXPECT_TRUE(e.fx.platform.m_messages.empty());
}

} // namespace
