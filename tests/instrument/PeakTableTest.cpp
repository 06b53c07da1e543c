// Peak lines, the companion .PRC peak files of the typed chromatogram files
// and the peak section that type "8" files carry after their signal.
#include <gtest/gtest.h>

#include "fixtures/CommaLocale.h"
#include "fixtures/DocumentFixture.h"
#include "fixtures/TypedChromatogramFiles.h"
#include "readers/instrument/PeakLines.h"

using fixtures::PeakAt;
using fixtures::TypedFile;
using fixtures::TypedHeaderOf;

namespace {

// Checks how peaks get into a document from lines of comma-separated text. ReadPeakLine takes one
// line, a peak index and a running count of names; ReadPeakFile finds the companion .PRC file and
// reads the lines after its "Ret." header. Type "8" files can also carry such lines behind their
// signal. Times, baselines and unnamed flags are stored by peak, but names and their label times
// are packed in a shorter list of their own, so one index does not serve both. The document's
// sampling interval must be set before any line is read, because it is added to the times.
const char* const kHead =
    "Peak Report\r\nRUN1\r\n\r\nRet.,Type,Name,Area,Height,Width,Area%,Start,Stop,SV,EV\r\n";

TEST(PeakLine, FieldsAndTheirIntervalCorrections) {
    DocumentFixture fx;
    auto doc = fx.MakeDocument();
    doc->m_fInterval = 0.5f;
    // j is the next free place in the list of names. It is passed by reference and moves on only
    // when the line has a name.
    int j = 0;
    ReadPeakLine(*doc, "1.5,BB,Benzene,100,20,0.1,50,1.4,1.6,10,12\n", 0, j);
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[0], 90.5f); // 1.5 min in seconds, plus one interval
    EXPECT_FLOAT_EQ(doc->m_pfPeakLabelTime[0], 90.5f);
    // The text is kept as written, without the added interval, so it can differ from the stored
    // time.
    EXPECT_EQ(doc->m_pstrPeakTimeText[0], "1.5");
    EXPECT_EQ(j, 1);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Benzene");
    EXPECT_EQ(doc->m_pnPeakUnnamed[0], 0);
    // Minutes, plus one interval: the interval over 60 in single precision.
    const double intervalMinutes = 0.5f / 60.0f;
    // If both precisions gave the same result, the two baseline checks below would not show which
    // one is used.
    ASSERT_NE(intervalMinutes, 0.5 / 60.0);
    EXPECT_EQ(doc->m_pdBaseStartTime[0], 1.4 + intervalMinutes);
    EXPECT_EQ(doc->m_pdBaseStopTime[0], 1.6 + intervalMinutes);
    EXPECT_EQ(doc->m_pdBaseStartValue[0], 10.0);
    EXPECT_EQ(doc->m_pdBaseStopValue[0], 12.0);
}

// The viewer runs in the user's locale; a peak table written with '.' reads
// the same under a decimal comma.
TEST(PeakLine, NumbersIgnoreACommaLocale) {
    // Under a decimal comma, a parser that follows the locale stops at the '.' and reads 1.5 as 1,
    // which would give 60 seconds instead of 90.
    CommaLocale comma;
    if (!comma.Active()) {
        GTEST_SKIP() << "no comma locale could be built here";
    }
    DocumentFixture fx;
    auto doc = fx.MakeDocument();
    // A zero interval adds nothing, so the stored numbers are exactly those of the line.
    doc->m_fInterval = 0.0f;
    int j = 0;
    ReadPeakLine(*doc, "1.5,BB,Benzene,100,20,0.1,50,1.25,1.75,10.5,2.5e1\n", 0, j);
    EXPECT_EQ(doc->m_pfPeakTime[0], 90.0f);
    EXPECT_EQ(doc->m_pdBaseStartTime[0], 1.25);
    EXPECT_EQ(doc->m_pdBaseStopTime[0], 1.75);
    EXPECT_EQ(doc->m_pdBaseStartValue[0], 10.5);
    EXPECT_EQ(doc->m_pdBaseStopValue[0], 25.0);
}

