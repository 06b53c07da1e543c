// The AIA mass-spectrometry reader and its ion table, on files built with
// our AIA writer.
#include <gtest/gtest.h>

#include "fixtures/NetcdfFixtures.h"
#include "readers/netcdf/AiaFile.h"
#include "tools/writers/NetcdfAia.h"

namespace {

using ncwrite::AiaMassSpec;
using ncwrite::AiaScan;

// The points are taken by value and moved, so a braced list can be passed directly.
AiaScan Scan(double seconds, std::vector<std::pair<double, double>> points) {
    AiaScan s;
    s.seconds = seconds;
    s.points = std::move(points);
    return s;
}

// Three scans a minute apart, three ions in each; the largest TIC is 1000.
AiaMassSpec SimRun() {
    AiaMassSpec run;
    // The blanks around the title are deliberate input: m_strSampleName is expected without them
    // and m_szSampleName with them.
    run.experimentTitle = "  demo run ";
    run.operatorName = "kim";
    run.dateStamp = "19930830202439-0800";
    run.origin = "Lab 3";
    run.methodFile = "SIM.M";
    run.scans = {
        Scan(0.0, {{50.0, 100}, {51.0, 200}, {52.5, 300}}),
        Scan(60.0, {{50.0, 400}, {51.0, 500}, {52.5, 100}}),
        Scan(120.0, {{50.0, 10}, {51.0, 20}, {52.5, 30}}),
    };
    return run;
}

// Goes straight to the mass-spectrometry reader, without the open sequence that picks a reader by
// itself. Taking the general writer lets tests pass files they have put together variable by
// variable.
std::unique_ptr<CKelvorinDoc> Read(DocumentFixture& fx, const ncwrite::NetcdfWriter& w) {
    return ncfix::ReadMassSpec(fx, w.Write());
}

// Reading and building the ion table are two steps. Tests of the table go through here; tests of
// the reader alone use Read.
std::unique_ptr<CKelvorinDoc> ReadWithIons(DocumentFixture& fx, const AiaMassSpec& run) {
    auto doc = Read(fx, ncwrite::AiaMassSpecWriter(run));
    doc->BuildAiaIonTable();
    return doc;
}

// Ion k's chromatogram over scans 1..n.
std::vector<int32_t> Chromatogram(const CKelvorinDoc& doc, int k) {
    // Slot 0 of each chromatogram is unused, so it is left out and the result has one value per
    // scan, the first scan at index 0.
    const auto& slot = doc.m_pplIonAbund[static_cast<size_t>(k)];
    return std::vector<int32_t>(slot.begin() + 1, slot.end());
}

std::vector<float> Masses(const CKelvorinDoc& doc) {
    // Cut to m_nIons entries after the unused slot 0, so that whatever else the mass table holds
    // does not enter the comparison.
    return std::vector<float>(doc.m_pfIonMass.begin() + 1,
                              doc.m_pfIonMass.begin() + 1 + doc.m_nIons);
}

TEST(AiaMassSpec, ReadsInformationTimesAndTotalIonCurrent) {
    DocumentFixture fx;
    // The writer is kept because its bytes are needed again below to work out the expected file
    // offsets.
    const auto w = ncwrite::AiaMassSpecWriter(SimRun());
    const auto doc = Read(fx, w);

    EXPECT_TRUE(fx.platform.m_messages.empty());
    EXPECT_EQ(doc->m_bAiaMS, 1);
    EXPECT_EQ(doc->m_bMassSpec, 1);
    ASSERT_EQ(doc->m_nInfoLines, 5);
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      demo run");
    EXPECT_EQ(doc->m_strInfo[1], "Method:      SIM.M");
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 19930830202439-0800"); // as stored
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    kim");
    EXPECT_EQ(doc->m_strInfo[4], "Data Origin: Lab 3");
    EXPECT_EQ(doc->m_strSampleName, "demo run");
    EXPECT_STREQ(doc->m_szSampleName, "  demo run ");

    ASSERT_EQ(doc->m_lPoints, 3);
    EXPECT_EQ(doc->m_lPointsShown, 3);
    EXPECT_EQ(doc->m_nIonsPerScan, 3);
    // Times are stored in seconds and held in minutes: 0, 60 and 120 s become 0, 1 and 2.
    EXPECT_EQ(doc->m_pfTime[1], 0.0f);
    EXPECT_EQ(doc->m_pfTime[2], 1.0f);
    EXPECT_EQ(doc->m_pfTime[3], 2.0f);
    // The span over the number of scans: (2 - 0) / 3 minutes.
    EXPECT_FLOAT_EQ(doc->m_fInterval, 40.0f);
    EXPECT_EQ(doc->m_fStartTime, 0.0f);
    EXPECT_EQ(doc->m_fEndTime, 2.0f);
    // The first value is the unused slot 0. The others are the scan sums, for example 400 + 500 +
    // 100 = 1000 for the second scan.
    EXPECT_EQ(SignalOf(*doc), (std::vector<double>{0.0, 600.0, 1000.0, 60.0}));
    // The scale leaves a fifth above the largest sample: 1.2 * 1000.
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1200.0);
    EXPECT_DOUBLE_EQ(doc->m_dRangeMax, 1200.0);
    EXPECT_DOUBLE_EQ(doc->m_dShownMax, 1200.0);
    // The same file is parsed a second time to get the offsets from its header, so the test needs
    // no fixed byte positions that a longer attribute would shift.
    CFile file(std::make_shared<const Bytes>(w.Write()));
    const auto header = netcdf::ReadNcHeader(file).header;
    EXPECT_EQ(doc->m_lMassDataOffset, header.FindVariable("mass_values")->begin);
    EXPECT_EQ(doc->m_lIonDataOffset, header.FindVariable("intensity_values")->begin);
    EXPECT_GT(doc->m_lIonDataOffset, doc->m_lMassDataOffset);
    EXPECT_EQ(doc->m_bHasPeaks, 0);
    EXPECT_EQ(doc->m_bShowPeakLabels, 0);
}

