// The bundled AIA example runs: the generator makes the committed files, and
// they load without a word, with what their descriptions promise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fixtures/NetcdfFixtures.h"
#include "tools/examples/ExampleRuns.h"

namespace {

// Both paths are built from compile-time macros: the generator sits in the build tree, the
// committed files in the source tree.
const std::string kGenerator = std::string(ZENTROVA_BINARY_DIR) + "/tools/zentrova-examples";
const std::string kCommitted = std::string(ZENTROVA_SOURCE_DIR) + "/examples";

class AiaExamples : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a build without the generator
        // reports skipped tests, not failed ones.
        if (!std::filesystem::exists(kGenerator)) {
            GTEST_SKIP() << "the example generator is not built";
        }
        // The quotes keep a path with blanks as one shell argument. Only standard output is
        // dropped, so whatever the generator writes to standard error still shows in the test log.
        const std::string command = "'" + kGenerator + "' '" + m_dir.Path() + "' >/dev/null";
        // A fatal failure here stops the test before its body, so no test reads files from a run
        // that failed.
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    Bytes Generated(const std::string& name) const { return ncfix::ReadDiskFile(m_dir.File(name)); }
    // The fixture belongs to the caller, so a test can look at its messages again after later
    // steps. Callers declare it before the document, which is therefore destroyed first.
    std::unique_ptr<CKelvorinDoc> Open(DocumentFixture& fx, const std::string& name) const {
        fx.files.Add("/examples/" + name, Generated(name));
        BOOL result = FALSE;
        auto doc = fx.Open("/examples/" + name, &result);
        EXPECT_EQ(result, TRUE);
        EXPECT_TRUE(fx.platform.m_messages.empty()) << name;
        return doc;
    }

    // GoogleTest makes a new fixture object for each test, so the generator runs again in a
    // directory of its own every time.
    ncfix::TempDir m_dir;
};

TEST_F(AiaExamples, CommittedFilesAreTheGeneratorsOutput) {
    for (const char* name : {"EXAMPLE1.CDF", "EXAMPLE2.CDF", "EXAMPLE_SIM.CDF"}) {
        const Bytes made = Generated(name);
        // Without this check, two empty results would compare equal below and the test would pass
        // with nothing read.
        ASSERT_FALSE(made.empty()) << name;
        EXPECT_EQ(ncfix::ReadDiskFile(kCommitted + "/" + name), made)
            << name << " differs from the generator's output: run zentrova-examples examples";
        if (ncfix::HaveTool("ncdump")) {
            const auto dump = ncfix::Ncdump(made, "-h");
            EXPECT_EQ(dump.status, 0) << name << "\n" << dump.output;
        }
    }
}

TEST_F(AiaExamples, AlkaneStandard) {
    DocumentFixture fx;
    const auto doc = Open(fx, "EXAMPLE1.CDF");
    EXPECT_EQ(doc->m_strReaderName, "ReadAiaChromatogram");
    // 26 minutes at 5 samples a second make 7800 points, which is the 0.2 s interval checked next.
    EXPECT_EQ(doc->m_lPoints, 26 * 60 * 5);
    EXPECT_FLOAT_EQ(doc->m_fInterval, 0.2f);
    EXPECT_EQ(doc->m_strSampleName, "n-Alkane standard C10-C30");
    ASSERT_GE(doc->m_nPeaks, 20);
    int named = 0;
    float previous = 0.0f;
    for (int i = 0; i < doc->m_nPeaks; ++i) {
        named += doc->m_pnPeakUnnamed[static_cast<size_t>(i)] == 0 ? 1 : 0;
        EXPECT_GT(doc->m_pfPeakTime[static_cast<size_t>(i)], previous); // in time order
        previous = doc->m_pfPeakTime[static_cast<size_t>(i)];
        // Each baseline brackets its peak.
        EXPECT_LT(doc->m_pdBaseStartTime[static_cast<size_t>(i)] * 60.0, previous);
        EXPECT_GT(doc->m_pdBaseStopTime[static_cast<size_t>(i)] * 60.0, previous);
    }
    EXPECT_GE(named, 20);
    EXPECT_LT(named, doc->m_nPeaks); // and some unnamed ones
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Hexane");
    EXPECT_GT(doc->m_dRangeMax, 0.0);
}

