// The AIA chromatography reader on files built with our AIA writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "fixtures/NetcdfFixtures.h"
#include "readers/netcdf/AiaFile.h"
#include "tools/writers/NetcdfAia.h"

namespace {

using ncwrite::AiaChromatogram;
using ncwrite::AiaPeak;

// AIA files are built in memory from an AiaChromatogram, turned into bytes by the writer, and read
// into a document whose fields are then compared with what went in. GcRun supplies a complete run,
// and most tests alter one aspect of it before writing. Most reads go straight to the chromatogram
// reader, while a few tests run the full open sequence. A DocumentFixture collects the messages
// shown and holds the files and profile, so settings are added before the read and separate cases
// use separate fixtures. In the document the trace counts from index 1 and the peaks from index 0.
AiaPeak Peak(const std::string& name, double rt, double baseStart, double baseStartValue,
             double baseStop, double baseStopValue) {
    AiaPeak p;
    p.name = name;
    p.retentionSeconds = rt;
    p.baseStartSeconds = baseStart;
    p.baseStartValue = baseStartValue;
    p.baseStopSeconds = baseStop;
    p.baseStopValue = baseStopValue;
    return p;
}

// The values exercise particular paths: blanks around the sample name, a UTC offset on the date,
// and a second peak without a name. The signal and baseline values are exact in binary, so they
// survive storage as floats and can be compared with plain equality.
AiaChromatogram GcRun() {
    AiaChromatogram run;
    run.sampleName = "  Mix A  ";
    run.operatorName = "Kim";
    run.dateStamp = "19990412153045+0000";
    run.origin = "Lab 2";
    run.methodName = "FID.M";
    run.detectorUnit = "mV";
    run.intervalSeconds = 0.5;
    run.signal = {1.0, 2.0, 5.0, 2.0, 0.5};
    run.peaks = {Peak("C12", 75.0, 72.0, 0.25, 78.0, 0.5), Peak("", 90.0, 88.5, 0.5, 93.0, 0.125)};
    return run;
}

// Serialises the writer as it stands, so extra attributes and variables have to be added before
// this call.
std::unique_ptr<CKelvorinDoc> Read(DocumentFixture& fx, const ncwrite::NetcdfWriter& w) {
    return ncfix::ReadChromatogram(fx, w.Write());
}

TEST(AiaChromatogram, ReadsInformationSignalAndPeaks) {
    DocumentFixture fx;
    ncwrite::NetcdfWriter w = ncwrite::AiaChromatogramWriter(GcRun());
    // Both time texts and both method texts go on their lines in file order.
    w.GlobalText("HP_injection_time", " (12-Apr-99)");
    w.GlobalText("peak_processing_method_table_name", "+PEAKS");
    const auto doc = Read(fx, w);

    EXPECT_TRUE(fx.platform.m_messages.empty());
    EXPECT_EQ(doc->m_bAiaChrom, 1);
    EXPECT_EQ(doc->m_bMassSpec, 0);
    ASSERT_EQ(doc->m_nInfoLines, 5);
    // The information line keeps the blanks of the stored text, as does m_szSampleName; only
    // m_strSampleName is trimmed.
    EXPECT_EQ(doc->m_strInfo[0], "Sample:        Mix A  ");
    EXPECT_EQ(doc->m_strInfo[1], "Method:      FID.M+PEAKS");
    // The reformatted stamp drops its offset, and the injection time text follows it as written,
    // leading blank included.
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 1999-04-12 15:30:45 (12-Apr-99)");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    Kim");
    EXPECT_EQ(doc->m_strInfo[4], "Data Origin: Lab 2");
    EXPECT_STREQ(doc->m_szSampleName, "  Mix A  ");
    EXPECT_EQ(doc->m_strSampleName, "Mix A");