TEST(AiaMassSpec, SampleNameAndTitleBothGoOnTheSampleLine) {
    DocumentFixture fx;
    AiaMassSpec run = SimRun();
    run.sampleName = " vial 7 "; // written after experiment_title
    const auto doc = Read(fx, ncwrite::AiaMassSpecWriter(run));
    // The line joins both texts and keeps the trailing blank of the second, while m_strSampleName
    // below holds sample_name alone, trimmed.
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      demo run vial 7 ");
    EXPECT_EQ(doc->m_strSampleName, "vial 7");
}

TEST(AiaMassSpec, PeakTable) {
    DocumentFixture fx;
    // The profile has to be in place before the read, since the label switch checked at the end of
    // this block is set by then.
    fx.files.Add(fx.profilePath, std::string("[Peak Label]\nLabel=1\n"));
    AiaMassSpec run = SimRun();
    ncwrite::AiaPeak a;
    a.name = "Naphthalene";
    // The times and masses used here are exact in binary, so the singles read back can be compared
    // without a tolerance.
    a.retentionSeconds = 61.5;
    a.baseStartSeconds = 58.0;
    a.baseStartValue = 12.0;
    a.baseStopSeconds = 65.0;
    a.baseStopValue = 8.0;
    a.ionMass = 128.0;
    // The copy keeps the baseline of the first peak, which is why the second one is expected to
    // stop at 8.0 too.
    ncwrite::AiaPeak b = a;
    b.name = "";
    b.retentionSeconds = 100.25;
    b.ionMass = 57.5;
    run.peaks = {a, b};
    const auto doc = Read(fx, ncwrite::AiaMassSpecWriter(run));
    EXPECT_EQ(doc->m_bHasPeaks, 1);
    ASSERT_EQ(doc->m_nPeaks, 2);
    // Counts both rows although the second name is empty. Whether a row has a name is told by
    // m_pnPeakUnnamed.
    EXPECT_EQ(doc->m_nNamedPeaks, 2);
    EXPECT_EQ(doc->m_pstrPeakName[0], "Naphthalene");
    EXPECT_EQ(doc->m_pnPeakUnnamed[0], 0);
    EXPECT_EQ(doc->m_pstrPeakName[1], "");
    EXPECT_EQ(doc->m_pnPeakUnnamed[1], 1);
    // Peak ion masses are shown with three decimals, the labels of the ion table with two.
    EXPECT_EQ(doc->m_pstrPeakIonText[0], "128.000");
    EXPECT_EQ(doc->m_pstrPeakIonText[1], "57.500");
    // Times stay in seconds.
    EXPECT_EQ(doc->m_pfPeakTime[1], 100.25f);
    EXPECT_EQ(doc->m_pfPeakLabelTime[0], 61.5f);
    // Baseline times stay in seconds as well, whereas the chromatography reader turns them into
    // minutes.
    EXPECT_EQ(doc->m_pdBaseStartTime[0], 58.0);
    EXPECT_EQ(doc->m_pdBaseStopTime[0], 65.0);
    EXPECT_EQ(doc->m_pdBaseStartValue[0], 12.0);
    EXPECT_EQ(doc->m_pdBaseStopValue[1], 8.0);
    EXPECT_EQ(doc->m_bShowPeakLabels, 1);
    // The peak label table of the chromatography reader is not used here.
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "");

    // Names without retention times: no peak count, so no names are read.
    DocumentFixture fx2;
    ncwrite::NetcdfWriter w = ncwrite::AiaMassSpecWriter(SimRun());
    // Adds a peak dimension and names to a finished run, but no peak_retention_time variable.
    const int peaks = w.Dimension("peak_number", 1);
    w.TextRows(w.Variable("peak_name", ncwrite::kChar, {peaks, 4}), {"Only"});
    const auto doc2 = Read(fx2, w);
    // The flag is set although no peak is counted, so code that uses the peak table must go by
    // m_nPeaks.
    EXPECT_EQ(doc2->m_bHasPeaks, 1);
    EXPECT_EQ(doc2->m_nPeaks, 0);
    EXPECT_EQ(doc2->m_pstrPeakName[0], "");
}

