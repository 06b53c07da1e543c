// The 0xAA55 chromatogram files and the peak tables of their runs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fixtures/DocumentFixture.h"
#include "fixtures/RunChecks.h"
#include "readers/ReaderMessages.h"
#include "tools/writers/AA55Writer.h"

namespace {

using writers::AA55Run;
using writers::ResultPeak;
using writers::ResultTable;

// Values are chosen so that mistakes show. One count is exactly one microvolt, so the expected
// signals equal the counts. The full-scale count of 1000 lies above the largest count of 700,
// which tells a range taken from the header (1200) from one taken from the data (840). The blanks
// around the sample name show which copies of it are trimmed.
AA55Run SmallRun() {
    AA55Run run;
    run.sampleName = "  Test mix 7  ";
    run.method = "FID-OVEN-40";
    run.dateTime = "14 Mar 2024 09:30";
    run.operatorName = "J. Doe";
    run.intervalSeconds = 0.5f;
    run.voltsPerCount = 0.000001;
    run.fullScaleCount = 1000.0f;
    run.counts = {100, -50, 0, 700, 20};
    return run;
}

// A peak whose baseline anchors are 60 s / 10 and 120 s / 30.
ResultPeak AnchoredPeak(const std::string& name, float baseStart, float baseStop, float retention) {
    return {name, baseStart, baseStop, retention, 60.0f, 120.0f, 10.0f, 30.0f};
}

// The first peak is named and the second is not, so the named count (1) differs from the record
// count (2). On the shared anchor line, which rises 20 over 60 s, the four baseline ends come to
// 20, 23.33, 25 and 30. The version decides the record size that the writer uses, and 4 serves as
// the unsupported one.
ResultTable TwoPeaks(int16_t version) {
    ResultTable table;
    table.version = version;
    table.peaks = {AnchoredPeak("Benzene", 90.0f, 100.0f, 95.0f),
                   AnchoredPeak("", 105.0f, 120.0f, 111.0f)};
    return table;
}

// The reader itself, also on files that the open sequence would not send it.
std::unique_ptr<CKelvorinDoc> ReadDirect(DocumentFixture& fx, const std::string& path) {
    // The path has to be set by hand because OpenDataFile is not called here. Neither the
    // soundness check nor the label switch of Open applies, so a test that needs them adds them
    // itself.
    auto doc = fx.MakeDocument(path);
    doc->m_strPathName = path;
    doc->ReadAA55File();
    return doc;
}

// Tests that run several cases make a local DocumentFixture for each case instead of using fx, so
// that files and messages of one case cannot reach the next. The name RUN1 has fewer than eight
// characters, which is why its result file is R plus the whole name.
struct AA55Test : ::testing::Test {
    DocumentFixture fx;
    const std::string dataPath = "/data/RUN1.DAT";
    const std::string resultPath = "/data/RRUN1.DAT";

    // Goes through the whole open sequence. The label switch starts at 1 so that a test can see
    // the reader turn it off; starting from 0, that check would prove nothing. The expectations do
    // not stop the test, so the document comes back even after a failed open.
    std::unique_ptr<CKelvorinDoc> Open(const std::string& path) {
        auto doc = fx.MakeDocument(path);
        doc->m_bShowPeakLabels = 1; // as if the settings had it on
        EXPECT_EQ(doc->OpenDataFile(), TRUE);
        ExpectSoundDocument(*doc);
        return doc;
    }
    // Returns the texts in the order they were shown, and checks along the way that each one is an
    // error box with a stop icon. It looks at fx alone; tests with a local fixture ask that
    // fixture for its messages.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const ShownMessage& m : fx.platform.m_messages) {
            EXPECT_EQ(m.caption, "Error");
            EXPECT_EQ(m.IconName(), "stop");
            texts.push_back(m.text);
        }
        return texts;
    }
};