// One line and what must come of it. The minutes are the number read from the time text, before
// the conversion to seconds; the base times stay in minutes.
struct LineCase {
    const char* what;
    const char* line;
    const char* timeText;
    double minutes;
    const char* name; // "" unnamed
    double baseStart, baseStop, startValue, stopValue;
};

// Reading never rejects a line: what is missing or is no number becomes 0. A number ends at the
// first character that does not fit, so the eleventh field "8,9,10", which takes the rest of its
// line, gives 8. Text such as "4.e1" is valid and gives 40, while "1e999" is too large and gives
// 0.
TEST(PeakLine, TrimmingShortLinesAndNumberText) {
    const LineCase cases[] = {
        {"blanks around every field", "  2.000 , VV ,  Toluene  ,1,2,3,4,  1.9 , 2.1 , 5 , 6 \r\n",
         "2.000", 2.0, "Toluene", 1.9, 2.1, 5, 6},
        {"an empty name", "2.5,BB,,1,2,3,4,2.4,2.6,1,2\n", "2.5", 2.5, "", 2.4, 2.6, 1, 2},
        {"the last field is the rest of the line", "3,BB,X,1,2,3,4,5,6,7,8,9,10\n", "3", 3, "X", 5,
         6, 7, 8},
        {"fewer fields read as zero", "4.25,BB,Named\n", "4.25", 4.25, "Named", 0, 0, 0, 0},
        {"numbers end where their text ends", "1.5min,BB,A,1,2,3,4,1.4x,1.6 ,10abc,1e1\n", "1.5min",
         1.5, "A", 1.4, 1.6, 10, 10},
        {"no number reads as zero", "abc,BB,A,1,2,3,4,-,+,.,e5\n", "abc", 0, "A", 0, 0, 0, 0},
        {"nan, inf and hexadecimal are no decimal text",
         "nan,BB,A,1,2,3,4,inf,0x10,INFINITY,1e999\n", "nan", 0, "A", 0, 0, 0, 0},
        {"signs and exponents", "-0.5,BB,A,1,2,3,4,+1.5e0,2E-1,-3,4.e1\n", "-0.5", -0.5, "A", 1.5,
         0.2, -3, 40},
    };
    for (const LineCase& c : cases) {
        DocumentFixture fx;
        auto doc = fx.MakeDocument();
        doc->m_fInterval = 0.0f;
        int j = 0;
        ReadPeakLine(*doc, c.line, 0, j);
        EXPECT_EQ(doc->m_pstrPeakTimeText[0], c.timeText) << c.what;
        EXPECT_FLOAT_EQ(doc->m_pfPeakTime[0], static_cast<float>(c.minutes * 60)) << c.what;
        EXPECT_EQ(j, *c.name ? 1 : 0) << c.what;
        EXPECT_EQ(doc->m_pnPeakUnnamed[0], *c.name ? 0 : 1) << c.what;
        // An unnamed peak takes no place in the list of names, so there is no label to compare.
        if (*c.name) {
            EXPECT_EQ(doc->m_pstrPeakLabel[0], c.name) << c.what;
        }
        EXPECT_DOUBLE_EQ(doc->m_pdBaseStartTime[0], c.baseStart) << c.what;
        EXPECT_DOUBLE_EQ(doc->m_pdBaseStopTime[0], c.baseStop) << c.what;
        EXPECT_DOUBLE_EQ(doc->m_pdBaseStartValue[0], c.startValue) << c.what;
        EXPECT_DOUBLE_EQ(doc->m_pdBaseStopValue[0], c.stopValue) << c.what;
    }
}

// --- Companion peak files ---------------------------------------------------------------

struct CompanionCase {
    const char* what;
    const char* dataPath;
    std::vector<const char*> present; // peak files on the file system
    const char* used;                 // the one read ("" none)
};