    ASSERT_EQ(doc->m_lPoints, 5);
    // Five points take six entries, because index 0 is an unused 0.0.
    ASSERT_EQ(doc->m_pdSignal.size(), 6u);
    EXPECT_EQ(SignalOf(*doc), (std::vector<double>{0.0, 1.0, 2.0, 5.0, 2.0, 0.5}));
    EXPECT_FLOAT_EQ(doc->m_fInterval, 0.5f);
    // The largest value is 5, and the scale leaves a fifth above it: 1.2 * 5 = 6.
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 6.0);
    EXPECT_DOUBLE_EQ(doc->m_dRangeMax, 6.0);
    EXPECT_DOUBLE_EQ(doc->m_dShownMax, 6.0);
    EXPECT_EQ(doc->m_dRangeMin, 0.0);
    EXPECT_EQ(doc->m_fStartTime, 0.0f);
    EXPECT_EQ(doc->m_lPointsShown, 5);

    EXPECT_EQ(doc->m_bHasPeaks, 1);
    ASSERT_EQ(doc->m_nPeaks, 2);
    // Counts both peaks, although the second has no name; m_pnPeakUnnamed tells them apart.
    EXPECT_EQ(doc->m_nNamedPeaks, 2);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "C12");
    EXPECT_EQ(doc->m_pnPeakUnnamed[0], 0);
    EXPECT_EQ(doc->m_pstrPeakLabel[1], "");
    EXPECT_EQ(doc->m_pnPeakUnnamed[1], 1);
    // The numeric peak times stay in seconds while the texts are in minutes: 75 s is shown as
    // 1.250.
    EXPECT_EQ(doc->m_pfPeakTime[0], 75.0f);
    EXPECT_EQ(doc->m_pfPeakLabelTime[1], 90.0f);
    EXPECT_EQ(doc->m_pstrPeakTimeText[0], "1.250");
    EXPECT_EQ(doc->m_pstrPeakTimeText[1], "1.500");
    // Baseline times are converted to minutes with the rounded factor 0.016666668. An exact 1/60
    // differs by more than EXPECT_DOUBLE_EQ tolerates, so the expected value has to use the same
    // factor.
    EXPECT_DOUBLE_EQ(doc->m_pdBaseStartTime[0], 72.0 * 0.016666668);
    EXPECT_DOUBLE_EQ(doc->m_pdBaseStopTime[1], 93.0 * 0.016666668);
    EXPECT_EQ(doc->m_pdBaseStartValue[0], 0.25);
    EXPECT_EQ(doc->m_pdBaseStopValue[1], 0.125);
    // The entry past the last peak keeps its cleared values.
    EXPECT_EQ(doc->m_pnPeakUnnamed[2], 0);
    EXPECT_EQ(doc->m_pfPeakTime[2], 0.0f);
}

TEST(AiaChromatogram, OpenSequenceSelectsItAndNcdumpReadsTheFile) {
    DocumentFixture fx;
    const Bytes bytes = ncwrite::AiaChromatogramWriter(GcRun()).Write();
    ASSERT_EQ(bytes[6], 0); // no records: a chromatogram
    fx.files.Add("/data/RUN1.CDF", bytes);
    BOOL result = FALSE;
    const auto doc = fx.Open("/data/RUN1.CDF", &result);
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(doc->m_strReaderName, "ReadAiaChromatogram");
    EXPECT_EQ(doc->m_lPoints, 5);
    // ncdump is an independent check that the writer produces valid netCDF; without the tool the
    // checks above still count.
    if (ncfix::HaveTool("ncdump")) {
        const auto dump = ncfix::Ncdump(bytes, "-h");
        EXPECT_EQ(dump.status, 0) << dump.output;
        EXPECT_NE(dump.output.find("float ordinate_values(point_number)"), std::string::npos);
    }
}

TEST(AiaChromatogram, VoltsAloneScaleToMicrovolts) {
    struct Case {
        std::string unit;
        double factor;
    };
    // The unit has to match exactly: lower case, upper case or a trailing blank leaves the values
    // unscaled, while a stored terminator is ignored. The explicit length 6 keeps that terminator
    // in the string, which would otherwise end before it.
    const Case cases[] = {
        {"Volts", 1e6},  {std::string("Volts\0", 6), 1e6}, // a terminator stored with the text
        {"volts", 1.0},  {"VOLTS", 1.0},
        {"Volts ", 1.0}, {"mV", 1.0},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        AiaChromatogram run = GcRun();
        run.detectorUnit = c.unit;
        run.signal = {0.5, 0.25};
        const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
        ASSERT_EQ(doc->m_lPoints, 2) << c.unit;
        EXPECT_DOUBLE_EQ(doc->m_pdSignal[1], 0.5 * c.factor) << c.unit;
        // For "Volts", 0.5 becomes 500000 and the scale top 600000; for the other units they stay
        // 0.5 and 0.6.
        EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1.2 * 0.5 * c.factor) << c.unit;
        // Baselines stay on the trace's scale.
        EXPECT_DOUBLE_EQ(doc->m_pdBaseStartValue[0], 0.25 * c.factor) << c.unit;
        EXPECT_DOUBLE_EQ(doc->m_pdBaseStopValue[1], 0.125 * c.factor) << c.unit;
    }
}

