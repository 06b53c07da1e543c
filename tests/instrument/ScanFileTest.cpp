// GC/MS scan files: the header texts and scan directory read at opening, the
// hand-over of a pending ion mass to an ion window, the ion table built from
// the scan records, the peak and ion-name sections, the ion map files, and
// damaged or oversized files.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "fixtures/DocumentFixture.h"
#include "fixtures/ScanFiles.h"
#include "fixtures/Truncation.h"

using fixtures::ScanFile;
using fixtures::ScanOf;
using fixtures::ScanRunOf;

namespace {

// The directory name matters as well as the file name, because ion map files are looked up from
// it. No map is added at this path by default, so labels come from the masses or from names inside
// the file.
const char* const kPath = "/data/RUN1.D/DATA.MS";

// Three scans of a selected-ion run: the second lists its masses in another
// order, the third adds mass 91.
writers::ScanRun ThreeScans() {
    // Scan times are in milliseconds, followed by pairs of mass and abundance. The abundances add
    // up to 300, 320 and 5340, the totals the opening tests expect as signal. The changed order
    // and the late mass make a table built by position, not by mass, give wrong rows.
    return ScanRunOf({
        ScanOf(0, {{50.0, 100}, {77.05, 200}}),
        ScanOf(30000, {{77.05, 210}, {50.0, 110}}),
        ScanOf(60000, {{50.0, 120}, {91.0, 5000}, {77.05, 220}}),
    });
}

// Stores the bytes under the path before opening it. Tests that patch or cut a file do so on the
// bytes beforehand.
std::unique_ptr<CKelvorinDoc> OpenScan(DocumentFixture& fx, const Bytes& bytes,
                                       BOOL* result = nullptr, const std::string& path = kPath) {
    fx.files.Add(path, bytes);
    return fx.Open(path, result);
}

// --- Opening: header and directory -----------------------------------------------------

TEST(ScanFile, HeaderLinesAndTheScanDirectory) {
    // Filled in while the file is built. It gives the byte offsets of the directory and the first
    // record, so that tests need not repeat the writer's arithmetic.
    writers::ScanFileLayout layout;
    DocumentFixture fx;
    BOOL result = FALSE;
    auto doc = OpenScan(fx, ScanFile(ThreeScans(), &layout), &result);
    ASSERT_TRUE(result);
    EXPECT_EQ(doc->m_strReaderName, "ReadScanFile");
    EXPECT_EQ(doc->m_bMassSpec, 1);
    ASSERT_EQ(doc->m_nInfoLines, 5);
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      Yellow extract");
    EXPECT_EQ(doc->m_strInfo[1], "Method:      SIM_PAH.M");
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 17 Dec 19  10:04 am");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    kw");
    EXPECT_EQ(doc->m_strInfo[4], "Comments:    splitless");
    EXPECT_EQ(doc->m_strSampleDesc, "splitless");
    EXPECT_EQ(doc->m_strMethod, "SIM_PAH.M");
    EXPECT_EQ(doc->m_strSampleName, "Yellow extract");

    ASSERT_EQ(doc->m_lPoints, 3);
    EXPECT_EQ(doc->m_lPointsShown, 3);
    EXPECT_EQ(doc->m_pfTime[1], 0.0f);
    EXPECT_FLOAT_EQ(doc->m_pfTime[2], 0.5f);
    EXPECT_FLOAT_EQ(doc->m_pfTime[3], 1.0f); // 60000 ms
    // One more than the number of scans, because points start at index 1 and index 0 is unused.
    ASSERT_EQ(doc->m_pdSignal.size(), 4u);
    EXPECT_EQ(doc->m_pdSignal[1], 300.0);
    // The signal is the total of the scan's abundances: 120 + 5000 + 220.
    EXPECT_EQ(doc->m_pdSignal[3], 5340.0);
    // Here the maximum itself already includes the extra fifth, 1.2 x 5340 = 6408, so the range
    // maximum equals it instead of adding the margin again.
    EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1.2 * 5340.0);
    EXPECT_EQ(doc->m_dRangeMax, doc->m_dSignalMax);
    EXPECT_EQ(doc->m_dShownMax, 6408.0);
    EXPECT_EQ(doc->m_dRangeMin, 0.0);
    EXPECT_FLOAT_EQ(doc->m_fInterval, 20.0f); // 1 min over 3 scans, in seconds
    EXPECT_EQ(doc->m_fStartTime, 0.0f);
    EXPECT_FLOAT_EQ(doc->m_fEndTime, 1.0f);
    // The kept offset lies two bytes into the first record, past its leading 16-bit word.
    EXPECT_EQ(doc->m_lIonDataOffset, static_cast<int32_t>(layout.recordOffset) + 2);
    EXPECT_EQ(doc->m_bNoIonList, 0);
    EXPECT_TRUE(fx.platform.m_messages.empty());
    EXPECT_TRUE(fx.mainFrame.m_sent.empty());
}

