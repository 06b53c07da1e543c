// Raw files with an extension beginning with R, their run file and their
// .i and .p companions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "fixtures/DocumentFixture.h"
#include "fixtures/RunChecks.h"
#include "readers/ReaderMessages.h"
#include "tools/writers/AifSetWriter.h"

namespace {

using writers::RSampleEncoding;
using writers::RSetRun;
using writers::RunSetPeak;

// The padded sample name lets the tests see it trimmed. Four samples over 2 minutes put the points
// half a minute apart, so expected times can be worked out by hand.
RSetRun FourSamples(RSampleEncoding encoding = RSampleEncoding::k24Bit) {
    RSetRun run;
    run.sampleName = " Gasoline 3  ";
    run.runTimeMinutes = 2.0f;
    run.encoding = encoding;
    run.samples = {100, 2000, 300, 40};
    // The numbers after a name are, in order, the start, stop and retention positions in points
    // and then the baseline values at start and stop. The second peak has an empty name so that
    // the unnamed case is covered too.
    run.peaks = {{"  Toluene ", 1.0f, 3.0f, 2.0f, 50.0f, 60.0f},
                 {"", 3.0f, 4.0f, 3.5f, 70.0f, 80.0f}};
    return run;
}

// Holds the paths of one complete file set. Tests add the whole set first and then replace or
// remove a single piece, so a change to the defaults here reaches nearly every test below.
struct RSet {
    std::string raw = "/data/RUN.R01";
    std::string runFile = "/data/RUN.AIF";
    std::string header = "/data/RUN.i01";
    std::string peaks = "/data/RUN.p01";

    // Header, raw file and peak file are written from the same run, so they agree until a test
    // overwrites one of them by adding other bytes under its path.
    void Add(DocumentFixture& fx, const RSetRun& run) const {
        fx.files.Add(runFile, writers::WriteAifRunFile("RUN"));
        fx.files.Add(header, writers::WriteRHeader(run));
        fx.files.Add(raw, writers::WriteRRaw(run));
        fx.files.Add(peaks, writers::WriteRPeaks(run));
    }
};

// The messages are the ones the load is expected to show, so the default empty list makes a test
// fail when a message appears unexpectedly.
std::unique_ptr<CKelvorinDoc> Load(DocumentFixture& fx, const std::string& path,
                                   const std::vector<std::string>& messages = {}) {
    return LoadRun(fx, path, "ReadRFileSet", 1, messages);
}

TEST(RFileSet, Reads24BitSamplesOverTheRunTime) {
    DocumentFixture fx;
    RSet set;
    set.Add(fx, FourSamples());
    auto doc = Load(fx, set.raw);

    EXPECT_EQ(doc->m_nInfoLines, 1);
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      Gasoline 3");
    EXPECT_EQ(doc->m_strSampleName, "Gasoline 3");
    EXPECT_DOUBLE_EQ(doc->m_dRunTime, 2.0);
    ASSERT_EQ(doc->m_lPoints, 4);
    // Points are stored from index 1, so sample 0 of the run is found at index 1. 24-bit counts
    // are scaled by 0.23842.
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[1], 100 * 0.23842);
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[2], 2000 * 0.23842);
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[4], 40 * 0.23842);
    // A point's time is index / count x run time: 1 / 4 x 2 minutes = 0.5. The first point is
    // therefore not at time 0.
    EXPECT_FLOAT_EQ(doc->m_pfTime[1], 0.5f);
    EXPECT_FLOAT_EQ(doc->m_pfTime[4], 2.0f);
    // The interval is the span from first to last point divided by the number of points, not by
    // the gaps between them: (2.0 - 0.5) x 60 / 4 = 22.5 seconds.
    EXPECT_FLOAT_EQ(doc->m_fInterval, 22.5f);
    EXPECT_FLOAT_EQ(doc->m_fStartTime, 0.5f);
    EXPECT_FLOAT_EQ(doc->m_fEndTime, 2.0f);
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 2000 * 0.23842);
    // The largest signal is 476.84. The shown maximum drops the fraction and gives 476, while the
    // range adds a fifth before truncating: 572.208 becomes 572.
    EXPECT_EQ(doc->m_dShownMax, std::trunc(2000 * 0.23842));
    EXPECT_EQ(doc->m_dRangeMax, std::trunc(1.2 * 2000 * 0.23842));
}

