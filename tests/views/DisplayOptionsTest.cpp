// The chromatogram window's display options: update rules, toggles with
// their writes and repaints, colours, the label font size, and the settings
// encodings of the application profile and of a private file.
#include <gtest/gtest.h>

#include <functional>

#include "tests/views/SyntheticRun.h"
#include "views/chromatogram/ViewOptions.h"

namespace {

using synthetic::PlotHost;

// Drives the chromatogram view through its command ids and checks what each command leaves behind:
// the member, the text in the settings file and the count of repaints. Update asks for a command's
// enabled and checked state and Execute runs it, both through OnCmdMsg. Most tests run once for
// each kind of settings file, chosen with UseMode before the host or a view is built, and read the
// result back with Written. Colours and the border are read when a view is constructed, the label
// font size when it draws, so the order of writing, building and painting matters in these tests.
constexpr const char* kPrivateFile = "/users/ana/zentrova.ini";

// The two places where settings are kept. They differ in the texts they hold as well as in the
// file: a private file has numbers such as "10." where the profile has "10".
enum class Mode { Profile, Private };

// Call it before building a PlotHost or a view, since a view takes its settings in its
// constructor. Profile needs no change, as it is the fixture's starting state.
void UseMode(DocumentFixture& fixture, Mode mode) {
    if (mode == Mode::Private) {
        fixture.userName = "ana";
        fixture.iniPath = kPrivateFile;
    }
}

// Returns a reference into the fixture, so the result must not outlive it.
const std::string& FileOf(const DocumentFixture& fixture, Mode mode) {
    return mode == Mode::Private ? fixture.iniPath : fixture.profilePath;
}

// A key that was never written comes back as "<missing>", so a comparison with "0" or "1" fails
// and shows the reason in its message.
std::string Written(const DocumentFixture& fixture, Mode mode, const std::string& section,
                    const std::string& key) {
    return ini::ReadValue(fixture.files, FileOf(fixture, mode), section, key).value_or("<missing>");
}

const char* Name(Mode mode) {
    return mode == Mode::Private ? "private file" : "application profile";
}

// A second window on the same document, to see which windows repaint.
struct SecondView {
    explicit SecondView(DocumentFixture& fixture, CKelvorinDoc& doc)
        : view(fixture.Context().settings) {
        // The window and platform are attached before the view joins the document and has its
        // first update, so that both are there for any repaint. The window is declared ahead of
        // the view and is therefore destroyed after it, which keeps m_pWindow valid for the view's
        // whole life.
        view.m_pWindow = &window;
        view.m_pPlatform = &fixture.platform;
        doc.AddView(&view);
        view.OnInitialUpdate();
    }
    TestViewWindow window;
    CKelvorinView view;
};

// Passing a CCmdUI makes OnCmdMsg fill in the command's state without running it. The EXPECT also
// catches an id that the view does not handle at all.
CCmdUI Update(CKelvorinView& view, UINT id) {
    CCmdUI ui(id);
    EXPECT_TRUE(view.OnCmdMsg(id, &ui)) << id;
    return ui;
}

// A null CCmdUI runs the command. This does not ask first whether the command is enabled, so a
// test that cares must call Update before it.
void Execute(CKelvorinView& view, UINT id) {
    EXPECT_TRUE(view.OnCmdMsg(id, nullptr)) << id;
}

// Each case puts a fresh document and view into one state and checks the enabled flag and the
// check value apart from each other: a greyed command can still be checked, as peak labels are
// without a peak table.
TEST(DisplayOptions, UpdateRules) {
    struct Case {
        const char* name;
        UINT id;
        std::function<void(CKelvorinDoc&, CKelvorinView&)> state;
        bool enabled;
        int check;
    };
    // Sets only the peak flag; the run counts as GC because m_bMassSpec is left alone. The cases
    // that capture it by reference run within this function, while it still exists.
    auto gcWithPeaks = [](CKelvorinDoc& d) { d.m_bHasPeaks = 1; };
    const Case cases[] = {
        {"peak labels of a GC run with peaks", ID_VIEW_PEAK_LABELS,
         [&](CKelvorinDoc& d, CKelvorinView&) { gcWithPeaks(d), d.m_bShowPeakLabels = 1; }, true,
         1},
        {"peak labels greyed without a peak table", ID_VIEW_PEAK_LABELS,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bShowPeakLabels = 1; }, false, 1},
        {"peak labels greyed for GC/MS", ID_VIEW_PEAK_LABELS,
         [&](CKelvorinDoc& d, CKelvorinView&) { gcWithPeaks(d), d.m_bMassSpec = 1; }, false, 0},
        {"peak labels checked only by 1", ID_VIEW_PEAK_LABELS,
         [&](CKelvorinDoc& d, CKelvorinView&) { gcWithPeaks(d), d.m_bShowPeakLabels = 2; }, true,
         0},
        {"base line", ID_VIEW_BASE_LINE,
         [&](CKelvorinDoc& d, CKelvorinView&) { gcWithPeaks(d), d.m_bShowBaseline = 1; }, true, 1},
        {"base line greyed for GC/MS", ID_VIEW_BASE_LINE,
         [&](CKelvorinDoc& d, CKelvorinView&) { gcWithPeaks(d), d.m_bMassSpec = 1; }, false, 0},
        {"retention time", ID_VIEW_RETENTION_TIME,
         [&](CKelvorinDoc& d, CKelvorinView&) { gcWithPeaks(d), d.m_bShowRetTime = 1; }, true, 1},
        {"retention time greyed without peaks", ID_VIEW_RETENTION_TIME,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bShowRetTime = 1; }, false, 1},
        {"scale passes its raw value, also for GC/MS", ID_VIEW_SCALE,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bMassSpec = 1, d.m_bShowScale = 2; }, true, 2},
        {"scale off", ID_VIEW_SCALE, [](CKelvorinDoc& d, CKelvorinView&) { d.m_bShowScale = 0; },
         true, 0},
        {"border passes its raw value", ID_VIEW_BORDER,
         [](CKelvorinDoc&, CKelvorinView& v) { v.m_bShowBorder = 3; }, true, 3},
        {"sample name", ID_VIEW_SAMPLE_NAME,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bShowSampleName = 1; }, true, 1},
        {"sample name checked only by 1", ID_VIEW_SAMPLE_NAME,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bShowSampleName = 2; }, true, 0},
        {"sample description", ID_VIEW_SAMPLE_DESCRIPTION,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bShowSampleDesc = 1; }, true, 1},
        {"file name and date, also for GC/MS", ID_VIEW_FILE_NAME_AND_DATE,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bMassSpec = 1, d.m_bShowFileName = 1; }, true,
         1},
        {"solvent exclusion on open passes its raw value", ID_VIEW_SOLVENT_EXCLUSION_ON_OPEN,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bSolventExclOnOpen = 5; }, true, 5},
        {"larger with labels shown", ID_FONT_LARGER,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bShowPeakLabels = 1; }, true, 0},
        {"larger with retention times shown", ID_FONT_LARGER,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bShowRetTime = 1; }, true, 0},
        {"larger greyed with neither shown", ID_FONT_LARGER, [](CKelvorinDoc&, CKelvorinView&) {},
         false, 0},
        {"larger greyed for GC/MS", ID_FONT_LARGER,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bShowPeakLabels = 1, d.m_bMassSpec = 1; }, false,
         0},
        {"larger greyed at 20", ID_FONT_LARGER,
         [](CKelvorinDoc& d, CKelvorinView& v) {
             // 20 is the upper limit, so no further step is offered from here.
             d.m_bShowPeakLabels = 1, v.m_nLabelFontSize = 20;
         },
         false, 0},
        {"larger allowed at 19", ID_FONT_LARGER,
         [](CKelvorinDoc& d, CKelvorinView& v) {
             // The limit is compared with the size before the step. 19 is below 20, so the command
             // stays enabled although the next step of 2 gives 21.
             d.m_bShowPeakLabels = 1, v.m_nLabelFontSize = 19;
         },
         true, 0},
        {"smaller greyed at 6", ID_FONT_SMALLER,
         [](CKelvorinDoc& d, CKelvorinView& v) { d.m_bShowRetTime = 1, v.m_nLabelFontSize = 6; },
         false, 0},
        {"smaller at 8", ID_FONT_SMALLER,
         [](CKelvorinDoc& d, CKelvorinView& v) { d.m_bShowRetTime = 1, v.m_nLabelFontSize = 8; },
         true, 0},
        {"colours are always available and never checked", ID_COLOR_BACKGROUND,
         [](CKelvorinDoc& d, CKelvorinView&) { d.m_bMassSpec = 1; }, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFixture fixture;
        PlotHost host(fixture);
        // The state is set after the host is built, so nothing that the host does while opening
        // the run can overwrite it.
        c.state(*host.doc, host.view);
        const CCmdUI ui = Update(host.view, c.id);
        EXPECT_EQ(ui.m_bEnabled, c.enabled);
        // Compared as a number and not as on or off. Scale, border and solvent exclusion hand over
        // their stored value, so 2 stays 2, while peak labels and the sample name give 1 for
        // exactly 1 and 0 for a stored 2.
        EXPECT_EQ(ui.m_nCheck, c.check);
    }
}