TEST(ScanFile, SampleNameLengthIsASignedByteClampedToItsField) {
    struct Case {
        int lengthByte;
        std::string expected;
    };
    const std::string name61(61, 'n');
    // The byte is read as signed: 0x80 is -128 and 0xFF is -1, and both give an empty name. 70 and
    // 0x7F exceed the field and are held to its 61 characters.
    const Case cases[] = {{61, name61}, {10, name61.substr(0, 10)},
                          {70, name61}, {0x7F, name61},
                          {0x80, ""},   {0xFF, ""}};
    for (const Case& c : cases) {
        writers::ScanRun run = ThreeScans();
        run.sampleName = name61;
        Bytes bytes = ScanFile(run);
        // Changes just the length byte. All 61 characters stay in the file, so the expected text
        // depends on how the length is interpreted.
        bytes[24] = static_cast<uint8_t>(c.lengthByte);
        DocumentFixture fx;
        auto doc = OpenScan(fx, bytes);
        EXPECT_EQ(doc->m_strInfo[0], "Sample:      " + c.expected) << c.lengthByte;
        EXPECT_EQ(doc->m_strSampleName, c.expected) << c.lengthByte;
        // The fixed character buffer keeps at most 60 characters, one fewer than the field, so a
        // full name loses its last letter here but not in the string member.
        EXPECT_EQ(std::string(doc->m_szSampleName), c.expected.substr(0, 60)) << c.lengthByte;
        // The last header text is checked as well, to show that a wrong length does not shift the
        // fields that follow.
        EXPECT_EQ(doc->m_strInfo[4], "Comments:    splitless") << c.lengthByte;
    }
}

TEST(ScanFile, IonListFlagOfTheFirstRecord) {
    for (bool noIonList : {false, true}) {
        writers::ScanRun run = ThreeScans();
        run.noIonList = noIonList;
        DocumentFixture fx;
        auto doc = OpenScan(fx, ScanFile(run));
        EXPECT_EQ(doc->m_bNoIonList, noIonList ? 1 : 0);
    }
    // Only the word 1 counts.
    writers::ScanFileLayout layout;
    Bytes bytes = ScanFile(ThreeScans(), &layout);
    // The file is big-endian, so this is the low byte of the flag word at offset 8 of the record.
    // It turns the word from 0 into 2, which must not count as set.
    bytes[layout.recordOffset + 9] = 2;
    DocumentFixture fx;
    EXPECT_EQ(OpenScan(fx, bytes)->m_bNoIonList, 0);
}

TEST(ScanFile, APendingIonMassOpensAnIonWindowInstead) {
    struct Case {
        const char* ionArg;
        bool handedOn;
    };
    // The boundary is zero: -1 and 0 mean that no mass is pending, while even 0.01 hands the run
    // over.
    for (const Case& c :
         {Case{"-1", false}, Case{"0", false}, Case{"57.5", true}, Case{"0.01", true}}) {
        DocumentFixture fx;
        // Has to be set before the file is opened, because the hand-over is decided during
        // opening.
        fx.ionArg = c.ionArg;
        BOOL result = TRUE;
        auto doc = OpenScan(fx, ScanFile(ThreeScans()), &result);
        // After a hand-over the open reports FALSE although nothing went wrong. A caller cannot
        // take this result alone as a sign of a damaged file.
        EXPECT_EQ(result, c.handedOn ? FALSE : TRUE) << c.ionArg;
        EXPECT_EQ(doc->m_lPoints, 3) << c.ionArg; // the run is read all the same
        // Stops the test when the count is wrong, since the checks below index the first message
        // sent.
        ASSERT_EQ(fx.mainFrame.m_sent.size(), c.handedOn ? 1u : 0u) << c.ionArg;
        if (c.handedOn) {
            EXPECT_EQ(fx.mainFrame.m_sent[0].message, WM_OPEN_ION_WINDOW);
            EXPECT_EQ(fx.mainFrame.m_sent[0].message, 0x464u);
            EXPECT_EQ(fx.mainFrame.m_sent[0].wParam, 0u);
            EXPECT_EQ(fx.mainFrame.m_sent[0].lParam, 0);
        }
        EXPECT_TRUE(fx.platform.m_messages.empty()) << c.ionArg; // closed without a word
    }
}

