// The example runs of the three-character typed files under examples/: the
// committed files are the generator's output, and each opens as its type
// with the peaks of the data system's reports on the peaks of its trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fixtures/DocumentFixture.h"

namespace {

const std::string kGenerator = std::string(ZENTROVA_BINARY_DIR) + "/tools/zentrova-examples";
const std::string kCommitted = std::string(ZENTROVA_SOURCE_DIR) + "/examples";

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ThreeCharacterExamples, CommittedFilesAreTheGeneratorsOutput) {
    if (!std::filesystem::exists(kGenerator)) {
        GTEST_SKIP() << "the example generator is not built";
    }
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/zentrova-examples-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string command = "'" + kGenerator + "' '" + dir + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {"EXAMPLE130.CH", "EXAMPLE179.D/FID1A.ch", "EXAMPLE181.D/FID1A.ch",
                             "EXAMPLE181.D/TCD2B.ch", "EXAMPLE181.D/Report00.CSV",
                             "EXAMPLE181.D/REPORT01.CSV", "EXAMPLE181.D/REPORT02.CSV"}) {
        const std::string made = ReadWhole(std::string(dir) + "/" + name);
        // Without this check, a file missing on both sides would read as two empty strings and
        // pass as equal.
        ASSERT_FALSE(made.empty()) << name;
        EXPECT_EQ(ReadWhole(kCommitted + "/" + name), made)
            << name << " differs from the generator's output: run zentrova-examples examples";
    }
    // With the error code passed in, a failed clean-up does not throw and so cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(ThreeCharacterExamples, EachOpensAsItsTypeWithItsReportedPeaks) {
    struct Case {
        const char* file;
        const char* reader;
        int32_t points;
        float interval;
        const char* unit;
        std::vector<double> peakMinutes; // as the generator placed them
    };
    // Points times interval gives the run in seconds, for example 3600 × 0.2 = 720 s or 12 min, so
    // the last listed peak at 9.20 min lies inside it. An empty list means that the document must
    // hold no peaks.
    const Case cases[] = {
        {"EXAMPLE130.CH", "ReadType130File", 4800, 0.1f, "mAU", {}},
        {"EXAMPLE179.D/FID1A.ch", "ReadType179File", 12000, 0.05f, "pA", {}},
        {"EXAMPLE181.D/FID1A.ch",
         "ReadType181File",
         3600,
         0.2f,
         "pA",
         {1.60, 2.85, 4.05, 6.70, 9.20}},
        {"EXAMPLE181.D/TCD2B.ch", "ReadType181File", 3600, 0.2f, "25 uV", {0.95, 2.85}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = kCommitted + "/" + c.file;
        ASSERT_TRUE(std::filesystem::exists(path));
        DocumentFixture fx;
        DiskFileSystem disk;
        DocumentContext context = fx.Context();
        context.files = &disk;
        CKelvorinDoc doc(context);
        doc.SetPathName(path);
        ASSERT_TRUE(doc.OpenDataFile());
        EXPECT_TRUE(fx.platform.m_messages.empty());
        EXPECT_EQ(doc.m_strReaderName, c.reader);
        // Counts from the first used index to the last, both included, so the check holds
        // whichever index the reader starts at.
        EXPECT_EQ(doc.m_lPoints - doc.m_lFirstPointIndex + 1, c.points);
        EXPECT_FLOAT_EQ(doc.m_fInterval, c.interval);
        EXPECT_EQ(doc.m_strSignalUnit, c.unit);
        // Has to stop the test on a mismatch, because the loop below indexes the document's peak
        // arrays by the expected count.
        ASSERT_EQ(doc.m_nPeaks, static_cast<int16_t>(c.peakMinutes.size()));
        for (size_t i = 0; i < c.peakMinutes.size(); ++i) {
            // Peak times are in seconds, while the baseline start and stop times below are in
            // minutes and are compared without the factor of 60.
            EXPECT_NEAR(doc.m_pfPeakTime[i], c.peakMinutes[i] * 60.0, 1e-3);
            // The peak at 1.60 min is at 96 s, and 96 / 0.2 gives index 480. Rounding keeps a
            // quotient just under 480 from becoming 479.
            const auto top = static_cast<size_t>(std::lround(doc.m_pfPeakTime[i] / c.interval));
            // The signal at the reported time must stand above both ends of the baseline, which
            // ties the report's peak to a real one in the trace.
            EXPECT_GT(doc.m_pdSignal[top], doc.m_pdBaseStartValue[i]);
            EXPECT_GT(doc.m_pdSignal[top], doc.m_pdBaseStopValue[i]);
            EXPECT_LT(doc.m_pdBaseStartTime[i], c.peakMinutes[i]);
            EXPECT_GT(doc.m_pdBaseStopTime[i], c.peakMinutes[i]);
        }
    }
}

} // namespace