// Moves the data header to offset 1000, away from the 256 where the writer otherwise puts it, so a
// reader with a fixed header offset would fail here.
TEST_F(AA55Test, ReadsTheHeaderAtItsStoredPositionAndScalesToMicrovolts) {
    AA55Run run = SmallRun();
    run.headerPosition = 1000;
    // The signature decides, whatever the extension says.
    fx.files.Add("/data/RUN1.CDF", writers::WriteAA55File(run));
    auto doc = Open("/data/RUN1.CDF");
    EXPECT_EQ(doc->m_strReaderName, "ReadAA55File");

    EXPECT_EQ(doc->m_lPoints, 5);
    // 100 counts at 0.000001 V per count are 100 microvolts.
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[0], 100.0);
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[1], -50.0);
    EXPECT_DOUBLE_EQ(doc->m_pdSignal[3], 700.0);
    // Element 5 is the one after the last of the five points and has to be zero.
    EXPECT_EQ(doc->m_pdSignal[5], 0.0);
    // 1.2 × the full-scale count in microvolts, not the largest point.
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1200.0);
    EXPECT_DOUBLE_EQ(doc->m_dRangeMax, 1200.0);
    EXPECT_DOUBLE_EQ(doc->m_dShownMax, 1200.0);
    // The range starts at 0 even though the second point is -50.
    EXPECT_EQ(doc->m_dRangeMin, 0.0);
    EXPECT_FLOAT_EQ(doc->m_fInterval, 0.5f);
    // Times are in minutes: point i lies at i x 0.5 s / 60. The entry after the last point is
    // filled too, here with 2.5 s or about 0.0417 minutes.
    EXPECT_FLOAT_EQ(doc->m_pfTime[5], 0.5f * 5 / 60.0f);
    // The factor is kept as stored, in volts per count, while the signal has already been turned
    // into microvolts.
    EXPECT_DOUBLE_EQ(doc->m_adAA55SignalFactors[0], 0.000001);
    EXPECT_FLOAT_EQ(doc->m_afAA55FullScale[0], 1000.0f);

    // Here the field is a count: four lines at indices 0 to 3. The reader of the AIF sets leaves
    // an index in the same field.
    EXPECT_EQ(doc->m_nInfoLines, 4);
    EXPECT_EQ(doc->m_strInfo[0], "Sample:        Test mix 7  ");
    EXPECT_EQ(doc->m_strInfo[1], "Method:      FID-OVEN-40");
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 14 Mar 2024 09:30");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    J. Doe");
    // Only this copy is trimmed. The info line and the character array keep the blanks of the
    // file.
    EXPECT_EQ(doc->m_strSampleName, "Test mix 7");
    EXPECT_EQ(std::string(doc->m_szSampleName), "  Test mix 7  ");
    // This is not the length of the text, which has 14 characters with its blanks.
    EXPECT_EQ(doc->m_nSampleNameLength, 30);
    // The flag is 1 although this test adds no result file, so it cannot be used to tell whether
    // one was found.
    EXPECT_EQ(doc->m_bFromResultFile, 1);
    EXPECT_EQ(doc->m_bMassSpec, 0);
    // No result file and no result section: no peaks and no message.
    EXPECT_EQ(doc->m_bHasPeaks, 0);
    EXPECT_EQ(doc->m_nPeaks, 0);
    EXPECT_TRUE(fx.platform.m_messages.empty());
}

// The data files have no result section of their own, so peaks can come only from the file beside
// them. Having peaks therefore proves that the right name was built and found.
TEST_F(AA55Test, FindsTheResultFileByTheEightCharacterRule) {
    struct Case {
        const char* data;
        const char* result;
    };
    // Eight characters stay eight: ABCDEFGH loses its H and gains the R, giving RABCDEFG. Seven or
    // nine characters simply grow by one. The row with the folder v1.2 makes sure that a dot in
    // the folder name is not mistaken for the start of the extension.
    const Case cases[] = {
        {"/runs/ABCDEFGH.DAT", "/runs/RABCDEFG.DAT"},    // 8 characters: the last one goes
        {"/runs/RUN1.DAT", "/runs/RRUN1.DAT"},           // shorter: R + the whole name
        {"/runs/ABCDEFGHI.DAT", "/runs/RABCDEFGHI.DAT"}, // longer: R + the whole name
        {"/runs/ABCDEFGH", "/runs/RABCDEFG"},            // no extension
        {"/runs/abcdefgh.dat", "/runs/RABCDEFG.DAT"},    // found whatever the case
        {"/runs/v1.2/ABCDEFGH.DAT", "/runs/v1.2/RABCDEFG.DAT"},
    };
    for (const Case& c : cases) {
        DocumentFixture local;
        local.files.Add(c.data, writers::WriteAA55File(SmallRun()));
        local.files.Add(c.result, writers::WriteResultTable(TwoPeaks(3)));
        auto doc = ReadDirect(local, c.data);
        EXPECT_EQ(doc->m_bHasPeaks, 1) << c.data;
        EXPECT_EQ(doc->m_nNamedPeaks, 1) << c.data;
    }
}

