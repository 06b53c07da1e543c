// Menus 2 (no document window), 3 (a chromatogram window is active), 7
// (an ion window is active) and 8 (a mass-spectrum window is active), their
// accelerator tables, the toolbar slots and
// the status-bar indicators.
//
// Menu texts keep the old resource's '&' mnemonics and the "\t" before the
// shortcut text. The shortcut text is for display only: the keys that work
// are those of the accelerator tables. Ctrl+I runs List Ions in the
// chromatogram and ion windows, as both menus show it (the old tables had no
// working Ctrl+I at all).
#include "platform/Messages.h"
#include "resources/Resources.h"

namespace {

// The text is stored as given, with its '&' and "\t" parts; CommandMenuText strips them when plain
// text is needed.
MenuItem Cmd(const std::string& text, UINT id) {
    MenuItem m;
    m.kind = MenuItem::Command;
    m.text = text;
    m.id = id;
    return m;
}

// Text stays empty and the id stays 0, so searches have to go by kind and not by id alone.
MenuItem Sep() {
    MenuItem m;
    m.kind = MenuItem::Separator;
    return m;
}

// Takes the items by value and moves them into the popup. A popup has no id of its own; FindItem
// reaches its commands by descending into the items. Popups can be nested, as Change Color and
// Font are inside Edit.
MenuItem Pop(const std::string& text, std::vector<MenuItem> items) {
    MenuItem m;
    m.kind = MenuItem::Popup;
    m.text = text;
    m.items = std::move(items);
    return m;
}

// The framework's recent-file placeholder: replaced by the list when it has
// entries, grayed while it is empty.
MenuItem RecentFile() {
    // Only the first recent-file id stands in the menus; the string table also holds prompts for
    // the second to the fourth.
    MenuItem m = Cmd("Recent File", ID_FILE_MRU_FILE1);
    m.grayed = true;
    return m;
}

// Shared by all four menus, so a change here shows in every window type.
MenuItem HelpPopup() {
    return Pop("&Help", {Cmd("&Index", ID_HELP_INDEX), Cmd("&Using Help", ID_HELP_USING), Sep(),
                         Cmd("&About Zentrova...", ID_APP_ABOUT)});
}

// The caption is a parameter because the two menus that use it word it differently: "Export Line
// Width" for chromatograms, "Output Line Width" for ions. The commands behind it are the same.
MenuItem LineWidthPopup(const std::string& text) {
    return Pop(text,
               {Cmd("5", ID_LINE_WIDTH_5), Cmd("4", ID_LINE_WIDTH_4), Cmd("3", ID_LINE_WIDTH_3),
                Cmd("2", ID_LINE_WIDTH_2), Cmd("1", ID_LINE_WIDTH_1)});
}

// Used by the chromatogram and ion menus; the spectrum menu's Edit popup has only Copy.
MenuItem ColorPopup() {
    return Pop("Change Color of",
               {Cmd("Trace", ID_COLOR_TRACE), Cmd("Label", ID_COLOR_LABEL),
                Cmd("Baseline", ID_COLOR_BASELINE), Cmd("Retention Time", ID_COLOR_RETENTION_TIME),
                Cmd("Scale", ID_COLOR_SCALE), Cmd("Sample Name", ID_COLOR_SAMPLE_NAME),
                Cmd("Background", ID_COLOR_BACKGROUND),
                Cmd("Manual Integration", ID_COLOR_MANUAL_INTEGRATION)});
}

MenuItem FontPopup() {
    return Pop("Font", {Cmd("Larger", ID_FONT_LARGER), Cmd("Smaller", ID_FONT_SMALLER)});
}

// The File popup of the three document windows. Menu 2 writes out its own, without Close, Print
// and Print Preview, as it has no document to act on.
MenuItem DocumentFilePopup() {
    return Pop("&File", {Cmd("&Open...\tCtrl+O", ID_FILE_OPEN), Cmd("&Close", ID_FILE_CLOSE), Sep(),
                         Cmd("&Print...\tCtrl+P", ID_FILE_PRINT),
                         Cmd("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                         Cmd("P&rint Setup...", ID_FILE_PRINT_SETUP), Sep(), RecentFile(), Sep(),
                         Cmd("E&xit", ID_APP_EXIT)});
}

// For the chromatogram and ion menus. The spectrum menu builds a shorter Save popup that offers
// the metafile only.
MenuItem SavePopup() {
    return Pop("&Save",
               {Cmd("Slice Info", ID_SAVE_SLICE_INFO), Cmd("Metafile\tCtrl+M", ID_SAVE_METAFILE)});
}

MenuItem WindowPopup() {
    return Pop("&Window",
               {Cmd("&Cascade", ID_WINDOW_CASCADE), Cmd("&Tile Horizontal", ID_WINDOW_TILE_HORZ),
                Cmd("Tile Vertical", ID_WINDOW_TILE_VERT)});
}

// The id ties the menu to its keys: FindAccelerators takes the same number, so a new menu needs a
// case there too if it is to have shortcuts.
Menu MakeMenu2() {
    Menu m;
    m.id = IDR_MAINFRAME;
    m.popups = {
        Pop("&File", {Cmd("&Open...\tCtrl+O", ID_FILE_OPEN), Sep(),
                      Cmd("P&rint Setup...", ID_FILE_PRINT_SETUP), Sep(), RecentFile(), Sep(),
                      Cmd("E&xit", ID_APP_EXIT)}),
        Pop("&View", {Cmd("&Toolbar", ID_VIEW_TOOLBAR), Cmd("&Status Bar", ID_VIEW_STATUS_BAR)}),
        HelpPopup(),
    };
    return m;
}

// CommandMenuText searches this menu first, so where a command stands in several menus the wording
// here is the one it returns. The three solvent exclusion commands appear in this menu alone.
Menu MakeMenu3() {
    Menu m;
    m.id = IDR_GCTYPE;
    m.popups = {
        DocumentFilePopup(),
        Pop("&Edit", {Cmd("&Copy\tCtrl+C", ID_EDIT_COPY), Sep(), ColorPopup(), FontPopup(),
                      LineWidthPopup("Export Line Width"), Sep(),
                      Cmd("Set Solvent Exclusion", ID_EDIT_SET_SOLVENT_EXCLUSION)}),
        Pop("&View", {Cmd("&Toolbar", ID_VIEW_TOOLBAR),
                      Cmd("&Status Bar", ID_VIEW_STATUS_BAR),
                      Sep(),
                      Cmd("List &Ions\tCtrl+I", ID_VIEW_LIST_IONS),
                      Cmd("Select Ion", ID_VIEW_SELECT_ION),
                      Cmd("Mass Spectrum", ID_VIEW_MASS_SPECTRUM),
                      Sep(),
                      Cmd("&Peak Labels\tCtrl+L", ID_VIEW_PEAK_LABELS),
                      Cmd("&Base Line\tCtrl+B", ID_VIEW_BASE_LINE),
                      Cmd("Retention Time", ID_VIEW_RETENTION_TIME),
                      Cmd("Scale\tCtrl+S", ID_VIEW_SCALE),
                      Cmd("Border", ID_VIEW_BORDER),
                      Cmd("Sample Name\tCtrl+N", ID_VIEW_SAMPLE_NAME),
                      Cmd("Sample Description", ID_VIEW_SAMPLE_DESCRIPTION),
                      Cmd("Sample Info Box", ID_VIEW_SAMPLE_INFO_BOX),
                      Cmd("File Name and Date", ID_VIEW_FILE_NAME_AND_DATE),
                      Sep(),
                      Cmd("Apply Solvent Exclusion\tCtrl+E", ID_VIEW_APPLY_SOLVENT_EXCLUSION),
                      Cmd("Time Range\tCtrl+T", ID_VIEW_TIME_RANGE),
                      Cmd("Abundance Range", ID_VIEW_ABUNDANCE_RANGE),
                      Cmd("Solvent Exclusion On Open", ID_VIEW_SOLVENT_EXCLUSION_ON_OPEN),
                      Sep(),
                      Cmd("Full\tCtrl+F", ID_VIEW_FULL),
                      Cmd("Integration Tablet", ID_VIEW_INTEGRATION_TABLET)}),
        SavePopup(),
        WindowPopup(),
        HelpPopup(),
    };
    return m;
}

// The mass-spectrum window's menu.
Menu MakeMenu8() {
    Menu m;
    m.id = IDR_SPECTRUMTYPE;
    // CommandMenuText does not search this menu, so the scan commands, found only here, get no
    // text from it; they have prompts in the string table instead.
    m.popups = {
        DocumentFilePopup(),
        Pop("&Edit", {Cmd("&Copy\tCtrl+C", ID_EDIT_COPY)}),
        Pop("&View", {Cmd("&Toolbar", ID_VIEW_TOOLBAR), Cmd("&Status Bar", ID_VIEW_STATUS_BAR),
                      Sep(), Cmd("Previous Scan\tLeft", ID_SPECTRUM_PREVIOUS_SCAN),
                      Cmd("Next Scan\tRight", ID_SPECTRUM_NEXT_SCAN),
                      Cmd("Clear Background", ID_SPECTRUM_CLEAR_BACKGROUND), Sep(),
                      Cmd("Full\tCtrl+F", ID_VIEW_FULL)}),
        Pop("&Save", {Cmd("Metafile\tCtrl+M", ID_SAVE_METAFILE)}),
        WindowPopup(),
        HelpPopup(),
    };
    return m;
}

// Follows menu 3 closely but is written out separately, so a change to a shared View item has to
// be made in both. It leaves out the solvent exclusion commands and adds Sum Ions.
Menu MakeMenu7() {
    Menu m;
    m.id = IDR_GCMSTYPE;
    m.popups = {
        DocumentFilePopup(),
        Pop("&Edit", {Cmd("&Copy\tCtrl+C", ID_EDIT_COPY), Sep(), ColorPopup(), FontPopup(),
                      LineWidthPopup("Output Line Width")}),
        Pop("&View", {Cmd("&Toolbar", ID_VIEW_TOOLBAR),
                      Cmd("&Status Bar", ID_VIEW_STATUS_BAR),
                      Sep(),
                      Cmd("List &Ions\tCtrl+I", ID_VIEW_LIST_IONS),
                      Cmd("Select Ion", ID_VIEW_SELECT_ION),
                      Cmd("Mass Spectrum", ID_VIEW_MASS_SPECTRUM),
                      Sep(),
                      Cmd("&Peak Labels\tCtrl+L", ID_VIEW_PEAK_LABELS),
                      Cmd("&Base Line\tCtrl+B", ID_VIEW_BASE_LINE),
                      Cmd("Retention Time", ID_VIEW_RETENTION_TIME),
                      Cmd("Scale\tCtrl+S", ID_VIEW_SCALE),
                      Cmd("Border", ID_VIEW_BORDER),
                      Cmd("Sample Name\tCtrl+N", ID_VIEW_SAMPLE_NAME),
                      Cmd("Sample Description", ID_VIEW_SAMPLE_DESCRIPTION),
                      Cmd("Sample Info Box", ID_VIEW_SAMPLE_INFO_BOX),
                      Cmd("File Name and Date", ID_VIEW_FILE_NAME_AND_DATE),
                      Sep(),
                      Cmd("Time Range\tCtrl+T", ID_VIEW_TIME_RANGE),
                      Cmd("Abundance Range", ID_VIEW_ABUNDANCE_RANGE),
                      Cmd("S&um Ions\tCtrl+U", ID_VIEW_SUM_IONS),
                      Sep(),
                      Cmd("Full\tCtrl+F", ID_VIEW_FULL),
                      Cmd("Integration Tablet", ID_VIEW_INTEGRATION_TABLET)}),
        SavePopup(),
        WindowPopup(),
        HelpPopup(),
    };
    return m;
}

// The modifiers are bit values that can be added together: Ctrl with Shift would be 1 | 2 = 3. The
// tables below use at most one per key. Letters are given as capitals, because the virtual key
// code of a letter is its capital's character code.
Accelerator Key(int modifiers, UINT key, UINT id) {
    Accelerator a;
    a.modifiers = modifiers;
    a.key = key;
    a.id = id;
    return a;
}

constexpr int kCtrl = Accelerator::Ctrl;
constexpr int kShift = Accelerator::Shift;
constexpr int kAlt = Accelerator::Alt;
constexpr int kNone = Accelerator::None;

// Some commands have two keys, such as Ctrl+C and Ctrl+Insert for Copy. The same key can mean
// something else in another table: Ctrl+S is ID_FILE_SAVE here but toggles the scale in tables 3
// and 7, and Ctrl+N is ID_FILE_NEW here but the sample name there. Several of these commands are
// not listed in menu 2.
std::vector<Accelerator> MakeAccelerators2() {
    return {
        Key(kCtrl, 'C', ID_EDIT_COPY),    Key(kCtrl, VK_INSERT, ID_EDIT_COPY),
        Key(kCtrl, 'N', ID_FILE_NEW),     Key(kCtrl, 'O', ID_FILE_OPEN),
        Key(kCtrl, 'P', ID_FILE_PRINT),   Key(kCtrl, 'S', ID_FILE_SAVE),
        Key(kCtrl, 'V', ID_EDIT_PASTE),   Key(kShift, VK_INSERT, ID_EDIT_PASTE),
        Key(kCtrl, 'X', ID_EDIT_CUT),     Key(kShift, VK_DELETE, ID_EDIT_CUT),
        Key(kCtrl, 'Z', ID_EDIT_UNDO),    Key(kAlt, VK_BACK, ID_EDIT_UNDO),
        Key(kNone, VK_F1, ID_HELP_INDEX), Key(kShift, VK_F1, ID_CONTEXT_HELP),
        Key(kNone, VK_F6, ID_NEXT_PANE),  Key(kShift, VK_F6, ID_PREV_PANE),
    };
}

// The only table with Ctrl+E, matching the one menu that has Apply Solvent Exclusion.
std::vector<Accelerator> MakeAccelerators3() {
    return {
        Key(kCtrl, 'B', ID_VIEW_BASE_LINE),   Key(kCtrl, 'E', ID_VIEW_APPLY_SOLVENT_EXCLUSION),
        Key(kCtrl, 'F', ID_VIEW_FULL),        Key(kCtrl, 'I', ID_VIEW_LIST_IONS),
        Key(kCtrl, 'L', ID_VIEW_PEAK_LABELS), Key(kCtrl, 'M', ID_SAVE_METAFILE),
        Key(kCtrl, 'N', ID_VIEW_SAMPLE_NAME), Key(kCtrl, 'O', ID_FILE_OPEN),
        Key(kCtrl, 'P', ID_FILE_PRINT),       Key(kCtrl, 'S', ID_VIEW_SCALE),
        Key(kCtrl, 'T', ID_VIEW_TIME_RANGE),
    };
}

// Table 3 without Ctrl+E and with Ctrl+U for Sum Ions, the same difference as between the two
// menus.
std::vector<Accelerator> MakeAccelerators7() {
    return {
        Key(kCtrl, 'B', ID_VIEW_BASE_LINE), Key(kCtrl, 'F', ID_VIEW_FULL),
        Key(kCtrl, 'I', ID_VIEW_LIST_IONS), Key(kCtrl, 'L', ID_VIEW_PEAK_LABELS),
        Key(kCtrl, 'M', ID_SAVE_METAFILE),  Key(kCtrl, 'N', ID_VIEW_SAMPLE_NAME),
        Key(kCtrl, 'O', ID_FILE_OPEN),      Key(kCtrl, 'P', ID_FILE_PRINT),
        Key(kCtrl, 'S', ID_VIEW_SCALE),     Key(kCtrl, 'T', ID_VIEW_TIME_RANGE),
        Key(kCtrl, 'U', ID_VIEW_SUM_IONS),
    };
}

// Holds just the keys for commands that the spectrum menu offers; the trace display toggles have
// no entry.
std::vector<Accelerator> MakeAccelerators8() {
    return {
        Key(kCtrl, 'F', ID_VIEW_FULL),
        Key(kCtrl, 'M', ID_SAVE_METAFILE),
        Key(kCtrl, 'O', ID_FILE_OPEN),
        Key(kCtrl, 'P', ID_FILE_PRINT),
    };
}

} // namespace

const Menu* FindMenu(UINT id) {
    // The menus are built once, on the first call, and never altered. The pointers returned, and
    // those FindItem takes from inside them, therefore stay valid until the program ends.
    static const Menu menus[] = {MakeMenu2(), MakeMenu3(), MakeMenu7(), MakeMenu8()};
    for (const Menu& m : menus) {
        if (m.id == id) {
            return &m;
        }
    }
    return nullptr;
}

// Takes the same ids as FindMenu and returns null for any other, so callers must check before
// using the table.
const std::vector<Accelerator>* FindAccelerators(UINT id) {
    // The first call builds all four tables, whichever one is asked for; later calls only pick
    // one.
    static const std::vector<Accelerator> table2 = MakeAccelerators2();
    static const std::vector<Accelerator> table3 = MakeAccelerators3();
    static const std::vector<Accelerator> table7 = MakeAccelerators7();
    static const std::vector<Accelerator> table8 = MakeAccelerators8();
    switch (id) {
    case IDR_MAINFRAME:
        return &table2;
    case IDR_GCTYPE:
        return &table3;
    case IDR_GCMSTYPE:
        return &table7;
    case IDR_SPECTRUMTYPE:
        return &table8;
    default:
        return nullptr;
    }
}

// Separators take up slots of their own: the 19 entries are 14 buttons and 5 separators. A
// position in this list is therefore not a button count.
const std::vector<UINT>& ToolbarSlots() {
    static const std::vector<UINT> buttons = {
        ID_FILE_OPEN,
        ID_FILE_PRINT,
        ID_EDIT_COPY,
        ID_SEPARATOR,
        ID_VIEW_LIST_IONS,
        ID_SEPARATOR,
        ID_FONT_LARGER,
        ID_FONT_SMALLER,
        ID_SEPARATOR,
        ID_VIEW_PEAK_LABELS,
        ID_VIEW_BASE_LINE,
        ID_VIEW_RETENTION_TIME,
        ID_VIEW_APPLY_SOLVENT_EXCLUSION,
        ID_VIEW_SCALE,
        ID_SEPARATOR,
        ID_VIEW_SAMPLE_NAME,
        ID_VIEW_SAMPLE_INFO_BOX,
        ID_SEPARATOR,
        ID_VIEW_INTEGRATION_TABLET,
    };
    return buttons;
}

// By the MFC convention the leading separator is the stretch of the bar where messages appear. The
// three ids after it are the ones IndicatorText has texts for, so a new indicator needs an entry
// in both places.
const std::vector<UINT>& StatusIndicators() {
    static const std::vector<UINT> indicators = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                                 ID_INDICATOR_SCRL};
    return indicators;
}

