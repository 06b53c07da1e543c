// The ion chromatogram window: extraction by mass window and by ion, the
// peak sources and the scan marks, the plot's display points and scale, the
// ion selection commands and the chain of windows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fixtures/DocumentFixture.h"
#include "fixtures/ScanFiles.h"
#include "views/ion/IonSelection.h"
#include "views/ion/MSIonView.h"

namespace {

using fixtures::ScanOf;
using fixtures::ScanRunOf;

constexpr const char* kRun = "/data/RUN1.D/DATA.MS";

// A document and ion windows on it, on the in-memory file system.
struct IonFixture {
    DocumentFixture fixture;
    std::unique_ptr<CKelvorinDoc> doc;
    std::vector<std::unique_ptr<CMSIonView>> views;
    std::vector<std::unique_ptr<TestViewWindow>> windows;

    void Load(const writers::ScanRun& run) {
        fixture.files.Add(kRun, fixtures::ScanFile(run));
        doc = fixture.Open(kRun);
    }
    void LoadBytes(const std::string& path, Bytes bytes) {
        fixture.files.Add(path, std::move(bytes));
        doc = fixture.Open(path);
    }
    // A window as the main frame makes one: constructed, initial update,
    // first draw.
    CMSIonView& OpenWindow() {
        views.push_back(std::make_unique<CMSIonView>(doc->Settings()));
        windows.push_back(std::make_unique<TestViewWindow>(CRect{0, 0, 400, 400}));
        CMSIonView& v = *views.back();
        v.m_pWindow = windows.back().get();
        v.m_pPlatform = &fixture.platform;
        doc->AddView(&v);
        v.OnInitialUpdate();
        RecordingDC dc({400, 400});
        v.OnDraw(&dc);
        return v;
    }
    CMSIonView& OpenByMass(float mass) {
        doc->m_fSelectedMass = mass;
        return OpenWindow();
    }
    CMSIonView& OpenByIon(int16_t ion) {
        ReadPendingIons(*doc, &fixture.platform);
        doc->m_fSelectedMass = -1.0f;
        doc->m_nCurrentIon = ion;
        return OpenWindow();
    }
    ~IonFixture() {
        for (auto& v : views) {
            doc->RemoveView(v.get());
        }
    }
};

Bytes ReadExample(const std::string& name) {
    std::ifstream in(std::string(ZENTROVA_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The mass window of a typed mass M is M - 0.3 <= mass < M + 0.7, summed per
// scan from the scan records.
TEST(IonExtraction, MassWindowIncludesItsLowEndAndExcludesItsHighEnd) {
    IonFixture f;
    f.Load(ScanRunOf({
        ScanOf(60000, {{68.65, 1}, {68.7, 10}, {69.0, 20}, {69.65, 40}, {69.7, 80}}),
        ScanOf(61000, {{70.0, 500}}),
        ScanOf(62000, {{69.2, 7}}),
    }));
    const CMSIonView& v = f.OpenByMass(69.0f);
    EXPECT_EQ(v.m_lPoints, 3);
    EXPECT_EQ(v.m_plAbund[1], 70);
    EXPECT_EQ(v.m_plAbund[2], 0);
    EXPECT_EQ(v.m_plAbund[3], 7);
    EXPECT_FLOAT_EQ(v.m_pfTime[2], 61000 / 60000.0f);
    EXPECT_EQ(v.m_lMaxAbund, 84); // 1.2 x 70
    EXPECT_EQ(v.m_strIonText, "69.0");
    EXPECT_EQ(v.m_strTitle, "ion mass 69.0");
    EXPECT_EQ(v.m_strSampleLine, "Sample Yellow extract    Ion mass 69.0");
    // The typed mass is used once: the next window extracts by ion again.
    EXPECT_FLOAT_EQ(f.doc->m_fSelectedMass, -1.0f);
    EXPECT_TRUE(f.fixture.platform.m_messages.empty());
}

TEST(IonExtraction, MassAbsentFromEveryScanIsReportedAndDrawnFlat) {
    IonFixture f;
    f.Load(ScanRunOf({ScanOf(60000, {{131.0, 50}}), ScanOf(61000, {{131.0, 60}})}));
    const CMSIonView& v = f.OpenByMass(69.0f);
    ASSERT_EQ(f.fixture.MessageTexts(), std::vector<std::string>{"The specified ion is not found"});
    EXPECT_EQ(v.m_lMaxAbund, 12);
    EXPECT_EQ(v.m_bShowPeakLabels, 0);
}

TEST(IonExtraction, RteMethodReadsHalfTheScans) {
    IonFixture f;
    writers::ScanRun run = ScanRunOf({ScanOf(60000, {{69.0, 5}}), ScanOf(61000, {{69.0, 6}}),
                                      ScanOf(62000, {{69.0, 7}}), ScanOf(63000, {{69.0, 8}}),
                                      ScanOf(64000, {{69.0, 9}})});
    run.method = "RTE method";
    f.Load(run);
    const CMSIonView& v = f.OpenByMass(69.0f);
    EXPECT_EQ(v.m_lPoints, 2);
    EXPECT_FLOAT_EQ(v.LastScanTime(), 61000 / 60000.0f);
}

// Named ions take their masses from the map beside the run, by position in
// the scan; a name after the comma leaves the mass before it.
TEST(IonExtraction, MapMassesReplaceRecordMassesByPosition) {
    IonFixture f;
    f.fixture.files.Add("/data/RUN1.D/RUN1.MAP", std::string("69.0,Benzene\n50.0,131.0\n"));
    f.Load(
        ScanRunOf({ScanOf(60000, {{10.0, 3}, {20.0, 4}}), ScanOf(61000, {{10.0, 5}, {20.0, 6}})}));
    ReadPendingIons(*f.doc, &f.fixture.platform);
    ASSERT_EQ(f.doc->m_bIonNames, 1);
    const CMSIonView& byName = f.OpenByMass(69.0f);
    EXPECT_EQ(byName.m_plAbund[1], 3);
    const CMSIonView& byNumber = f.OpenByMass(131.0f);
    EXPECT_EQ(byNumber.m_plAbund[2], 6);
}

// Scan records cut short: the scans read are summed, the user is told once,
// and nothing is read past the file.
TEST(IonExtraction, ScanRecordsThatEndEarlyAreReported) {
    writers::ScanFileLayout layout;
    const Bytes whole =
        fixtures::ScanFile(ScanRunOf({ScanOf(60000, {{69.0, 5}}), ScanOf(61000, {{69.0, 6}}),
                                      ScanOf(62000, {{69.0, 7}})}),
                           &layout);
    IonFixture f;
    f.LoadBytes(kRun, Bytes(whole.begin(), whole.end() - 20)); // into the last record
    const CMSIonView& v = f.OpenByMass(69.0f);
    EXPECT_EQ(v.m_plAbund[1], 5);
    EXPECT_EQ(f.fixture.MessageTexts(),
              std::vector<std::string>{
                  "The scan records of this file end early: 2 of 3 scans were read."});
}

TEST(IonExtraction, IonOutsideTheTableGivesAFlatChromatogram) {
    IonFixture f;
    f.Load(ScanRunOf({ScanOf(60000, {{69.0, 5}}), ScanOf(61000, {{69.0, 6}})}));
    for (int16_t ion : {int16_t{-3}, int16_t{57}, int16_t{5000}}) {
        const CMSIonView& v = f.OpenByIon(ion);
        EXPECT_EQ(v.m_plAbund[1], 0) << ion;
        EXPECT_EQ(v.m_lMaxAbund, 12) << ion;
    }
}

// A .PRC row: time, ion, name, four fields passed over, baseline start and
// stop times and abundances. The second peak starts where the first ends.
TEST(IonPeaks, PeakFileRowsMarkTheirScans) {
    IonFixture f;
    f.fixture.files.Add("/data/RUN1.D/data.prc",
                        std::string("header line\nRet.,Ion,Name\n"
                                    "12.345,69,Benzene,a,b,c,d,12.30,12.40,100,200,\n"
                                    "\n"
                                    "12.450,69,,a,b,c,d,12.40,12.50,200,50,\n"
                                    "12.400,131,Other,a,b,c,d,12.30,12.50,1,2,\n"
                                    "short,row\n"));
    std::vector<writers::ScanRecord> scans;
    for (int ms : {738000, 740700, 744000, 747000, 750000}) {
        scans.push_back(ScanOf(ms, {{69.0, 100}}));
    }
    f.Load(ScanRunOf(scans));
    const CMSIonView& v = f.OpenByIon(1);
    EXPECT_EQ(v.m_strIonText, "69.00");
    EXPECT_EQ(v.m_nPeakRows, 4);
    ASSERT_EQ(v.m_nIonPeaks, 2);
    EXPECT_FLOAT_EQ(v.m_pfIonPeakTime[0], 12.345f);
    EXPECT_EQ(v.m_pstrIonPeakName[0], "Benzene");
    EXPECT_EQ(v.m_pstrIonPeakTimeText[0], "12.345");
    EXPECT_EQ(std::string(v.m_pchBaseMark.begin(), v.m_pchBaseMark.end()), " s a e");
    EXPECT_EQ(std::string(v.m_pchPeakMark.begin(), v.m_pchPeakMark.end()), "  p r ");
    EXPECT_EQ(v.m_plBaseValue[1], 100);
    EXPECT_EQ(v.m_plBaseValue[3], 200);
    EXPECT_EQ(v.m_plBaseValue[5], 50);
    EXPECT_EQ(v.m_plPeakIndex[4], 1);
    EXPECT_EQ(v.m_bNoPeakTable, 0);
    EXPECT_EQ(v.m_bHasPeakLabels, 1);
}

// A peak between two scans, or a baseline time of 0.0, is passed once the
// scans are past it, so the peaks after it are still marked.
TEST(IonPeaks, ATimeNoScanMatchesDoesNotHoldUpLaterPeaks) {
    IonFixture f;
    f.fixture.files.Add("/data/RUN1.D/data.prc",
                        std::string("Ret.,\n"
                                    "1.0100,69,Missed,a,b,c,d,0,0,0,0\n"
                                    "1.0500,69,Found,a,b,c,d,1.04,1.06,5,5\n"));
    std::vector<writers::ScanRecord> scans;
    for (int ms : {60000, 61800, 62400, 63000, 63600}) { // 1.00, 1.03, 1.04, 1.05, 1.06 min
        scans.push_back(ScanOf(ms, {{69.0, 100}}));
    }
    f.Load(ScanRunOf(scans));
    const CMSIonView& v = f.OpenByIon(1);
    EXPECT_EQ(std::string(v.m_pchPeakMark.begin(), v.m_pchPeakMark.end()), "    p ");
    EXPECT_EQ(v.m_plPeakIndex[4], 1);
    EXPECT_EQ(std::string(v.m_pchBaseMark.begin(), v.m_pchBaseMark.end()), "   s e");
}

TEST(IonPeaks, ReportFilesGiveLabelsWithoutMarks) {
    IonFixture f;
    f.fixture.files.Add("/data/RUN1.D/RUN1.FRV", std::string("Report\n____\n____\n"
                                                             " 1.0300    69    Alpha  \n"
                                                             "-------\n"
                                                             "1.05000   131    Beta   \n"));
    f.Load(ScanRunOf({ScanOf(60000, {{69.0, 5}}), ScanOf(61800, {{69.0, 6}})}));
    const CMSIonView& v = f.OpenByIon(1);
    EXPECT_EQ(v.m_nPeakRows, 2);
    ASSERT_EQ(v.m_nIonPeaks, 1); // the ion field " 69" is ion 69
    EXPECT_EQ(v.m_pstrIonPeakName[0], "Alpha");
    EXPECT_EQ(v.m_bHasPeakLabels, 1);
    EXPECT_EQ(v.m_bNoPeakTable, 1);
    EXPECT_EQ(std::string(v.m_pchPeakMark.begin(), v.m_pchPeakMark.end()), "   ");
    CCmdUI labels(ID_VIEW_PEAK_LABELS), baseline(ID_VIEW_BASE_LINE);
    const_cast<CMSIonView&>(v).OnUpdateViewPeakLabels(&labels);
    const_cast<CMSIonView&>(v).OnUpdateViewBaseLine(&baseline);
    EXPECT_TRUE(labels.m_bEnabled);
    EXPECT_FALSE(baseline.m_bEnabled);
}

// Files that end before their headers are not peak files: the next source
// is tried, and without any the peak commands are off.
TEST(IonPeaks, PeakFilesWithoutTheirHeadersCountAsMissing) {
    IonFixture f;
    f.fixture.files.Add("/data/RUN1.D/data.prc", std::string("12.3,69,Cut\n"));
    f.fixture.files.Add("/data/RUN1.D/RUN1.NEW", std::string("____\n"));
    f.Load(ScanRunOf({ScanOf(60000, {{69.0, 5}})}));
    const CMSIonView& v = f.OpenByIon(1);
    EXPECT_EQ(v.m_nPeakRows, 0);
    EXPECT_EQ(v.m_bHasPeakLabels, 0);
    EXPECT_EQ(v.m_bShowPeakLabels, 0);
}

// The peak section after the scan records, read when no peak file is found.
TEST(IonPeaks, EmbeddedPeakSectionIsRead) {
    IonFixture f;
    writers::ScanRun run = ScanRunOf(
        {ScanOf(60000, {{69.0, 5}}), ScanOf(61800, {{69.0, 6}}), ScanOf(63000, {{69.0, 7}})});
    run.textAfterRecords =
        writers::ScanTextSections("1.0300,69,Gamma,a,b,c,d,1.00,1.05,10,20.\n", {});
    f.Load(run);
    const CMSIonView& v = f.OpenByIon(1);
    ASSERT_EQ(v.m_nIonPeaks, 1);
    EXPECT_EQ(v.m_pstrIonPeakName[0], "Gamma");
    EXPECT_EQ(v.m_plIonBaseStopValue[0], 20);
    EXPECT_EQ(std::string(v.m_pchPeakMark.begin(), v.m_pchPeakMark.end()), "  p ");
    EXPECT_EQ(v.m_bShowBaseline, 1);
}

TEST(IonPeaks, RowIonTextsMatchByTheWindowsKey) {
    IonFixture f;
    f.Load(ScanRunOf({ScanOf(60000, {{69.0, 5}})}));
    CMSIonView& v = f.OpenByIon(1);
    struct Case {
        bool aia, names;
        const char* row;
        const char* ion;
        bool match;
    } cases[] = {
        {true, false, "69.000", "69.0", true},     {true, false, "69.000", "69.00", true},
        {true, false, "691.000", "69.0", false},   {false, false, "69", "69.0", true},
        {false, false, "69", "69", true},          {false, true, "69", "69.0", false},
        {false, true, "Benzene", "Benzene", true}, {true, false, "131.000", "TIC", false},
    };
    for (const Case& c : cases) {
        f.doc->m_bAiaMS = c.aia;
        f.doc->m_bIonNames = c.names;
        EXPECT_EQ(v.IonMatches(c.row, c.ion), c.match) << c.row << " / " << c.ion;
    }
}

// The example SIM run: AIA peaks are held in seconds, scan times in
// minutes; the window's table is in minutes so the peaks land on scans.
TEST(IonPeaks, AiaPeaksAreMarkedInMinutes) {
    IonFixture f;
    f.LoadBytes("/data/EXAMPLE_SIM.CDF", ReadExample("EXAMPLE_SIM.CDF"));
    ASSERT_EQ(f.doc->m_bAiaMS, 1);
    const CMSIonView& v = f.OpenByIon(4);
    EXPECT_EQ(v.m_strIonText, "91.00");
    ASSERT_EQ(v.m_nIonPeaks, 3);
    EXPECT_EQ(v.m_pstrIonPeakName[0], "Toluene");
    EXPECT_NEAR(v.m_pfIonPeakTime[0], 152.0 / 60.0, 1e-5);
    const std::string marks(v.m_pchPeakMark.begin(), v.m_pchPeakMark.end());
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 'p'), 3);
}

// Not zoomed, display point 0 is scan 1 and the trace starts at scan 2.
TEST(IonPlot, TraceStartsAtTheSecondScan) {
    IonFixture f;
    f.Load(ScanRunOf(
        {ScanOf(60000, {{69.0, 10}}), ScanOf(120000, {{69.0, 20}}), ScanOf(180000, {{69.0, 30}})}));
    CMSIonView& v = f.OpenByMass(69.0f);
    EXPECT_EQ(v.m_nDisplayPoints, 3);
    RecordingDC dc({400, 400});
    v.m_bShowIonScale = 0;
    v.m_bShowIonBorder = 0;
    v.DrawIonChromatogram(&dc);
    const auto moves = dc.CallsOf(DrawCall::MoveTo);
    const auto lines = dc.CallsOf(DrawCall::LineTo);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(moves[0].x, 4000); // scan 2 at 2 of 3 minutes
    EXPECT_EQ(moves[0].y, 6000 - 3333);
    EXPECT_EQ(lines[0].x, 6000);
    EXPECT_EQ(lines[0].y, 6000 - 5000);
}

// An empty ion's top of 12 gives abundance ticks 2 .. 10; the top edge
// itself has none.
TEST(IonPlot, ScaleOfAnEmptyIon) {
    IonFixture f;
    f.Load(ScanRunOf({ScanOf(60000, {{131.0, 5}}), ScanOf(120000, {{131.0, 6}})}));
    CMSIonView& v = f.OpenByMass(69.0f);
    RecordingDC dc({400, 400});
    v.DrawIonScale(&dc);
    std::vector<std::string> abundance;
    for (const auto& call : dc.CallsOf(DrawCall::TextOut)) {
        if (call.x == -15) {
            abundance.push_back(call.text);
        }
    }
    EXPECT_EQ(abundance, (std::vector<std::string>{"2", "4", "6", "8", "10"}));
}

// Runs that leave nothing to place: one scan, a last scan at time 0, a
// window beyond the run. None divides by zero or draws stale marks.
TEST(IonPlot, DegenerateRunsPlaceNothing) {
    IonFixture f;
    f.Load(ScanRunOf({ScanOf(0, {{69.0, 5}})}));
    CMSIonView& v = f.OpenByMass(69.0f);
    EXPECT_EQ(v.m_nDisplayPoints, 0);
    v.m_nLabels = 3;
    v.m_fXOffset = 5.0f;
    v.PrepareIonDisplay();
    EXPECT_EQ(v.m_nDisplayPoints, 0);
    EXPECT_EQ(v.m_nLabels, 0);
    RecordingDC dc({400, 400});
    v.DrawIonChromatogram(&dc);
    EXPECT_TRUE(dc.CallsOf(DrawCall::LineTo).size() >= 4u); // the border and axes
}

// Printing draws the display of the last screen drawing on the page, with
// the printer's text sizes (a sample line 6000 / 857 x 20 = 140 units high).
TEST(IonPlot, PrintsTheLastScreenDisplay) {
    IonFixture f;
    f.Load(ScanRunOf(
        {ScanOf(60000, {{69.0, 10}}), ScanOf(120000, {{69.0, 20}}), ScanOf(180000, {{69.0, 30}})}));
    f.doc->m_bShowSampleName = 1;
    CMSIonView& v = f.OpenByMass(69.0f);
    f.fixture.platform.PrintView(v, false);
    ASSERT_EQ(f.fixture.platform.m_printed.size(), 1u);
    const RecordingDC& page = *f.fixture.platform.m_printed[0];
    const auto texts = page.CallsOf(DrawCall::TextOut);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "Sample Yellow extract    Ion mass 69.0");
    EXPECT_EQ(texts[0].font.height, 140);
    EXPECT_EQ(page.CallsOf(DrawCall::LineTo).front().x, 6000); // the trace's last point
}

// --- Ion selection ---------------------------------------------------------------

// Runs the Ion List on labels, choosing the given list positions.
CIonListDlg RunIonList(const std::vector<std::string>& labels, std::vector<int> positions,
                       ScriptedPlatform& platform, std::vector<std::string>* listed = nullptr) {
    CIonListDlg dlg;
    dlg.m_nIonCount = static_cast<int16_t>(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        dlg.m_astrIonLabel[i + 1] = labels[i];
    }
    DialogScript script;
    script.templateId = CIonListDlg::IDD;
    script.fill = [positions, listed](ScriptedDialogWindow& w) {
        if (listed) {
            *listed = w.m_lists[CIonListDlg::IDC_IONS];
        }
        for (int p : positions) {
            w.ListSetSel(CIonListDlg::IDC_IONS, p, true);
        }
    };
    platform.m_dialogScripts.push_back(script);
    dlg.DoModal(&platform);
    return dlg;
}

TEST(IonList, ListsLabelsByValueThenTic) {
    ScriptedPlatform platform;
    std::vector<std::string> listed;
    const CIonListDlg dlg = RunIonList({"131.0", "69.0", "219.0"}, {0}, platform, &listed);
    EXPECT_EQ(listed, (std::vector<std::string>{"69.0", "131.0", "219.0", "TIC"}));
    ASSERT_EQ(dlg.m_nSelected, 1);
    EXPECT_EQ(dlg.m_anSelected[0], 2);

    // Equal values keep their table order; a name that is not a number sorts first.
    const CIonListDlg same =
        RunIonList({"91.0", "Benzene", "91.00"}, {0, 1, 2, 3}, platform, &listed);
    EXPECT_EQ(listed, (std::vector<std::string>{"Benzene", "91.0", "91.00", "TIC"}));
    EXPECT_EQ(same.m_nSelected, 4);
    EXPECT_EQ((std::vector<int16_t>{same.m_anSelected[0], same.m_anSelected[1],
                                    same.m_anSelected[2], same.m_anSelected[3]}),
              (std::vector<int16_t>{2, 1, 3, CMSIonView::kTicIon}));
}

TEST(IonList, OkWithNothingChosenWarnsAndStaysOpen) {
    ScriptedPlatform platform;
    CIonListDlg dlg;
    dlg.m_nIonCount = 1;
    dlg.m_astrIonLabel[1] = "69.0";
    ScriptedDialogWindow window;
    dlg.m_pWindow = &window;
    dlg.m_pPlatform = &platform;
    dlg.OnInitDialog();
    dlg.OnOK();
    ASSERT_EQ(platform.m_messages.size(), 1u);
    EXPECT_EQ(platform.m_messages[0].text, "Please select ions from the list");
    EXPECT_FALSE(window.m_result.has_value());
    // A double-click chooses the entry and closes as OK.
    window.ListSetSel(CIonListDlg::IDC_IONS, 0, true);
    dlg.OnListNotify(CIonListDlg::IDC_IONS, LBN_DBLCLK);
    EXPECT_EQ(window.m_result, IDOK);
    EXPECT_EQ(dlg.m_strIonMass, "69.0");
}

// Entries 2 and 5 (55.0 and 91.0): the window of 91.0 opens first, its first
// draw opens the window of 55.0, which ends on top.
TEST(IonList, ChosenIonsOpenInReverseOrder) {
    IonFixture f;
    f.Load(ScanRunOf(
        {ScanOf(60000, {{43.0, 1}, {57.0, 2}, {55.0, 3}, {71.0, 4}, {91.0, 5}, {105.0, 6}})}));
    CMSIonView& first = f.OpenByIon(1);
    DialogScript script;
    script.templateId = CIonListDlg::IDD;
    script.fill = [](ScriptedDialogWindow& w) {
        w.ListSetSel(CIonListDlg::IDC_IONS, 1, true);
        w.ListSetSel(CIonListDlg::IDC_IONS, 4, true);
    };
    f.fixture.platform.m_dialogScripts.push_back(script);
    f.fixture.mainFrame.m_sent.clear();
    first.OnViewListIons();
    ASSERT_EQ(f.fixture.mainFrame.m_sent.size(), 1u);
    EXPECT_EQ(f.fixture.mainFrame.m_sent[0].message, WM_OPEN_ION_WINDOW);
    EXPECT_EQ(f.doc->m_nPendingIonWindows, 1);
    CMSIonView& second = f.OpenWindow();
    EXPECT_EQ(second.m_strTitle, "ion mass 91.00");
    EXPECT_EQ(f.fixture.mainFrame.m_sent.size(), 2u); // its draw asked for the next
    CMSIonView& third = f.OpenWindow();
    EXPECT_EQ(third.m_strTitle, "ion mass 55.00");
    EXPECT_EQ(third.m_plAbund[1], 3);
    EXPECT_EQ(f.fixture.mainFrame.m_sent.size(), 2u);
    EXPECT_EQ(f.doc->m_nPendingIonWindows, 0);
}

// Select Ion in an ion window remembers the mass in tenths: an integer in
// the profile, the general-format text in a private file.
TEST(SelectIon, RemembersTheMassInTenths) {
    for (const bool privateFile : {false, true}) {
        IonFixture f;
        if (privateFile) {
            f.fixture.userName = "kw";
            f.fixture.iniPath = "/users/kw/zentrova.ini";
        }
        f.Load(ScanRunOf({ScanOf(60000, {{69.0, 5}})}));
        CMSIonView& v = f.OpenByIon(1);
        DialogScript typed;
        typed.fill = [](ScriptedDialogWindow& w) {
            w.SetItemText(CSelectIonDlg::IDC_ION_MASS, "69.15");
        };
        f.fixture.platform.m_dialogScripts.push_back(typed);
        v.OnViewSelectIon();
        EXPECT_FLOAT_EQ(f.doc->m_fSelectedMass, 69.15f);
        const std::string file = privateFile ? f.fixture.iniPath : f.fixture.profilePath;
        EXPECT_EQ(ini::ReadValue(f.fixture.files, file, "Display", "Ion Mass"),
                  privateFile ? "691.5" : "691");
        std::string offered;
        DialogScript look;
        look.fill = [&offered](ScriptedDialogWindow& w) {
            offered = w.GetItemText(CSelectIonDlg::IDC_ION_MASS);
        };
        look.press = IDCANCEL;
        f.fixture.platform.m_dialogScripts.push_back(look);
        v.OnViewSelectIon();
        EXPECT_EQ(offered, "69.1");
    }
}

TEST(SelectIon, MassOutsideTheRangeKeepsTheDialogOpen) {
    ScriptedPlatform platform;
    CSelectIonDlg dlg;
    ScriptedDialogWindow window;
    dlg.m_pWindow = &window;
    dlg.m_pPlatform = &platform;
    window.SetItemText(CSelectIonDlg::IDC_ION_MASS, "10000");
    dlg.OnOK();
    EXPECT_FALSE(window.m_result.has_value());
    EXPECT_FALSE(platform.m_messages.empty());
}

// Sum Ions: the window becomes a sum even when the dialog is cancelled; an
// added ion is summed scan by scan, named in the title, and its peaks are
// marked with the window's.
TEST(SumIons, AddsAnIonAndItsPeaks) {
    IonFixture f;
    f.fixture.files.Add("/data/RUN1.D/data.prc", std::string("Ret.,\n"
                                                             "1.0300,69,First,a,b,c,d,0,0,0,0\n"
                                                             "1.0100,91,Added,a,b,c,d,0,0,0,0\n"));
    f.Load(ScanRunOf(
        {ScanOf(60600, {{69.0, 10}, {91.0, 1}}), ScanOf(61800, {{69.0, 20}, {91.0, 2}})}));
    CMSIonView& v = f.OpenByIon(1);
    DialogScript cancel;
    cancel.press = IDCANCEL;
    f.fixture.platform.m_dialogScripts.push_back(cancel);
    v.OnViewSumIons();
    CCmdUI baseline(ID_VIEW_BASE_LINE);
    v.OnUpdateViewBaseLine(&baseline);
    EXPECT_FALSE(baseline.m_bEnabled);
    EXPECT_EQ(v.m_strTitle, "ion mass 69.00");

    DialogScript add;
    add.fill = [](ScriptedDialogWindow& w) { w.ListSetSel(CIonListDlg::IDC_IONS, 1, true); };
    f.fixture.platform.m_dialogScripts.push_back(add);
    v.OnViewSumIons();
    EXPECT_EQ(v.m_plAbund[1], 11);
    EXPECT_EQ(v.m_plAbund[2], 22);
    EXPECT_EQ(v.m_lMaxAbund, 26);
    EXPECT_EQ(v.m_strTitle, "ion mass 69.00+91.0");
    ASSERT_EQ(v.m_nIonPeaks, 2);
    EXPECT_EQ(v.m_pstrIonPeakName[0], "Added");
    EXPECT_EQ(std::string(v.m_pchPeakMark.begin(), v.m_pchPeakMark.end()), " pp");
    EXPECT_EQ(v.m_plPeakIndex[1], 0);
    EXPECT_EQ(v.m_plPeakIndex[2], 1);
    RecordingDC dc({400, 400});
    v.OnDraw(&dc);
    EXPECT_EQ(v.m_strSampleLine, "Sample Yellow extract    Ion mass 69.00+91.0");
}

} // namespace

