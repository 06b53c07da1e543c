// The bundled example runs of the 0xAA55, 0x9998, AIF, R, text and
// fixed-header families: the committed files are the generator's output, and
// each run opens with its companions, without a message, with its peaks on
// their peaks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fixtures/DocumentFixture.h"
#include "fixtures/NetcdfFixtures.h"
#include "fixtures/RunChecks.h"
#include "tools/examples/ExampleRuns.h"

namespace {

const std::string kGenerator = std::string(ZENTROVA_BINARY_DIR) + "/tools/zentrova-examples";
const std::string kCommitted = std::string(ZENTROVA_SOURCE_DIR) + "/examples/";

const char* const kFiles[] = {
    "aa55/HCMIX001.DAT",        "aa55/RHCMIX00.DAT", "aa55/INLINE01.DAT", "block9998/DRO0003.DAT",
    "aif/WAXRUN.AIF",           "aif/WAXRUN.i11",    "aif/WAXRUN.r11",    "aif/WAXRUN.p11",
    "rset/GASOLINE.AIF",        "rset/GASOLINE.R01", "rset/GASOLINE.i01", "rset/GASOLINE.p01",
    "rset/GASOLINE.R02",        "rset/GASOLINE.i02", "rset/GASOLINE.p02", "text/BTEX12.TXT",
    "fixedheader/OILS0007.DAT",
};

TEST(RunSetExamples, CommittedFilesAreTheGeneratorsOutput) {
    if (!std::filesystem::exists(kGenerator)) {
        GTEST_SKIP() << "the example generator is not built";
    }
    ncfix::TempDir dir;
    const std::string command = "'" + kGenerator + "' '" + dir.Path() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : kFiles) {
        const Bytes made = ncfix::ReadDiskFile(dir.File(name));
        ASSERT_FALSE(made.empty()) << name;
        EXPECT_TRUE(made == ncfix::ReadDiskFile(kCommitted + name))
            << name << " differs from the generator's output: run zentrova-examples examples";
    }
}

struct Expected {
    const char* file;
    const char* reader;
    int firstIndex;
    int32_t points;
    int16_t peaks;
    int16_t namedPeaks;
    const char* firstLabel;
};

TEST(RunSetExamples, EachRunOpensWithItsPeaks) {
    // The peak counts as each family stores them: the last index for the
    // 0xAA55 result tables, one less than the named peaks for the AIF and R
    // sets.
    const Expected runs[] = {
        {"aa55/HCMIX001.DAT", "ReadAA55File", 0, 3000, 11, 10, "Pentane"},
        {"aa55/INLINE01.DAT", "ReadAA55File", 0, 2000, 11, 10, "Pentane"},
        {"block9998/DRO0003.DAT", "Read9998File", 0, 1800, 0, 0, ""},
        {"aif/WAXRUN.AIF", "ReadAifFileSet", 1, 4000, 12, 9, "Pentane"},
        {"rset/GASOLINE.R01", "ReadRFileSet", 1, 3000, 12, 9, "Pentane"},
        {"rset/GASOLINE.R02", "ReadRFileSet", 1, 3000, 12, 9, "Pentane"},
        {"text/BTEX12.TXT", "ReadTextFile", 0, 1200, 0, 0, ""},
        {"fixedheader/OILS0007.DAT", "ReadFixedHeaderFile", 0, 6000, 12, 12, "Pentane"},
    };
    DiskFileSystem disk;
    for (const Expected& e : runs) {
        const std::string path = kCommitted + e.file;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        DocumentFixture fx;
        DocumentContext c = fx.Context();
        c.files = &disk;
        CKelvorinDoc doc(c);
        doc.SetPathName(path);
        EXPECT_EQ(doc.OpenDataFile(), TRUE) << e.file;
        SCOPED_TRACE(e.file);
        EXPECT_EQ(doc.m_strReaderName, e.reader);
        EXPECT_TRUE(fx.platform.m_messages.empty());
        ExpectSoundDocument(doc, e.firstIndex);
        EXPECT_EQ(doc.m_lPoints, e.points);
        EXPECT_GT(doc.m_dRangeMax, 0.0);
        EXPECT_EQ(doc.m_nPeaks, e.peaks);
        EXPECT_EQ(doc.m_nNamedPeaks, e.namedPeaks);
        EXPECT_EQ(doc.m_pstrPeakLabel[0], e.firstLabel);
        // Each peak's retention time falls on a sample above its baseline.
        const int last = e.reader == std::string("ReadAA55File") ? doc.m_nPeaks : doc.m_nPeaks - 1;
        for (int i = 0; i <= last && doc.m_bHasPeaks; ++i) {
            const auto at = static_cast<size_t>(i);
            double sample = doc.m_pfPeakTime[at] / doc.m_fInterval;
            if (e.firstIndex == 1) { // points spread over the run time, from index 1
                sample = doc.m_pfPeakTime[at] / 60.0 / doc.m_dRunTime * doc.m_lRunPoints;
            }
            const auto k = static_cast<size_t>(sample + 0.5);
            ASSERT_LT(k, doc.m_pdSignal.size()) << i;
            EXPECT_GT(doc.m_pdSignal[k], doc.m_pdBaseStartValue[at]) << i;
            EXPECT_LT(doc.m_pdBaseStartTime[at] * 60.0, doc.m_pfPeakTime[at]) << i;
            EXPECT_GT(doc.m_pdBaseStopTime[at] * 60.0, doc.m_pfPeakTime[at]) << i;
        }
    }
}

