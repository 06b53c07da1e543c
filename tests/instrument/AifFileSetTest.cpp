// AIF file sets: the .AIF name, its .i11 header, .r11 raw counts and .p11 peaks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "fixtures/DocumentFixture.h"
#include "fixtures/RunChecks.h"
#include "readers/ReaderMessages.h"
#include "tools/writers/AifSetWriter.h"

namespace {

using writers::AifSetRun;
using writers::RunSetPeak;

// Four points over 2.0 minutes make 0.5 minutes a point. The peak fields are positions counted in
// points, not times: the first peak runs from point 1 to point 3 with its top at 2, followed by
// its two baseline heights. The counts include 0xFFFFFF, the largest value that three bytes hold,
// and one with three different bytes to show their order.
AifSetRun FourPoints() {
    AifSetRun run;
    run.sampleName = "  Wax blend A ";
    run.date = "03/14/24";
    run.time = "09:30:00";
    run.runTimeMinutes = 2.0f;
    run.counts = {0x030201, 10, 0xFFFFFF, 4};
    run.peaks = {{"  Pristane ", 1.0f, 3.0f, 2.0f, 5.0f, 6.0f}, {"", 3.0f, 4.0f, 3.5f, 7.0f, 8.0f}};
    return run;
}

// The extensions and the run name are plain fields so that a test can change them before it calls
// Add. The run name is not built from base, so the two have to be kept in step.
struct AifSet {
    std::string base = "/data/RUN7";
    std::string runName = "/data/RUN7.AIF";
    std::string header = ".i11", raw = ".r11", peaks = ".p11";

    // Adds all four files. Tests that need a missing or cut piece call this first and then remove
    // that piece or add it again under the same name; done the other way round, the good piece
    // would replace the damaged one.
    void Add(DocumentFixture& fx, const AifSetRun& run) const {
        fx.files.Add(runName, writers::WriteAifRunFile("RUN7"));
        fx.files.Add(base + header, writers::WriteAifHeader(run));
        fx.files.Add(base + raw, writers::WriteAifRaw(run));
        fx.files.Add(base + peaks, writers::WriteAifPeaks(run));
    }
};

// The messages are those that the run is expected to show. Left out, the list is empty, for runs
// that should load without a word.
std::unique_ptr<CKelvorinDoc> Load(DocumentFixture& fx, const std::string& path,
                                   const std::vector<std::string>& messages = {}) {
    return LoadRun(fx, path, "ReadAifFileSet", 1, messages);
}

TEST(AifFileSet, ReadsHeaderCountsAndTimeAxis) {
    DocumentFixture fx;
    AifSet set;
    set.Add(fx, FourPoints());
    auto doc = Load(fx, set.runName);

    EXPECT_EQ(doc->m_strSampleName, "Wax blend A");
    // Both copies of the name are trimmed here, while the AA55 reader keeps the blanks in its info
    // line.
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      Wax blend A");
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 03/14/24 09:30:00");
    // An index, not a count: the line at index 2 is filled, as the check before this one shows.
    EXPECT_EQ(doc->m_nInfoLines, 2);
    EXPECT_DOUBLE_EQ(doc->m_dRunTime, 2.0);

    // Stops the test on a wrong count, since the values that follow depend on it.
    ASSERT_EQ(doc->m_lPoints, 4);
    EXPECT_EQ(doc->m_lPointsShown, 4);
    EXPECT_EQ(doc->m_pdSignal[0], 0.0); // points from index 1
    // The bytes 01 02 03: 3 × 65536 + 2 × 256 + 1.
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[1], 197121 * 0.23842);
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[2], 10 * 0.23842);
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[3], 16777215 * 0.23842);
    // Entry 0 is the start of the run and holds no point. Point i lies at i / 4 x 2.0 minutes, so
    // the last one falls on the end of the run.
    const float times[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(doc->m_pfTime[i], times[i]) << i;
    }
    // (2.0 - 0.5) / 4 × 60: the span over the number of points.
    EXPECT_FLOAT_EQ(doc->m_fInterval, 22.5f);
    EXPECT_FLOAT_EQ(doc->m_fStartTime, 0.5f);
    EXPECT_FLOAT_EQ(doc->m_fEndTime, 2.0f);
    const double largest = 16777215 * 0.23842;
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, largest);
    // The largest signal is about 4000023.6, so the shown maximum is 4000023. The range is
    // multiplied before it is truncated: 1.2 x 4000023.6 gives 4800028, where truncating first
    // would give 4800027.
    EXPECT_EQ(doc->m_dShownMax, std::trunc(largest));
    EXPECT_EQ(doc->m_dRangeMax, std::trunc(1.2 * largest));
    EXPECT_EQ(doc->m_dRangeMin, 0.0);
}