// --- The ion table ----------------------------------------------------------------------

TEST(ScanIons, OneChromatogramPerMassWhateverTheOrder) {
    DocumentFixture fx;
    auto doc = OpenScan(fx, ScanFile(ThreeScans()));
    // Opening reads the directory but does not build the ion table. That takes this separate call,
    // made after the open.
    doc->ReadScanIons();
    EXPECT_EQ(doc->m_bIonArrays, 1);
    EXPECT_EQ(doc->m_bIonsPending, 0);
    // Ions are numbered from 1 in the order in which their masses first appear, so 91, new in the
    // third scan, comes last.
    ASSERT_EQ(doc->m_nIons, 3);
    EXPECT_EQ(doc->m_pfIonMass[1], 50.0f); // stored 1000, x 0.05
    // 77.05 is stored as 1541 steps of 0.05. The comparison is exact, so the expected value uses
    // the same single-precision factor, which is slightly more than 0.05.
    EXPECT_EQ(doc->m_pfIonMass[2], static_cast<float>(1541) * 0.05000000074505806f);
    EXPECT_EQ(doc->m_pfIonMass[3], 91.0f);
    EXPECT_EQ(doc->m_nIonsPerScan, 3); // the pair count of the last scan

    // The words are kept as stored, by scan; the new mass is 0 before scan 3.
    auto word = [](double v) { return writers::PackAbundance(v); };
    // Checks the unused slots too: they have one place per scan plus the unused index 0, whether
    // or not an ion was found for them.
    for (const auto& slot : doc->m_ppnIonAbund) {
        ASSERT_EQ(slot.size(), 4u);
    }
    // The second scan lists mass 50 last, yet its 110 lands in the row of ion 1, because pairs are
    // matched by mass.
    EXPECT_EQ(doc->m_ppnIonAbund[1], (std::vector<uint16_t>{0, word(100), word(110), word(120)}));
    EXPECT_EQ(doc->m_ppnIonAbund[2], (std::vector<uint16_t>{0, word(200), word(210), word(220)}));
    EXPECT_EQ(doc->m_ppnIonAbund[3], (std::vector<uint16_t>{0, 0, 0, word(5000)}));
    EXPECT_EQ(doc->m_ppnIonAbund[4], (std::vector<uint16_t>{0, 0, 0, 0}));

    // Without names the ions are labelled by their masses.
    EXPECT_EQ(doc->m_bIonNames, 0);
    EXPECT_EQ(doc->m_pstrIonLabel[1], "50.00");
    EXPECT_EQ(doc->m_pstrIonLabel[2], "77.05");
    EXPECT_EQ(doc->m_pstrIonLabel[3], "91.00");
    EXPECT_TRUE(fx.platform.m_messages.empty());
}

TEST(ScanIons, PackedWordsKeepTheirExponent) {
    // 100000 needs the exponent 1 (12500 x 8), 1000000 the exponent 2.
    DocumentFixture fx;
    auto doc = OpenScan(fx, ScanFile(ScanRunOf({ScanOf(0, {{69.0, 100000}, {131.0, 1.0e6}})})));
    doc->ReadScanIons();
    // The low 14 bits hold at most 16383 and the top two bits say how often to multiply by 8.
    // 1000000 / 8 = 125000 is still too large, so it is stored as 15625 x 64 with 0x8000 set.
    EXPECT_EQ(doc->m_ppnIonAbund[1][1], 0x4000 | 12500);
    EXPECT_EQ(doc->m_ppnIonAbund[2][1], 0x8000 | 15625);
}