TEST_F(AA55Test, ReadsPeakRecordsOfEachVersionsSize) {
    // A wrong record size would misplace the second record.
    for (int16_t version : {int16_t{3}, int16_t{2}, int16_t{1}}) {
        DocumentFixture local;
        local.files.Add(dataPath, writers::WriteAA55File(SmallRun()));
        const Bytes result = writers::WriteResultTable(TwoPeaks(version));
        // A table is 373 bytes followed by its records: 789 bytes in all for version 3 and 733 for
        // versions 2 and 1. The second record thus starts at 581 or at 553, and a reader using 180
        // bytes for version 3 would land 28 bytes too early.
        EXPECT_EQ(result.size(), 373u + 2 * (version == 3 ? 208u : 180u));
        local.files.Add(resultPath, result);
        auto doc = ReadDirect(local, dataPath);
        SCOPED_TRACE(version);

        EXPECT_EQ(doc->m_bHasPeaks, 1);
        EXPECT_EQ(doc->m_nPeaks, 1); // the index of the last record
        // Unlike m_nPeaks, this is a true count in this reader: one named record gives 1, not
        // index 0.
        EXPECT_EQ(doc->m_nNamedPeaks, 1);
        EXPECT_EQ(doc->m_pstrPeakLabel[0], "Benzene");
        EXPECT_FLOAT_EQ(doc->m_pfPeakLabelTime[0], 95.0f); // seconds
        EXPECT_EQ(doc->m_pnPeakUnnamed[0], 0);
        EXPECT_EQ(doc->m_pnPeakUnnamed[1], 1);
        // Units differ between the tables. Peak and label times are in seconds, the time text is
        // in minutes with three decimals (111 / 60 = 1.850), and the baseline times are in
        // minutes.
        EXPECT_FLOAT_EQ(doc->m_pfPeakTime[1], 111.0f);
        EXPECT_EQ(doc->m_pstrPeakTimeText[1], "1.850");
        EXPECT_DOUBLE_EQ(doc->m_pdBaseStartTime[0], 1.5); // minutes
        EXPECT_DOUBLE_EQ(doc->m_pdBaseStopTime[1], 2.0);
        // The straight line through (60 s, 10) and (120 s, 30): 20 at 90 s.
        EXPECT_EQ(doc->m_pdBaseStartValue[0], 20.0);
        EXPECT_EQ(doc->m_pdBaseStopValue[0], 23.0); // 23.33 truncated
        // 105 s is three quarters of the way between the anchors: 10 + 0.75 x 20 = 25. The stop at
        // 120 s falls on the second anchor and gives its height, 30.
        EXPECT_EQ(doc->m_pdBaseStartValue[1], 25.0);
        EXPECT_EQ(doc->m_pdBaseStopValue[1], 30.0);
        EXPECT_TRUE(local.platform.m_messages.empty());
    }
}

