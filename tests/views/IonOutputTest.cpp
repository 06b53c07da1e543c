// Save Metafile, Copy and Slice Info in the ion window: its placeable
// header and mapping, the picture element by element and through wmf2svg,
// and its slice file: the dialog's default range with the last scan, the
// abundances as numbers, the range messages, Reduced, scans missing from
// the range, the ".slc" rule.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "fixtures/DocumentFixture.h"
#include "fixtures/MetafileRecords.h"
#include "fixtures/ScanFiles.h"
#include "views/chromatogram/SliceInfoDlg.h"
#include "views/ion/MSIonView.h"

namespace {

using fixtures::ScanOf;
using fixtures::ScanRunOf;
using D = CSliceInfoDlg;

// Each test builds an IonHost, which loads a six-scan run into an in-memory file system, opens a
// window on mass 69 and draws it once. The tests then queue the answers a user would give, a
// dialog script and a file name, before sending the command, because the command uses them while
// it runs. Results are read back from the scripted platform's messages and clipboard and from the
// files written. The slice cases are table rows, each run on a new host, so nothing queued or
// changed by one reaches the next.
constexpr const char* kRun = "/data/RUN1.D/DATA.MS";

// Six scans a second apart from minute 1, mass 69 at 1523, 1600, ... 2000.
struct IonHost {
    // The order matters: the selected mass is set before the view's initial update, so the window
    // extracts by mass, and the view has its window and platform before that update runs. The
    // closing draw puts the host in the state of a window already on screen when a command
    // arrives.
    explicit IonHost(const std::string& sampleName = "Yellow extract") {
        std::vector<writers::ScanRecord> scans;
        const int32_t abundances[] = {1523, 1600, 1700, 1800, 1900, 2000};
        for (int i = 0; i < 6; ++i) {
            // Times are in milliseconds, so the scans lie at 1, 1.016667, 1.033333, 1.05, 1.066667
            // and 1.083333 minutes. The 131.0 entry lies outside the window of mass 69 and must
            // not show in any sum.
            scans.push_back(ScanOf(60000 + 1000 * i, {{69.0, abundances[i]}, {131.0, 5}}));
        }
        writers::ScanRun run = ScanRunOf(scans);
        run.sampleName = sampleName;
        fx.files.Add(kRun, fixtures::ScanFile(run));
        doc = fx.Open(kRun);
        doc->m_fSelectedMass = 69.0f;
        view = std::make_unique<CMSIonView>(doc->Settings());
        view->m_pWindow = &window;
        view->m_pPlatform = &fx.platform;
        doc->AddView(view.get());
        view->OnInitialUpdate();
        RecordingDC dc({500, 400});
        view->OnPrepareDC(&dc);
        view->OnDraw(&dc);
    }
    // The view is taken off the document while both still exist. The members then go in reverse
    // order: the view before the window it points to, and the document before the fixture it was
    // opened from.
    ~IonHost() { doc->RemoveView(view.get()); }
    // Scans count from 1, so Time(1) is 1.0 minute and Time(4) is 1.05.
    float Time(int scan) const { return view->m_pfTime[static_cast<size_t>(scan)]; }

    DocumentFixture fx;
    std::unique_ptr<CKelvorinDoc> doc;
    TestViewWindow window{CRect{0, 0, 500, 400}};
    std::unique_ptr<CMSIonView> view;
};

// The parser is given the metafile proper, so the placeable header in front of it is cut off. The
// file must be at least that long.
Bytes Tail(const Bytes& file) {
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(kPlaceableHeaderBytes), file.end());
}