TEST(ScanIons, ScanTimesAreReadAgainFromTheRecords) {
    // The directory says 0, 30000 and 60000 ms; make its second entry differ.
    writers::ScanFileLayout layout;
    Bytes bytes = ScanFile(ThreeScans(), &layout);
    // A directory entry takes 12 bytes with its time at offset 4, so this is the low byte of the
    // second scan's time. 30000 becomes 30001 ms, enough to miss 0.5 minutes.
    bytes[layout.directoryOffset + 12 + 4 + 3] ^= 0x01;
    DocumentFixture fx;
    auto doc = OpenScan(fx, bytes);
    EXPECT_NE(doc->m_pfTime[2], 0.5f);
    doc->ReadScanIons();
    // The record still holds 30000 ms, so its time replaces the altered one from the directory.
    EXPECT_FLOAT_EQ(doc->m_pfTime[2], 0.5f);
}

TEST(ScanIons, WorksStandaloneAndAgain) {
    // As the command-line tool runs it: once right after the open, then again.
    DocumentFixture fx;
    auto doc = OpenScan(fx, ScanFile(ThreeScans()));
    doc->ReadScanIons();
    // The second call has to start the table afresh. If it appended to the first result, the ion
    // count would no longer be 3.
    doc->ReadScanIons();
    EXPECT_EQ(doc->m_nIons, 3);
    EXPECT_EQ(doc->m_ppnIonAbund[3][3], writers::PackAbundance(5000));
}

TEST(ScanIons, PeakSectionAndIonNamesAfterTheRecords) {
    writers::ScanRun run = ThreeScans();
    run.textAfterRecords =
        writers::ScanTextSections("0.250,BB,Naphthalene,1,2,3,4,0.2,0.3,10,12\r\n"
                                  "\r\n"
                                  "no comma: passed over\r\n"
                                  "0.750,BB,,1,2,3,4,0.7,0.8,5,6\r\n",
                                  {{50.0, "50.1"}, {77.05, "77.0"}, {91.0, " 91.1"}});
    DocumentFixture fx;
    auto doc = OpenScan(fx, ScanFile(run));
    doc->ReadScanIons();
    // The blank line and the line without a comma are not counted, which leaves two of the four
    // lines.
    ASSERT_EQ(doc->m_nPeaks, 2);
    // In this family the value is the real number of named peaks, not one less as in the R file
    // sets.
    EXPECT_EQ(doc->m_nNamedPeaks, 1);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Naphthalene");
    // The retention time is converted to seconds and moved on by one scan interval: 0.25 x 60 + 20
    // = 35.
    EXPECT_FLOAT_EQ(doc->m_pfPeakTime[0], static_cast<float>(0.25 * 60 + doc->m_fInterval));
    EXPECT_EQ(doc->m_pnPeakUnnamed[1], 1);
    EXPECT_EQ(doc->m_bIonNames, 1);
    EXPECT_EQ(doc->m_pstrIonLabel[1], "50.1"); // the text after the first comma
    EXPECT_EQ(doc->m_pstrIonLabel[2], "77.0");
    // The leading space shows that the label is kept as written, without trimming.
    EXPECT_EQ(doc->m_pstrIonLabel[3], " 91.1");
}

TEST(ScanIons, AnotherPeakSectionAfterTheNamesStartsTheTableAgain) {
    writers::ScanRun run = ThreeScans();
    // A line with DATA.PRC in it opens a further peak section after the ion names. Its two peaks,
    // one of them unnamed, should replace the earlier one.
    run.textAfterRecords =
        writers::ScanTextSections("0.250,BB,First,1,2,3,4,0.2,0.3,10,12\r\n",
                                  {{50.0, "50"}, {77.05, "77"}, {91.0, "91"}}) +
        "Second report DATA.PRC\r\n0.5,BB,Again,1,2,3,4,0.4,0.6,1,2\r\n0.6,BB,,1\r\n";
    DocumentFixture fx;
    auto doc = OpenScan(fx, ScanFile(run));
    doc->ReadScanIons();
    // Adding to the first section would give 3 peaks and leave First as the first label.
    EXPECT_EQ(doc->m_nPeaks, 2);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "Again");
    // Starting the peak table again must leave the ion names already read in place.
    EXPECT_EQ(doc->m_pstrIonLabel[3], "91");
}

struct MapCase {
    const char* what;
    const char* dataPath;
    // The files to create. Where there are two, the one expected to lose is listed first, so that
    // the result cannot come from the order of adding.
    std::vector<const char*> maps;
    const char* used; // "" none: labels by mass
};

