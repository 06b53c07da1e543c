// Fixed-header chromatogram files and the peak table appended to them.
#include <gtest/gtest.h>

#include <limits>

#include "fixtures/DocumentFixture.h"
#include "fixtures/RunChecks.h"
#include "readers/ReaderMessages.h"
#include "tools/writers/FixedHeaderWriter.h"

namespace {

using writers::FixedHeaderName;
using writers::FixedHeaderPeak;
using writers::FixedHeaderRun;

// Checks how a document loads a chromatogram file made of a 344-byte header, four bytes for each
// point and, when the method text starts with "!", a peak table behind the points. ThreePoints or
// WithPeaks describes a run, the test alters it, the writer turns it into bytes, and Load or a
// direct call of the reader fills the document. The tests compare the document's members with
// values worked out by hand. Damaged input is made either in the run before writing or in the
// bytes afterwards.
constexpr const char* kPath = "/data/SAMPLE01.DAT";

// The name has blanks at both ends and the lowest point is neither first nor last, so trimming and
// the search for the range both show.
FixedHeaderRun ThreePoints() {
    FixedHeaderRun run;
    run.sampleName = "  Cal level 2 ";
    run.dateTime = "14 Mar 2024 09:30:12";
    run.instrument = "GC-2 FID B";
    run.operatorName = "jd";
    run.method = "OILS-1";
    run.pointsPerSecond = 10.0f;
    run.points = {5.0f, -3.0f, 7.0f};
    return run;
}

// The "!" announces the table. 600 points at 10 a second make one minute, so the peaks at 0.25,
// 0.5 and 0.75 minutes lie inside the run.
FixedHeaderRun WithPeaks() {
    FixedHeaderRun run = ThreePoints();
    run.method = "!OILS-1";
    run.points.assign(600, 1.0f);
    // Retention times in minutes; points count from 1 at 0.1 s a point.
    run.peaks = {{0.25f, 121, 2.0f, 151, 181, 3.0f},
                 {0.5f, 281, 4.0f, 301, 331, 5.0f},
                 {0.75f, 421, 6.0f, 451, 481, 7.0f}};
    // One list covers trailing blanks, a number given twice (3) and numbers without a peak (0 and
    // 4).
    run.names = {{"Ignored", 0}, {"Hexane   ", 1}, {"First name", 3}, {"Octane", 3}, {"Beyond", 4}};
    return run;
}

// The messages are those the load is expected to show. Labels start switched on, so a test that
// finds them off knows that the load did it.
std::unique_ptr<CKelvorinDoc> Load(DocumentFixture& fx, const Bytes& file,
                                   const std::vector<std::string>& messages = {}) {
    fx.files.Add(kPath, file);
    // As if the settings had the labels on.
    fx.files.Add(fx.profilePath, std::string("[Peak Label]\nLabel=1\n"));
    return LoadRun(fx, kPath, "ReadFixedHeaderFile", 0, messages);
}

TEST(FixedHeaderFile, ReadsTheHeaderAndThePointsFromIndex0) {
    DocumentFixture fx;
    auto doc = Load(fx, writers::WriteFixedHeaderFile(ThreePoints()));

    EXPECT_EQ(doc->m_bFromFixedHeader, 1);
    EXPECT_EQ(doc->m_nInfoLines, 5);
    // The label is padded to 13 characters and the text keeps its own two leading blanks, hence
    // eight spaces after the colon. m_strSampleName is trimmed; m_szSampleName is not.
    EXPECT_EQ(doc->m_strInfo[0], "Sample:        Cal level 2 ");
    EXPECT_EQ(doc->m_strInfo[1], "Method:      OILS-1");
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 14 Mar 2024 09:30:12");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    jd");
    EXPECT_EQ(doc->m_strInfo[4], "Instrument:  GC-2 FID B");
    EXPECT_EQ(doc->m_strSampleName, "Cal level 2");
    EXPECT_EQ(std::string(doc->m_szSampleName), "  Cal level 2 ");