TEST(AiaMassSpec, UniformSelectedIonTable) {
    DocumentFixture fx;
    const auto doc = ReadWithIons(fx, SimRun());
    // Building the table clears the pending flag and marks the arrays as present.
    EXPECT_EQ(doc->m_bIonsPending, 0);
    EXPECT_EQ(doc->m_bIonArrays, 1);
    ASSERT_EQ(doc->m_nIons, 3);
    EXPECT_EQ(Masses(*doc), (std::vector<float>{50.0f, 51.0f, 52.5f}));
    EXPECT_EQ(doc->m_pstrIonLabel[1], "50.00");
    EXPECT_EQ(doc->m_pstrIonLabel[3], "52.50");
    EXPECT_EQ(Chromatogram(*doc, 1), (std::vector<int32_t>{100, 400, 10}));
    EXPECT_EQ(Chromatogram(*doc, 2), (std::vector<int32_t>{200, 500, 20}));
    EXPECT_EQ(Chromatogram(*doc, 3), (std::vector<int32_t>{300, 100, 30}));
    // Three scans plus the unused slot 0.
    EXPECT_EQ(doc->m_pplIonAbund[1].size(), 4u);
    EXPECT_EQ(doc->m_pplIonAbund[1][0], 0);
    EXPECT_TRUE(fx.platform.m_messages.empty());
}

TEST(AiaMassSpec, MassesInAnotherOrderAndANewMassLater) {
    DocumentFixture fx;
    AiaMassSpec run = SimRun();
    // The same three masses in another order: intensities must be matched by mass, not by position
    // in the scan.
    run.scans[1].points = {{52.5, 7}, {50.0, 8}, {51.0, 9}};
    // Mass 77 is new here and 52.5 is missing. The new ion takes the next slot with zeros for the
    // scans before it, and the missing one gets a zero for this scan.
    run.scans[2].points = {{51.0, 1}, {77.0, 2}, {50.0, 3}};
    const auto doc = ReadWithIons(fx, run);
    ASSERT_EQ(doc->m_nIons, 4);
    // Ions stand in the order in which they were first met, so a later scan never moves an earlier
    // one.
    EXPECT_EQ(Masses(*doc), (std::vector<float>{50.0f, 51.0f, 52.5f, 77.0f}));
    EXPECT_EQ(Chromatogram(*doc, 1), (std::vector<int32_t>{100, 8, 3}));
    EXPECT_EQ(Chromatogram(*doc, 2), (std::vector<int32_t>{200, 9, 1}));
    EXPECT_EQ(Chromatogram(*doc, 3), (std::vector<int32_t>{300, 7, 0}));
    EXPECT_EQ(Chromatogram(*doc, 4), (std::vector<int32_t>{0, 0, 2}));
    EXPECT_EQ(doc->m_pstrIonLabel[4], "77.00");
}