TEST(RFileSet, TheSecondByteChoosesTheSampleEncoding) {
    // 0xE5 as the second byte: 16-bit words; 0x12: 3-byte samples.
    DocumentFixture fx;
    RSet set;
    set.Add(fx, FourSamples());
    // Words are stored low byte first, so 00 E5 is 0xE500. The twelve bytes hold six words or four
    // 3-byte samples, enough in both encodings for the four points the header declares, so no
    // message is due.
    fx.files.Add(set.raw,
                 Bytes{0x00, 0xE5, 0x00, 0x12, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00});
    auto words = Load(fx, set.raw);
    // This gives -1024, in the finest range. Gain-ranged words are not multiplied by 0.23842,
    // unlike the 3-byte samples further down.
    EXPECT_DOUBLE_EQ(words->m_pdSignal[1], 0xE500 - 0xE900);
    EXPECT_DOUBLE_EQ(words->m_pdSignal[2], (0x1200 - 0x1000) * 64 + 0x3D700);

    fx.files.Add(set.raw,
                 Bytes{0x00, 0x12, 0x00, 0x05, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00});
    auto samples = Load(fx, set.raw);
    // The same leading zero byte now belongs to a 3-byte sample: 00 12 00, low byte first, is
    // 0x1200 or 4608 counts before scaling.
    EXPECT_DOUBLE_EQ(samples->m_pdSignal[1], 0x1200 * 0.23842);
    EXPECT_DOUBLE_EQ(samples->m_pdSignal[2], 5 * 0.23842);
}

// The table takes the first and last word of the ranges. From 0xE000 up a word counts in steps of
// 1 from -2304, from 0x9000 in steps of 4, from 0x5000 in steps of 16 and from 0x1000 in steps of
// 64. Below 0x1000 the word is the value itself.
TEST(RFileSet, ExpandsGainRangedWords) {
    struct Case {
        uint16_t word;
        double value;
    };
    // The first word sets the encoding: its high byte must begin with 0xE.
    const Case cases[] = {
        {0xE900, 0},
        {0xFFFF, 5887},
        {0x9000, 5888},
        {0x5000, 55040},
        {0x1000, 251648},
        {0x0FFF, 4095},
        {0xE000, -2304},
        {0xDFFF, (0xDFFF - 0x9000) * 4 + 0x1700},
        {0x8FFF, (0x8FFF - 0x5000) * 16 + 0xD700},
        {0x4FFF, (0x4FFF - 0x1000) * 64 + 0x3D700},
        {0x0000, 0},
    };
    Bytes raw;
    for (const Case& c : cases) {
        // Low byte first, which puts the high byte of the first word, 0xE9, second in the file,
        // where the encoding is chosen.
        raw.push_back(static_cast<uint8_t>(c.word));
        raw.push_back(static_cast<uint8_t>(c.word >> 8));
    }
    DocumentFixture fx;
    RSet set;
    RSetRun run = FourSamples();
    // The zeros serve to make the header declare as many points as there are cases. The raw file
    // written from them is replaced below.
    run.samples.assign(std::size(cases), 0);
    set.Add(fx, run);
    fx.files.Add(set.raw, raw);
    auto doc = Load(fx, set.raw);
    ASSERT_EQ(doc->m_lPoints, static_cast<int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(doc->m_pdSignal[i + 1], cases[i].value) << std::hex << cases[i].word;
    }
    // The maximum is the value of word 0x4FFF, 16383 x 64 + 251648 = 1300160, although larger
    // words such as 0xFFFF stand for much smaller values.
    EXPECT_EQ(doc->m_dSignalMax, (0x4FFF - 0x1000) * 64 + 0x3D700);
}

TEST(RFileSet, TheWriterAndReaderAgreeOnGainRanging) {
    DocumentFixture fx;
    RSet set;
    RSetRun run = FourSamples(RSampleEncoding::kGainRanged16);
    // The values sit at the range edges, where they can be stored exactly. 87804 is the last in
    // steps of 4; 87808 needs steps of 16, (87808 - 55040) / 16 = 2048. -2304 comes first because
    // its word, 0xE000, selects the 16-bit encoding.
    run.samples = {-2304, 1791, 5887, 5888, 87804, 87808, 317168, 317184, 1300160, 700};
    set.Add(fx, run);
    auto doc = Load(fx, set.raw);
    ASSERT_EQ(doc->m_lPoints, 10);
    for (size_t i = 0; i < run.samples.size(); ++i) {
        EXPECT_EQ(doc->m_pdSignal[i + 1], run.samples[i]) << i;
    }
}