    // 10 points a second.
    EXPECT_FLOAT_EQ(doc->m_fInterval, 0.1f);
    ASSERT_EQ(doc->m_lPoints, 3);
    // One entry more than there are points, so index m_lPoints is still valid.
    EXPECT_EQ(doc->m_pdSignal.size(), 4u);
    EXPECT_EQ(doc->m_pdSignal[0], 5.0);
    EXPECT_EQ(doc->m_pdSignal[1], -3.0);
    EXPECT_EQ(doc->m_pdSignal[2], 7.0);
    // The lowest point is the bottom of the range; 1.2 × the largest its top.
    EXPECT_EQ(doc->m_dRangeMin, -3.0);
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 8.4);
    EXPECT_DOUBLE_EQ(doc->m_dRangeMax, 8.4);
    EXPECT_DOUBLE_EQ(doc->m_dShownMax, 8.4);
    EXPECT_EQ(doc->m_fStartTime, 0.0f);
    // Without "!" before the method there is no table.
    EXPECT_EQ(doc->m_bHasPeaks, 0);
    EXPECT_EQ(doc->m_nPeaks, 0);
}

// With every point below zero, a largest value that started at 0 would stay 0. Starting from the
// first point gives -5, and 1.2 × -5 = -6.
TEST(FixedHeaderFile, TheFirstPointStartsTheSmallestAndTheLargest) {
    DocumentFixture fx;
    FixedHeaderRun run = ThreePoints();
    run.points = {-10.0f, -20.0f, -5.0f};
    auto doc = Load(fx, writers::WriteFixedHeaderFile(run));
    EXPECT_EQ(doc->m_dRangeMin, -20.0);
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1.2 * -5.0);
}

TEST(FixedHeaderFile, WalksTheAppendedPeakTable) {
    DocumentFixture fx;
    auto doc = Load(fx, writers::WriteFixedHeaderFile(WithPeaks()));

    EXPECT_EQ(doc->m_bHasPeaks, 1);
    EXPECT_EQ(doc->m_bShowPeakLabels, 1);
    EXPECT_EQ(doc->m_nPeaks, 3);
    // Labels here sit at the index of their peak, so the count takes in the unnamed second peak,
    // whose label is empty. The peak files of the typed formats fill the same array without gaps
    // instead.
    EXPECT_EQ(doc->m_nNamedPeaks, 3);
    // Names by peak number: 0 names none, the later of two names stays,
    // numbers beyond the peaks are ignored.
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Hexane");
    EXPECT_EQ(doc->m_pstrPeakLabel[1], "");
    EXPECT_EQ(doc->m_pstrPeakLabel[2], "Octane");
    EXPECT_EQ(doc->m_pstrPeakLabel[3], "");
    EXPECT_EQ(doc->m_pnPeakUnnamed[0], 0);
    EXPECT_EQ(doc->m_pnPeakUnnamed[1], 1);
    EXPECT_EQ(doc->m_pnPeakUnnamed[2], 0);
    // Retention times come in minutes and are kept in seconds.
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[0], 15.0f);
    EXPECT_FLOAT_EQ(doc->m_pfPeakLabelTime[0], 15.0f);
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[2], 45.0f);
    // Texts and baselines from the point numbers: 0.1 s × (point − 1) / 60,
    // in single precision.
    EXPECT_EQ(doc->m_pstrPeakTimeText[0], "0.250");
    EXPECT_EQ(doc->m_pstrPeakTimeText[1], "0.500");
    EXPECT_EQ(doc->m_pdBaseStartTime[0], static_cast<double>(0.1f * 120.0f / 60.0f));
    EXPECT_EQ(doc->m_pdBaseStopTime[0], static_cast<double>(0.1f * 180.0f / 60.0f));
    // Keeps the two checks above meaningful: if single and double precision gave the same number,
    // they could not tell which one the reader used.
    ASSERT_NE(doc->m_pdBaseStopTime[0], static_cast<double>(0.1f) * 180 / 60.0);
    EXPECT_EQ(doc->m_pdBaseStartValue[1], 4.0);
    EXPECT_EQ(doc->m_pdBaseStopValue[2], 7.0);
}