// Which windows a toggle repaints: every window on the document, the one that got the command, or
// none.
enum class Refresh { AllWindows, ThisWindow, Nothing };

// One row for each on/off option. The flag is a function that returns a reference, because the
// flag may sit in the document or, for the border, in the view, and the tests both set it and read
// it.
struct Toggle {
    const char* name;
    UINT id;
    const char* section;
    const char* key;
    std::function<BOOL&(PlotHost&)> flag;
    Refresh refresh;
};

// FlagValuesOtherThanZeroAndOneFollowEachFlipRule picks rows by position (0, 3, 4, 5 and 7), so a
// new row belongs at the end. Peak labels, base line and retention time repaint all windows of the
// document; the others repaint at most their own.
const Toggle kToggles[] = {
    {"peak labels", ID_VIEW_PEAK_LABELS, "Peak Label", "Label",
     [](PlotHost& h) -> BOOL& { return h.doc->m_bShowPeakLabels; }, Refresh::AllWindows},
    {"base line", ID_VIEW_BASE_LINE, "Display", "Baseline",
     [](PlotHost& h) -> BOOL& { return h.doc->m_bShowBaseline; }, Refresh::AllWindows},
    {"retention time", ID_VIEW_RETENTION_TIME, "Display", "Retention Time",
     [](PlotHost& h) -> BOOL& { return h.doc->m_bShowRetTime; }, Refresh::AllWindows},
    {"scale", ID_VIEW_SCALE, "Display", "Scale",
     [](PlotHost& h) -> BOOL& { return h.doc->m_bShowScale; }, Refresh::ThisWindow},
    {"border", ID_VIEW_BORDER, "Display", "Border",
     [](PlotHost& h) -> BOOL& { return h.view.m_bShowBorder; }, Refresh::ThisWindow},
    {"sample name", ID_VIEW_SAMPLE_NAME, "Display", "Sample Info",
     [](PlotHost& h) -> BOOL& { return h.doc->m_bShowSampleName; }, Refresh::ThisWindow},
    {"sample description", ID_VIEW_SAMPLE_DESCRIPTION, "Display", "Sample Description",
     [](PlotHost& h) -> BOOL& { return h.doc->m_bShowSampleDesc; }, Refresh::ThisWindow},
    {"file name and date", ID_VIEW_FILE_NAME_AND_DATE, "Display", "File Name",
     [](PlotHost& h) -> BOOL& { return h.doc->m_bShowFileName; }, Refresh::ThisWindow},
    {"solvent exclusion on open", ID_VIEW_SOLVENT_EXCLUSION_ON_OPEN, "Display", "Solvent Exclusion",
     [](PlotHost& h) -> BOOL& { return h.doc->m_bSolventExclOnOpen; }, Refresh::Nothing},
};