TEST(RFileSet, ReadsStoredPointValuesAndPositionsAtAQuarter) {
    DocumentFixture fx;
    RSet set;
    RSetRun run = FourSamples();
    run.samples.assign(1000, 5);
    // If the stored value were not divided by four, the reader would look for 4000 points in a
    // file of 1000, and the load, which expects no message, would fail.
    run.declaredPoints = 1000.0f; // stored as 4000
    set.Add(fx, run);
    auto doc = Load(fx, set.raw);
    EXPECT_EQ(doc->m_lPoints, 1000);

    DocumentFixture small;
    set.Add(small, FourSamples());
    auto peaks = Load(small, set.raw);
    EXPECT_EQ(peaks->m_bHasPeaks, 1);
    EXPECT_EQ(peaks->m_nPeaks, 2);
    // For this family the count is one less than the number of named peaks, so a single named peak
    // gives 0.
    EXPECT_EQ(peaks->m_nNamedPeaks, 0);
    EXPECT_EQ(peaks->m_pstrPeakName[0], "Toluene");
    EXPECT_EQ(peaks->m_pstrPeakLabel[0], "Toluene");
    EXPECT_EQ(peaks->m_pnPeakUnnamed[1], 1);
    // Point 2 of 4 over 2 minutes: 1 minute, 60 seconds.
    EXPECT_FLOAT_EQ(peaks->m_pfPeakTime[0], 60.0f);
    EXPECT_FLOAT_EQ(peaks->m_pfPeakLabelTime[0], 60.0f);
    EXPECT_EQ(peaks->m_pstrPeakTimeText[0], "1.000");
    // Position 3.5 of 4 points over 2 minutes is 1.75 minutes, or 105 seconds. Peak times are kept
    // in seconds, the baseline times below in minutes.
    EXPECT_FLOAT_EQ(peaks->m_pfPeakTime[1], 105.0f);
    EXPECT_DOUBLE_EQ(peaks->m_pdBaseStartTime[0], 0.5);
    EXPECT_DOUBLE_EQ(peaks->m_pdBaseStopTime[0], 1.5);
    // Stored divided by 10.
    EXPECT_NEAR(peaks->m_pdBaseStartValue[0], 50.0, 1e-5);
    EXPECT_NEAR(peaks->m_pdBaseStopValue[1], 80.0, 1e-5);
}

TEST(RFileSet, ReadsAtMost600PeakRecords) {
    DocumentFixture fx;
    RSet set;
    RSetRun run = FourSamples();
    run.peaks.assign(700, RunSetPeak{"Peak", 1.0f, 2.0f, 1.5f, 0.0f, 0.0f});
    // Index 599 is the 600th record, the last one inside the limit, and index 600 is the first one
    // outside it. Their names show exactly where reading stops.
    run.peaks[599].name = "Last read";
    run.peaks[600].name = "Not read";
    set.Add(fx, run);
    auto doc = Load(fx, set.raw);
    EXPECT_EQ(doc->m_nPeaks, 600);
    EXPECT_EQ(doc->m_nNamedPeaks, 599);
    // All the records read are named, so label index and peak index coincide here. With unnamed
    // peaks between them the labels would close up.
    EXPECT_EQ(doc->m_pstrPeakLabel[599], "Last read");
    EXPECT_TRUE(doc->m_pstrPeakLabel[600].empty());
}

TEST(RFileSet, FindsTheCompanionsFromTheExtensionWhateverTheirCase) {
    struct Case {
        const char* raw;
        const char* runFile;
        const char* header;
        const char* peaks;
    };
    // The rest of the extension after the R is carried over to the i and p names, whatever its
    // length. The second case mixes upper and lower case among the four files and uses the longer
    // AIFF extension.
    const Case cases[] = {
        {"/d/RUN.R01", "/d/RUN.AIF", "/d/RUN.i01", "/d/RUN.p01"},
        {"/d/run.r7", "/d/RUN.AIFF", "/d/RUN.I7", "/d/run.P7"},
        {"/d/x.Rabc", "/d/x.aif", "/d/x.iabc", "/d/x.pabc"},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        RSet set{c.raw, c.runFile, c.header, c.peaks};
        set.Add(fx, FourSamples());
        auto doc = Load(fx, c.raw);
        EXPECT_EQ(doc->m_lPoints, 4) << c.raw;
        EXPECT_EQ(doc->m_nPeaks, 2) << c.raw;
    }
}