TEST(AiaChromatogram, DateStampIsReformatted) {
    // The digits decide how much is shown: 14 give date and time, 12 leave out the seconds, 8 give
    // the date alone. A stamp too short for a date is shown as it stands.
    const std::pair<std::string, std::string> cases[] = {
        {"19990412153045+0000", "1999-04-12 15:30:45"},
        {"19990412153045", "1999-04-12 15:30:45"},
        {"199904121530", "1999-04-12 15:30"},
        {"19990412", "1999-04-12"},
        {"1999", "1999"},
        {"", ""},
    };
    for (const auto& [stamp, text] : cases) {
        DocumentFixture fx;
        AiaChromatogram run = GcRun();
        // Cleared so that the stamp added below is the only date text. Date texts are joined on
        // one line, so a second one would show up in the result.
        run.dateStamp.clear();
        ncwrite::NetcdfWriter w = ncwrite::AiaChromatogramWriter(run);
        w.GlobalText("dataset_date_time_stamp", stamp);
        const auto doc = Read(fx, w);
        EXPECT_EQ(doc->m_strInfo[2], "Date & Time: " + text) << stamp;
    }
}

TEST(AiaChromatogram, PeakNameFields) {
    struct Case {
        std::string field; // 8 characters
        std::string name;
        int unnamed;
    };
    // Trailing blanks and terminators are cut, while leading and inner blanks belong to the name.
    // A field with nothing left counts as unnamed. The explicit lengths keep the zero bytes in the
    // strings.
    const Case cases[] = {
        {"C12     ", "C12", 0},
        {"        ", "", 1},
        {std::string("C14\0\0\0\0\0", 8), "C14", 0},
        {std::string("\0\0\0\0\0\0\0\0", 8), "", 1},
        {" C16 a  ", " C16 a", 0},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        AiaChromatogram run = GcRun();
        // Matches the eight characters of the test fields, so they fill the name field exactly,
        // with no padding from the writer.
        run.nameWidth = 8;
        run.peaks[0].name = c.field;
        const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
        ASSERT_EQ(doc->m_nPeaks, 2);
        EXPECT_EQ(doc->m_pstrPeakLabel[0], c.name);
        EXPECT_EQ(doc->m_pnPeakUnnamed[0], c.unnamed);
        EXPECT_EQ(doc->m_pstrPeakLabel[1], ""); // the writer's field of blanks
        EXPECT_EQ(doc->m_pnPeakUnnamed[1], 1);
    }
}

TEST(AiaChromatogram, WithoutNamesLabelsAreSwitchedOff) {
    DocumentFixture fx;
    // The profile asks for labels, so a 0 after the read can only come from the reader.
    fx.files.Add(fx.profilePath, std::string("[Peak Label]\nLabel=1\n"));
    AiaChromatogram run = GcRun();
    run.writePeakNames = false;
    const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
    EXPECT_EQ(doc->m_bShowPeakLabels, 0);
    EXPECT_EQ(doc->m_bHasPeaks, 1);
    ASSERT_EQ(doc->m_nPeaks, 2);
    // The count stays at the size of the peak table even with no name variable at all; the peaks
    // are then marked unnamed one by one.
    EXPECT_EQ(doc->m_nNamedPeaks, 2);
    EXPECT_EQ(doc->m_pnPeakUnnamed[0], 1);
    EXPECT_EQ(doc->m_pnPeakUnnamed[1], 1);
    EXPECT_EQ(doc->m_pstrPeakTimeText[0], "1.250");

    // With names the setting stands; without any peak table it is cleared.
    DocumentFixture named;
    named.files.Add(named.profilePath, std::string("[Peak Label]\nLabel=1\n"));
    EXPECT_EQ(Read(named, ncwrite::AiaChromatogramWriter(GcRun()))->m_bShowPeakLabels, 1);
    DocumentFixture none;
    none.files.Add(none.profilePath, std::string("[Peak Label]\nLabel=1\n"));
    AiaChromatogram bare = GcRun();
    // Without peaks there is nothing to label, so both the peak flag and the label setting end up
    // off.
    bare.peaks.clear();
    const auto doc2 = Read(none, ncwrite::AiaChromatogramWriter(bare));
    EXPECT_EQ(doc2->m_bHasPeaks, 0);
    EXPECT_EQ(doc2->m_bShowPeakLabels, 0);
    EXPECT_EQ(doc2->m_nPeaks, 0);
}