TEST(ScanIons, IonMapFilesBesideTheRun) {
    const MapCase cases[] = {
        {"the directory's name: RUN1.D gives RUN1.MAP",
         "/data/RUN1.D/DATA.MS",
         {"/data/RUN1.D/RUN1.MAP"},
         "/data/RUN1.D/RUN1.MAP"},
        {"DATA.MAP when there is no RUN1.MAP",
         "/data/RUN1.D/DATA.MS",
         {"/data/RUN1.D/DATA.MAP"},
         "/data/RUN1.D/DATA.MAP"},
        {"RUN1.MAP before DATA.MAP",
         "/data/RUN1.D/DATA.MS",
         {"/data/RUN1.D/DATA.MAP", "/data/RUN1.D/RUN1.MAP"},
         "/data/RUN1.D/RUN1.MAP"},
        {"found in any case",
         "/data/run1.d/data.ms",
         {"/data/run1.d/Run1.Map"},
         "/data/run1.d/Run1.Map"},
        {"data.map in lower case",
         "/data/RUN1.D/DATA.MS",
         {"/data/RUN1.D/data.map"},
         "/data/RUN1.D/data.map"},
        {"a map elsewhere is not used", "/data/RUN1.D/DATA.MS", {"/data/RUN1.MAP"}, ""},
        {"a run outside a .D directory", "/data/DATA.MS", {"/data/DATA.MAP"}, "/data/DATA.MAP"},
    };
    for (const MapCase& c : cases) {
        DocumentFixture fx;
        for (const char* map : c.maps) {
            // The second name tells the maps apart.
            fx.files.Add(map, writers::IonMapText({{50.0, "50.1"}, {77.05, map}, {91.0, "91.1"}}));
        }
        auto doc = OpenScan(fx, ScanFile(ThreeScans()), nullptr, c.dataPath);
        doc->ReadScanIons();
        // The names come from a map alone here, since the run has no text after its records. An
        // empty path in the case means that no map should be found.
        EXPECT_EQ(doc->m_bIonNames, *c.used ? 1 : 0) << c.what;
        // Each map stores its own path as the name of mass 77.05, so this label tells which file
        // was read.
        EXPECT_EQ(doc->m_pstrIonLabel[2], *c.used ? c.used : "77.05") << c.what;
        EXPECT_EQ(doc->m_pstrIonLabel[1], *c.used ? "50.1" : "50.00") << c.what;
    }
}

TEST(ScanIons, MoreIonsThanTheTableHoldsAreLeftOutAndSaidOnce) {
    // A full-scan run: 70 masses in the first scan, 5 new ones in the second.
    std::vector<std::pair<double, double>> first, second;
    for (int i = 0; i < 70; ++i) {
        first.push_back({40.0 + i, 100.0 + i});
    }
    for (int i = 0; i < 75; ++i) {
        // The first 70 masses repeat those of the first scan, 40 to 109. The other five are 210 to
        // 214, so the second scan brings new masses when the table is already full.
        second.push_back({40.0 + (i < 70 ? i : 100 + i), 200.0 + i});
    }
    DocumentFixture fx;
    auto doc = OpenScan(fx, ScanFile(ScanRunOf({ScanOf(0, first), ScanOf(1000, second)})));
    doc->ReadScanIons();
    ASSERT_EQ(doc->m_nIons, CKelvorinDoc::kMaxIons);
    EXPECT_EQ(doc->m_pfIonMass[59], 98.0f);
    // Ions that fit go on being filled after the limit is reached: the 59th pair of the second
    // scan has abundance 200 + 58 = 258.
    EXPECT_EQ(doc->m_ppnIonAbund[59][2], writers::PackAbundance(258));
    // Slot 60 can be indexed but must stay empty; the same goes for its label.
    EXPECT_EQ(doc->m_ppnIonAbund[60][2], 0); // nothing beyond the table
    EXPECT_EQ(doc->m_pstrIonLabel[59], "98.00");
    EXPECT_EQ(doc->m_pstrIonLabel[60], "");
    ASSERT_EQ(fx.platform.m_messages.size(), 1u);
    EXPECT_NE(fx.platform.m_messages[0].text.find("59"), std::string::npos);
    EXPECT_EQ(doc->m_bIonLimitReported, 1);
    // Reading again meets the same excess. The flag set the first time keeps the message from
    // being shown twice.
    doc->ReadScanIons();
    EXPECT_EQ(fx.platform.m_messages.size(), 1u); // once per document
}