// Scans of different lengths: each scan's points are those its scan_index
// gives, whatever numrecs / scans would say.
TEST(AiaMassSpec, ScansAreSlicedByTheirIndex) {
    DocumentFixture fx;
    AiaMassSpec run = SimRun();
    // The scans have 2, 4 and 1 points and start at records 0, 2 and 6. Taking a fixed 2 records
    // per scan would give the third scan records 4 and 5, masses 52.5 and 60, instead of record 6.
    run.scans[0].points = {{50.0, 1}, {51.0, 2}};
    run.scans[1].points = {{50.0, 3}, {51.0, 4}, {52.5, 5}, {60.0, 6}};
    run.scans[2].points = {{60.0, 7}};
    const auto doc = ReadWithIons(fx, run);
    EXPECT_EQ(doc->m_nIonsPerScan, 2); // 7 records / 3 scans
    ASSERT_EQ(doc->m_nIons, 4);
    EXPECT_EQ(Chromatogram(*doc, 1), (std::vector<int32_t>{1, 3, 0}));
    EXPECT_EQ(Chromatogram(*doc, 2), (std::vector<int32_t>{2, 4, 0}));
    EXPECT_EQ(Chromatogram(*doc, 3), (std::vector<int32_t>{0, 5, 0}));
    EXPECT_EQ(Chromatogram(*doc, 4), (std::vector<int32_t>{0, 6, 7}));

    // A point_count that disagrees with the index does not move the scans;
    // for the last scan it gives the end.
    DocumentFixture fx2;
    ncwrite::NetcdfWriter w = ncwrite::AiaMassSpecWriter(run);
    // The bytes are written out once and then patched in place, with the header telling where
    // point_count begins.
    Bytes bytes = w.Write();
    CFile f(std::make_shared<const Bytes>(bytes));
    const auto header = netcdf::ReadNcHeader(f).header;
    const int64_t counts = header.FindVariable("point_count")->begin;
    for (int i = 0; i < 3; ++i) {
        // Counts are four-byte big-endian integers, so offset 3 is the lowest byte. The counts
        // written are 2, 4 and 1, whose upper bytes are zero, so setting this byte is enough.
        bytes[static_cast<size_t>(counts + 4 * i + 3)] = 1; // every point_count 1
    }
    const auto doc2 = ncfix::ReadMassSpec(fx2, bytes);
    doc2->BuildAiaIonTable();
    ASSERT_EQ(doc2->m_nIons, 4);
    // The second scan keeps all four points, from record 2 up to the start of the next scan at 6,
    // although its count now says 1.
    EXPECT_EQ(Chromatogram(*doc2, 2), (std::vector<int32_t>{2, 4, 0}));
    EXPECT_EQ(Chromatogram(*doc2, 4), (std::vector<int32_t>{0, 6, 7}));
}

// Record layouts other than float mass, float time, float intensity.
TEST(AiaMassSpec, RecordsAreReadAsTheHeaderLaysThemOut) {
    // One record layout. Types and the presence of time_values change the size of a record and
    // where the intensity lies in it; scanIndex says whether the file gives the scan starts.
    struct Case {
        int32_t massType;
        int32_t intensityType;
        bool timeValues;
        bool scanIndex;
    };
    // With float times the records are 12, 16, 8, 12, 12 and 16 bytes long, in this order. A short
    // takes 4 bytes here, because the classic format pads each variable's part of a record to a
    // multiple of four.
    const Case cases[] = {
        {ncwrite::kFloat, ncwrite::kFloat, true, true},
        {ncwrite::kDouble, ncwrite::kFloat, true, true},
        {ncwrite::kFloat, ncwrite::kFloat, false, true},
        {ncwrite::kDouble, ncwrite::kInt, false, false},
        {ncwrite::kShort, ncwrite::kShort, true, false},
        {ncwrite::kFloat, ncwrite::kDouble, true, false},
    };
    for (const Case& c : cases) {
        DocumentFixture fx;
        AiaMassSpec run = SimRun();
        run.scans[0].points[2].first = 52.0; // a mass that a short holds
        run.scans[1].points[2].first = 52.0;
        run.scans[2].points[2].first = 52.0;
        run.massType = c.massType;
        run.intensityType = c.intensityType;
        run.writeTimeValues = c.timeValues;
        run.writeScanIndex = c.scanIndex;
        // Every layout must give the same table, including those without scan_index, where each
        // scan still has three points.
        const auto doc = ReadWithIons(fx, run);
        ASSERT_EQ(doc->m_nIons, 3) << c.massType << " " << c.intensityType;
        EXPECT_EQ(Masses(*doc), (std::vector<float>{50.0f, 51.0f, 52.0f}));
        EXPECT_EQ(Chromatogram(*doc, 1), (std::vector<int32_t>{100, 400, 10}));
        EXPECT_EQ(Chromatogram(*doc, 3), (std::vector<int32_t>{300, 100, 30}));
    }
}