TEST(DisplayOptions, TogglesFlipWriteAndRepaint) {
    for (Mode mode : {Mode::Profile, Mode::Private}) {
        for (const Toggle& t : kToggles) {
            SCOPED_TRACE(std::string(t.name) + " in the " + Name(mode));
            DocumentFixture fixture;
            UseMode(fixture, mode);
            PlotHost host(fixture);
            SecondView other(fixture, *host.doc);
            // Starts from a known 0, whatever the option's default is, so the first command must
            // give 1 and the second 0.
            t.flag(host) = 0;
            // Building the two windows may already have asked for repaints, so the counters are
            // cleared just before the command.
            host.window.m_invalidations = 0;
            other.window.m_invalidations = 0;

            Execute(host.view, t.id);
            EXPECT_EQ(t.flag(host), 1);
            EXPECT_EQ(Written(fixture, mode, t.section, t.key), "1");
            // For example, the base line expects 1 and 1, the border 1 and 0, and solvent
            // exclusion 0 and 0, as that option only matters when a file is opened.
            const int expectThis = t.refresh == Refresh::Nothing ? 0 : 1;
            const int expectOther = t.refresh == Refresh::AllWindows ? 1 : 0;
            EXPECT_EQ(host.window.m_invalidations, expectThis);
            EXPECT_EQ(other.window.m_invalidations, expectOther);
            if (expectThis) {
                // The repaint must also erase the background, or an element that was switched off
                // would stay on the screen.
                EXPECT_TRUE(host.window.m_lastErase);
            }

            // The second run shows that switching off is written as "0" and the key is not just
            // left at "1" or removed.
            Execute(host.view, t.id);
            EXPECT_EQ(t.flag(host), 0);
            EXPECT_EQ(Written(fixture, mode, t.section, t.key), "0");
            // The other kind of file is never touched.
            EXPECT_FALSE(
                fixture.files.Contains(mode == Mode::Private ? fixture.profilePath : kPrivateFile));
        }
    }
}