namespace {

// A full scan: sixty masses and more per scan, 40.0 to 100.0 in steps of
// one, plus a few off the whole numbers.
writers::ScanRun FullScanRun() {
    std::vector<writers::ScanRecord> scans;
    for (int s = 0; s < 3; ++s) {
        std::vector<std::pair<double, double>> pairs;
        for (int m = 40; m <= 100; ++m) {
            pairs.push_back({static_cast<double>(m), 10.0 * (s + 1)});
        }
        if (s == 1) {
            pairs.push_back({68.7, 1000.0}); // counts for 69
            pairs.push_back({131.75, 5.0});  // counts for 132
        }
        scans.push_back(ScanOf(60000 + 1000 * s, pairs));
    }
    return ScanRunOf(scans);
}

// A full-scan run lists the whole-number masses that occur, with the number
// of scans each occurs in, and its entries open mass windows.
TEST(FullScan, ListsWholeNumberMassesAndOpensMassWindows) {
    IonFixture f;
    f.Load(FullScanRun());
    ASSERT_TRUE(ReadNominalMasses(*f.doc, &f.fixture.platform));
    ASSERT_EQ(f.doc->m_bFullScan, 1);
    ASSERT_EQ(f.doc->m_alNominalMass.size(), 62u);
    EXPECT_EQ(f.doc->m_alNominalMass.front(), 40);
    EXPECT_EQ(f.doc->m_alNominalScans.front(), 3);
    EXPECT_EQ(f.doc->m_alNominalMass.back(), 132);
    EXPECT_EQ(f.doc->m_alNominalScans.back(), 1);
    EXPECT_TRUE(f.fixture.platform.m_messages.empty()); // no ion-table limit message

    CMSIonView& tic = f.OpenByIon(CMSIonView::kTicIon);
    std::vector<std::string> listed;
    DialogScript script;
    script.templateId = CIonListDlg::IDD;
    script.fill = [&listed](ScriptedDialogWindow& w) {
        listed = w.m_lists[CIonListDlg::IDC_IONS];
        w.ListSetSel(CIonListDlg::IDC_IONS, 29, true); // 69
        w.ListSetSel(CIonListDlg::IDC_IONS, 61, true); // 132
    };
    f.fixture.platform.m_dialogScripts.push_back(script);
    tic.OnViewListIons();
    ASSERT_EQ(listed.size(), 63u);
    EXPECT_EQ(listed[29], "69    3 scans");
    EXPECT_EQ(listed.back(), "TIC");
    EXPECT_FLOAT_EQ(f.doc->m_fSelectedMass, 132.0f);
    CMSIonView& last = f.OpenWindow();
    EXPECT_EQ(last.m_strTitle, "ion mass 132.0");
    EXPECT_EQ(last.m_plAbund[2], 5);
    CMSIonView& first = f.OpenWindow();
    EXPECT_EQ(first.m_strTitle, "ion mass 69.0");
    EXPECT_EQ(first.m_plAbund[1], 10);
    EXPECT_EQ(first.m_plAbund[2], 1020);

    // Sum Ions adds a listed mass the same way.
    DialogScript add;
    add.fill = [](ScriptedDialogWindow& w) { w.ListSetSel(CIonListDlg::IDC_IONS, 61, true); };
    f.fixture.platform.m_dialogScripts.push_back(add);
    first.OnViewSumIons();
    EXPECT_EQ(first.m_plAbund[2], 1025);
    EXPECT_EQ(first.m_strTitle, "ion mass 69.0+132.0");
}

TEST(FullScan, ASelectedIonRunKeepsItsIonTable) {
    IonFixture f;
    f.Load(ScanRunOf(
        {ScanOf(60000, {{131.0, 5}, {202.0, 6}}), ScanOf(61000, {{131.0, 7}, {202.0, 8}})}));
    ReadNominalMasses(*f.doc, &f.fixture.platform);
    EXPECT_EQ(f.doc->m_bFullScan, 0);
    EXPECT_TRUE(f.doc->m_alNominalMass.empty());
}

} // namespace