// Baseline times and heights are computed in minutes (times x the double
// 1/60), where the seconds would give other last digits and, truncated,
// other heights.
TEST_F(AA55Test, BaselinesAreComputedInMinutes) {
    ResultTable table;
    table.version = 3;
    table.peaks = {{"Toluene", 21.0f, 23.0f, 22.0f, 0.0f, 24.0f, 10.0f, 50.0f}};
    fx.files.Add(dataPath, writers::WriteAA55File(SmallRun()));
    fx.files.Add(resultPath, writers::WriteResultTable(table));
    auto doc = ReadDirect(fx, dataPath);
    ASSERT_EQ(doc->m_bHasPeaks, 1);
    // Compared exactly, not within a tolerance, because the last digits are what this test is
    // about.
    EXPECT_EQ(doc->m_pdBaseStartTime[0], 21.0 * (1.0 / 60.0));
    EXPECT_EQ(doc->m_pdBaseStopTime[0], 23.0 * (1.0 / 60.0));
    // Guards the test itself: if multiplying by 1/60 and dividing by 60 gave the same double for
    // 23, the exact check of the stop time could not tell the two ways apart.
    ASSERT_NE(23.0 * (1.0 / 60.0), 23.0 / 60.0);
    // 10 + 21/24 x 40 = 45 on paper; 44.999... in minutes.
    EXPECT_EQ(doc->m_pdBaseStartValue[0], 44.0);
    EXPECT_EQ(doc->m_pdBaseStopValue[0], 48.0); // 48.33 truncated
}

TEST_F(AA55Test, ShowsTheThreeMessagesAndTurnsThePeaksOff) {
    struct Case {
        const char* what;
        ResultTable table;
        const char* message;
        int16_t peaksAfter;
    };
    ResultTable version4 = TwoPeaks(4);
    ResultTable noPeaks = TwoPeaks(3);
    // The table still holds two records; only the count written in its head says zero. The reader
    // must go by that count.
    noPeaks.declaredCount = 0;
    ResultTable sameAnchors = TwoPeaks(3);
    // With both anchors at 60 s the time between them is zero, so no line can be drawn through
    // them and the record cannot be used.
    sameAnchors.peaks[1].anchor2Time = sameAnchors.peaks[1].anchor1Time;
    // All three rows end with 0 in m_nPeaks, but for different reasons: in the last row it is the
    // index of the one record that was kept, in the others no record was read.
    const Case cases[] = {
        {"version 4", version4, "The version of result file is not supported!", 0},
        {"p = 0", noPeaks, "There is no GC label data", 0},
        // The record before the faulty one stays.
        {"anchors at one time", sameAnchors, "There is an error reading the result file", 0},
    };
    for (const Case& c : cases) {
        DocumentFixture local;
        local.files.Add(dataPath, writers::WriteAA55File(SmallRun()));
        local.files.Add(resultPath, writers::WriteResultTable(c.table));
        auto doc = local.MakeDocument(dataPath);
        doc->m_bShowPeakLabels = 1;
        // A bad result file does not make the open fail; it costs the peaks and shows one message.
        EXPECT_EQ(doc->OpenDataFile(), TRUE);
        SCOPED_TRACE(c.what);
        ASSERT_EQ(local.platform.m_messages.size(), 1u);
        EXPECT_EQ(local.platform.m_messages[0].text, c.message);
        EXPECT_EQ(local.platform.m_messages[0].caption, "Error");
        EXPECT_EQ(local.platform.m_messages[0].IconName(), "stop");
        EXPECT_EQ(doc->m_bHasPeaks, 0);
        EXPECT_EQ(doc->m_bShowPeakLabels, 0);
        EXPECT_EQ(doc->m_nPeaks, c.peaksAfter);
        // The signal is there all the same.
        EXPECT_EQ(doc->m_lPoints, 5);
    }
}

// An index of 0 can mean one record or none, so this table puts two good records before the faulty
// third. The index of 1 then proves that both stayed. They remain in the tables although
// m_bHasPeaks is 0, so code that shows peaks has to look at the flag and not at the index.
TEST_F(AA55Test, FaultyAnchorsKeepTheRecordsBeforeThem) {
    ResultTable table = TwoPeaks(3);
    table.peaks.push_back(AnchoredPeak("Toluene", 130.0f, 140.0f, 135.0f));
    table.peaks[2].anchor2Time = table.peaks[2].anchor1Time;
    fx.files.Add(dataPath, writers::WriteAA55File(SmallRun()));
    fx.files.Add(resultPath, writers::WriteResultTable(table));
    auto doc = Open(dataPath);
    EXPECT_EQ(doc->m_nPeaks, 1); // two records read
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[1], 111.0f);
    EXPECT_EQ(doc->m_pdBaseStartValue[1], 25.0);
    EXPECT_EQ(doc->m_bHasPeaks, 0);
}