TEST(AifFileSet, ReadsPeakRecordsByPointPosition) {
    DocumentFixture fx;
    AifSet set;
    set.Add(fx, FourPoints());
    auto doc = Load(fx, set.runName);

    EXPECT_EQ(doc->m_bHasPeaks, 1);
    // A count in this reader, while the AA55 reader leaves the index of the last record in the
    // same field. For the named peaks it is the other way round: an index here and a count there.
    EXPECT_EQ(doc->m_nPeaks, 2);
    EXPECT_EQ(doc->m_nNamedPeaks, 0); // one named peak: its index
    EXPECT_EQ(doc->m_pstrPeakName[0], "Pristane");
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Pristane");
    EXPECT_EQ(doc->m_pnPeakUnnamed[0], 0);
    EXPECT_EQ(doc->m_pnPeakUnnamed[1], 1);
    // Position n / 2 is half the run time: 60 seconds.
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[0], 60.0f);
    EXPECT_FLOAT_EQ(doc->m_pfPeakLabelTime[0], 60.0f);
    EXPECT_EQ(doc->m_pstrPeakTimeText[0], "1.000");
    // Position 3.5 of 4 points is 3.5 / 4 x 2.0 = 1.75 minutes, or 105 s.
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[1], 105.0f);
    EXPECT_EQ(doc->m_pstrPeakTimeText[1], "1.750");
    EXPECT_DOUBLE_EQ(doc->m_pdBaseStartTime[0], 0.5); // minutes
    EXPECT_DOUBLE_EQ(doc->m_pdBaseStopTime[0], 1.5);
    // The baseline heights are taken as stored; the factor that scales the raw counts is not
    // applied to them.
    EXPECT_DOUBLE_EQ(doc->m_pdBaseStartValue[1], 7.0);
    EXPECT_DOUBLE_EQ(doc->m_pdBaseStopValue[1], 8.0);
}

TEST(AifFileSet, CountsWholeRecordsOfThePeakFile) {
    struct Case {
        size_t bytes;
        int16_t records;
    };
    // A record takes 128 bytes. 300 bytes hold two of them and 44 bytes of a third, which is
    // dropped without a message; 127 bytes hold none.
    const Case cases[] = {{300, 2}, {128, 1}, {127, 0}, {0, 0}};
    for (const Case& c : cases) {
        DocumentFixture fx;
        AifSet set;
        AifSetRun run = FourPoints();
        run.peaks.push_back({"Phytane", 1.0f, 2.0f, 1.5f, 0.0f, 0.0f});
        set.Add(fx, run);
        Bytes peaks = writers::WriteAifPeaks(run);
        peaks.resize(c.bytes);
        fx.files.Add(set.base + set.peaks, peaks);
        auto doc = Load(fx, set.runName);
        EXPECT_EQ(doc->m_nPeaks, c.records) << c.bytes;
        // The flag is 1 even when the peak file is empty, so it says that a peak file was there,
        // not that it held peaks.
        EXPECT_EQ(doc->m_bHasPeaks, 1);
    }
}

// The run name ends in .aiff and the extensions of the siblings are in capitals, so neither the
// longer ending nor the case may keep the set from being found.
TEST(AifFileSet, FindsTheSiblingsWhateverTheirCase) {
    DocumentFixture fx;
    AifSet set;
    set.runName = "/data/RUN7.aiff";
    set.header = ".I11";
    set.raw = ".R11";
    set.peaks = ".P11";
    set.Add(fx, FourPoints());
    auto doc = Load(fx, set.runName);
    EXPECT_EQ(doc->m_lPoints, 4);
    EXPECT_EQ(doc->m_nPeaks, 2);
}