TEST(AiaChromatogram, SignalWithoutPositiveValuesDrawsNothing) {
    for (const std::vector<double>& signal :
         {std::vector<double>{0, 0, 0}, std::vector<double>{-1, -2, -0.5}}) {
        DocumentFixture fx;
        AiaChromatogram run = GcRun();
        run.signal = signal;
        const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
        EXPECT_EQ(doc->m_lPoints, 3);
        // The maximum never falls below 0: for -1, -2, -0.5 it is 0 and not 1.2 * -0.5. A zero
        // range then means there is nothing to draw.
        EXPECT_EQ(doc->m_dSignalMax, 0.0);
        EXPECT_EQ(doc->m_dRangeMax, 0.0);
        // The negative values themselves are kept; just the scale is held at 0.
        EXPECT_EQ(doc->m_pdSignal[1], signal[0]);
    }
}

// Every numeric type reads as its own values; floats as before.
TEST(AiaChromatogram, SignalAndPeaksOfEachType) {
    for (const int32_t type :
         {ncwrite::kFloat, ncwrite::kDouble, ncwrite::kInt, ncwrite::kShort, ncwrite::kByte}) {
        DocumentFixture fx;
        AiaChromatogram run = GcRun();
        // Whole numbers within -128 to 127, so the same values fit the narrowest type, the signed
        // byte, as well as the others. The largest, 100, gives the scale top 120.
        run.signal = {3, 100, -7, 12};
        run.signalType = type;
        run.peakType = type;
        // The 0.25 from GcRun would lose its fraction in the integer types.
        run.peaks[0].baseStartValue = 2;
        const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
        ASSERT_EQ(doc->m_lPoints, 4) << type;
        EXPECT_EQ(SignalOf(*doc), (std::vector<double>{0, 3, 100, -7, 12})) << type;
        EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 120.0) << type;
        EXPECT_EQ(doc->m_pstrPeakTimeText[0], "1.250") << type;
        EXPECT_EQ(doc->m_pdBaseStartValue[0], 2.0) << type;
    }
    // A double signal keeps its precision.
    DocumentFixture fx;
    AiaChromatogram run = GcRun();
    run.signalType = ncwrite::kDouble;
    // Neither value is exact in a float, so a detour through one would fail the equality below.
    run.signal = {0.1, 1e-9};
    const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
    EXPECT_EQ(doc->m_pdSignal[1], 0.1);
    EXPECT_EQ(doc->m_pdSignal[2], 1e-9);
}

TEST(AiaChromatogram, RecordVariablesAreReadRecordByRecord) {
    DocumentFixture fx;
    AiaChromatogram run = GcRun();
    run.signalOnRecords = true;
    // With no interval variable, spacing and start have to come from the times: (12 - 10) / 4 =
    // 0.5 s, starting at 10 s.
    run.writeInterval = false;
    // Two variables on the records: their values alternate in the file.
    run.pointTimes = {10.0, 10.5, 11.0, 11.5, 12.0};
    const Bytes bytes = ncwrite::AiaChromatogramWriter(run).Write();
    // The record count is a big-endian number in bytes 4 to 7, so a small count sits in byte 7
    // alone.
    ASSERT_EQ(bytes[7], 5); // numrecs
    const auto doc = ncfix::ReadChromatogram(fx, bytes);
    ASSERT_EQ(doc->m_lPoints, 5);
    EXPECT_EQ(SignalOf(*doc), (std::vector<double>{0.0, 1.0, 2.0, 5.0, 2.0, 0.5}));
    EXPECT_FLOAT_EQ(doc->m_fInterval, 0.5f);
    EXPECT_FLOAT_EQ(doc->m_fStartTime, 10.0f);
    if (ncfix::HaveTool("ncdump")) {
        const auto dump = ncfix::Ncdump(bytes);
        ASSERT_EQ(dump.status, 0) << dump.output;
        // Confirms that the writer's interleaving is right, so that the reader and writer can't
        // agree on a wrong layout unnoticed.
        EXPECT_NE(dump.output.find("ordinate_values = 1, 2, 5, 2, 0.5"), std::string::npos)
            << dump.output;
    }
}