TEST(ScanIons, NamesForMoreIonsThanTheTableAreReadPastNotStored) {
    std::vector<std::pair<double, double>> ions;
    std::vector<std::pair<double, std::string>> names;
    // 65 ions with a name each, six more than the table holds, so the reader has to step over six
    // name lines to reach the section behind them.
    for (int i = 0; i < 65; ++i) {
        ions.push_back({40.0 + i, 10});
        names.push_back({40.0 + i, "ion" + std::to_string(i + 1)});
    }
    writers::ScanRun run = ScanRunOf({ScanOf(0, ions)});
    run.textAfterRecords =
        writers::ScanTextSections("", names) + "Later DATA.PRC\r\n1.0,BB,After,1\r\n";
    DocumentFixture fx;
    auto doc = OpenScan(fx, ScanFile(run));
    doc->ReadScanIons();
    EXPECT_EQ(doc->m_nIons, 59);
    EXPECT_EQ(doc->m_pstrIonLabel[59], "ion59");
    EXPECT_EQ(doc->m_pstrIonLabel[60], "");
    // The lines of the names left out were passed over, not read as peaks.
    ASSERT_EQ(doc->m_nPeaks, 1);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], "After");
}

// --- Damaged files ------------------------------------------------------------------------

TEST(ScanFile, NegativeScanCount) {
    writers::ScanRun run = ThreeScans();
    // Overrides the count written to the header, while the three scans and their directory stay in
    // the file.
    run.storedScanCount = -5;
    DocumentFixture fx;
    BOOL result = FALSE;
    auto doc = OpenScan(fx, ScanFile(run), &result);
    EXPECT_FALSE(result); // no scans: the window closes, with the no-points message
    EXPECT_EQ(doc->m_lPoints, 0);
    // The number of points is held at 0, but the stored count keeps its sign, so a later ion read
    // can still tell a negative count from an empty run.
    EXPECT_EQ(doc->m_lStoredScanCount, -5);
    // Called although the open failed, to reach the separate check on the stored count. Its
    // message follows the one shown while opening.
    doc->ReadScanIons();
    ASSERT_EQ(fx.platform.m_messages.size(), 2u);
    EXPECT_EQ(fx.platform.m_messages[0].text, doc->NoPointsMessage());
    EXPECT_EQ(fx.platform.m_messages[1].text, "num_records < 0");
    EXPECT_EQ(fx.platform.m_messages[1].caption, "Error");
    EXPECT_EQ(fx.platform.m_messages[1].IconName(), "stop");
    EXPECT_EQ(doc->m_nIons, 0);
}

TEST(ScanFile, DirectoryOutsideTheFileOrCutShort) {
    struct Case {
        const char* what;
        std::optional<int32_t> directoryWords; // none: as written
        size_t cut;                            // bytes removed from the end (0: none)
        int32_t storedScans;                   // -1: as written
        int32_t points;
    };
    writers::ScanFileLayout layout;
    const Bytes full = ScanFile(ThreeScans(), &layout);
    // The bytes from the start of the directory to the end of the file, so the records behind the
    // directory are included.
    const int32_t records = static_cast<int32_t>(full.size() - layout.directoryOffset);
    const Case cases[] = {
        {"the directory beyond the end", static_cast<int32_t>(full.size()) / 2 + 100, 0, -1, 0},
        {"a directory position of 0", 0, 0, -1, 0},
        {"a negative directory position", -7, 0, -1, 0},
        {"the largest directory position", INT32_MAX, 0, -1, 0},
        {"a count larger than the directory", std::nullopt, 0, 1000000, 0},
        {"the file cut inside the directory", std::nullopt,
         full.size() - layout.directoryOffset - 30, -1, 2},
    };
    for (const Case& c : cases) {
        Bytes bytes = full;
        // Writes a 32-bit value high byte first, the byte order of these files.
        auto put32 = [&bytes](size_t at, int32_t v) {
            for (int b = 0; b < 4; ++b) {
                bytes[at + static_cast<size_t>(b)] =
                    static_cast<uint8_t>(static_cast<uint32_t>(v) >> (24 - 8 * b));
            }
        };
        if (c.directoryWords) {
            // Offset 260 holds the directory's position, counted in 16-bit words. That is why the
            // case beyond the end halves the file size before adding 100.
            put32(260, *c.directoryWords);
        }
        if (c.storedScans >= 0) {
            // Offset 278 holds the number of scans.
            put32(278, c.storedScans);
        }
        // The cut case leaves 30 bytes of directory: two entries of 12 bytes and half of a third,
        // hence 2 points.
        bytes.resize(bytes.size() - c.cut);
        DocumentFixture fx;
        auto doc = OpenScan(fx, bytes);
        // A count larger than the directory reads the entries there are, and
        // the records after them as entries too: bounded by the file.
        if (c.storedScans > 0) {
            // At 12 bytes an entry, this is the most that can be read before the end of the file,
            // however large the stored count.
            EXPECT_LE(doc->m_lPoints, records / 12) << c.what;
        } else {
            EXPECT_EQ(doc->m_lPoints, c.points) << c.what;
        }
        // Holds for runs without points too, where the array keeps its unused index 0.
        EXPECT_EQ(doc->m_pdSignal.size(), static_cast<size_t>(doc->m_lPoints) + 1) << c.what;
        EXPECT_EQ(fx.platform.m_messages.size(), 1u) << c.what;
        doc->ReadScanIons(); // and the ion read stays within its tables
        EXPECT_LE(doc->m_nIons, CKelvorinDoc::kMaxIons) << c.what;
    }
}