TEST(AiaMassSpec, IntensitiesAreTruncatedTowardZero) {
    DocumentFixture fx;
    AiaMassSpec run = SimRun();
    // Doubles hold 1e12 exactly, so the limit below is tested with the value as written.
    run.intensityType = ncwrite::kDouble;
    run.scans[0].points[0].second = 12.9;
    run.scans[1].points[0].second = -3.7;
    // Too large for a 32-bit integer. The expected result is the largest one, 2147483647, and not
    // a wrapped number.
    run.scans[2].points[0].second = 1e12;
    const auto doc = ReadWithIons(fx, run);
    EXPECT_EQ(Chromatogram(*doc, 1), (std::vector<int32_t>{12, -3, 2147483647}));
}

TEST(AiaMassSpec, FullScanStopsAtTheIonLimitAndSaysSoOnce) {
    DocumentFixture fx;
    AiaMassSpec run;
    run.experimentTitle = "full scan";
    for (int s = 0; s < 4; ++s) {
        AiaScan scan;
        scan.seconds = 60.0 * s;
        // Mass 40 in every scan, and 30 more masses, 10 of them new in each
        // scan after the first: 31, 41, 51 ions, then 8 of the last 10 fit.
        scan.points.push_back({40.0, 1000.0 + s});
        for (int m = 0; m < 30; ++m) {
            // Scan s covers the masses 41 + 10s to 70 + 10s, so neighbouring scans share 20 of
            // them and the table must find known ions again.
            scan.points.push_back({41.0 + 10 * s + m, 1.0});
        }
        run.scans.push_back(scan);
    }
    const auto doc = ReadWithIons(fx, run);
    EXPECT_EQ(doc->m_nIons, CKelvorinDoc::kMaxIons);
    // Ions are numbered from 1 and the masses rise by one from 40, so ion k has mass 39 + k and
    // the last slot holds 98.
    EXPECT_EQ(doc->m_pfIonMass[59], 98.0f);
    // Mass 98 occurs only in the fourth scan, so the scans before it are zero.
    EXPECT_EQ(Chromatogram(*doc, 59), (std::vector<int32_t>{0, 0, 0, 1}));
    // The ions that were kept have their whole chromatogram.
    EXPECT_EQ(Chromatogram(*doc, 1), (std::vector<int32_t>{1000, 1001, 1002, 1003}));
    // Masses 99 and 100 both find no room, yet there is one message for the whole table.
    ASSERT_EQ(fx.platform.m_messages.size(), 1u);
    EXPECT_NE(fx.platform.m_messages[0].text.find("more ions than the ion table holds"),
              std::string::npos);
    // This flag outlives the build, and the second build below must add no message.
    EXPECT_EQ(doc->m_bIonLimitReported, 1);
    // Building the table again says nothing more.
    doc->BuildAiaIonTable();
    EXPECT_EQ(fx.platform.m_messages.size(), 1u);
    EXPECT_EQ(doc->m_nIons, CKelvorinDoc::kMaxIons);
}