TEST(AiaChromatogram, IntervalFromTheTimeArrayOrNone) {
    {
        DocumentFixture fx;
        AiaChromatogram run = GcRun();
        run.writeInterval = false;
        run.pointTimes = {3.0, 4.0, 4.5, 5.0, 6.5}; // uneven: the mean spacing counts
        const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
        // The span over the gaps: (6.5 - 3) / 4 = 0.875. The first gap alone would give 1.
        EXPECT_FLOAT_EQ(doc->m_fInterval, 0.875f);
        EXPECT_FLOAT_EQ(doc->m_fStartTime, 3.0f);
        EXPECT_TRUE(fx.platform.m_messages.empty());
    }
    {
        // The interval variable, where there is one, wins over the array.
        DocumentFixture fx;
        AiaChromatogram run = GcRun();
        run.pointTimes = {3.0, 4.0, 4.5, 5.0, 6.5};
        const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
        EXPECT_FLOAT_EQ(doc->m_fInterval, 0.5f);
        // The start time of the array is ignored along with its spacing, so the trace starts at 0
        // and not at 3.
        EXPECT_EQ(doc->m_fStartTime, 0.0f);
    }
    {
        // Neither: one second per point, and the user is told.
        DocumentFixture fx;
        AiaChromatogram run = GcRun();
        run.writeInterval = false;
        const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
        EXPECT_EQ(doc->m_fInterval, 1.0f);
        EXPECT_EQ(doc->m_lPoints, 5);
        ASSERT_EQ(fx.platform.m_messages.size(), 1u);
        EXPECT_NE(fx.platform.m_messages[0].text.find("no sampling interval"), std::string::npos);
    }
    {
        // A stored interval of 0 gives no time axis either.
        DocumentFixture fx;
        AiaChromatogram run = GcRun();
        // Taken literally, this would put all points at the same time, so it is handled like a
        // missing interval, message included.
        run.intervalSeconds = 0.0;
        const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
        EXPECT_EQ(doc->m_fInterval, 1.0f);
        EXPECT_EQ(fx.platform.m_messages.size(), 1u);
    }
}

TEST(AiaChromatogram, WithoutSignalNoPointsAreMadeUp) {
    // Records but no signal variable: no points, and a message.
    {
        DocumentFixture fx;
        ncwrite::NetcdfWriter w;
        // In the netCDF header a length of 0 marks the record dimension; the three values below
        // make it three records long.
        const int rec = w.Dimension("point_number", 0);
        w.Values(w.Variable("raw_data_retention", ncwrite::kFloat, {rec}), {1, 2, 3});
        // An empty dimension list makes a scalar, which holds one value.
        w.Values(w.Variable("actual_sampling_interval", ncwrite::kFloat, {}), {0.5});
        const auto doc = Read(fx, w);
        EXPECT_EQ(doc->m_lPoints, 0);
        // The unused entry at index 0 is there even without points.
        EXPECT_EQ(doc->m_pdSignal.size(), 1u);
        EXPECT_EQ(doc->m_dRangeMax, 0.0);
        ASSERT_EQ(fx.platform.m_messages.size(), 1u);
        EXPECT_NE(fx.platform.m_messages[0].text.find("no detector signal"), std::string::npos);
    }
    // Neither records nor a signal: an empty run, quietly.
    {
        DocumentFixture fx;
        ncwrite::NetcdfWriter w;
        // A file with a single text and no data still delivers its information, and an absent
        // signal is not reported because nothing suggests there was one.
        w.GlobalText("sample_name", "blank");
        const auto doc = Read(fx, w);
        EXPECT_EQ(doc->m_lPoints, 0);
        EXPECT_EQ(doc->m_strSampleName, "blank");
        EXPECT_TRUE(fx.platform.m_messages.empty());
    }
}

TEST(AiaChromatogram, LastVariableOfARoleWins) {
    DocumentFixture fx;
    ncwrite::NetcdfWriter w = ncwrite::AiaChromatogramWriter(GcRun());
    // Added after the writer's own variables, so these come later in the header than
    // ordinate_values and actual_sampling_interval, which fill the same roles.
    const int n = w.Dimension("tic_points", 2);
    w.Values(w.Variable("total_intensity", ncwrite::kFloat, {n}), {40, 30});
    w.Values(w.Variable("inter_scan_time", ncwrite::kFloat, {}), {0.25});
    const auto doc = Read(fx, w);
    // The later signal replaces the earlier one entirely, its length included: two points, not
    // five.
    ASSERT_EQ(doc->m_lPoints, 2);
    EXPECT_EQ(doc->m_pdSignal[1], 40.0);
    EXPECT_EQ(doc->m_fInterval, 0.25f);
}