TEST(ScanIons, RecordsOutsideTheFileOrCutShort) {
    writers::ScanFileLayout layout;
    const Bytes full = ScanFile(ThreeScans(), &layout);
    struct Case {
        const char* what;
        int32_t recordWords; // 0: as written
        size_t length;
        int32_t scansRead;
    };
    // The first record is an 18-byte header, two pairs of 4 bytes and a trailer of 6 bytes, so the
    // second begins 32 bytes on.
    const size_t second = layout.recordOffset + 18 + 8 + 6; // the second record, trailer of 3 words
    const Case cases[] = {
        {"records beyond the end", static_cast<int32_t>(full.size()), full.size(), 0},
        {"a negative record position", -3, full.size(), 0},
        {"cut inside the second record's pairs", 0, second + 20, 1},
        {"cut inside the second record's header", 0, second + 5, 1},
    };
    for (const Case& c : cases) {
        Bytes bytes(full.begin(), full.begin() + static_cast<long>(c.length));
        if (c.recordWords != 0) {
            // Offset 264 holds the position of the records in 16-bit words, high byte first. The
            // total file size used as a word count therefore points far past the end.
            for (int b = 0; b < 4; ++b) {
                bytes[264 + static_cast<size_t>(b)] =
                    static_cast<uint8_t>(static_cast<uint32_t>(c.recordWords) >> (24 - 8 * b));
            }
        }
        DocumentFixture fx;
        auto doc = OpenScan(fx, bytes);
        ASSERT_EQ(doc->m_lPoints, 3) << c.what; // the directory is whole
        // Drops whatever the opening has shown, so the count below covers the ion read alone.
        fx.platform.m_messages.clear();
        doc->ReadScanIons();
        // The first scan brings two masses. The cut second record adds no ion, and with no record
        // read the table stays empty.
        EXPECT_EQ(doc->m_nIons, c.scansRead > 0 ? 2 : 0) << c.what;
        ASSERT_EQ(fx.platform.m_messages.size(), 1u) << c.what;
        // The message gives the number of whole scans read, so a record cut inside its header or
        // its pairs is not counted.
        EXPECT_NE(fx.platform.m_messages[0].text.find(std::to_string(c.scansRead) + " of 3"),
                  std::string::npos)
            << c.what << ": " << fx.platform.m_messages[0].text;
        // The times of the scans not read stay those of the directory.
        EXPECT_FLOAT_EQ(doc->m_pfTime[3], 1.0f) << c.what;
    }
}