// Two names are tried, both in the directory of the data file: the file's own name with PRC as its
// extension, then the directory's name treated the same way. For /data/RUN1.D/SIGNAL.CH these are
// SIGNAL.PRC and RUN1.PRC. Upper and lower case do not matter for either.
TEST(PeakFile, TheTwoCompanionNames) {
    const CompanionCase cases[] = {
        {"beside the data: the extension becomes PRC",
         "/data/RUN1.CH",
         {"/data/RUN1.PRC"},
         "/data/RUN1.PRC"},
        {"the directory's name: RUN1.D gives RUN1.PRC",
         "/data/RUN1.D/SIGNAL.CH",
         {"/data/RUN1.D/RUN1.PRC"},
         "/data/RUN1.D/RUN1.PRC"},
        {"the first name wins",
         "/data/RUN1.D/SIGNAL.CH",
         {"/data/RUN1.D/RUN1.PRC", "/data/RUN1.D/SIGNAL.PRC"},
         "/data/RUN1.D/SIGNAL.PRC"},
        {"found in any case",
         "/data/run1.d/signal.ch",
         {"/data/run1.d/Run1.prc"},
         "/data/run1.d/Run1.prc"},
        {"the first name in another case", "/data/RUN1.ch", {"/data/run1.prc"}, "/data/run1.prc"},
        {"none", "/data/RUN1.D/SIGNAL.CH", {"/data/RUN1.D/OTHER.PRC"}, ""},
    };
    for (const CompanionCase& c : cases) {
        DocumentFixture fx;
        for (const char* path : c.present) {
            // Each file names its own path, so the test sees which was read.
            fx.files.Add(path, std::string(kHead) + "1.0,BB," + path + ",1,2,3,4,0.9,1.1,0,0\r\n");
        }
        auto doc = fx.MakeDocument(c.dataPath);
        doc->m_strPathName = c.dataPath;
        // Switched on beforehand, so that the case without a file shows that the reader switches
        // it off.
        doc->m_bShowPeakLabels = 1;
        const BOOL found = doc->ReadPeakFile();
        EXPECT_EQ(found, *c.used ? TRUE : FALSE) << c.what;
        EXPECT_EQ(doc->m_bHasPeaks, *c.used ? 1 : 0) << c.what;
        if (*c.used) {
            ASSERT_EQ(doc->m_nPeaks, 1) << c.what;
            EXPECT_EQ(doc->m_pstrPeakLabel[0], c.used) << c.what;
        } else {
            EXPECT_EQ(doc->m_bShowPeakLabels, 0) << c.what;
            EXPECT_EQ(doc->m_nPeaks, 0) << c.what;
        }
    }
}

// The second of the three peaks has no name, which sets the two ways of indexing apart.
TEST(PeakFile, LinesAfterTheRetHeaderMakeACompactNamedList) {
    DocumentFixture fx;
    fx.files.Add("/data/RUN1.PRC", std::string(kHead) + "1.000,BB,Hexane,1,2,3,4,0.9,1.1,0,0\r\n"
                                                        "\r\n" // blank lines are passed over
                                                        "2.000,BV,,1,2,3,4,1.9,2.1,0,0\r\n"
                                                        "3.000,VB,Octane,1,2,3,4,2.9,3.1,0,0\r\n");
    auto doc = fx.MakeDocument("/data/RUN1.CH");
    doc->m_strPathName = "/data/RUN1.CH";
    doc->m_fInterval = 0.2f;
    ASSERT_TRUE(doc->ReadPeakFile());
    EXPECT_EQ(doc->m_bHasPeaks, 1);
    ASSERT_EQ(doc->m_nPeaks, 3);
    ASSERT_EQ(doc->m_nNamedPeaks, 2);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Hexane");
    // Octane is the third peak but the second name, so its label is at 1 while its unnamed flag is
    // at 2. Its place on the time axis comes from the label time at 1: 3 × 60 + 0.2 = 180.2
    // seconds.
    EXPECT_EQ(doc->m_pstrPeakLabel[1], "Octane");
    EXPECT_FLOAT_EQ(doc->m_pfPeakLabelTime[0], 60.2f);
    EXPECT_FLOAT_EQ(doc->m_pfPeakLabelTime[1], 180.2f);
    EXPECT_EQ(doc->m_pnPeakUnnamed[0], 0);
    EXPECT_EQ(doc->m_pnPeakUnnamed[1], 1);
    EXPECT_EQ(doc->m_pnPeakUnnamed[2], 0);
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[1], 120.2f);
    EXPECT_EQ(doc->m_pstrPeakTimeText[2], "3.000");
}

