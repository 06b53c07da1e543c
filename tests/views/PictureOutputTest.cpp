// Save Metafile and Copy in the chromatogram window: the file's header and
// name, the export drawing recorded element by element, the labels two
// sizes smaller, the clipboard's picture and its declared size, and a file
// that cannot be written.
#include <gtest/gtest.h>

#include "fixtures/MetafileRecords.h"
#include "tests/views/SyntheticRun.h"
#include "views/chromatogram/PictureExport.h"
#include "views/chromatogram/PlotText.h"

namespace {

using synthetic::LoadGcRun;
using synthetic::LoadPeaks;
using synthetic::PlotHost;

// The 22 bytes that open a saved picture whatever name was chosen. They are compared as they
// stand, so a change to any value in the header has to be made here too.
const Bytes kChromatogramHeader = {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0xA8, 0xFD,
                                   0x00, 0x00, 0x20, 0x1C, 0x20, 0x1C, 0x08, 0x07,
                                   0x00, 0x00, 0x00, 0x00, 0xB1, 0xAD};

// A run with peaks and every element of the plot switched on.
void LoadFullPicture(CKelvorinDoc& doc) {
    // 2400 samples at 0.25 s make 600 s, a run of 10 minutes. The peaks sit at samples 600 and
    // 1500, which is 150 s and 375 s, the retention times given to LoadPeaks below. The two calls
    // have to be changed together.
    LoadGcRun(doc, synthetic::Signal(2400, {{600, 800, 12}, {1500, 500, 20}}, 10), 0.25f);
    // Retention times are in seconds but the start and end in minutes: 150 s is 2.5 minutes,
    // between 2.3 and 2.7. The second peak has no name, so it gets a retention time in the drawing
    // where the first gets its label.
    LoadPeaks(doc, {{"Benzene", 150.0f, 2.3, 2.7, 10, 10}, {"", 375.0f, 6.0, 6.5, 10, 10}});
    doc.m_strSampleName = "MIX 10%";
    doc.m_strSampleDesc = "split 1:50";
    doc.m_strInfo[2] = "Date & Time: 12-31-2026 11:00";
    doc.m_bFromResultFile = 1;
    doc.m_bShowSampleName = doc.m_bShowSampleDesc = doc.m_bShowFileName = 1;
    doc.m_bShowPeakLabels = doc.m_bShowBaseline = doc.m_bShowRetTime = doc.m_bShowScale = 1;
}

struct OutputHost : PlotHost {
    explicit OutputHost(DocumentFixture& fx) : PlotHost(fx) {
        // The document is filled before the paint below, since a paint of the empty document would
        // leave the export without this run's trace.
        LoadFullPicture(*doc);
        Paint(); // the trace that the export draws is that of the last paint
    }
};

// ParseMetafile takes the records that follow the placeable header, so the header is cut off here.
// The file must be at least that long, or the start of the range would lie past its end.
Bytes Tail(const Bytes& file) {
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(kPlaceableHeaderBytes), file.end());
}

TEST(SaveMetafile, WritesThePlaceableFileUnderTheChosenName) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    // A name without an extension gets ".wmf", and a name that has one keeps it, upper case
    // included. The dot in "/out.1" belongs to the directory and must not count as an extension.
    const Case cases[] = {
        {"/out/RUN5", "/out/RUN5.wmf"},
        {"/out/RUN5.EMF", "/out/RUN5.EMF"},
        {"/out.1/RUN5", "/out.1/RUN5.wmf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // A new fixture for each case keeps the recorded filters, messages and files of one case
        // out of the next.
        DocumentFixture fx;
        OutputHost h(fx);
        fx.platform.m_saveFileAnswers.push_back(c.chosen);
        // The command goes through OnCmdMsg, so the routing of ID_SAVE_METAFILE is tested together
        // with the handler.
        ASSERT_TRUE(h.view.OnCmdMsg(ID_SAVE_METAFILE, nullptr));
        EXPECT_EQ(
            fx.platform.m_saveFilters,
            std::vector<std::string>{"Windows MetaFiles(*.wmf) |*.wmf| All Files (*.*) | *.* ||"});
        const Bytes* file = fx.files.Get(c.written);
        ASSERT_NE(file, nullptr);
        // The size is asserted first because the next line builds a range of 22 bytes from the
        // file's start.
        ASSERT_GT(file->size(), 22u);
        EXPECT_EQ(Bytes(file->begin(), file->begin() + 22), kChromatogramHeader);
        // After the save the view must be back in its screen state and the wait cursor's depth
        // back at 0; a flag left set would make later drawings use the export's text sizes.
        EXPECT_EQ(h.view.m_bExporting, 0);
        EXPECT_TRUE(fx.platform.m_messages.empty());
        EXPECT_EQ(fx.platform.m_waitDepth, 0);
    }
}