TEST(AifFileSet, MissingOrShortPiecesKeepWhatWasRead) {
    struct Case {
        const char* what;
        std::function<void(DocumentFixture&, const AifSet&)> change;
        int16_t lines;
        int32_t points;
        int16_t peaks;
        std::vector<std::string> messages = {};
    };
    // A missing header or peak file is passed over in silence, while a header that is there but
    // one byte short is reported. Without a header nothing else is read, since the point count and
    // the run time come from it. Eight raw bytes hold two whole points of three bytes, and the two
    // bytes left over are dropped.
    const Case cases[] = {
        {"no header",
         [](DocumentFixture& fx, const AifSet& s) { fx.files.Remove(s.base + s.header); }, 0, 0, 0},
        {"short header",
         [](DocumentFixture& fx, const AifSet& s) {
             fx.files.Add(s.base + s.header, Truncated(writers::WriteAifHeader(FourPoints()), 347));
         },
         0,
         0,
         0,
         {readermsg::CompanionCutShortText("header file", "RUN7.i11", 347, 348)}},
        // Without raw points nothing is counted; the peaks still have their places.
        {"no raw file",
         [](DocumentFixture& fx, const AifSet& s) { fx.files.Remove(s.base + s.raw); },
         2,
         0,
         2,
         {readermsg::EndsEarlyText(readermsg::PointsReadText(0, 4))}},
        {"raw file of 2.5 points",
         [](DocumentFixture& fx, const AifSet& s) {
             fx.files.Add(s.base + s.raw, Truncated(writers::WriteAifRaw(FourPoints()), 8));
         },
         2,
         2,
         2,
         {readermsg::EndsEarlyText(readermsg::PointsReadText(2, 4))}},
        {"no peak file",
         [](DocumentFixture& fx, const AifSet& s) { fx.files.Remove(s.base + s.peaks); }, 2, 4, 0},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        AifSet set;
        set.Add(fx, FourPoints());
        c.change(fx, set);
        SCOPED_TRACE(c.what);
        auto doc = Load(fx, set.runName, c.messages);
        EXPECT_EQ(doc->m_nInfoLines, c.lines);
        EXPECT_EQ(doc->m_lPoints, c.points);
        EXPECT_EQ(doc->m_nPeaks, c.peaks);
    }
}

TEST(AifFileSet, ARawFileCutShortKeepsTheTimesOfItsPoints) {
    DocumentFixture fx;
    AifSet set;
    set.Add(fx, FourPoints());
    // Six bytes are two whole points. If the time axis used this number instead of the four in the
    // header, point 2 would move from 1.0 to 2.0 minutes and the first peak from 60 to 120 s.
    fx.files.Add(set.base + set.raw, Truncated(writers::WriteAifRaw(FourPoints()), 6));
    auto doc = Load(fx, set.runName, {readermsg::EndsEarlyText(readermsg::PointsReadText(2, 4))});
    ASSERT_EQ(doc->m_lPoints, 2);
    // Still 0.5 minutes a point: the header's count spreads the run time.
    EXPECT_FLOAT_EQ(doc->m_pfTime[2], 1.0f);
    EXPECT_FLOAT_EQ(doc->m_fEndTime, 1.0f);
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[0], 60.0f);
}

TEST(AifFileSet, BoundsPointsToTheTimeTableAndPeaksToThePeakTables) {
    DocumentFixture fx;
    AifSet set;
    AifSetRun run = FourPoints();
    run.counts.assign(150005, 7);
    // Points start at index 1 of the signal, so this count becomes point 149999, the last that
    // fits. Its value differs from the others to prove that the final element holds the right
    // point.
    run.counts[149998] = 9;
    run.peaks.assign(4100, RunSetPeak{"P", 1.0f, 2.0f, 1.5f, 0.0f, 0.0f});
    set.Add(fx, run);
    // The user is told of both cuts, once each.
    auto doc =
        Load(fx, set.runName,
             {"This file holds more points than the signal array takes (149999); "
              "the points after them are not shown.",
              "The peak table holds at most 3999 peaks; the peaks after them are not shown."});
    EXPECT_EQ(doc->m_lPoints, CKelvorinDoc::kScanTimeCapacity - 1);
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[149999], 9 * 0.23842);
    // The divisor is still the 150005 of the header, not the 149999 points that were kept, so the
    // cut does not stretch the time axis.
    EXPECT_FLOAT_EQ(doc->m_pfTime[149999], static_cast<float>(149999.0 / 150005 * 2.0));
    // 3999 of the 4100 peaks are kept. All of them are named, so the index of the last named one
    // is 3998.
    EXPECT_EQ(doc->m_nPeaks, CKelvorinDoc::kMaxPeaks);
    EXPECT_EQ(doc->m_nNamedPeaks, CKelvorinDoc::kMaxPeaks - 1);
    EXPECT_TRUE(doc->m_pstrPeakLabel[CKelvorinDoc::kMaxPeaks].empty());
}

