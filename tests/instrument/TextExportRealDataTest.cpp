// The text exports of real data systems (skipped where the collection is
// absent): each opens with the points and the time span it holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/DocumentFixture.h"

namespace {

struct RealExport {
    const char* file;
    int channel;
    int32_t points;
    double firstMinutes, lastMinutes; // of the points
    double intervalSeconds;
    const char* sample;
    size_t channels;
    size_t messages; // 1: the header states more points than the shortened file holds
};

TEST(TextExportRealData, EachOpensWithThePointsAndTheTimeSpanItHolds) {
    const RealExport exports[] = {
        // A shortened export: its header states 3241 points over 54 min.
        {"text/export-period-decimals.txt", 1, 10, 0.0, 0.15, 1.0, "20170526_MME_AA_STD-Mix2", 1,
         1},
        {"text/export-tab-cr.arw", 1, 6601, 0.0, 55.0, 0.5, "14", 1, 0},
        // 10 Hz, 6781 points per channel.
        {"text/export-two-channel.asc", 1, 6781, 0.0, 678.0 / 60.0, 0.1,
         "2023-06-29-Ni5silica-methanation", 2, 0},
        {"text/export-two-channel.asc", 2, 6781, 0.0, 678.0 / 60.0, 0.1,
         "2023-06-29-Ni5silica-methanation", 2, 0},
    };
    for (const RealExport& e : exports) {
        SCOPED_TRACE(e.file);
        const std::string path = std::string(ZENTROVA_REALDATA) + "/" + e.file;
        if (!std::filesystem::exists(path)) {
            GTEST_SKIP() << path << " is not here";
        }
        DocumentFixture fx;
        DiskFileSystem disk;
        DocumentContext context = fx.Context();
        context.files = &disk;
        context.textChannel = e.channel;
        CKelvorinDoc doc(context);
        doc.SetPathName(path);
        ASSERT_EQ(doc.OpenDataFile(), TRUE);
        EXPECT_EQ(doc.m_strReaderName, "ReadDelimitedText");
        EXPECT_EQ(doc.m_lPoints, e.points);
        EXPECT_EQ(doc.m_astrTextChannels.size(), e.channels);
        EXPECT_EQ(doc.m_nTextChannel, e.channel);
        EXPECT_NEAR(doc.m_pfTime[1], e.firstMinutes, 1e-6);
        EXPECT_NEAR(doc.m_pfTime[static_cast<size_t>(e.points)], e.lastMinutes, 1e-4);
        EXPECT_NEAR(doc.m_fEndTime, e.lastMinutes, 1e-4);
        EXPECT_NEAR(doc.m_fInterval, e.intervalSeconds, 1e-4);
        EXPECT_EQ(doc.m_strSampleName, e.sample);
        EXPECT_EQ(fx.platform.m_messages.size(), e.messages);
    }
}

TEST(TextExportRealData, TheChannelsOfTheTwoChannelRunDiffer) {
    const std::string path = std::string(ZENTROVA_REALDATA) + "/text/export-two-channel.asc";
    if (!std::filesystem::exists(path)) {
        GTEST_SKIP() << path << " is not here";
    }
    std::vector<double> firsts;
    for (int channel : {1, 2}) {
        DocumentFixture fx;
        DiskFileSystem disk;
        DocumentContext context = fx.Context();
        context.files = &disk;
        context.textChannel = channel;
        CKelvorinDoc doc(context);
        doc.SetPathName(path);
        ASSERT_EQ(doc.OpenDataFile(), TRUE);
        firsts.push_back(doc.m_pdSignal[1]);
    }
    // The first counts of each channel (17416 and 469888) times the
    // signal multiplier the header gives (0.000130208 for both).
    EXPECT_NEAR(firsts[0], 17416 * 0.000130208, 1e-9);
    EXPECT_NEAR(firsts[1], 469888 * 0.000130208, 1e-9);
}

} // namespace