TEST(RFileSet, MissingOrShortPiecesKeepWhatWasRead) {
    struct Case {
        const char* what;
        // Runs after the full set has been added, so a case describes just its difference from a
        // sound set.
        std::function<void(DocumentFixture&, const RSet&)> change;
        int16_t lines;
        int32_t points;
        int16_t peaks;
        std::vector<std::string> messages = {};
    };
    const Case cases[] = {
        {"no run file", [](DocumentFixture& fx, const RSet& s) { fx.files.Remove(s.runFile); }, 0,
         0, 0},
        {"no header", [](DocumentFixture& fx, const RSet& s) { fx.files.Remove(s.header); }, 0, 0,
         0},
        {"header without its point value",
         [](DocumentFixture& fx, const RSet& s) {
             // Cutting the header to 285 bytes loses the point value. The expected result is the
             // same as with no header at all: not even the sample line is kept.
             fx.files.Add(s.header, Truncated(writers::WriteRHeader(FourSamples()), 285));
         },
         0, 0, 0},
        {"raw file of 2.5 samples",
         [](DocumentFixture& fx, const RSet& s) {
             // Eight bytes are two whole 3-byte samples and two bytes left over. The incomplete
             // sample is dropped, and the peak file is still read.
             fx.files.Add(s.raw, Truncated(writers::WriteRRaw(FourSamples()), 8));
         },
         1,
         2,
         2,
         {readermsg::EndsEarlyText(readermsg::PointsReadText(2, 4))}},
        {"no peak file", [](DocumentFixture& fx, const RSet& s) { fx.files.Remove(s.peaks); }, 1, 4,
         0},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        RSet set;
        set.Add(fx, FourSamples());
        c.change(fx, set);
        SCOPED_TRACE(c.what);
        auto doc = Load(fx, set.raw, c.messages);
        EXPECT_EQ(doc->m_nInfoLines, c.lines);
        EXPECT_EQ(doc->m_lPoints, c.points);
        EXPECT_EQ(doc->m_nPeaks, c.peaks);
    }
}

TEST(RFileSet, BoundsPointsToTheTimeTable) {
    DocumentFixture fx;
    RSet set;
    RSetRun run = FourSamples();
    // More samples than the table can take. Index 0 is not used for a point, so a capacity of
    // 150000 leaves room for 149999.
    run.samples.assign(150004, 3);
    set.Add(fx, run);
    auto doc = Load(fx, set.raw,
                    {"This file holds more points than the signal array takes (149999); "
                     "the points after them are not shown."});
    EXPECT_EQ(doc->m_lPoints, CKelvorinDoc::kScanTimeCapacity - 1);
    EXPECT_EQ(doc->m_pdSignal.size(), static_cast<size_t>(CKelvorinDoc::kScanTimeCapacity));
}

TEST(RFileSet, UnusableHeaderValuesReadNoSignal) {
    const float values[] = {0.0f, -8.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()};
    for (float v : values) {
        DocumentFixture fx;
        RSet set;
        RSetRun run = FourSamples();
        run.runTimeMinutes = v;
        set.Add(fx, run);
        auto doc = Load(fx, set.raw,
                        {"This file gives no usable run time; its points cannot be placed in time "
                         "and are not shown."});
        EXPECT_EQ(doc->m_lPoints, 0) << v;
        // The peak file is present and sound, but peak positions need the run time to become
        // times, so no peaks are read either.
        EXPECT_EQ(doc->m_nPeaks, 0);

        DocumentFixture fx2;
        // Starts from a fresh run so that the run time is usable again and the declared point
        // count is the one bad value.
        run = FourSamples();
        run.declaredPoints = v;
        set.Add(fx2, run);
        // An endless claim reads what is there, and says that the file ends
        // before it.
        auto counted = Load(fx2, set.raw,
                            std::isinf(v) ? std::vector<std::string>{readermsg::EndsEarlyText(
                                                readermsg::PointsReadText(4, 2147483647))}
                                          : std::vector<std::string>{});
        // Zero, negative and NaN counts read nothing and say nothing. Infinity is taken as
        // 2147483647 points, and the file's own length then stops the reading after 4.
        EXPECT_EQ(counted->m_lPoints, std::isinf(v) ? 4 : 0)
            << v; // an endless claim reads what is there
        EXPECT_EQ(counted->m_bHasPeaks, std::isinf(v) ? 1 : 0) << v;
    }
}

TEST(RFileSet, TruncatedFilesNeverOverrun) {
    const RSetRun run = FourSamples();
    const RSet set;
    const std::pair<std::string, Bytes> pieces[] = {{set.header, writers::WriteRHeader(run)},
                                                    {set.raw, writers::WriteRRaw(run)},
                                                    {set.peaks, writers::WriteRPeaks(run)}};
    for (const auto& [name, bytes] : pieces) {
        for (size_t length : TruncationLengths(bytes.size(), 3)) {
            DocumentFixture fx;
            set.Add(fx, run);
            fx.files.Add(name, Truncated(bytes, length));
            // A raw file cut inside its points says so.
            const int64_t read = static_cast<int64_t>(length) / 3;
            // Cuts in the header or peak file are expected to pass without a message, so the text
            // is asked for in the case of the raw file alone.
            const bool cut = name == set.raw && read < 4;
            auto doc = Load(fx, set.raw,
                            cut ? std::vector<std::string>{readermsg::EndsEarlyText(
                                      readermsg::PointsReadText(read, 4))}
                                : std::vector<std::string>{});
            // Upper bounds are enough here, since the exact counts depend on which piece was cut
            // and where.
            EXPECT_LE(doc->m_lPoints, 4);
            EXPECT_LE(doc->m_nPeaks, 2);
        }
    }
}

} // namespace