TEST(AifFileSet, AHeaderWithoutAUsableRunTimeGivesTheTextsOnly) {
    // Each of these has to be caught separately from the others in mind: zero and -3 give no
    // forward time axis, NaN fails every ordinary comparison, and infinity passes a plain test for
    // being greater than zero.
    for (float runTime : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
        DocumentFixture fx;
        AifSet set;
        AifSetRun run = FourPoints();
        run.runTimeMinutes = runTime;
        set.Add(fx, run);
        auto doc = Load(fx, set.runName,
                        {"This file gives no usable run time; its points cannot be placed in time "
                         "and are not shown."});
        EXPECT_EQ(doc->m_strSampleName, "Wax blend A");
        EXPECT_EQ(doc->m_lPoints, 0) << runTime;
        // Peak places are fractions of the run time, so without it the peaks are left out although
        // their file is complete.
        EXPECT_EQ(doc->m_nPeaks, 0);
    }
}

TEST(AifFileSet, NoPointsMeansNoPeakPlaces) {
    DocumentFixture fx;
    AifSet set;
    AifSetRun run = FourPoints();
    // The raw file still holds its four counts, but the header says zero. Peak positions are
    // divided by the header's count, so no place can be worked out. A missing raw file is
    // different: the header still says 4 there, and the peaks are kept.
    run.declaredPoints = 0;
    set.Add(fx, run);
    auto doc = Load(fx, set.runName);
    EXPECT_EQ(doc->m_lPoints, 0);
    EXPECT_EQ(doc->m_nPeaks, 0);
    EXPECT_EQ(doc->m_bHasPeaks, 0);
}

// Every length of the header file: the whole header reads the run, any
// shorter one is refused with its message (its point count comes last).
TEST(AifFileSet, EveryCutOfTheHeaderIsRefusedWithItsMessage) {
    const Bytes header = writers::WriteAifHeader(FourPoints());
    ASSERT_EQ(header.size(), 348u);
    // Length 0 is included: an empty header file is reported like any other short one, whereas a
    // header file that does not exist brings no message.
    for (size_t length = 0; length <= header.size(); ++length) {
        SCOPED_TRACE(length);
        DocumentFixture fx;
        AifSet set;
        set.Add(fx, FourPoints());
        fx.files.Add(set.base + set.header, Truncated(header, length));
        const bool whole = length == header.size();
        auto doc = Load(fx, set.runName,
                        whole ? std::vector<std::string>{}
                              : std::vector<std::string>{readermsg::CompanionCutShortText(
                                    "header file", "RUN7.i11", static_cast<int64_t>(length), 348)});
        EXPECT_EQ(doc->m_lPoints, whole ? 4 : 0);
        EXPECT_EQ(doc->m_nInfoLines, whole ? 2 : 0);
    }
}

TEST(AifFileSet, TruncatedFilesNeverOverrun) {
    const AifSetRun run = FourPoints();
    const Bytes pieces[] = {writers::WriteAifHeader(run), writers::WriteAifRaw(run),
                            writers::WriteAifPeaks(run)};
    for (size_t which = 0; which < 3; ++which) {
        for (size_t length : TruncationLengths(pieces[which].size(), 3)) {
            DocumentFixture fx;
            AifSet set;
            set.Add(fx, run);
            // The order must match that of the pieces above, because one index picks both the
            // bytes and the name they are stored under.
            const std::string names[] = {set.header, set.raw, set.peaks};
            fx.files.Add(set.base + names[which], Truncated(pieces[which], length));
            // A raw file cut inside its points says so.
            const int64_t read = static_cast<int64_t>(length) / 3;
            const bool cut = which == 1 && read < 4;
            std::vector<std::string> messages;
            if (cut) {
                messages.push_back(readermsg::EndsEarlyText(readermsg::PointsReadText(read, 4)));
            } else if (which == 0 && length < 348) {
                messages.push_back(readermsg::CompanionCutShortText(
                    "header file", "RUN7.i11", static_cast<int64_t>(length), 348));
            }
            auto doc = Load(fx, set.runName, messages);
            // Upper limits only, as the exact numbers depend on which piece was cut and where.
            EXPECT_LE(doc->m_lPoints, 4);
            EXPECT_LE(doc->m_nPeaks, 2);
        }
    }
}

} // namespace