TEST(DisplayOptions, PeakLabelsShowTheWaitCursorWhileEveryWindowUpdates) {
    DocumentFixture fixture;
    PlotHost host(fixture);
    const int before = fixture.platform.m_waitCount;
    Execute(host.view, ID_VIEW_PEAK_LABELS);
    EXPECT_EQ(fixture.platform.m_waitCount, before + 1);
    // The count rises by one and the depth is back at 0, so the wait cursor was shown once and
    // also taken down again.
    EXPECT_EQ(fixture.platform.m_waitDepth, 0);
}

// Flags can hold more than 0 and 1, and the options do not flip them alike. A stored 2 becomes 1 -
// 2 = -1 for peak labels and the sample name, but 0 for the scale, border and file name.
TEST(DisplayOptions, FlagValuesOtherThanZeroAndOneFollowEachFlipRule) {
    struct Case {
        UINT id;
        std::function<BOOL&(PlotHost&)> flag;
        BOOL stored, flipped;
        const char* profileText;
    };
    // The flag functions are borrowed from kToggles by index, so each index must point at the row
    // with the same id.
    const Case cases[] = {
        // 1 - value.
        {ID_VIEW_PEAK_LABELS, kToggles[0].flag, 2, -1, "-1"},
        {ID_VIEW_SAMPLE_NAME, kToggles[5].flag, 2, -1, "-1"},
        // 0 when non-zero, else 1.
        {ID_VIEW_SCALE, kToggles[3].flag, 2, 0, "0"},
        {ID_VIEW_BORDER, kToggles[4].flag, -3, 0, "0"},
        {ID_VIEW_FILE_NAME_AND_DATE, kToggles[7].flag, 2, 0, "0"},
    };
    for (Mode mode : {Mode::Profile, Mode::Private}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.id) + " in the " + Name(mode));
            DocumentFixture fixture;
            UseMode(fixture, mode);
            PlotHost host(fixture);
            c.flag(host) = c.stored;
            Execute(host.view, c.id);
            EXPECT_EQ(c.flag(host), c.flipped);
            // Finds the row with this id for its section and key, which the cases here do not
            // repeat.
            const Toggle* t = nullptr;
            for (const Toggle& k : kToggles) {
                if (k.id == c.id) {
                    t = &k;
                }
            }
            // Stops before the null pointer is used below if an id has no row in kToggles.
            ASSERT_TRUE(t);
            // A private file holds "1" only for 1, so -1 is written "0".
            EXPECT_EQ(Written(fixture, mode, t->section, t->key),
                      mode == Mode::Private ? "0" : c.profileText);
        }
    }
}