TEST(ScanIons, ATrailerOfNoWordsDoesNotStepBack) {
    writers::ScanRun run = ThreeScans();
    for (auto& scan : run.scans) {
        // With no trailer the next record starts directly after the pairs. The length used for the
        // step must come out as 0 and not negative, or reading would return into the pairs.
        scan.trailerWords = 0;
    }
    DocumentFixture fx;
    auto doc = OpenScan(fx, ScanFile(run));
    doc->ReadScanIons();
    EXPECT_EQ(doc->m_nIons, 3);
    // The third scan's value in its own place shows that the reader was still aligned after two
    // records without a trailer.
    EXPECT_EQ(doc->m_ppnIonAbund[3][3], writers::PackAbundance(5000));
    EXPECT_TRUE(fx.platform.m_messages.empty());
}

TEST(ScanFile, MoreScansThanTheScanTableHolds) {
    // Five scans more than the table has places, and six more than it can use, since index 0 holds
    // no scan.
    const int32_t scans = CKelvorinDoc::kScanTimeCapacity + 5;
    std::vector<writers::ScanRecord> records(static_cast<size_t>(scans));
    for (int32_t i = 0; i < scans; ++i) {
        // Times and totals follow from the scan's number, so the last point kept can be checked by
        // calculation. The records have no mass pairs.
        records[static_cast<size_t>(i)].timeMs = i * 100;
        records[static_cast<size_t>(i)].tic = i;
    }
    DocumentFixture fx;
    auto doc = OpenScan(fx, ScanFile(ScanRunOf(std::move(records))));
    EXPECT_EQ(doc->m_lPoints, CKelvorinDoc::kScanTimeCapacity - 1);
    // Point k is scan k - 1 of the file, at (k - 1) x 100 ms, divided by 60000 for minutes.
    EXPECT_FLOAT_EQ(doc->m_pfTime[static_cast<size_t>(doc->m_lPoints)],
                    (doc->m_lPoints - 1) * 100 / 60000.0f);
    EXPECT_EQ(doc->m_pdSignal.back(), doc->m_lPoints - 1);
    ASSERT_EQ(fx.platform.m_messages.size(), 1u);
    doc->ReadScanIons();
    EXPECT_EQ(doc->m_nIons, 0);
    // The ion rows follow the limited number of points, not the larger count stored in the file.
    EXPECT_EQ(doc->m_ppnIonAbund[1].size(), static_cast<size_t>(doc->m_lPoints) + 1);
}

TEST(ScanFile, EveryTruncationIsReadWithoutHarm) {
    writers::ScanRun run = ThreeScans();
    run.textAfterRecords = writers::ScanTextSections(
        "0.250,BB,Naphthalene,1,2,3,4,0.2,0.3,10,12\r\n", {{50.0, "50"}, {77.05, "77"}});
    writers::ScanFileLayout layout;
    const Bytes full = ScanFile(run, &layout);
    // The listed offsets add cuts around header fields, among them the ones patched by the tests
    // above: 24, 260, 264 and 278.
    const auto lengths = fixtures::TruncationLengths(
        full.size(), {0, 24, 86, 148, 178, 228, 260, 264, 278, 282, 286, 294},
        layout.directoryOffset - 2);
    for (const size_t length : lengths) {
        DocumentFixture fx;
        BOOL result = FALSE;
        auto doc =
            OpenScan(fx, Bytes(full.begin(), full.begin() + static_cast<long>(length)), &result);
        // Success must go together with having at least one point; a file under two bytes fails in
        // any case.
        EXPECT_EQ(result, length >= 2 && doc->m_lPoints > 0 ? TRUE : FALSE) << length;
        EXPECT_GE(doc->m_lPoints, 0) << length;
        EXPECT_LE(doc->m_lPoints, 3) << length;
        // A very short file may not be recognised as a scan file, and then there are no ions to
        // read.
        if (doc->m_bMassSpec) {
            doc->ReadScanIons();
            // The peak and name sections stand at the end, so most cuts lose them. The counts may
            // fall short of the whole run but must not exceed it.
            EXPECT_LE(doc->m_nIons, 3) << length;
            EXPECT_LE(doc->m_nPeaks, 1) << length;
        }
    }
    // The whole file gives the whole run.
    DocumentFixture fx;
    // Guards against a loop that passes because nothing is read at any length: the uncut bytes
    // must give all ions and the peak, without a message.
    auto doc = OpenScan(fx, full);
    doc->ReadScanIons();
    EXPECT_EQ(doc->m_nIons, 3);
    EXPECT_EQ(doc->m_nPeaks, 1);
    EXPECT_TRUE(fx.MessageTexts().empty());
}

} // namespace