// The loaded AIF set is the run the generator computed: every count, every
// point time and every peak record.
TEST(RunSetExamples, AifSetHoldsTheComputedRun) {
    const writers::AifSetRun run = examples::WaxBlendAif();
    DiskFileSystem disk;
    DocumentFixture fx;
    DocumentContext c = fx.Context();
    c.files = &disk;
    CKelvorinDoc doc(c);
    doc.SetPathName(kCommitted + "aif/WAXRUN.AIF");
    ASSERT_EQ(doc.OpenDataFile(), TRUE);

    const auto n = static_cast<int32_t>(run.counts.size());
    const double runTime = run.runTimeMinutes;
    ASSERT_EQ(doc.m_lPoints, n);
    EXPECT_EQ(doc.m_dRunTime, runTime);
    for (int32_t i = 1; i <= n; ++i) {
        const auto at = static_cast<size_t>(i);
        ASSERT_EQ(doc.m_pdSignal[at], run.counts[at - 1] * 0.23842) << i;
        ASSERT_EQ(doc.m_pfTime[at], static_cast<float>(static_cast<double>(i) / n * runTime)) << i;
    }

    // Positions are point positions: minutes are position x run time / n.
    const auto minutes = [runTime, n](double position) { return position * runTime / n; };
    ASSERT_EQ(doc.m_nPeaks, static_cast<int16_t>(run.peaks.size()));
    int named = 0;
    for (size_t i = 0; i < run.peaks.size(); ++i) {
        const writers::RunSetPeak& p = run.peaks[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.m_pstrPeakName[i], p.name);
        EXPECT_EQ(doc.m_pfPeakTime[i], static_cast<float>(minutes(p.retentionPoint) * 60.0));
        EXPECT_EQ(doc.m_pdBaseStartTime[i], minutes(p.baseStartPoint));
        EXPECT_EQ(doc.m_pdBaseStopTime[i], minutes(p.baseStopPoint));
        EXPECT_EQ(doc.m_pdBaseStartValue[i], p.baseStartValue);
        EXPECT_EQ(doc.m_pdBaseStopValue[i], p.baseStopValue);
        if (!p.name.empty()) {
            EXPECT_EQ(doc.m_pstrPeakLabel[static_cast<size_t>(named++)], p.name);
        }
    }
    EXPECT_EQ(doc.m_nNamedPeaks, named - 1); // one less than the named peaks
}

} // namespace