// Maps a colour to the view's member for it, as a reference to that view. The switch has no
// default, so a compiler that warns about unhandled enumerators points out a colour added without
// a case.
COLORREF& Member(CKelvorinView& v, ViewColor c) {
    switch (c) {
    case ViewColor::Trace:
        return v.m_crTrace;
    case ViewColor::Baseline:
        return v.m_crBaseline;
    case ViewColor::RetTime:
        return v.m_crRetTime;
    case ViewColor::Label:
        return v.m_crLabel;
    case ViewColor::Scale:
        return v.m_crScale;
    case ViewColor::SampleName:
        return v.m_crSampleName;
    case ViewColor::Background:
        return v.m_crBackground;
    case ViewColor::ManualIntegration:
        return v.m_crManualIntegration;
    }
    // Reached only with a value outside the listed enumerators; it is there so that every path
    // returns something.
    return v.m_crTrace;
}

TEST(DisplayOptions, ColourChoiceIsStoredWrittenAndStartsTheNextWindow) {
    // Indexed by the numeric value of ViewColor, so the order here must follow the enumerators and
    // not the order of the table.
    const char* keys[] = {
        "Trace Color", "Baseline Color", "Ret Color",        "Label Color",
        "Scale Color", "SampleID Color", "Background Color", "Manual Integration Color"};
    for (Mode mode : {Mode::Profile, Mode::Private}) {
        for (const ViewColorInfo& info : ViewColorTable()) {
            SCOPED_TRACE(std::string(info.keyStem) + " in the " + Name(mode));
            EXPECT_STREQ(info.keyStem, keys[static_cast<int>(info.color)]);
            DocumentFixture fixture;
            UseMode(fixture, mode);
            PlotHost host(fixture);
            // The fixture is new and its settings hold no colours yet, so the view must start with
            // the table's default.
            EXPECT_EQ(Member(host.view, info.color), info.defaultColor);
            host.window.m_invalidations = 0;
            // The answer is queued before the command runs, because the dialog takes it while
            // Execute is still under way.
            fixture.platform.m_colorAnswers.push_back(RGB(10, 20, 255));

            Execute(host.view, info.command);
            // Asserted before element 0 is read. One entry means that the dialog was opened once,
            // and it must have started from the view's current colour.
            ASSERT_EQ(fixture.platform.m_colorInitials.size(), 1u);
            EXPECT_EQ(fixture.platform.m_colorInitials[0], info.defaultColor);
            EXPECT_EQ(Member(host.view, info.color), RGB(10, 20, 255));
            const std::string stem = info.keyStem;
            const bool priv = mode == Mode::Private;
            // A colour is stored as three keys, one for each part. The private file writes them as
            // reals with a bare decimal point, "10." for 10, and the profile as plain whole
            // numbers.
            EXPECT_EQ(Written(fixture, mode, "Display", stem + " (r)"), priv ? "10." : "10");
            EXPECT_EQ(Written(fixture, mode, "Display", stem + " (g)"), priv ? "20." : "20");
            EXPECT_EQ(Written(fixture, mode, "Display", stem + " (b)"), priv ? "255." : "255");
            // The manual integration colour shows at the next integration line.
            const bool repaints = info.color != ViewColor::ManualIntegration;
            EXPECT_EQ(host.window.m_invalidations, repaints ? 1 : 0);

            // A window opened afterwards starts with it; one already open
            // keeps its own copy.
            CKelvorinView next(fixture.Context().settings);
            // The new view shares nothing with the first but the fixture's settings, so the colour
            // can only have come from what the command wrote.
            EXPECT_EQ(Member(next, info.color), RGB(10, 20, 255));
        }
    }
}