// The two sections have different versions and so different record sizes, and each must be read by
// its own. Their records run on in the same tables: two from the first section and one from the
// second give a last index of 2.
TEST_F(AA55Test, ReadsResultSectionsInTheDataFileWithoutACompanion) {
    ResultTable second;
    second.version = 2;
    second.peaks = {AnchoredPeak("Xylene", 150.0f, 160.0f, 155.0f)};
    Bytes data = writers::AppendResultSection(writers::WriteAA55File(SmallRun()), TwoPeaks(3));
    // The bytes are handed over and the longer result is assigned back at once, so data is not
    // read in its moved-from state.
    data = writers::AppendResultSection(std::move(data), second);
    fx.files.Add(dataPath, data);
    auto doc = Open(dataPath);

    EXPECT_TRUE(fx.platform.m_messages.empty());
    EXPECT_EQ(doc->m_bHasPeaks, 1);
    EXPECT_EQ(doc->m_nPeaks, 2); // three records
    EXPECT_EQ(doc->m_nNamedPeaks, 2);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Benzene");
    EXPECT_EQ(doc->m_pstrPeakLabel[1], "Xylene");
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[2], 155.0f);
    EXPECT_EQ(doc->m_pdBaseStartValue[0], 20.0);
    // The sections lie behind the points and must not be taken for further points.
    EXPECT_EQ(doc->m_lPoints, 5);
}

TEST_F(AA55Test, ACompanionWinsOverTheSection) {
    ResultTable companion;
    companion.peaks = {AnchoredPeak("FromCompanion", 90.0f, 100.0f, 95.0f)};
    fx.files.Add(dataPath,
                 writers::AppendResultSection(writers::WriteAA55File(SmallRun()), TwoPeaks(3)));
    fx.files.Add(resultPath, writers::WriteResultTable(companion));
    auto doc = Open(dataPath);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "FromCompanion");
    // One record, index 0. Had the section been read as well, its two records would have raised
    // this to 2.
    EXPECT_EQ(doc->m_nPeaks, 0);
}

// Version 4 in the companion brings its message, but the search goes on to the section in the data
// file. The user sees the message and still gets peaks, so a message alone does not mean that the
// document has none.
TEST_F(AA55Test, AnUnusableCompanionFallsBackToTheSection) {
    fx.files.Add(dataPath,
                 writers::AppendResultSection(writers::WriteAA55File(SmallRun()), TwoPeaks(3)));
    fx.files.Add(resultPath, writers::WriteResultTable(TwoPeaks(4)));
    auto doc = Open(dataPath);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"The version of result file is not supported!"});
    EXPECT_EQ(doc->m_bHasPeaks, 1);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Benzene");
}

// The order of the sections matters: the version 3 table behind the unsupported one is sound, yet
// it is not reached, and both the peaks and the labels end up off.
TEST_F(AA55Test, AnUnsupportedSectionEndsTheSearch) {
    Bytes data = writers::AppendResultSection(writers::WriteAA55File(SmallRun()), TwoPeaks(4));
    data = writers::AppendResultSection(std::move(data), TwoPeaks(3));
    fx.files.Add(dataPath, data);
    auto doc = Open(dataPath);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"The version of result file is not supported!"});
    EXPECT_EQ(doc->m_bHasPeaks, 0);
    EXPECT_EQ(doc->m_bShowPeakLabels, 0);
}