TEST(AiaChromatogram, LongTextsAreCutToTheirBuffers) {
    DocumentFixture fx;
    AiaChromatogram run = GcRun();
    run.sampleName = std::string(80, 'S');
    run.operatorName = std::string(150, 'o');
    // Wide enough to store the 70-letter name whole, so a shorter label shows a cut made by the
    // reader.
    run.nameWidth = 80;
    run.peaks[0].name = std::string(70, 'n');
    const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
    // The limits differ by field: 60 characters for the sample name, 99 for the operator and 59
    // for a peak label. The sample's information line takes the full text of 80.
    EXPECT_EQ(std::strlen(doc->m_szSampleName), 60u);
    EXPECT_EQ(doc->m_strSampleName, std::string(60, 'S'));
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      " + std::string(80, 'S'));
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    " + std::string(99, 'o'));
    EXPECT_EQ(doc->m_pstrPeakLabel[0], std::string(59, 'n'));
}

TEST(AiaChromatogram, PeakTableStopsAtItsCapacity) {
    DocumentFixture fx;
    AiaChromatogram run = GcRun();
    run.peaks.clear();
    // More peaks than the table takes. Their numbered names show which ones were kept.
    for (int i = 0; i < 4100; ++i) {
        run.peaks.push_back(Peak("P" + std::to_string(i), 1.0 + i * 0.001, 0, 0, 0, 0));
    }
    const auto doc = Read(fx, ncwrite::AiaChromatogramWriter(run));
    // With a capacity of 3999 the last peak sits at index 3998, and the entry after it must stay
    // empty. The surplus is dropped with one message, and the file still loads.
    EXPECT_EQ(doc->m_nPeaks, CKelvorinDoc::kMaxPeaks);
    EXPECT_EQ(doc->m_pstrPeakLabel[3998], "P3998");
    EXPECT_EQ(doc->m_pstrPeakLabel[3999], "");
    ASSERT_EQ(fx.platform.m_messages.size(), 1u);
    EXPECT_NE(fx.platform.m_messages[0].text.find("at most 3999 peaks"), std::string::npos);
}

TEST(AiaChromatogram, UnsupportedVersionLeavesTheDocumentEmpty) {
    // 1, 2 and 5 are the classic, 64-bit-offset and 64-bit-data variants.
    for (const uint8_t version : {3, 4, 6}) {
        DocumentFixture fx;
        ncwrite::NetcdfWriter w = ncwrite::AiaChromatogramWriter(GcRun());
        w.SetVersion(version);
        fx.files.Add("/data/RUN1.CDF", w.Write());
        BOOL result = FALSE;
        const auto doc = fx.Open("/data/RUN1.CDF", &result);
        // The window closes on the reader's message alone.
        EXPECT_EQ(result, FALSE);
        ASSERT_EQ(fx.platform.m_messages.size(), 1u);
        EXPECT_EQ(fx.platform.m_messages[0].text, "This version of netCDF file is not supported.");
        EXPECT_EQ(fx.platform.m_messages[0].caption, "Error");
        EXPECT_EQ(fx.platform.m_messages[0].IconName(), "stop");
        EXPECT_EQ(doc->m_lPoints, 0);
        EXPECT_EQ(doc->m_dRangeMax, 0.0);
        // The five lines exist with their labels and no values, as the version is refused before
        // any text is read.
        EXPECT_EQ(doc->m_nInfoLines, 5);
        EXPECT_EQ(doc->m_strInfo[0], "Sample:      ");
        // The document is marked as a chromatogram even though the load failed.
        EXPECT_EQ(doc->m_bAiaChrom, 1);
    }
}