TEST(AiaMassSpec, OpenSequenceSelectsItAndNcdumpReadsTheFile) {
    DocumentFixture fx;
    AiaMassSpec run = SimRun();
    // 97 more scans of three points bring the file to 100 scans and 300 records.
    for (int s = 3; s < 100; ++s) {
        run.scans.push_back(Scan(60.0 * s, {{50.0, s}, {51.0, 2 * s}, {52.5, 3 * s}}));
    }
    const Bytes bytes = ncwrite::AiaMassSpecWriter(run).Write();
    // The record count is a big-endian integer in bytes 4 to 7. 300 is 0x012C, so byte 6 is 1,
    // which proves that the count needs more than its lowest byte.
    ASSERT_NE(bytes[6], 0); // 300 records
    fx.files.Add("/data/RUN1MS.CDF", bytes);
    BOOL result = FALSE;
    // Unlike Read, this goes through the whole open sequence, so the reader's name shows which one
    // was chosen.
    const auto doc = fx.Open("/data/RUN1MS.CDF", &result);
    EXPECT_EQ(result, TRUE);
    EXPECT_EQ(doc->m_strReaderName, "ReadAiaMassSpec");
    EXPECT_EQ(doc->m_lPoints, 100);
    doc->BuildAiaIonTable();
    EXPECT_EQ(doc->m_nIons, 3);
    // Scan 100 was written with s = 99, and its second ion is 2 * 99.
    EXPECT_EQ(doc->m_pplIonAbund[2][100], 198);
    if (ncfix::HaveTool("ncdump")) {
        const auto dump = ncfix::Ncdump(bytes, "-h");
        // An outside tool reads the same bytes, so an error shared by our writer and our reader
        // would not pass unseen.
        EXPECT_EQ(dump.status, 0) << dump.output;
        EXPECT_NE(dump.output.find("point_number = UNLIMITED ; // (300 currently)"),
                  std::string::npos)
            << dump.output;
    }
}

TEST(AiaMassSpec, RefusedAndDamagedFiles) {
    {
        DocumentFixture fx;
        ncwrite::NetcdfWriter w = ncwrite::AiaMassSpecWriter(SimRun());
        // Only the version is changed; the rest of the file is a valid run.
        w.SetVersion(3);
        const auto doc = Read(fx, w);
        ASSERT_EQ(fx.platform.m_messages.size(), 1u);
        EXPECT_EQ(fx.platform.m_messages[0].text, "This version of netCDF file is not supported.");
        EXPECT_EQ(fx.platform.m_messages[0].caption, "Error");
        EXPECT_EQ(doc->m_lPoints, 0);
        // The document is still marked as mass spectrometry after the refusal, so this flag alone
        // does not mean that there is data.
        EXPECT_EQ(doc->m_bMassSpec, 1);
        EXPECT_EQ(doc->m_dRangeMax, 0.0);
    }
    {
        const Bytes bytes = ncwrite::AiaMassSpecWriter(SimRun()).Write();
        DocumentFixture fx;
        // A cut at byte 300 is reported as damage and leaves no points, unlike the cut in the
        // records further down.
        const auto doc = ncfix::ReadMassSpec(fx, Bytes(bytes.begin(), bytes.begin() + 300));
        ASSERT_EQ(fx.platform.m_messages.size(), 1u);
        EXPECT_EQ(fx.platform.m_messages[0].text, aia::kDamagedMessage);
        EXPECT_EQ(doc->m_lPoints, 0);
    }
    {
        // Cut inside the records: the ion table keeps what was read.
        AiaMassSpec run = SimRun();
        const Bytes bytes = ncwrite::AiaMassSpecWriter(run).Write();
        DocumentFixture fx;
        // A record is 12 bytes here: mass, time and intensity, 4 each. Two records go, which are
        // masses 51 and 52.5 of the last scan.
        const auto doc = ncfix::ReadMassSpec(fx, Bytes(bytes.begin(), bytes.end() - 12 * 2));
        // The scan times and totals lie before the records in the file, so all three scans are
        // still there.
        EXPECT_EQ(doc->m_lPoints, 3);
        doc->BuildAiaIonTable();
        ASSERT_EQ(doc->m_nIons, 3);
        EXPECT_EQ(Chromatogram(*doc, 1), (std::vector<int32_t>{100, 400, 10}));
        // The lost point counts as zero. The ion itself stays in the table because the first scan
        // already had it.
        EXPECT_EQ(Chromatogram(*doc, 3), (std::vector<int32_t>{300, 100, 0}));
        ASSERT_EQ(fx.platform.m_messages.size(), 1u);
        EXPECT_EQ(fx.platform.m_messages[0].text, aia::kCutShortMessage);
    }
}