TEST_F(AA55Test, AMarkerAtTheStartOfALineIsNoSection) {
    Bytes data = writers::WriteAA55File(SmallRun());
    // A sound version 3 table follows this marker, so it is not the table that keeps the peaks out
    // but the line break in front of the marker.
    const std::string marker = "\nRESULT_FILE\n";
    data.insert(data.end(), marker.begin(), marker.end());
    const Bytes table = writers::WriteResultTable(TwoPeaks(3));
    data.insert(data.end(), table.begin(), table.end());
    fx.files.Add(dataPath, data);
    auto doc = Open(dataPath);
    EXPECT_EQ(doc->m_bHasPeaks, 0);
}

TEST_F(AA55Test, BoundsPointsToTheFileAndTheSignalArray) {
    struct Case {
        int32_t declared;
        size_t present;
        int32_t expected;
    };
    // The signal array has 400000 elements and one stays free, which leaves 399999 points. The
    // last two rows declare the same number and end with the same number of points; they differ in
    // whether the file or the array sets the limit, and so in the message.
    const Case cases[] = {
        {10, 4, 4},               // the file ends first: only what is there
        {-7, 4, 0},               // a negative count reads nothing
        {400005, 400005, 399999}, // the element after the last point stays free
        {400005, 399999, 399999}, // all there is fits
    };
    for (const Case& c : cases) {
        DocumentFixture local;
        AA55Run run = SmallRun();
        run.counts.assign(c.present, 3);
        run.declaredPoints = c.declared;
        local.files.Add(dataPath, writers::WriteAA55File(run));
        auto doc = ReadDirect(local, dataPath);
        EXPECT_EQ(doc->m_lPoints, c.expected) << c.declared;
        EXPECT_EQ(doc->m_pdSignal.size(), 400000u);
        ExpectSoundDocument(*doc);
        // Points the file holds and the array cannot take are worth a word,
        // and so are points that the header counts and the file lacks.
        const std::vector<std::string> cut = {
            "This file holds more points than the signal array "
            "takes (399999); the points after them are not shown."};
        const std::vector<std::string> endsEarly = {
            readermsg::EndsEarlyText(readermsg::PointsReadText(c.expected, c.declared))};
        // The array limit is asked first and applies to the third row alone. The first and fourth
        // rows declare more than they hold and so end early. The cast matters for the second row:
        // compared as unsigned, -7 would become a huge number and wrongly call for the message.
        EXPECT_EQ(local.MessageTexts(), c.present > 399999 ? cut
                                        : c.declared > static_cast<int32_t>(c.present)
                                            ? endsEarly
                                            : std::vector<std::string>{})
            << c.present;
    }
}

TEST_F(AA55Test, KeepsPeakTablesWithinTheirCapacity) {
    ResultTable table;
    table.version = 2;
    for (int i = 0; i < 4100; ++i) {
        // Odd indices get a name and even ones none, so the named count must come out at about
        // half the records.
        table.peaks.push_back(AnchoredPeak(i % 2 ? "P" : "", 60.0f + i, 61.0f + i, 60.5f + i));
    }
    // A second section behind a table that is already full. Its record must not be stored, and it
    // must not bring the message up a second time.
    ResultTable later;
    later.peaks = {AnchoredPeak("Late", 90.0f, 100.0f, 95.0f)};
    Bytes data = writers::AppendResultSection(writers::WriteAA55File(SmallRun()), table);
    data = writers::AppendResultSection(std::move(data), later);
    fx.files.Add(dataPath, data);
    auto doc = Open(dataPath);
    // Of the 4100 records 3999 are kept, so the last index is 3998. Names sit at the odd indices 1
    // to 3997, which makes 1999, or 3999 / 2 rounded down.
    EXPECT_EQ(doc->m_nPeaks, CKelvorinDoc::kMaxPeaks - 1);
    EXPECT_EQ(doc->m_nNamedPeaks, CKelvorinDoc::kMaxPeaks / 2);
    EXPECT_EQ(fx.MessageTexts(),
              std::vector<std::string>{"The peak table holds at most 3999 peaks; "
                                       "the peaks after them are not shown."});
    // The entry after the last stays cleared for the display.
    EXPECT_EQ(doc->m_pfPeakTime[CKelvorinDoc::kMaxPeaks], 0.0f);
    EXPECT_TRUE(doc->m_pstrPeakLabel[CKelvorinDoc::kMaxPeaks].empty());
}