// A file cut anywhere in its header gives the damaged-file message and an
// empty document; cut in its data, the values that are there.
TEST(AiaChromatogram, TruncatedFilesAreRefusedCleanly) {
    const Bytes bytes = ncwrite::AiaChromatogramWriter(GcRun()).Write();
    // The whole file is parsed once to learn where the header ends; a cut before that point has to
    // be refused.
    CFile probe(std::make_shared<const Bytes>(bytes));
    const int64_t headerSize = netcdf::ReadNcHeader(probe).header.headerSize;
    // Covers the empty file up to one byte short of the full header.
    for (int64_t length = 0; length < headerSize; ++length) {
        CFile cut(std::make_shared<const Bytes>(bytes.begin(), bytes.begin() + length));
        EXPECT_NE(netcdf::ReadNcHeader(cut).status, netcdf::NcStatus::Ok) << length;
    }
    // Through the reader (a document is dearer to make): a spread of lengths
    // over every part of the header.
    for (int64_t length = 4; length < headerSize; length += 7) {
        DocumentFixture fx;
        const auto doc = ncfix::ReadChromatogram(fx, Bytes(bytes.begin(), bytes.begin() + length));
        // Exactly one message; the ASSERT stops at the first length that behaves differently.
        ASSERT_EQ(fx.MessageTexts(), std::vector<std::string>{aia::kDamagedMessage}) << length;
        EXPECT_EQ(doc->m_lPoints, 0) << length;
        EXPECT_EQ(doc->m_dRangeMax, 0.0) << length;
        EXPECT_EQ(doc->m_nPeaks, 0) << length;
        EXPECT_EQ(doc->m_strSampleName, "") << length;
    }
    // Cut inside the signal (the peak tables follow it): the first points,
    // and a word about it.
    DocumentFixture fx;
    CFile file(std::make_shared<const Bytes>(bytes));
    const auto header = netcdf::ReadNcHeader(file).header;
    // Three whole floats and two bytes of the fourth: 14 bytes into the signal. The half value
    // must not become a point.
    const int64_t cut = header.FindVariable("ordinate_values")->begin + 3 * 4 + 2;
    const auto doc = ncfix::ReadChromatogram(fx, Bytes(bytes.begin(), bytes.begin() + cut));
    EXPECT_EQ(doc->m_lPoints, 3);
    EXPECT_EQ(SignalOf(*doc), (std::vector<double>{0.0, 1.0, 2.0, 5.0}));
    // The header, which is whole, gives the number of peaks; their values lay beyond the cut and
    // read as 0.
    EXPECT_EQ(doc->m_nPeaks, 2);
    EXPECT_EQ(doc->m_pfPeakTime[0], 0.0f); // not in the file
    EXPECT_EQ(fx.MessageTexts(), std::vector<std::string>{aia::kCutShortMessage});
}

// A signal longer than the blocks it is decoded in, on the machine's cores:
// every value where it belongs and the largest of them, in a file whole or
// cut inside a block, at the end of one, or just after its first value, with
// the signal in one array or on the records.
TEST(AiaChromatogram, ALongSignalIsReadInBlocksUpToWhereTheFileEnds) {
    // Not a multiple of 65536: three times that leaves 3395 values over, so the end of the signal
    // is uneven too.
    constexpr int64_t kPoints = 200003;
    for (const bool onRecords : {false, true}) {
        SCOPED_TRACE(onRecords ? "on the records" : "one array");
        ncwrite::AiaChromatogram run = GcRun();
        run.signalOnRecords = onRecords;
        run.signal.clear();
        for (int64_t i = 0; i < kPoints; ++i) {
            // The values run through 10007 different ones before they repeat, so a block stored at
            // the wrong place shows up. They lie between -3 and 2498.5 in steps of 0.25, which a
            // float holds exactly.
            run.signal.push_back(static_cast<double>((i * 7919) % 10007) * 0.25 - 3.0);
        }
        const Bytes bytes = ncwrite::AiaChromatogramWriter(run).Write();
        CFile file(std::make_shared<const Bytes>(bytes));
        const auto header = netcdf::ReadNcHeader(file).header;
        const auto* signal = header.FindVariable("ordinate_values");
        ASSERT_NE(signal, nullptr);
        // On the records, neighbouring values are a whole record apart; in one array they are 4
        // bytes apart, the size of a float.
        const int64_t stride = onRecords ? header.recordSize : 4;
        // 65536 is the cut at the end of a block and 70001 falls inside the next one. With 1, just
        // the first value, -3, is left.
        for (const int64_t kept : {kPoints, int64_t{70001}, int64_t{65536}, int64_t{1}}) {
            SCOPED_TRACE(testing::Message() << kept << " values kept");
            // Cut in the value after the last one kept (the peak tables
            // follow the signal).
            const size_t length = kept == kPoints
                                      ? bytes.size()
                                      : static_cast<size_t>(signal->begin + kept * stride + 2);
            DocumentFixture fx;
            const auto doc =
                ncfix::ReadChromatogram(fx, Bytes(bytes.begin(), bytes.begin() + length));
            ASSERT_EQ(doc->m_lPoints, kept);
            std::vector<double> expected = {0.0};
            // Starts at 0 as the reader's maximum does: with the single value -3 kept, the
            // expected scale top is 0.
            double largest = 0.0;
            for (int64_t i = 0; i < kept; ++i) {
                // Goes through float as the stored value did, so the comparison can be exact.
                expected.push_back(static_cast<double>(static_cast<float>(run.signal[i])));
                largest = std::max(largest, expected.back());
            }
            EXPECT_TRUE(SignalOf(*doc) == expected);
            EXPECT_EQ(doc->m_dSignalMax, 1.2 * largest);
            // The whole file reads without a message, and a cut one has to give some word of it.
            EXPECT_EQ(fx.MessageTexts().empty(), kept == kPoints);
        }
    }
}