namespace {

// Long work and its cancellation. A run of 1,000 scans reports progress at
// every 256th scan and at its end.
constexpr int kLongRunScans = 1000;

writers::ScanRun LongRun(bool fullScan) {
    std::vector<writers::ScanRecord> scans;
    for (int s = 0; s < kLongRunScans; ++s) {
        std::vector<std::pair<double, double>> pairs;
        if (fullScan) {
            for (int m = 40; m <= 100; ++m) {
                pairs.push_back({m + 0.05 * (s % 3), 1.0 + s % 7});
            }
        } else {
            pairs = {{69.0, 5.0 + s % 11}, {131.0, 7.0}};
        }
        scans.push_back(ScanOf(60000 + 100 * s, pairs));
    }
    return ScanRunOf(scans);
}

DialogScript ChooseListEntry(int position) {
    DialogScript script;
    script.templateId = CIonListDlg::IDD;
    script.fill = [position](ScriptedDialogWindow& w) {
        w.ListSetSel(CIonListDlg::IDC_IONS, position, true);
    };
    return script;
}

// Each piece of work reports from 0 up to done and never goes back.
void ExpectMonotonicToDone(const ScriptedPlatform& ui) {
    ASSERT_FALSE(ui.m_progressStarts.empty());
    for (size_t piece = 0; piece < ui.m_progressStarts.size(); ++piece) {
        SCOPED_TRACE("piece of work " + std::to_string(piece));
        const size_t from = ui.m_progressStarts[piece];
        const size_t to = piece + 1 < ui.m_progressStarts.size() ? ui.m_progressStarts[piece + 1]
                                                                 : ui.m_progress.size();
        ASSERT_GE(to - from, 2u);
        for (size_t i = from; i < to; ++i) {
            EXPECT_GE(ui.m_progress[i], 0.0);
            EXPECT_LE(ui.m_progress[i], 1.0);
            if (i > from) {
                EXPECT_GE(ui.m_progress[i], ui.m_progress[i - 1]) << "report " << i;
            }
        }
        EXPECT_DOUBLE_EQ(ui.m_progress[to - 1], 1.0);
    }
}

TEST(LongWork, ListIonsOnAFullScanRunReportsProgressUpToDone) {
    IonFixture f;
    f.Load(LongRun(true));
    CMSIonView& tic = f.OpenByIon(CMSIonView::kTicIon);
    ScriptedPlatform& ui = f.fixture.platform;
    ui.m_progress.clear();
    ui.m_progressStarts.clear();
    ui.m_progressEnds.clear();
    ui.m_dialogScripts.push_back(ChooseListEntry(29)); // 69
    f.fixture.mainFrame.m_sent.clear();
    tic.OnViewListIons();
    ASSERT_EQ(f.fixture.mainFrame.m_sent.size(), 1u);
    // Two passes: the masses of the scans, then the mass window chosen.
    ASSERT_EQ(ui.m_progressEnds, (std::vector<bool>{false, false}));
    EXPECT_EQ(ui.m_waitDepth, 0);
    ExpectMonotonicToDone(ui);
    // The mass list tells every block of scans; the mass window, summed
    // where the values lie, at least where it starts and where it is done.
    ASSERT_EQ(ui.m_progressStarts.size(), 2u);
    EXPECT_EQ(ui.m_progressStarts[1], kLongRunScans / 256 + 1);
    EXPECT_GE(ui.m_progress.size() - ui.m_progressStarts[1], 2u);
    // The window takes what the command summed and reads nothing more.
    ASSERT_EQ(f.doc->m_preparedMassWindows.size(), 1u);
    f.fixture.files.Add(kRun, Bytes{}); // a window that read the file now would find nothing
    CMSIonView& window = f.OpenWindow();
    EXPECT_TRUE(f.doc->m_preparedMassWindows.empty());
    EXPECT_EQ(window.m_strTitle, "ion mass 69.0");
    for (int s = 1; s <= kLongRunScans; ++s) {
        ASSERT_EQ(window.m_plAbund[static_cast<size_t>(s)], 1 + (s - 1) % 7) << "scan " << s;
    }
}

// Esc during any pass of List Ions, Select Ion or Sum Ions leaves the
// document and the windows as they were before the command: no window is
// asked for, nothing is added, and the next use runs the pass again.
TEST(LongWork, CancellingLeavesTheDocumentAndTheWindowsAsTheyWere) {
    struct Case {
        const char* name;
        bool fullScan;
        bool listedBefore; // the mass list made before the command
        int cancelAt;      // the progress report answered with "stop", from 1
        bool afterDialog;  // the pass cancelled comes after the Ion List
    };
    for (const Case c : {Case{"the mass list", true, false, 2, false},
                         Case{"the mass window of a listed mass", true, true, 2, true},
                         Case{"the ion table", false, true, 1, false}}) {
        SCOPED_TRACE(c.name);
        IonFixture f;
        f.Load(LongRun(c.fullScan));
        // A window by mass: the ion table is still to be read.
        CMSIonView& host = f.OpenByMass(131.0f);
        ScriptedPlatform& ui = f.fixture.platform;
        if (c.listedBefore) {
            ASSERT_TRUE(ReadNominalMasses(*f.doc, &ui));
        }
        const BOOL nominalPending = f.doc->m_bNominalPending;
        const BOOL ionsPending = f.doc->m_bIonsPending;
        const int16_t ions = f.doc->m_nIons;
        const auto times = f.doc->m_pfTime;
        const size_t listed = f.doc->m_alNominalMass.size();
        ui.m_dialogScripts.push_back(ChooseListEntry(0));
        ui.m_progress.clear();
        ui.m_progressEnds.clear();
        ui.m_messages.clear();
        ui.m_cancelAtReport = c.cancelAt;
        f.fixture.mainFrame.m_sent.clear();

        host.OnViewListIons();
        EXPECT_TRUE(f.fixture.mainFrame.m_sent.empty());
        ASSERT_FALSE(ui.m_progressEnds.empty());
        EXPECT_EQ(ui.m_progressEnds.back(), true);
        EXPECT_EQ(ui.m_waitDepth, 0);
        EXPECT_EQ(ui.m_dialogScripts.size(), c.afterDialog ? 0u : 1u);
        EXPECT_EQ(f.doc->m_bNominalPending, nominalPending);
        EXPECT_EQ(f.doc->m_bIonsPending, ionsPending);
        EXPECT_EQ(f.doc->m_nIons, ions);
        EXPECT_EQ(f.doc->m_pfTime, times);
        EXPECT_EQ(f.doc->m_alNominalMass.size(), listed);
        EXPECT_FLOAT_EQ(f.doc->m_fSelectedMass, -1.0f);
        EXPECT_EQ(f.doc->m_nPendingIonWindows, 0);
        EXPECT_TRUE(f.doc->m_preparedMassWindows.empty());
        EXPECT_TRUE(ui.m_messages.empty());

        // Without Esc the same command runs to its end.
        ui.m_cancelAtReport = 0;
        if (c.afterDialog) {
            ui.m_dialogScripts.push_back(ChooseListEntry(0));
        }
        host.OnViewListIons();
        ASSERT_EQ(f.fixture.mainFrame.m_sent.size(), 1u);
        EXPECT_TRUE(ui.m_dialogScripts.empty());
        EXPECT_EQ(f.doc->m_bFullScan, c.fullScan ? 1 : 0);
        EXPECT_EQ(f.doc->m_nIons, c.fullScan ? 0 : 2);
        CMSIonView& opened = f.OpenWindow();
        EXPECT_EQ(opened.m_plAbund[1], c.fullScan ? 1 : 5); // entry 0: mass 40, or ion 69
    }
}

TEST(LongWork, CancelledSelectIonAndSumIonsChangeNothing) {
    IonFixture f;
    f.Load(LongRun(true));
    ScriptedPlatform& ui = f.fixture.platform;
    ASSERT_TRUE(ReadNominalMasses(*f.doc, &ui));
    CMSIonView& v = f.OpenByMass(69.0f);
    const std::vector<int32_t> abund = v.m_plAbund;
    const std::string title = v.m_strTitle;
    const BOOL summed = v.m_bSummed;
    const int16_t current = f.doc->m_nCurrentIon;
    f.fixture.mainFrame.m_sent.clear();

    DialogScript typed;
    typed.fill = [](ScriptedDialogWindow& w) { w.SetItemText(CSelectIonDlg::IDC_ION_MASS, "91"); };
    ui.m_dialogScripts.push_back(typed);
    ui.m_progress.clear();
    ui.m_cancelAtReport = 1;
    v.OnViewSelectIon();
    EXPECT_TRUE(f.fixture.mainFrame.m_sent.empty());
    EXPECT_FLOAT_EQ(f.doc->m_fSelectedMass, -1.0f);
    EXPECT_FALSE(ini::ReadValue(f.fixture.files, f.fixture.profilePath, "Display", "Ion Mass"));
    EXPECT_TRUE(f.doc->m_preparedMassWindows.empty());

    ui.m_dialogScripts.push_back(ChooseListEntry(51)); // 91
    ui.m_progress.clear();
    v.OnViewSumIons();
    EXPECT_EQ(ui.m_progressEnds.back(), true);
    EXPECT_EQ(v.m_plAbund, abund);
    EXPECT_EQ(v.m_strTitle, title);
    EXPECT_EQ(v.m_bSummed, summed);
    EXPECT_EQ(v.m_bSumPending, 0);
    EXPECT_EQ(f.doc->m_nCurrentIon, current);

    ui.m_cancelAtReport = 0;
    ui.m_dialogScripts.push_back(ChooseListEntry(51));
    ui.m_progress.clear();
    ui.m_progressStarts.clear();
    v.OnViewSumIons();
    ExpectMonotonicToDone(ui);
    EXPECT_EQ(v.m_strTitle, title + "+91.0");
    EXPECT_EQ(v.m_plAbund[1], 2 * abund[1]);
}

} // namespace