// The loaded run is the one the generator computed: every sample (stored as
// a single) and every peak row.
TEST_F(AiaExamples, AlkaneStandardHoldsTheComputedRun) {
    // The run is computed again in this process, so the comparison does not rest on a second
    // reading of the file.
    const ncwrite::AiaChromatogram run = examples::AlkaneStandard();
    DocumentFixture fx;
    const auto doc = Open(fx, "EXAMPLE1.CDF");
    ASSERT_EQ(doc->m_lPoints, static_cast<int32_t>(run.signal.size()));
    for (size_t i = 0; i < run.signal.size(); ++i) {
        // The signal is one-based: sample i is in slot i + 1. The computed double is narrowed
        // first because the file holds singles, and then the match is exact.
        ASSERT_EQ(doc->m_pdSignal[i + 1], static_cast<float>(run.signal[i])) << i;
    }
    ASSERT_EQ(doc->m_nPeaks, static_cast<int16_t>(run.peaks.size()));
    // Rounds a double to what is left of it after a trip through a single, so that the values
    // below can be compared exactly.
    const auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    for (size_t i = 0; i < run.peaks.size(); ++i) {
        const ncwrite::AiaPeak& p = run.peaks[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(doc->m_pstrPeakLabel[i], p.name);
        EXPECT_EQ(doc->m_pnPeakUnnamed[i], p.name.empty() ? 1 : 0);
        EXPECT_EQ(doc->m_pfPeakTime[i], static_cast<float>(p.retentionSeconds));
        // The exact comparison needs this same constant, not a division by 60: 60 s gives
        // 1.00000008 minutes with it.
        EXPECT_EQ(doc->m_pdBaseStartTime[i], single(p.baseStartSeconds) * 0.016666668);
        EXPECT_EQ(doc->m_pdBaseStopTime[i], single(p.baseStopSeconds) * 0.016666668);
        EXPECT_EQ(doc->m_pdBaseStartValue[i], single(p.baseStartValue));
        EXPECT_EQ(doc->m_pdBaseStopValue[i], single(p.baseStopValue));
    }
}

TEST_F(AiaExamples, EssentialOilInVoltsWithPointTimes) {
    DocumentFixture fx;
    const auto doc = Open(fx, "EXAMPLE2.CDF");
    EXPECT_EQ(doc->m_lPoints, 14 * 60 * 10);
    EXPECT_NEAR(doc->m_fInterval, 0.1f, 1e-4);
    // Held in microvolts.
    EXPECT_GT(doc->m_dSignalMax, 1000.0);
}

TEST_F(AiaExamples, SelectedIonRun) {
    DocumentFixture fx;
    const auto doc = Open(fx, "EXAMPLE_SIM.CDF");
    EXPECT_EQ(doc->m_strReaderName, "ReadAiaMassSpec");
    EXPECT_EQ(doc->m_lPoints, 18 * 60 * 2);
    EXPECT_EQ(doc->m_nIonsPerScan, 6);
    // Scan times are in minutes and start at slot 1, so the first scan lies at 60 s.
    EXPECT_NEAR(doc->m_pfTime[1], 1.0f, 1e-6);
    // Opening does not fill the ion table. The ion count, labels and abundances below are checked
    // after this call.
    doc->BuildAiaIonTable();
    EXPECT_TRUE(fx.platform.m_messages.empty());
    ASSERT_EQ(doc->m_nIons, 6);
    EXPECT_EQ(doc->m_pstrIonLabel[1], "57.00");
    EXPECT_EQ(doc->m_pstrIonLabel[6], "142.00");
    // The stored total ion current is the sum of the six ions.
    for (int s = 1; s <= doc->m_lPoints; s += 53) {
        double sum = 0.0;
        for (int k = 1; k <= 6; ++k) {
            sum += doc->m_pplIonAbund[static_cast<size_t>(k)][static_cast<size_t>(s)];
        }
        // Slot 1 and every 53rd scan after it are tried, 41 of the 2160. The abundances are whole
        // numbers, so their sum in a double is exact and needs no tolerance.
        EXPECT_EQ(sum, doc->m_pdSignal[static_cast<size_t>(s)]) << s;
    }
    EXPECT_GE(doc->m_nPeaks, 10);
    EXPECT_EQ(doc->m_pstrPeakName[0], "Toluene");
    EXPECT_EQ(doc->m_pstrPeakIonText[0], "91.000");
}

} // namespace