TEST(IonMetafile, HeaderMappingAndTheDrawingElementByElement) {
    IonHost h;
    ASSERT_EQ(h.view->m_lPoints, 6);
    h.doc->m_bShowSampleName = 1;
    h.fx.platform.m_saveFileAnswers.push_back("/out/ion.1");
    ASSERT_TRUE(h.view->OnCmdMsg(ID_SAVE_METAFILE, nullptr));
    const Bytes* file = h.fx.files.Get("/out/ion.1"); // the name has a point: kept
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Bytes(file->begin(), file->begin() + 22),
              Bytes({0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0x9C, 0xFF, 0x00, 0x00, 0xB0,
                     0x04, 0xB0, 0x04, 0x2C, 0x01, 0x00, 0x00, 0x00, 0x00, 0xA1, 0xA9}));
    EXPECT_EQ(h.view->m_bExporting, 0);
    std::string error;
    const std::optional<WmfFile> wmf = ParseMetafile(Tail(*file), &error);
    ASSERT_TRUE(wmf) << error;
    const std::vector<PictureElement> played = ReplayMetafile(*wmf);
    // The next checks index the first three elements, so a shorter picture has to stop the test
    // here.
    ASSERT_GT(played.size(), 3u);
    // The ion window sets the anisotropic mapping in the metafile first.
    EXPECT_EQ(Describe(played[0]), "MapMode 8");
    EXPECT_EQ(Describe(played[1]), "WindowExt 7200,7200");
    EXPECT_EQ(Describe(played[2]), "WindowOrg -900,-600");

    RecordingDC recording({500, 400}, false, true);
    // The saved picture opens with this mode, so the reference recording sets it before drawing;
    // the two lists can then be compared index by index.
    recording.SetMapMode(MM_ANISOTROPIC);
    h.view->ExportPicture().draw(recording);
    const std::vector<PictureElement> expected = ReplayRecording(recording.Calls());
    // Equal lengths are required first, since the loop indexes both lists by the length of one.
    ASSERT_EQ(played.size(), expected.size());
    for (size_t i = 0; i < played.size(); ++i) {
        ASSERT_EQ(played[i], expected[i])
            << i << ": " << Describe(played[i]) << "\n    vs " << Describe(expected[i]);
    }
    // The converter gets the whole file, placeable header included, unlike the parser above.
    const std::optional<std::string> svg = ConvertWithWmf2svg(*file, &error);
    ASSERT_TRUE(svg) << error;
    EXPECT_NE(svg->find("Ion mass 69.0"), std::string::npos);

    ASSERT_TRUE(h.view->OnCmdMsg(ID_EDIT_COPY, nullptr));
    // Copy must yield the same bytes as Save Metafile, header included.
    EXPECT_EQ(h.fx.platform.m_clipboardMetafile, *file);
    EXPECT_EQ(h.fx.platform.m_clipboardPictureSize, CSize(12000, 9000));
}

// The three numbers name the button chosen in each pair: dataPoints 0 is full and 1 reduced,
// record 0 is the slice alone and 1 adds the time, header 0 writes the header and 1 leaves it out.
// An empty message means no message box is expected, and a written of nullopt means no file.
struct IonSliceCase {
    const char* name;
    std::function<void(IonHost&)> setup = {};
    int dataPoints = 0, record = 0, header = 1;
    std::optional<std::string> start = {}, stop = {}; // nullopt: the dialog's default
    std::optional<std::string> written = "/out/RUN1.slc";
    std::string message = {};
    std::vector<std::string> lines = {};
};

// The start picks the scan at or before it, and the stop includes a scan at its own time. A start
// of 1.02 therefore begins at 1.016667, and 1.04 begins at 1.033333 with abundance 1700.
const std::vector<IonSliceCase>& IonSliceCases() {
    static const std::vector<IonSliceCase> cases = {
        {.name = "the dialog's default range exports every scan, the last one too",
         .lines = {"1523.000000", "1600.000000", "1700.000000", "1800.000000", "1900.000000",
                   "2000.000000"}},
        {.name = "Retention Time && Slice",
         .record = 1,
         .start = "1.02",
         .stop = "1.05",
         .lines = {"1.016667,1600.000000", "1.033333,1700.000000", "1.050000,1800.000000"}},
        {.name = "the header: the window's sample line, the file, the times typed",
         .header = 0,
         .start = "1.04",
         .stop = "1.05",
         .lines = {"Sample Yellow extract    Ion mass 69.0", "File:    /data/RUN1.D/DATA.MS",
                   "Start Time:    1.040000", "Stop Time:    1.050000", "1700.000000",
                   "1800.000000"}},
        {.name = "a reversed range",
         .start = "1.05",
         .stop = "1.01",
         .written = std::nullopt,
         .message = "Start retention time should be smaller than the stop retention time."},
        {.name = "a stop after the run",
         .start = "1",
         .stop = "1.2",
         .written = std::nullopt,
         .message = "Stop retention time should be smaller or equal to the total run time."},
        {.name = "a start before the first scan",
         .start = "0.9",
         .stop = "1.05",
         .written = std::nullopt,
         .message = "Start retention time should be larger or equal to the start recording time"},
        {.name = "a start just before the first scan passes the check but has no scan at or "
                 "before it",
         .start = "0.9995",
         .stop = "1.05",
         .written = std::nullopt,
         .message = "No scan was recorded at or before the start retention time; no slice file "
                    "was written."},
        {.name = "Reduced: the window's range, up to the scan before its last",
         .setup =
             [](IonHost& h) {
                 h.view->m_fTimeFrom = h.Time(1);
                 // The range runs from 1.0 to 1.05 minutes, scans 1 to 4; scan 4 with 1800 is left
                 // out, so three lines remain.
                 h.view->m_fTimeTo = h.Time(4);
             },
         .dataPoints = 1,
         .lines = {"1523.000000", "1600.000000", "1700.000000"}},
        {.name = "Reduced with no scan after the start up to the stop",
         .setup =
             [](IonHost& h) {
                 h.view->m_fTimeFrom = h.Time(2);
                 // Start and stop are both scan 2, which leaves no scan after the start.
                 h.view->m_fTimeTo = h.Time(2);
             },
         .dataPoints = 1,
         .written = std::nullopt,
         .message = "No scan was recorded after the start retention time up to the stop "
                    "retention time; no slice file was written."},
    };
    return cases;
}