// The header must start its line and include the full stop; an indented "Ret." or a bare "Ret"
// does not count, and lines before a header are not peaks.
TEST(PeakFile, WithoutARetHeaderThereAreNoPeaks) {
    for (const char* text : {"Peak Report\r\n1.0,BB,A,1,2,3,4,0.9,1.1,0,0\r\n", "",
                             " Ret.,indented\r\n1.0,BB,A\r\n", "Ret,no comma\r\n1.0,BB,A\r\n"}) {
        DocumentFixture fx;
        fx.files.Add("/data/RUN1.PRC", text);
        auto doc = fx.MakeDocument("/data/RUN1.CH");
        doc->m_strPathName = "/data/RUN1.CH";
        // The result says that a file was found, not that it held peaks, so even an empty file
        // gives TRUE.
        EXPECT_TRUE(doc->ReadPeakFile()) << text;
        EXPECT_EQ(doc->m_nPeaks, 0) << text;
        EXPECT_EQ(doc->m_nNamedPeaks, 0) << text;
    }
}

// Ten lines more than fit are written. They must be dropped with one message in total, not one for
// each line.
TEST(PeakFile, StopsAtThePeakTablesCapacityAndSaysSoOnce) {
    std::string text = kHead;
    for (int i = 0; i < CKelvorinDoc::kMaxPeaks + 10; ++i) {
        text += "1.0,BB,P" + std::to_string(i) + ",1,2,3,4,0.9,1.1,0,0\r\n";
    }
    DocumentFixture fx;
    fx.files.Add("/data/RUN1.PRC", text);
    auto doc = fx.MakeDocument("/data/RUN1.CH");
    doc->m_strPathName = "/data/RUN1.CH";
    ASSERT_TRUE(doc->ReadPeakFile());
    EXPECT_EQ(doc->m_nPeaks, CKelvorinDoc::kMaxPeaks);
    EXPECT_EQ(doc->m_nNamedPeaks, CKelvorinDoc::kMaxPeaks);
    // The names count from P0, so the last of the 3999 kept is P3998; a later one here would mean
    // that the surplus had overwritten it.
    EXPECT_EQ(doc->m_pstrPeakLabel[CKelvorinDoc::kMaxPeaks - 1], "P3998");
    // The entry after the last peak stays clear for the display.
    EXPECT_EQ(doc->m_pstrPeakLabel[CKelvorinDoc::kMaxPeaks], "");
    EXPECT_EQ(fx.platform.m_messages.size(), 1u);
}

// --- Through the type "8" and "81" readers ------------------------------------------------

TEST(TypedPeaks, Type81ReadsItsCompanionWithItsInterval) {
    writers::TypedHeader h = TypedHeaderOf("81");
    // 1 / 2 gives an interval of 0.5 seconds. It comes from the data file's header and has to be
    // known before the companion is read: 1.5 × 60 + 0.5 = 90.5.
    h.intervalNumerator = 1;
    h.intervalDenominator = 2;
    DocumentFixture fx;
    fx.files.Add("/data/RUN1.D/FID1A.CH", TypedFile(h, writers::SecondDifferenceData({1, 2, 3})));
    // This is the second companion name, taken from the directory RUN1.D and found although its
    // case differs.
    fx.files.Add("/data/RUN1.D/run1.prc",
                 writers::PeakReportText("RUN1", {PeakAt(1.5, "Benzene"), PeakAt(2.5, "")}));
    auto doc = fx.Open("/data/RUN1.D/FID1A.CH");
    EXPECT_EQ(doc->m_bHasPeaks, 1);
    ASSERT_EQ(doc->m_nPeaks, 2);
    EXPECT_EQ(doc->m_nNamedPeaks, 1);
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[0], 90.5f);
    // PeakAt starts its baseline 0.1 minutes before the peak, hence 1.4.
    EXPECT_EQ(doc->m_pdBaseStartTime[0], 1.4 + static_cast<double>(0.5f / 60.0f));
}