TEST(AiaMassSpec, WithoutScansNothingIsShown) {
    // No scan_number dimension.
    {
        DocumentFixture fx;
        ncwrite::NetcdfWriter w;
        // Length 0 makes this the record dimension, as in the classic format itself.
        const int rec = w.Dimension("point_number", 0);
        w.Values(w.Variable("mass_values", ncwrite::kFloat, {rec}), {50, 51});
        w.Values(w.Variable("intensity_values", ncwrite::kFloat, {rec}), {1, 2});
        const auto doc = Read(fx, w);
        EXPECT_EQ(doc->m_lPoints, 0);
        EXPECT_EQ(doc->m_nIonsPerScan, 0);
        EXPECT_EQ(doc->m_dRangeMax, 0.0);
        EXPECT_EQ(fx.platform.m_messages.size(), 1u);
        // The build must also cope with a document that has no scans, and leave the ion count at
        // zero.
        doc->BuildAiaIonTable();
        EXPECT_EQ(doc->m_nIons, 0);
    }
    // Scans without times.
    {
        DocumentFixture fx;
        ncwrite::NetcdfWriter w;
        const int scans = w.Dimension("scan_number", 2);
        w.Values(w.Variable("total_intensity", ncwrite::kDouble, {scans}), {5, 6});
        const auto doc = Read(fx, w);
        EXPECT_EQ(doc->m_lPoints, 0);
        ASSERT_EQ(fx.platform.m_messages.size(), 1u);
        // The message has to name the variable that is absent, not just say that the file cannot
        // be shown.
        EXPECT_NE(fx.platform.m_messages[0].text.find("scan_acquisition_time"), std::string::npos);
    }
}

TEST(AiaMassSpec, ScanCountStaysInsideTheTimeTable) {
    DocumentFixture fx;
    ncwrite::NetcdfWriter w;
    // One scan more than the table has slots. Slot 0 is unused, so two scans have to be dropped.
    const int n = CKelvorinDoc::kScanTimeCapacity + 1;
    const int scans = w.Dimension("scan_number", n);
    std::vector<double> times(static_cast<size_t>(n)), tic(static_cast<size_t>(n), 1.0);
    for (int i = 0; i < n; ++i) {
        times[static_cast<size_t>(i)] = 0.1 * i;
    }
    w.Values(w.Variable("scan_acquisition_time", ncwrite::kDouble, {scans}), times);
    w.Values(w.Variable("total_intensity", ncwrite::kDouble, {scans}), tic);
    const auto doc = Read(fx, w);
    EXPECT_EQ(doc->m_lPoints, CKelvorinDoc::kScanTimeCapacity - 1);
    // The last scan kept is number capacity - 1, which is index capacity - 2 in the zero-based
    // list written above. Its time is converted from seconds to minutes.
    EXPECT_FLOAT_EQ(doc->m_pfTime[static_cast<size_t>(doc->m_lPoints)],
                    static_cast<float>(0.1 * (CKelvorinDoc::kScanTimeCapacity - 2) / 60.0));
    // Dropping scans is reported, once.
    EXPECT_EQ(fx.platform.m_messages.size(), 1u);
}