TEST(DisplayOptions, CancelledColourDialogChangesAndWritesNothing) {
    for (Mode mode : {Mode::Profile, Mode::Private}) {
        SCOPED_TRACE(Name(mode));
        DocumentFixture fixture;
        UseMode(fixture, mode);
        PlotHost host(fixture);
        // A colour that is neither the default nor in a file, to show that the dialog starts from
        // the view's own member.
        host.view.m_crLabel = RGB(1, 2, 3);
        host.window.m_invalidations = 0;
        // An empty optional stands for a dialog closed without a choice.
        fixture.platform.m_colorAnswers.push_back(std::nullopt);
        Execute(host.view, ID_COLOR_LABEL);
        EXPECT_EQ(fixture.platform.m_colorInitials, std::vector<COLORREF>{RGB(1, 2, 3)});
        EXPECT_EQ(host.view.m_crLabel, RGB(1, 2, 3));
        // The file must not exist at all: even writing the old colour again would create it.
        EXPECT_FALSE(fixture.files.Contains(FileOf(fixture, mode)));
        EXPECT_EQ(host.window.m_invalidations, 0);
    }
}

TEST(DisplayOptions, ConstructionReadsColoursAndBorder) {
    for (Mode mode : {Mode::Profile, Mode::Private}) {
        SCOPED_TRACE(Name(mode));
        DocumentFixture fixture;
        UseMode(fixture, mode);
        const std::string& file = FileOf(fixture, mode);
        // Writes to the file of the current mode. All calls come before the view is built, since
        // the constructor is what reads these keys.
        auto put = [&](const char* key, const char* text) {
            ini::WritePrivateProfileString(fixture.files, "Display", key, text, file);
        };
        // 300 - 256 = 44: the part is cut to a byte, not limited to 255.
        put("Trace Color (r)", "300"); // kept to its low byte: 44
        // The form with a decimal point is read as 128 in both modes, though only the private file
        // is written that way.
        put("Background Color (b)", "128.");
        put("SampleID Color (r)", "-1"); // low byte 255
        put("Border", "0");
        CKelvorinView view(fixture.Context().settings);
        // Only the red part is in the file; green and blue are the default's. Each part falls back
        // by itself, as the background and sample name show too.
        EXPECT_EQ(view.m_crTrace, RGB(44, 0, 0));
        EXPECT_EQ(view.m_crBackground, RGB(255, 255, 128));
        EXPECT_EQ(view.m_crSampleName, RGB(255, 0, 255));
        EXPECT_EQ(view.m_crLabel, RGB(255, 0, 0)); // missing keys: defaults
        EXPECT_EQ(view.m_bShowBorder, 0);
    }
}