TEST(SaveMetafile, CancelWritesNothing) {
    DocumentFixture fx;
    OutputHost h(fx);
    // An empty answer stands for a dialog closed without a choice. Both directories are listed
    // afterwards, so a file written under a default name would be found as well.
    fx.platform.m_saveFileAnswers.push_back(std::nullopt);
    h.view.OnSaveMetafile();
    EXPECT_TRUE(fx.files.ListDirectory("/out").empty());
    EXPECT_TRUE(fx.files.ListDirectory("/").empty());
}

// The saved metafile holds the export drawing exactly: the window records
// first, no mapping mode, then every line and text with its pen, font,
// colour and alignment. wmf2svg reads it.
TEST(SaveMetafile, RecordsTheExportDrawingElementByElement) {
    DocumentFixture fx;
    OutputHost h(fx);
    fx.platform.m_saveFileAnswers.push_back("/out/run");
    h.view.OnSaveMetafile();
    const Bytes* file = fx.files.Get("/out/run.wmf");
    ASSERT_NE(file, nullptr);
    std::string error;
    const std::optional<WmfFile> wmf = ParseMetafile(Tail(*file), &error);
    ASSERT_TRUE(wmf) << error;
    const std::vector<PictureElement> played = ReplayMetafile(*wmf);

    // The second argument means printing and the third exporting, so this records the export
    // drawing directly from the same unchanged view. It is the reference for what was read back
    // from the file.
    RecordingDC recording(CSize{600, 400}, false, true);
    h.view.ExportPicture().draw(recording);
    const std::vector<PictureElement> expected = ReplayRecording(recording.Calls());
    // The lower limit keeps two short or empty drawings from passing as equal, and the equal sizes
    // asserted next make the indexing in the loop valid.
    ASSERT_GT(expected.size(), 2400u); // the trace, the marks, the scale, the texts
    ASSERT_EQ(played.size(), expected.size());
    for (size_t i = 0; i < played.size(); ++i) {
        ASSERT_EQ(played[i], expected[i])
            << i << ": " << Describe(played[i]) << "\n    vs " << Describe(expected[i]);
    }
    // The origin leaves 900 units left of the 6000 x 6000 plot and 600 above it. Of the 7200 units
    // that leaves 300 on the right and 600 below.
    EXPECT_EQ(Describe(played[0]), "WindowExt 7200,7200");
    EXPECT_EQ(Describe(played[1]), "WindowOrg -900,-600");
    for (const PictureElement& e : played) {
        EXPECT_NE(e.kind, PictureElement::MapMode);
        EXPECT_NE(e.kind, PictureElement::Fill); // no background
    }

    // The converter gets the whole file with its placeable header, unlike ParseMetafile above.
    const std::optional<std::string> svg = ConvertWithWmf2svg(*file, &error);
    ASSERT_TRUE(svg) << error;
    EXPECT_NE(svg->find("Benzene"), std::string::npos);
    EXPECT_NE(svg->find("Sample MIX 10%"), std::string::npos);
}