namespace {

// Searches depth first in menu order and returns the first match, or null. For ID_COLOR_TRACE in
// menu 3 it goes through File, enters Edit, then its Change Color popup, and finds Trace there.
const MenuItem* FindItem(const std::vector<MenuItem>& items, UINT id) {
    for (const MenuItem& item : items) {
        // The kind is tested as well because separators and popups keep id 0, which would
        // otherwise match a search for 0.
        if (item.kind == MenuItem::Command && item.id == id) {
            return &item;
        }
        if (item.kind == MenuItem::Popup) {
            // A popup without the command yields null, and the loop goes on to its next sibling.
            if (const MenuItem* found = FindItem(item.items, id)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

std::string CommandMenuText(UINT id) {
    // The order decides whose wording wins when menus differ.
    for (UINT menuId : {IDR_GCTYPE, IDR_GCMSTYPE, IDR_MAINFRAME}) {
        // The result of FindMenu is used unchecked, which holds because each of these three ids
        // has a menu in its array. An id added to this loop must have one too.
        const MenuItem* item = FindItem(FindMenu(menuId)->popups, id);
        if (!item) {
            continue;
        }
        // Without a tab, find gives npos and substr keeps the whole text. "List &Ions\tCtrl+I" is
        // cut to "List &Ions", and the loop below turns that into "List Ions".
        std::string text = item->text.substr(0, item->text.find('\t'));
        std::string plain;
        for (size_t i = 0; i < text.size(); ++i) {
            // The length test keeps a lone '&' at the very end as an ordinary character and stops
            // the skip from running past the text.
            if (text[i] == '&' && i + 1 < text.size()) {
                ++i; // "&&" stands for one '&'; "&x" marks x
            }
            plain.push_back(text[i]);
        }
        return plain;
    }
    return {};
}