TEST(FixedHeaderFile, FindsTheTablePosition12BytesAfterTheLastPoint) {
    DocumentFixture fx;
    Bytes file = writers::WriteFixedHeaderFile(WithPeaks());
    // A decoy in the 12 bytes after the points must not be taken.
    const size_t afterPoints = 344 + 4 * 600;
    // The points end at 344 + 2400 = 2744 and the position is read at 2756. The decoys at 2744 and
    // 2752 would mislead a reader that looks too early.
    file[afterPoints] = 0x10;
    file[afterPoints + 8] = 0x20;
    auto doc = Load(fx, file);
    EXPECT_EQ(doc->m_nPeaks, 3);
    EXPECT_EQ(doc->m_pstrPeakLabel[2], "Octane");
}

// The table counts as a whole or not at all: a walk that breaks off leaves no peaks from before
// the break, while the 600 points stay.
TEST(FixedHeaderFile, ATableThatCannotBeReachedOrWalkedTurnsThePeaksOff) {
    const Bytes full = writers::WriteFixedHeaderFile(WithPeaks());
    const size_t tableEnd = full.size();
    const size_t pointsEnd = 344 + 4 * 600;
    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes farPosition = full;
    farPosition[pointsEnd + 12 + 3] = 0x7F;
    std::vector<Case> cases = {{"position beyond the file", farPosition}};
    for (size_t length : TruncationLengths(tableEnd - pointsEnd, 7)) {
        // The uncut length must be left out, because that file is valid and does have peaks.
        if (pointsEnd + length < tableEnd) {
            cases.push_back({"cut table", Truncated(full, pointsEnd + length)});
        }
    }
    for (const Case& c : cases) {
        DocumentFixture fx;
        auto doc = Load(fx, c.file);
        SCOPED_TRACE(c.what);
        // The cut files share one description, so the size tells which of them failed.
        SCOPED_TRACE(c.file.size());
        EXPECT_EQ(doc->m_bHasPeaks, 0);
        EXPECT_EQ(doc->m_bShowPeakLabels, 0);
        EXPECT_EQ(doc->m_nPeaks, 0);
        EXPECT_EQ(doc->m_lPoints, 600);
    }
}

// Peaks and names have separate limits to respect. Peak number 3999 goes to index 3998, the last
// usable one, and index 3999 must stay clear.
TEST(FixedHeaderFile, KeepsPeakCountsAndNumbersWithinTheTables) {
    DocumentFixture fx;
    FixedHeaderRun run = WithPeaks();
    run.peaks.assign(4100, FixedHeaderPeak{0.1f, 2, 0.0f, 3, 4, 0.0f});
    // If surplus peaks reached index 3999, it would hold 6 seconds (0.1 minutes) or, from this
    // last one, 540, instead of 0.
    run.peaks[4099].retentionMinutes = 9.0f;
    run.names = {{"Kept", 3999}, {"Beyond the table", 4000}, {"Far", 65535}};
    auto doc =
        Load(fx, writers::WriteFixedHeaderFile(run),
             {"The peak table holds at most 3999 peaks; the peaks after them are not shown."});
    EXPECT_EQ(doc->m_nPeaks, CKelvorinDoc::kMaxPeaks);
    EXPECT_EQ(doc->m_nNamedPeaks, CKelvorinDoc::kMaxPeaks);
    EXPECT_EQ(doc->m_pstrPeakLabel[3998], "Kept");
    EXPECT_TRUE(doc->m_pstrPeakLabel[3999].empty());
    EXPECT_EQ(doc->m_pfPeakTime[3999], 0.0f);
    EXPECT_EQ(doc->m_bHasPeaks, 1);
}