TEST_F(AA55Test, UnusableHeadersGiveAnEmptyDocument) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        std::vector<std::string> messages;
    };
    const std::vector<std::string> noInterval = {
        "This file gives no usable sampling interval; its points cannot be placed in time and are "
        "not shown."};
    // Each entry damages the bytes of a good file. The header position is stored at offset 54, low
    // byte first, and becomes 0x7FFFFF, far beyond the end. The interval is a float 20 bytes into
    // the header at 256. Its bytes for 0.5 are 00 00 00 3F: setting the upper two to C0 and 7F
    // makes a NaN, and setting the top bit turns 3F into BF, which is -0.5.
    const Case cases[] = {
        {"header position beyond the file",
         [](Bytes& b) { b[54] = 0xFF, b[55] = 0xFF, b[56] = 0x7F; },
         {readermsg::EndsEarlyText("its data header lies beyond its end")}},
        {"zero interval",
         [](Bytes& b) { std::fill(b.begin() + 256 + 20, b.begin() + 256 + 24, 0); }, noInterval},
        {"NaN interval", [](Bytes& b) { b[256 + 22] = 0xC0, b[256 + 23] = 0x7F; }, noInterval},
        {"negative interval", [](Bytes& b) { b[256 + 23] |= 0x80; }, noInterval},
    };
    for (const Case& c : cases) {
        DocumentFixture local;
        Bytes data = writers::WriteAA55File(SmallRun());
        c.damage(data);
        local.files.Add(dataPath, data);
        // The result file is a good one, so the missing peaks below show that an unusable header
        // stops the reader before it gets to them.
        local.files.Add(resultPath, writers::WriteResultTable(TwoPeaks(3)));
        auto doc = ReadDirect(local, dataPath);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(doc->m_lPoints, 0);
        EXPECT_EQ(doc->m_dRangeMax, 0.0);
        EXPECT_EQ(doc->m_bHasPeaks, 0);
        ExpectSoundDocument(*doc);
        EXPECT_EQ(local.MessageTexts(), c.messages);
    }
}

TEST_F(AA55Test, TruncatedFilesNeverOverrun) {
    const Bytes data =
        writers::AppendResultSection(writers::WriteAA55File(SmallRun()), TwoPeaks(3));
    const Bytes result = writers::WriteResultTable(TwoPeaks(2));
    // The section is appended behind the points, so the size of the file without it is the offset
    // where the points end.
    const size_t pointsEnd = writers::WriteAA55File(SmallRun()).size();
    for (size_t length : TruncationLengths(data.size())) {
        DocumentFixture local;
        local.files.Add(dataPath, Truncated(data, length));
        auto doc = ReadDirect(local, dataPath);
        ExpectSoundDocument(*doc);
        EXPECT_LE(doc->m_lPoints, 5);
        // Cut before the end of its points, the file says that it ends early.
        if (length < pointsEnd) {
            EXPECT_FALSE(local.MessageTexts().empty()) << length;
        }
    }
    // The second record's used bytes end here; the bytes after them are passed over.
    const size_t lastRecordRead = 373 + 180 + 58;
    for (size_t length : TruncationLengths(result.size())) {
        DocumentFixture local;
        local.files.Add(dataPath, writers::WriteAA55File(SmallRun()));
        local.files.Add(resultPath, Truncated(result, length));
        auto doc = ReadDirect(local, dataPath);
        ExpectSoundDocument(*doc);
        if (length < lastRecordRead) {
            // A cut table says so and shows no peaks.
            ASSERT_EQ(local.platform.m_messages.size(), 1u) << length;
            EXPECT_EQ(local.platform.m_messages[0].text,
                      "There is an error reading the result file");
            EXPECT_EQ(doc->m_bHasPeaks, 0);
        } else {
            EXPECT_TRUE(local.platform.m_messages.empty()) << length;
            EXPECT_EQ(doc->m_nPeaks, 1);
        }
    }
}

} // namespace