// A file written by the real ncgen from CDL: odd-length texts and shorts
// before the attributes the reader takes, a double signal on the records
// beside another record variable, a name field of blanks.
TEST(AiaChromatogram, ReadsAFileThatNcgenWrote) {
    if (!ncfix::HaveTool("ncgen")) {
        GTEST_SKIP() << "ncgen is not installed";
    }
    // The three letters of "abc" and the three shorts don't fill whole 4-byte words, so the file
    // pads them; a reader that missed the padding would misplace the attributes after them. Each
    // record holds a 4-byte time and then an 8-byte signal value, so the signal is not contiguous.
    const char* cdl = R"(netcdf gc {
dimensions:
	point_number = UNLIMITED ;
	peak_number = 2 ;
	_8_byte_string = 8 ;
variables:
	float actual_sampling_interval ;
	float raw_data_retention(point_number) ;
	double ordinate_values(point_number) ;
		ordinate_values:uniform_sampling_flag = "Y" ;
	float peak_retention_time(peak_number) ;
	float baseline_start_value(peak_number) ;
	char peak_name(peak_number, _8_byte_string) ;
		:odd = "abc" ;
		:shorts = 1s, 2s, 3s ;
		:detector_unit = "Volts" ;
		:sample_name = "  ncgen run" ;
		:dataset_date_time_stamp = "20010203040506-0500" ;
		:operator_name = "ops" ;
data:
 actual_sampling_interval = 0.25 ;
 raw_data_retention = 0.25, 0.5, 0.75, 1.0 ;
 ordinate_values = 0.5, 0.000001, 2.5, -0.25 ;
 peak_retention_time = 75, 90.5 ;
 baseline_start_value = 0.001, 0.002 ;
 peak_name = "C12     ", "        " ;
}
)";
    std::string error;
    const auto bytes = ncfix::Ncgen(cdl, &error);
    // The bytes are dereferenced below, so the test can't go on without them.
    ASSERT_TRUE(bytes) << error;
    DocumentFixture fx;
    const auto doc = ncfix::ReadChromatogram(fx, *bytes);
    EXPECT_TRUE(fx.platform.m_messages.empty());
    EXPECT_EQ(doc->m_strInfo[0], "Sample:        ncgen run");
    EXPECT_EQ(doc->m_strSampleName, "ncgen run");
    // The offset -0500 is dropped without shifting the time.
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 2001-02-03 04:05:06");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    ops");
    ASSERT_EQ(doc->m_lPoints, 4);
    // "Volts" scales by a million, so 0.000001 becomes 1 and the negative value becomes -250000;
    // index 0 is the unused entry.
    EXPECT_EQ(SignalOf(*doc), (std::vector<double>{0.0, 500000.0, 1.0, 2500000.0, -250000.0}));
    EXPECT_FLOAT_EQ(doc->m_fInterval, 0.25f);
    ASSERT_EQ(doc->m_nPeaks, 2);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "C12");
    EXPECT_EQ(doc->m_pnPeakUnnamed[0], 0);
    EXPECT_EQ(doc->m_pnPeakUnnamed[1], 1);
    EXPECT_EQ(doc->m_pstrPeakTimeText[0], "1.250");
    // The file stores 0.002 as a float, so the expected value is rounded to float before it is
    // scaled; the double 0.002 would be too far off.
    EXPECT_DOUBLE_EQ(doc->m_pdBaseStartValue[1], static_cast<double>(0.002f) * 1e6);
}

} // namespace