// The interval is one over the rate, so 0, a negative number and NaN give none that can be used.
// NaN also makes every ordered comparison false, so a plain "rate <= 0" would let it pass.
TEST(FixedHeaderFile, AnUnusableRateGivesTheTextsOnly) {
    for (float rate : {0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN()}) {
        DocumentFixture fx;
        FixedHeaderRun run = WithPeaks();
        run.pointsPerSecond = rate;
        auto doc = Load(fx, writers::WriteFixedHeaderFile(run),
                        {"This file gives no usable sampling rate; its points cannot be placed in "
                         "time and are not shown."});
        // The "!" stays in the text shown, and here it brings no peaks, since there are no points
        // to place them on.
        EXPECT_EQ(doc->m_strInfo[1], "Method:      !OILS-1");
        EXPECT_EQ(doc->m_lPoints, 0) << rate;
        EXPECT_EQ(doc->m_bHasPeaks, 0);
        EXPECT_EQ(doc->m_fInterval, 0.0f);
    }
}

TEST(FixedHeaderFile, ReadsOnlyThePointsTheFileHolds) {
    struct Case {
        int32_t declared;
        int32_t points;
    };
    // The largest count times four bytes does not fit in 32 bits, so the count has to be limited
    // by the file before a size is made from it.
    const Case cases[] = {{10, 3}, {-5, 0}, {0, 0}, {std::numeric_limits<int32_t>::max(), 3}};
    for (const Case& c : cases) {
        DocumentFixture fx;
        FixedHeaderRun run = ThreePoints();
        run.declaredPoints = c.declared;
        // A count beyond the points the file holds is worth a word.
        const std::vector<std::string> endsEarly = {
            readermsg::EndsEarlyText(readermsg::PointsReadText(c.points, c.declared))};
        auto doc = Load(fx, writers::WriteFixedHeaderFile(run),
                        c.declared > 3 ? endsEarly : std::vector<std::string>{});
        EXPECT_EQ(doc->m_lPoints, c.points) << c.declared;
        EXPECT_EQ(doc->m_pdSignal.size(), static_cast<size_t>(c.points) + 1);
    }
}

// A bad value is replaced, not dropped, so the points after it keep their times. The zeros count
// for the range: the bottom is 0, not 2.
TEST(FixedHeaderFile, NonFinitePointsReadAsZero) {
    DocumentFixture fx;
    FixedHeaderRun run = ThreePoints();
    run.points = {2.0f, std::numeric_limits<float>::quiet_NaN(),
                  -std::numeric_limits<float>::infinity(), 4.0f};
    auto doc = Load(fx, writers::WriteFixedHeaderFile(run));
    EXPECT_EQ(doc->m_pdSignal[1], 0.0);
    EXPECT_EQ(doc->m_pdSignal[2], 0.0);
    EXPECT_EQ(doc->m_dRangeMin, 0.0);
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1.2 * 4.0);
}

// Calls the reader directly, so even files too short to be recognised reach it.
TEST(FixedHeaderFile, TruncatedFilesNeverOverrun) {
    FixedHeaderRun run = WithPeaks();
    run.points.resize(20);
    // The other point numbers (151, 181 and so on) now lie beyond the 20 points, yet the whole
    // file must still give three peaks.
    for (auto& p : run.peaks) {
        p.baseStartPoint = 2;
    }
    const Bytes file = writers::WriteFixedHeaderFile(run);
    for (size_t length : TruncationLengths(file.size(), 3)) {
        DocumentFixture fx;
        fx.files.Add(kPath, Truncated(file, length));
        auto doc = fx.MakeDocument(kPath);
        doc->m_strPathName = kPath;
        doc->ReadFixedHeaderFile();
        ExpectSoundDocument(*doc);
        EXPECT_LE(doc->m_lPoints, 20);
        EXPECT_EQ(doc->m_nPeaks, length == file.size() ? 3 : 0) << length;
        // Cut inside its 20 points (after the 344-byte header), it says so.
        if (length >= 344 && length < 344 + 20 * 4) {
            // Only whole points count: cut at 350, the file holds 6 bytes of points, and 6 / 4
            // gives 1 of 20.
            EXPECT_EQ(fx.MessageTexts(),
                      std::vector<std::string>{readermsg::EndsEarlyText(
                          readermsg::PointsReadText(static_cast<int64_t>(length - 344) / 4, 20))})
                << length;
        }
    }
}

} // namespace