TEST(SaveMetafile, LabelsAreTwoSizesSmaller) {
    struct Case {
        int setting;
        int screenHeight;   // 400-pixel window: size / 400 x 6000
        int metafileHeight; // (size - 2) / 375 x 6000
    };
    // Setting 20 gives 20 / 400 x 6000 = 300 on the screen and 18 / 375 x 6000 = 288 in the file.
    // Setting 0 counts as 12 before the two sizes are taken off, hence 160.
    const Case cases[] = {{12, 180, 160}, {0, 180, 160}, {20, 300, 288}, {6, 90, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        DocumentFixture fx;
        OutputHost h(fx);
        // The setting is written after the host has already painted once, so the next paint has to
        // pick up the new value.
        fx.Context().settings.WriteInt("Peak Label", "Font", c.setting);
        // Heights are collected in a list rather than taken from the first match, so the
        // comparisons below also demand that the label is drawn exactly once.
        const auto labelHeights = [](const std::vector<DrawCall>& calls) {
            std::vector<int> heights;
            for (const DrawCall& call : calls) {
                if (call.kind == DrawCall::TextOut && call.text == "Benzene") {
                    heights.push_back(call.font.height);
                }
            }
            return heights;
        };
        EXPECT_EQ(labelHeights(h.Paint()->Calls()), std::vector<int>{c.screenHeight});
        fx.platform.m_saveFileAnswers.push_back("/out/run");
        h.view.OnSaveMetafile();
        std::string error;
        const std::optional<WmfFile> wmf =
            ParseMetafile(Tail(*fx.files.Get("/out/run.wmf")), &error);
        ASSERT_TRUE(wmf) << error;
        std::vector<int> heights;
        // The same label is looked up in the file's records. An escapement of 900 is in tenths of
        // a degree, text that reads upwards.
        for (const PictureElement& e : ReplayMetafile(*wmf)) {
            if (e.kind == PictureElement::Text && e.text == "Benzene") {
                heights.push_back(e.font.height);
                EXPECT_EQ(e.font.faceName, "Label");
                EXPECT_EQ(e.font.escapement, 900);
                EXPECT_EQ(e.font.pitchAndFamily, FF_MODERN);
            }
        }
        EXPECT_EQ(heights, std::vector<int>{c.metafileHeight});
        // The setting itself is not changed by the export.
        EXPECT_EQ(h.view.m_nLabelFontSize, c.setting == 0 ? 12 : c.setting);
    }
}

TEST(CopyPicture, TheMetafileAndTheSameDrawingAt120By90Millimetres) {
    DocumentFixture fx;
    OutputHost h(fx);
    fx.platform.m_saveFileAnswers.push_back("/out/run");
    h.view.OnSaveMetafile();
    ASSERT_TRUE(h.view.OnCmdMsg(ID_EDIT_COPY, nullptr));
    ASSERT_TRUE(fx.platform.m_clipboardMetafile);
    // Copy has to produce the same bytes as Save for an unchanged document, header included.
    EXPECT_EQ(*fx.platform.m_clipboardMetafile, *fx.files.Get("/out/run.wmf"));
    // The size is in hundredths of a millimetre, so 12000 x 9000 is 120 x 90 mm.
    EXPECT_EQ(fx.platform.m_clipboardPictureSize, CSize(12000, 9000));
    EXPECT_EQ(h.view.m_bExporting, 0);

    // Rendered as a player shows the file: the frame over the picture, then
    // the drawing's own window.
    const std::vector<DrawCall>& calls = fx.platform.m_clipboardRendering;
    // The checks below index the first calls, and the copy further down starts at the sixth, so a
    // short list has to stop the test here.
    ASSERT_GT(calls.size(), 7u);
    EXPECT_EQ(calls[0].kind, DrawCall::SetMapMode);
    EXPECT_EQ(calls[0].value, MM_ANISOTROPIC);
    EXPECT_EQ(calls[2].kind, DrawCall::SetViewportExt);
    EXPECT_EQ(CSize(calls[2].x, calls[2].y), CSize(1200, 900));
    EXPECT_EQ(calls[3].kind, DrawCall::SetWindowOrg);
    // The frame's window runs from -600 to 7200 across, which is the width of 7800, and from 0 to
    // 7200 down.
    EXPECT_EQ(CPoint(calls[3].x, calls[3].y), CPoint(-600, 0));
    EXPECT_EQ(calls[4].kind, DrawCall::SetWindowExt);
    EXPECT_EQ(CSize(calls[4].x, calls[4].y), CSize(7800, 7200));
    // The first five calls set up the player's frame. What follows is the drawing itself and must
    // replay to the same elements as the clipboard's metafile.
    std::vector<PictureElement> rendered =
        ReplayRecording(std::vector<DrawCall>(calls.begin() + 5, calls.end()));
    std::string error;
    const std::optional<WmfFile> wmf =
        ParseMetafile(Tail(*fx.platform.m_clipboardMetafile), &error);
    ASSERT_TRUE(wmf) << error;
    EXPECT_EQ(rendered, ReplayMetafile(*wmf));
}

// Writes fail with the system's reason; the target keeps what it held.
class RefusingFiles : public IFileSystem {
public:
    std::unique_ptr<CFile> Open(const std::string& path) const override {
        return m_files.Open(path);
    }
    std::vector<std::string> ListDirectory(const std::string& dir) const override {
        return m_files.ListDirectory(dir);
    }
    // Returns false without touching m_files, so whatever was stored there before remains for the
    // test to compare.
    bool WriteFile(const std::string&, const Bytes&) override { return false; }
    std::string LastWriteError() const override { return "No space left on device"; }
    // Public so that a test can put files in and read them back directly, past the refusing
    // WriteFile.
    MemoryFileSystem m_files;
};

TEST(ExportFiles, AFileThatCannotBeWrittenIsReportedAndNothingIsReplaced) {
    // The files and the platform are declared before the document and view that point to them, so
    // they are destroyed after them.
    RefusingFiles files;
    files.m_files.Add("/out/RUN5.wmf", std::string("good"));
    files.m_files.Add("/out/RUN5.SLC", std::string("good"));
    ScriptedPlatform platform;
    DocumentContext context;
    context.settings = CSettings(&files, "/config/zentrova.ini", "", "");
    context.files = &files;
    context.ui = &platform;
    context.platform = &platform;
    CKelvorinDoc doc(context);
    doc.SetPathName("/data/RUN5.CDF");
    TestViewWindow window({0, 0, 600, 400});
    CKelvorinView view(context.settings);
    view.m_pWindow = &window;
    view.m_pPlatform = &platform;
    doc.AddView(&view);
    view.OnInitialUpdate();
    view.m_strLoadedPath = doc.GetPathName();
    LoadFullPicture(doc);

    platform.m_saveFileAnswers.push_back("/out/RUN5");
    view.OnSaveMetafile();
    doc.m_fSliceStartSec = 0;
    doc.m_fSliceStopSec = 60;
    // Each dialog takes one scripted answer. The same name is given again, and the slice export
    // adds its own extension to it.
    platform.m_saveFileAnswers.push_back("/out/RUN5");
    doc.SaveSliceFile(0, 0, 0);

    ASSERT_EQ(platform.m_messages.size(), 2u);
    EXPECT_EQ(platform.m_messages[0].text,
              "Cannot write the file /out/RUN5.wmf: No space left on device.");
    EXPECT_EQ(platform.m_messages[1].text,
              "Cannot write the file /out/RUN5.SLC: No space left on device.");
    for (const ShownMessage& m : platform.m_messages) {
        EXPECT_EQ(m.caption, "Error");
        // The icon bits are masked out, which leaves the choice of buttons open.
        EXPECT_EQ(m.type & MB_ICONMASK, MB_ICONSTOP);
    }
    EXPECT_EQ(*files.m_files.Get("/out/RUN5.wmf"), Bytes({'g', 'o', 'o', 'd'}));
    EXPECT_EQ(*files.m_files.Get("/out/RUN5.SLC"), Bytes({'g', 'o', 'o', 'd'}));
    // The failed write has to clear the export flag and the wait cursor just as a successful one
    // does.
    EXPECT_EQ(view.m_bExporting, 0);
    EXPECT_EQ(platform.m_waitDepth, 0);
}

// This one goes to the real disk and relies on the directory not existing. The reason is read
// after the failed write, since it describes that write.
TEST(ExportFiles, TheDiskSaysWhyItCannotWrite) {
    DiskFileSystem disk;
    EXPECT_FALSE(disk.WriteFile("/nonexistent-zentrova-dir/RUN5.wmf", Bytes{1, 2}));
    EXPECT_EQ(disk.LastWriteError(), "No such file or directory");
}

} // namespace