// A selected-ion run written by the real ncgen from CDL: the mass, time and
// intensity records interleaved on the record dimension as the format lays
// them out, scans of different lengths sliced by scan_index, a peak table
// with its ion mass, a numeric global attribute among the texts.
TEST(AiaMassSpec, ReadsASelectedIonRunThatNcgenWrote) {
    // The tool is optional on the test machine, so its absence skips the test.
    if (!ncfix::HaveTool("ncgen")) {
        GTEST_SKIP() << "ncgen is not installed";
    }
    // The totals agree with the records: 100 + 200 + 300 = 600, 500 + 100 + 400 + 9 = 1009 and 10
    // + 20 = 30. The second scan lists its masses in another order and adds 77, and the third has
    // only 50 and 77.
    const char* cdl = R"(netcdf sim {
dimensions:
	_32_byte_string = 32 ;
	scan_number = 3 ;
	point_number = UNLIMITED ;
	peak_number = 2 ;
variables:
	double scan_acquisition_time(scan_number) ;
	double total_intensity(scan_number) ;
	int scan_index(scan_number) ;
	int point_count(scan_number) ;
	float mass_values(point_number) ;
		mass_values:units = "M/Z" ;
	float time_values(point_number) ;
	float intensity_values(point_number) ;
	float peak_retention_time(peak_number) ;
	float baseline_start_time(peak_number) ;
	float baseline_stop_value(peak_number) ;
	char peak_name(peak_number, _32_byte_string) ;
	float ion_mass(peak_number) ;

// global attributes:
		:experiment_title = " ncgen SIM " ;
		:number_of_times_processed = 1 ;
		:operator_name = "ops" ;
		:experiment_date_time_stamp = "20010203040506-0500" ;
		:dataset_origin = "Lab 9" ;
		:external_file_ref_0 = "SIM.M" ;
data:
 scan_acquisition_time = 0, 60, 120 ;
 total_intensity = 600, 1009, 30 ;
 scan_index = 0, 3, 7 ;
 point_count = 3, 4, 2 ;
 mass_values = 50, 51, 52.5, 51, 52.5, 50, 77, 50, 77 ;
 time_values = 0, 0, 0, 60, 60, 60, 60, 120, 120 ;
 intensity_values = 100, 200, 300, 500, 100, 400, 9, 10, 20 ;
 peak_retention_time = 61.5, 100.25 ;
 baseline_start_time = 58, 99 ;
 baseline_stop_value = 8, 0.5 ;
 peak_name = "Naphthalene", "" ;
 ion_mass = 128, 57.5 ;
}
)";
    std::string error;
    const auto bytes = ncfix::Ncgen(cdl, &error);
    // The result is tested before it is dereferenced below, and the tool's own error text explains
    // a failure.
    ASSERT_TRUE(bytes) << error;
    DocumentFixture fx;
    const auto doc = ncfix::ReadMassSpec(fx, *bytes);
    EXPECT_TRUE(fx.platform.m_messages.empty());
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      ncgen SIM");
    EXPECT_EQ(doc->m_strInfo[1], "Method:      SIM.M");
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 20010203040506-0500");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    ops");
    EXPECT_EQ(doc->m_strInfo[4], "Data Origin: Lab 9");

    ASSERT_EQ(doc->m_lPoints, 3);
    EXPECT_EQ(doc->m_nIonsPerScan, 3); // 9 records / 3 scans
    EXPECT_EQ(std::vector<float>(doc->m_pfTime.begin() + 1, doc->m_pfTime.begin() + 4),
              (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(doc->m_fInterval, 40.0f);
    EXPECT_EQ(SignalOf(*doc), (std::vector<double>{0.0, 600.0, 1009.0, 30.0}));
    // 1.2 times the largest total, 1210.8.
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1.2 * 1009.0);

    ASSERT_EQ(doc->m_nPeaks, 2);
    EXPECT_EQ(doc->m_pstrPeakName[0], "Naphthalene");
    EXPECT_EQ(doc->m_pnPeakUnnamed[0], 0);
    EXPECT_EQ(doc->m_pnPeakUnnamed[1], 1);
    EXPECT_EQ(doc->m_pstrPeakIonText[0], "128.000");
    EXPECT_EQ(doc->m_pstrPeakIonText[1], "57.500");
    EXPECT_EQ(doc->m_pfPeakTime[1], 100.25f);
    EXPECT_EQ(doc->m_pdBaseStartTime[0], 58.0);
    EXPECT_EQ(doc->m_pdBaseStopValue[1], 0.5);
    // A peak variable that the file lacks leaves zeros in its column and causes no message.
    EXPECT_EQ(doc->m_pdBaseStopTime[0], 0.0); // no such variable in the file

    doc->BuildAiaIonTable();
    EXPECT_TRUE(fx.platform.m_messages.empty());
    ASSERT_EQ(doc->m_nIons, 4);
    // The order is that of the first scan, 50, 51, 52.5, with 77 added when the second scan brings
    // it. The second scan's own order has no effect.
    EXPECT_EQ(Masses(*doc), (std::vector<float>{50.0f, 51.0f, 52.5f, 77.0f}));
    EXPECT_EQ(doc->m_pstrIonLabel[3], "52.50");
    EXPECT_EQ(Chromatogram(*doc, 1), (std::vector<int32_t>{100, 400, 10}));
    // Zero for the third scan, which has no point at mass 51.
    EXPECT_EQ(Chromatogram(*doc, 2), (std::vector<int32_t>{200, 500, 0}));
    EXPECT_EQ(Chromatogram(*doc, 3), (std::vector<int32_t>{300, 100, 0}));
    EXPECT_EQ(Chromatogram(*doc, 4), (std::vector<int32_t>{0, 9, 20}));
}

} // namespace