// Walks the size up from 12 to 20 and down from 12 to 6 in steps of 2, checking the text written
// and that the command greys at both ends.
TEST(DisplayOptions, FontStepsWithinSixAndTwenty) {
    for (Mode mode : {Mode::Profile, Mode::Private}) {
        SCOPED_TRACE(Name(mode));
        DocumentFixture fixture;
        UseMode(fixture, mode);
        PlotHost host(fixture);
        host.doc->m_bShowPeakLabels = 1;
        host.Paint(); // reads the size: 12 by default
        ASSERT_EQ(host.view.m_nLabelFontSize, 12);

        const char* larger[] = {"14", "16", "18", "20"};
        for (const char* size : larger) {
            // Asked before each step, because Execute does not check it. At 18 the command is
            // still on; after the step to 20 it is off.
            ASSERT_TRUE(Update(host.view, ID_FONT_LARGER).m_bEnabled) << size;
            host.window.m_invalidations = 0;
            Execute(host.view, ID_FONT_LARGER);
            EXPECT_EQ(Written(fixture, mode, "Peak Label", "Font"),
                      std::string(size) + (mode == Mode::Private ? "." : ""));
            EXPECT_EQ(host.window.m_invalidations, 1);
        }
        EXPECT_FALSE(Update(host.view, ID_FONT_LARGER).m_bEnabled);
        // The drawing reads back what was written.
        host.Paint();
        // The height is the size as a share of 400 on a grid of 6000: 20 x 6000 / 400 = 300. The
        // default 12 would give 180, so 300 shows that the stored size was used.
        EXPECT_EQ(host.doc->m_nLabelFontHeight, 300); // 20 / 400 x 6000

        // Set on the view alone, while the file still holds 20. The steps then go 12, 10, 8, 6,
        // which shows that a command counts from the member and not from the file; a Paint here
        // would read 20 back.
        host.view.m_nLabelFontSize = 12;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(Update(host.view, ID_FONT_SMALLER).m_bEnabled) << i;
            Execute(host.view, ID_FONT_SMALLER);
        }
        EXPECT_EQ(host.view.m_nLabelFontSize, 6);
        // The last step replaces the 20 left in the file, again with a decimal point in the
        // private one.
        EXPECT_EQ(Written(fixture, mode, "Peak Label", "Font"), mode == Mode::Private ? "6." : "6");
        EXPECT_FALSE(Update(host.view, ID_FONT_SMALLER).m_bEnabled);
    }
}

TEST(DisplayOptions, FontSizeIsReadAtEveryDrawing) {
    DocumentFixture fixture;
    PlotHost host(fixture);
    host.doc->m_bShowPeakLabels = 1;
    // Another window wrote an odd size: it steps through odd sizes.
    CSettings(&fixture.files, fixture.profilePath, "", "").WriteInt("Peak Label", "Font", 19);
    host.Paint();
    // The view takes over the size that was written behind its back, but only through the Paint
    // above; until then a command would step from the old one.
    EXPECT_EQ(host.view.m_nLabelFontSize, 19);
    EXPECT_TRUE(Update(host.view, ID_FONT_LARGER).m_bEnabled);
    Execute(host.view, ID_FONT_LARGER);
    // 19 + 2 is written as 21. The step is not cut to 20.
    EXPECT_EQ(Written(fixture, Mode::Profile, "Peak Label", "Font"), "21");

    // A metafile's smaller labels do not change the size the commands step.
    CSettings(&fixture.files, fixture.profilePath, "", "").WriteInt("Peak Label", "Font", 12);
    // Drawing with this flag set uses a smaller label size for the export. It is cleared again
    // before the font command, which is meant to act on the window as usual.
    host.view.m_bExporting = 1;
    RecordingDC metafile({600, 400}, false, true);
    host.view.DrawChromatogram(&metafile);
    host.view.m_bExporting = 0;
    // The file says 12 but the export draws with 10 on a scale of 375: 10 x 6000 / 375 = 160.
    EXPECT_EQ(host.doc->m_nLabelFontHeight, 160); // size 10 at 375
    // The member held 21 after the last command and now has the file's 12, so the export's drawing
    // read the setting without keeping its own size of 10.
    EXPECT_EQ(host.view.m_nLabelFontSize, 12);
    Execute(host.view, ID_FONT_LARGER);
    // 12 + 2 = 14. Had the export's size stayed in the member, the step would have written 12.
    EXPECT_EQ(Written(fixture, Mode::Profile, "Peak Label", "Font"), "14");
}

} // namespace