// No companion file is added here, so the peaks can come only from the text behind the signal.
TEST(TypedPeaks, Type8ReadsThePeakSectionAfterItsSignal) {
    DocumentFixture fx;
    const std::string section = writers::EmbeddedPeakSectionText(
        "RUN1.PRC", {PeakAt(1.0, "Hexane"), PeakAt(2.0, ""), PeakAt(3.0, "Octane")});
    fx.files.Add("/data/RUN1.CH",
                 TypedFile(TypedHeaderOf("8"), writers::BlockDeltaData({1, 2, 3}), section));
    auto doc = fx.Open("/data/RUN1.CH");
    EXPECT_EQ(doc->m_lPoints, 3);
    EXPECT_EQ(doc->m_bHasPeaks, 1);
    EXPECT_EQ(doc->m_bShowPeakLabels, 1);
    EXPECT_EQ(doc->m_bShowBaseline, 1);
    // The section's closing line is read as a row but not counted as a peak.
    ASSERT_EQ(doc->m_nPeaks, 3);
    EXPECT_EQ(doc->m_nNamedPeaks, 2);
    // Index 1 means two different peaks here: the second name belongs to the third peak, the
    // second time text to the unnamed one.
    EXPECT_EQ(doc->m_pstrPeakLabel[1], "Octane");
    EXPECT_EQ(doc->m_pstrPeakTimeText[1], "2.000");
}

// A section opens at a line that has PRC somewhere after its start, as in "report RUN1.PRC". Its
// last row is the closing line and is taken off the count, so two peak lines and "end" give 2.
// With nothing after the header the count is 0, not -1.
TEST(TypedPeaks, Type8PeakSectionRules) {
    struct Case {
        const char* what;
        std::string text;
        int peaks; // -1: no section (no peaks at all)
    };
    const Case cases[] = {
        {"a line that begins with PRC opens nothing",
         "\r\nPRC report\r\nRet.,x\r\n1.0,BB,A\r\nend\r\n", -1},
        {"no PRC line", "\r\nreport\r\nRet.,x\r\n1.0,BB,A\r\nend\r\n", -1},
        {"a section of its header alone", "\r\nreport RUN1.PRC\r\nRet.,x\r\n", 0},
        {"blank lines are passed over",
         "\r\nreport RUN1.PRC\r\nRet.,x\r\n\r\n1.0,BB,A\r\n\r\n2.0,BB,B\r\nend\r\n", 2},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        fx.files.Add("/data/RUN1.CH",
                     TypedFile(TypedHeaderOf("8"), writers::BlockDeltaData({1}), c.text));
        auto doc = fx.Open("/data/RUN1.CH");
        // An empty section still counts as having peaks, with none in it; only a missing section
        // clears the flag.
        EXPECT_EQ(doc->m_bHasPeaks, c.peaks >= 0 ? 1 : 0) << c.what;
        EXPECT_EQ(doc->m_nPeaks, std::max(c.peaks, 0)) << c.what;
    }
}

// The two sources are not merged: the count stays at 1 and the name shows which one was read.
TEST(TypedPeaks, ACompanionFileWinsOverThePeakSection) {
    DocumentFixture fx;
    fx.files.Add("/data/RUN1.CH",
                 TypedFile(TypedHeaderOf("8"), writers::BlockDeltaData({1}),
                           writers::EmbeddedPeakSectionText("RUN1.PRC", {PeakAt(1.0, "Inside")})));
    fx.files.Add("/data/RUN1.PRC", writers::PeakReportText("RUN1", {PeakAt(2.0, "Beside")}));
    auto doc = fx.Open("/data/RUN1.CH");
    ASSERT_EQ(doc->m_nPeaks, 1);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Beside");
}

TEST(TypedPeaks, WithoutPeaksTheDocumentHasNone) {
    DocumentFixture fx;
    fx.files.Add("/data/RUN1.CH", TypedFile(TypedHeaderOf("8"), writers::BlockDeltaData({1, 2})));
    auto doc = fx.MakeDocument("/data/RUN1.CH");
    // Set before opening, which is why the document is made and opened in two steps; the load must
    // clear it when neither source has peaks.
    doc->m_bShowPeakLabels = 1;
    ASSERT_TRUE(doc->OpenDataFile());
    EXPECT_EQ(doc->m_bHasPeaks, 0);
    EXPECT_EQ(doc->m_bShowPeakLabels, 0);
    EXPECT_EQ(doc->m_nPeaks, 0);
}

} // namespace