void RunIonSlice(IonHost& h, const IonSliceCase& c, const std::string& chosen) {
    if (c.setup) {
        c.setup(h);
    }
    DialogScript script;
    script.templateId = D::IDD;
    // The script refers to the case instead of copying it, so the case must outlive the command;
    // the static table ensures that. Both buttons of each pair are written, so one is on and the
    // other off whatever the dialog preset.
    script.fill = [&c](ScriptedDialogWindow& w) {
        w.m_check[D::IDC_FULL] = c.dataPoints == 0;
        w.m_check[D::IDC_REDUCED] = c.dataPoints == 1;
        w.m_check[D::IDC_SLICE] = c.record == 0;
        w.m_check[D::IDC_TIME_AND_SLICE] = c.record == 1;
        w.m_check[D::IDC_HEADER] = c.header == 0;
        w.m_check[D::IDC_NO_HEADER] = c.header == 1;
        // Without a text the field is left alone, and the dialog's own default is what gets used.
        if (c.start) {
            w.m_text[D::IDC_START] = *c.start;
        }
        if (c.stop) {
            w.m_text[D::IDC_STOP] = *c.stop;
        }
    };
    h.fx.platform.m_dialogScripts.push_back(script);
    h.fx.platform.m_saveFileAnswers.push_back(chosen);
    // The command counts as handled even when the range is refused, so this holds for the error
    // cases too.
    ASSERT_TRUE(h.view->OnCmdMsg(ID_SAVE_SLICE_INFO, nullptr));
}

TEST(IonSlice, Cases) {
    for (const IonSliceCase& c : IonSliceCases()) {
        SCOPED_TRACE(c.name);
        IonHost h;
        // Only messages raised by the command itself are to be counted.
        h.fx.platform.m_messages.clear();
        RunIonSlice(h, c, "/out/RUN1");
        if (c.message.empty()) {
            EXPECT_TRUE(h.fx.platform.m_messages.empty()) << h.fx.platform.m_messages[0].text;
        } else {
            ASSERT_EQ(h.fx.platform.m_messages.size(), 1u);
            EXPECT_EQ(h.fx.platform.m_messages[0].text, c.message);
            EXPECT_EQ(h.fx.platform.m_messages[0].caption, "Error");
            // The mask keeps only the icon bits, so the buttons of the message box are not tested.
            EXPECT_EQ(h.fx.platform.m_messages[0].type & MB_ICONMASK, MB_ICONSTOP);
        }
        // Listing the directory also shows a stray file, such as one saved under the bare name
        // RUN1.
        const std::vector<std::string> files = h.fx.files.ListDirectory("/out");
        if (!c.written) {
            EXPECT_TRUE(files.empty());
            continue;
        }
        ASSERT_EQ(files, std::vector<std::string>{"RUN1.slc"});
        const Bytes& bytes = *h.fx.files.Get(*c.written);
        std::string expected;
        for (const std::string& line : c.lines) {
            // Every line ends in a carriage return and line feed, the last one included.
            expected += line + "\r\n";
        }
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    }
}

TEST(IonSlice, DialogDefaultsAndAPercentSignInTheSampleLine) {
    // The sample name holds printf conversions, which must reach the header unchanged and not be
    // taken as a format.
    IonHost h("50% B %s %n");
    std::map<int, std::string> texts;
    DialogScript script;
    script.templateId = D::IDD;
    script.fill = [&texts](ScriptedDialogWindow& w) {
        // The texts are copied before anything is typed, so they are the dialog's defaults.
        texts = w.m_text;
        w.m_check[D::IDC_HEADER] = 1;
        w.m_check[D::IDC_NO_HEADER] = 0;
    };
    h.fx.platform.m_dialogScripts.push_back(script);
    h.fx.platform.m_saveFileAnswers.push_back("/out/pct");
    h.view->OnSaveSliceInfo();
    EXPECT_EQ(texts[D::IDC_START], "1");
    // The default shows six significant digits, slightly below the last scan's 1.083333; the first
    // slice case checks that this scan is still exported.
    EXPECT_EQ(texts[D::IDC_STOP], "1.08333");
    const Bytes* bytes = h.fx.files.Get("/out/pct.slc");
    ASSERT_NE(bytes, nullptr);
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "Sample 50% B %s %n    Ion mass 69.0");
    // The header choice is stored as 0 for on, and the fallback of -1 would reveal a value that
    // was not written.
    EXPECT_EQ(h.fx.Context().settings.ReadInt("Text File", "Header", -1), 0);
}

} // namespace
