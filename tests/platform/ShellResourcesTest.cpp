// The menus, accelerator tables, toolbar, indicators and strings against
// the tables the application is defined by, written out here in full.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/Messages.h"
#include "resources/Resources.h"

#include "ZentrovaVersion.h"

namespace {

// A menu as lines "Popup/Item=id", "Popup/-" for a separator and
// "Popup/Sub/Item=id" inside a nested pop-up; grayed items end in " (grayed)".
void Flatten(const std::vector<MenuItem>& items, const std::string& prefix,
             std::vector<std::string>& out) {
    // Walks the items in menu order and appends to out, so the order of the lines is part of what
    // the tests compare.
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Separator:
            out.push_back(prefix + "-");
            break;
        case MenuItem::Popup:
            // A pop-up gets no line of its own; its text only lengthens the prefix. "&Edit/" with
            // the pop-up "Font" gives "&Edit/Font/", and its first item becomes
            // "&Edit/Font/Larger=32777". An empty pop-up therefore leaves no trace in the list.
            Flatten(item.items, prefix + item.text + "/", out);
            break;
        case MenuItem::Command:
            out.push_back(prefix + item.text + "=" + std::to_string(item.id) +
                          (item.grayed ? " (grayed)" : ""));
            break;
        }
    }
}

// A menu that does not exist gives an empty list, so a comparison with the expected lines fails in
// the test instead of following a null pointer.
std::vector<std::string> Flatten(UINT id) {
    std::vector<std::string> out;
    const Menu* menu = FindMenu(id);
    if (!menu) {
        return out;
    }
    for (const MenuItem& popup : menu->popups) {
        // EXPECT is used because ASSERT needs a function that returns void. An entry of the menu
        // bar that is no pop-up is reported, and the walk goes on.
        EXPECT_EQ(popup.kind, MenuItem::Popup);
        Flatten(popup.items, popup.text + "/", out);
    }
    return out;
}

// Follows the found menu without a null check, so it may only be called with the id of a menu that
// exists.
std::vector<std::string> PopupTitles(UINT id) {
    std::vector<std::string> titles;
    for (const MenuItem& popup : FindMenu(id)->popups) {
        titles.push_back(popup.text);
    }
    return titles;
}

const std::vector<std::string> kHelp = {"&Help/&Index=57666", "&Help/&Using Help=57667", "&Help/-",
                                        "&Help/&About Zentrova...=57664"};

// Puts the parts one after another in the order given. Taking a list of lists lets a caller mix
// the shared tables with lines written in place.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// Both document menus offer the same five commands under a pop-up of a different name, so the name
// is the parameter. The ids do not follow the widths in sequence (5 is 32788, 4 is 32782), which
// is why each pair is spelled out. "Export Line Width" gives "&Edit/Export Line Width/5=32788"
// first.
std::vector<std::string> LineWidths(const std::string& popup) {
    std::vector<std::string> items;
    const std::pair<const char*, UINT> widths[] = {
        {"5", 32788}, {"4", 32782}, {"3", 32783}, {"2", 32786}, {"1", 32787}};
    for (const auto& [text, id] : widths) {
        items.push_back("&Edit/" + popup + "/" + text + "=" + std::to_string(id));
    }
    return items;
}

// Shared by the expected lists of menus 3 and 7, so a change to the File pop-up of only one of
// them needs a list of its own. The tab parts an item's text from the shortcut shown beside it.
const std::vector<std::string> kDocumentFile = {"&File/&Open...\tCtrl+O=57601",
                                                "&File/&Close=57602",
                                                "&File/-",
                                                "&File/&Print...\tCtrl+P=57607",
                                                "&File/Print Pre&view=57608",
                                                "&File/P&rint Setup...=57606",
                                                "&File/-",
                                                "&File/Recent File=57616 (grayed)",
                                                "&File/-",
                                                "&File/E&xit=57665"};

// The part of the Edit pop-up that menus 3 and 7 have in common. The line widths must follow it
// directly, since their pop-up has a different name in each menu.
const std::vector<std::string> kEditStart = {"&Edit/&Copy\tCtrl+C=57634",
                                             "&Edit/-",
                                             "&Edit/Change Color of/Trace=32774",
                                             "&Edit/Change Color of/Label=32779",
                                             "&Edit/Change Color of/Baseline=32808",
                                             "&Edit/Change Color of/Retention Time=32809",
                                             "&Edit/Change Color of/Scale=32811",
                                             "&Edit/Change Color of/Sample Name=32812",
                                             "&Edit/Change Color of/Background=32813",
                                             "&Edit/Change Color of/Manual Integration=32817",
                                             "&Edit/Font/Larger=32777",
                                             "&Edit/Font/Smaller=32778"};

// Save and Window share one list because they stand side by side in the menu bar, between View and
// Help.
const std::vector<std::string> kSaveWindow = {
    "&Save/Slice Info=32784", "&Save/Metafile\tCtrl+M=32785", "&Window/&Cascade=57650",
    "&Window/&Tile Horizontal=57651", "&Window/Tile Vertical=57652"};

TEST(Menus, Menu2IsShownWithoutADocumentWindow) {
    // The titles are checked apart from the items because a pop-up without items would not show in
    // the flattened list.
    EXPECT_EQ(PopupTitles(2), (std::vector<std::string>{"&File", "&View", "&Help"}));
    const std::vector<std::string> expected =
        Join({{"&File/&Open...\tCtrl+O=57601", "&File/-", "&File/P&rint Setup...=57606", "&File/-",
               "&File/Recent File=57616 (grayed)", "&File/-", "&File/E&xit=57665",
               "&View/&Toolbar=59392", "&View/&Status Bar=59393"},
              kHelp});
    // The whole lists are compared, so an item that is added, missing, moved, renumbered or newly
    // grayed fails the test.
    EXPECT_EQ(Flatten(2), expected);
}

TEST(Menus, Menu3IsTheChromatogramWindowsMenu) {
    EXPECT_EQ(PopupTitles(3),
              (std::vector<std::string>{"&File", "&Edit", "&View", "&Save", "&Window", "&Help"}));
    const std::vector<std::string> view = {"&View/&Toolbar=59392",
                                           "&View/&Status Bar=59393",
                                           "&View/-",
                                           "&View/List &Ions\tCtrl+I=32802",
                                           "&View/Select Ion=32793",
                                           "&View/Mass Spectrum=32830",
                                           "&View/-",
                                           "&View/&Peak Labels\tCtrl+L=32773",
                                           "&View/&Base Line\tCtrl+B=32805",
                                           "&View/Retention Time=32815",
                                           "&View/Scale\tCtrl+S=32797",
                                           "&View/Border=32820",
                                           "&View/Sample Name\tCtrl+N=32792",
                                           "&View/Sample Description=32823",
                                           "&View/Sample Info Box=32794",
                                           "&View/File Name and Date=32824",
                                           "&View/-",
                                           "&View/Apply Solvent Exclusion\tCtrl+E=32790",
                                           "&View/Time Range\tCtrl+T=32791",
                                           "&View/Abundance Range=32822",
                                           "&View/Solvent Exclusion On Open=32804",
                                           "&View/-",
                                           "&View/Full\tCtrl+F=32776",
                                           "&View/Integration Tablet=32819"};
    // The parts must stand in menu bar order. The separator and Set Solvent Exclusion close the
    // Edit pop-up in this menu only, so they are written here and not in the shared lists.
    const std::vector<std::string> expected =
        Join({kDocumentFile,
              kEditStart,
              LineWidths("Export Line Width"),
              {"&Edit/-", "&Edit/Set Solvent Exclusion=32789"},
              view,
              kSaveWindow,
              kHelp});
    EXPECT_EQ(Flatten(3), expected);
}

TEST(Menus, Menu7IsTheIonWindowsMenu) {
    EXPECT_EQ(PopupTitles(7),
              (std::vector<std::string>{"&File", "&Edit", "&View", "&Save", "&Window", "&Help"}));
    // Differs from the View list of menu 3 in three places: Apply Solvent Exclusion and Solvent
    // Exclusion On Open are absent, and Sum Ions follows Abundance Range.
    const std::vector<std::string> view = {"&View/&Toolbar=59392",
                                           "&View/&Status Bar=59393",
                                           "&View/-",
                                           "&View/List &Ions\tCtrl+I=32802",
                                           "&View/Select Ion=32793",
                                           "&View/Mass Spectrum=32830",
                                           "&View/-",
                                           "&View/&Peak Labels\tCtrl+L=32773",
                                           "&View/&Base Line\tCtrl+B=32805",
                                           "&View/Retention Time=32815",
                                           "&View/Scale\tCtrl+S=32797",
                                           "&View/Border=32820",
                                           "&View/Sample Name\tCtrl+N=32792",
                                           "&View/Sample Description=32823",
                                           "&View/Sample Info Box=32794",
                                           "&View/File Name and Date=32824",
                                           "&View/-",
                                           "&View/Time Range\tCtrl+T=32791",
                                           "&View/Abundance Range=32822",
                                           "&View/S&um Ions\tCtrl+U=32803",
                                           "&View/-",
                                           "&View/Full\tCtrl+F=32776",
                                           "&View/Integration Tablet=32819"};
    const std::vector<std::string> expected = Join(
        {kDocumentFile, kEditStart, LineWidths("Output Line Width"), view, kSaveWindow, kHelp});
    EXPECT_EQ(Flatten(7), expected);
}

// The mass-spectrum window steps through scans and clears its background.
TEST(Menus, Menu8IsTheSpectrumWindowsMenu) {
    EXPECT_EQ(PopupTitles(8),
              (std::vector<std::string>{"&File", "&Edit", "&View", "&Save", "&Window", "&Help"}));
    const std::vector<std::string> flat = Flatten(8);
    // Unlike the tests of the other menus, this one looks for single items wherever they stand. A
    // change to the order or to the remaining items of menu 8 does not fail here.
    for (const char* item : {"&View/Previous Scan\tLeft=32831", "&View/Next Scan\tRight=32832",
                             "&View/Clear Background=32833", "&View/Full\tCtrl+F=32776",
                             "&Edit/&Copy\tCtrl+C=57634", "&Save/Metafile\tCtrl+M=32785"}) {
        EXPECT_NE(std::find(flat.begin(), flat.end(), item), flat.end()) << item;
    }
}

TEST(Menus, OnlyMenus2_3_7And8Exist) {
    // Besides small numbers around the real ids, this tries 100, which is a dialog, and 32773,
    // which is a command: a number used for another kind of resource must not find a menu or an
    // accelerator table.
    for (UINT id : {0u, 1u, 4u, 100u, 32773u}) {
        EXPECT_EQ(FindMenu(id), nullptr) << id;
        EXPECT_EQ(FindAccelerators(id), nullptr) << id;
    }
}

// Accelerators as "Ctrl+B=32805".
std::vector<std::string> Keys(UINT table) {
    // Follows the found table without a null check, so the id must be that of an existing table.
    // Entries keep the table's order.
    std::vector<std::string> keys;
    for (const Accelerator& a : *FindAccelerators(table)) {
        std::string k;
        // Modifiers are bits that may be combined, so each is tested by itself. The fixed order
        // Ctrl, Shift, Alt gives every combination one spelling, which the expected lists must
        // use.
        if (a.modifiers & Accelerator::Ctrl) {
            k += "Ctrl+";
        }
        if (a.modifiers & Accelerator::Shift) {
            k += "Shift+";
        }
        if (a.modifiers & Accelerator::Alt) {
            k += "Alt+";
        }
        switch (a.key) {
        case VK_INSERT:
            k += "Insert";
            break;
        case VK_DELETE:
            k += "Delete";
            break;
        case VK_BACK:
            k += "Backspace";
            break;
        case VK_F1:
            k += "F1";
            break;
        case VK_F6:
            k += "F6";
            break;
        default:
            // The code of a letter key is its capital letter in ASCII, so the cast yields "B" for
            // Ctrl+B. A key without a printable character needs a case of its own above.
            k += static_cast<char>(a.key);
        }
        keys.push_back(k + "=" + std::to_string(a.id));
    }
    return keys;
}

TEST(Accelerators, MatchTheThreeTables) {
    // Several keys may run one command: Ctrl+C and Ctrl+Insert both give 57634. The same key can
    // also differ between tables, as Ctrl+S does, which is 57603 here and 32797 in tables 3 and 7.
    EXPECT_EQ(Keys(2),
              (std::vector<std::string>{
                  "Ctrl+C=57634", "Ctrl+Insert=57634", "Ctrl+N=57600", "Ctrl+O=57601",
                  "Ctrl+P=57607", "Ctrl+S=57603", "Ctrl+V=57637", "Shift+Insert=57637",
                  "Ctrl+X=57635", "Shift+Delete=57635", "Ctrl+Z=57643", "Alt+Backspace=57643",
                  "F1=57666", "Shift+F1=57668", "F6=57680", "Shift+F6=57681"}));
    // Ctrl+I runs List Ions in both document windows, as their menus show.
    EXPECT_EQ(Keys(3), (std::vector<std::string>{"Ctrl+B=32805", "Ctrl+E=32790", "Ctrl+F=32776",
                                                 "Ctrl+I=32802", "Ctrl+L=32773", "Ctrl+M=32785",
                                                 "Ctrl+N=32792", "Ctrl+O=57601", "Ctrl+P=57607",
                                                 "Ctrl+S=32797", "Ctrl+T=32791"}));
    // Against table 3 this one has no Ctrl+E, whose command the ion window's menu does not offer,
    // and adds Ctrl+U for Sum Ions.
    EXPECT_EQ(Keys(7), (std::vector<std::string>{"Ctrl+B=32805", "Ctrl+F=32776", "Ctrl+I=32802",
                                                 "Ctrl+L=32773", "Ctrl+M=32785", "Ctrl+N=32792",
                                                 "Ctrl+O=57601", "Ctrl+P=57607", "Ctrl+S=32797",
                                                 "Ctrl+T=32791", "Ctrl+U=32803"}));
}

// Every key a menu item shows beside its text runs that item's command:
// from the window's own table, or from the main frame's table, which works
// in every window for keys the window's table does not take.
TEST(Accelerators, EveryShortcutAMenuShowsRunsItsCommand) {
    // Menu 8 takes part too, so it needs an accelerator table under its own number as well,
    // although that table's entries are not written out in these tests. For menu 2 both lists are
    // the same table.
    for (UINT menuId : {2u, 3u, 7u, 8u}) {
        const std::vector<std::string> own = Keys(menuId);
        const std::vector<std::string> frame = Keys(2);
        auto runs = [&](const std::string& key, UINT id) {
            const std::string entry = key + "=" + std::to_string(id);
            // The equals sign belongs to the prefix so that a key matches only as a whole: without
            // it "F1" would also match a key such as "F10". Searching backwards from position 0
            // tests the start of the entry alone.
            const auto taken = [&key](const std::string& k) { return k.rfind(key + "=", 0) == 0; };
            if (std::find(own.begin(), own.end(), entry) != own.end()) {
                return true;
            }
            // The main frame's table counts only if the window's own table leaves the key free.
            // Ctrl+C in menu 3 is not in table 3, so the entry "Ctrl+C=57634" of table 2 serves
            // it. Had table 3 bound Ctrl+C to another command, that one would run and the result
            // here would be false.
            return std::none_of(own.begin(), own.end(), taken) &&
                   std::find(frame.begin(), frame.end(), entry) != frame.end();
        };
        for (const std::string& line : Flatten(menuId)) {
            const size_t tab = line.find('\t');
            // The id follows the last equals sign. For "&Edit/&Copy\tCtrl+C=57634" the text
            // between the tab and that sign is the key "Ctrl+C", and what follows is 57634.
            const size_t eq = line.rfind('=');
            // Left and Right are the spectrum view's own keys, not accelerators.
            if (tab == std::string::npos || line.compare(tab + 1, 5, "Ctrl+") != 0) {
                continue;
            }
            SCOPED_TRACE("menu " + std::to_string(menuId) + ": " + line);
            const std::string key = line.substr(tab + 1, eq - tab - 1);
            // The conversion stops at the first character that is no digit, so a line ending in "
            // (grayed)" would still give its id.
            const UINT id = static_cast<UINT>(std::stoul(line.substr(eq + 1)));
            EXPECT_TRUE(runs(key, id));
        }
    }
}

// The other tests write most commands as plain numbers while the program uses the constants; this
// table ties the two together. The last three rows are also the numbers of the menus and
// accelerator tables read above.
TEST(CommandNumbers, AreTheFrameworksAndTheApplications) {
    const std::pair<UINT, UINT> numbers[] = {
        {ID_FILE_NEW, 57600},
        {ID_FILE_OPEN, 57601},
        {ID_FILE_CLOSE, 57602},
        {ID_FILE_SAVE, 57603},
        {ID_FILE_PRINT_SETUP, 57606},
        {ID_FILE_PRINT, 57607},
        {ID_FILE_PRINT_PREVIEW, 57608},
        {ID_FILE_MRU_FILE1, 57616},
        {ID_FILE_MRU_FILE4, 57619},
        {ID_EDIT_COPY, 57634},
        {ID_EDIT_CUT, 57635},
        {ID_EDIT_PASTE, 57637},
        {ID_EDIT_UNDO, 57643},
        {ID_WINDOW_CASCADE, 57650},
        {ID_WINDOW_TILE_HORZ, 57651},
        {ID_WINDOW_TILE_VERT, 57652},
        {ID_APP_ABOUT, 57664},
        {ID_APP_EXIT, 57665},
        {ID_HELP_INDEX, 57666},
        {ID_HELP_USING, 57667},
        {ID_CONTEXT_HELP, 57668},
        {ID_HELP, 57669},
        {ID_DEFAULT_HELP, 57670},
        {ID_NEXT_PANE, 57680},
        {ID_PREV_PANE, 57681},
        {ID_VIEW_TOOLBAR, 59392},
        {ID_VIEW_STATUS_BAR, 59393},
        {ID_VIEW_INTEGRATION_TABLET, 32819},
        {WM_OPEN_ION_WINDOW, 0x464},
        {WM_OPEN_FORWARDED, 0x465},
        {IDR_MAINFRAME, 2},
        {IDR_GCTYPE, 3},
        {IDR_GCMSTYPE, 7},
    };
    for (const auto& [constant, number] : numbers) {
        EXPECT_EQ(constant, number);
    }
}

TEST(Toolbar, HasNineteenSlotsInOrderAndFourIndicators) {
    // The 0 entries are separators and count as slots: fourteen buttons and five separators make
    // the nineteen.
    EXPECT_EQ(ToolbarSlots(),
              (std::vector<UINT>{57601, 57607, 57634, 0, 32802, 0, 32777, 32778, 0, 32773, 32805,
                                 32815, 32790, 32797, 0, 32792, 32794, 0, 32819}));
    EXPECT_EQ(StatusIndicators(), (std::vector<UINT>{0, 59137, 59138, 59139}));
    for (UINT id : ToolbarSlots()) {
        // Separators run no command, so they have neither a prompt nor a menu text to show and are
        // left out of the check.
        if (id != ID_SEPARATOR) {
            // Every button has a tooltip: its prompt, else its menu text.
            EXPECT_FALSE(CommandPrompt(id).empty() && CommandMenuText(id).empty()) << id;
        }
    }
    // The menu text comes back without the ampersand that marks the access key and without the
    // shortcut: "S&um Ions\tCtrl+U" in menu 7 gives "Sum Ions".
    EXPECT_EQ(CommandMenuText(ID_VIEW_APPLY_SOLVENT_EXCLUSION), "Apply Solvent Exclusion");
    EXPECT_EQ(CommandMenuText(ID_VIEW_INTEGRATION_TABLET), "Integration Tablet");
    EXPECT_EQ(CommandMenuText(ID_VIEW_SUM_IONS), "Sum Ions");
    // An id that no menu contains gives an empty text, which callers can test for.
    EXPECT_EQ(CommandMenuText(4711), "");
}

TEST(Strings, MainCaptionAndStatusBarPrompts) {
    // The blank at the end is part of the caption and is compared too.
    EXPECT_EQ(MainFrameTitle(), "Zentrova ");
    // Prompts are compared letter for letter, so a change of wording in the string table has to be
    // made here as well. A command without a prompt is listed with an empty text, which is what
    // the lookup must return for it.
    const std::pair<UINT, const char*> prompts[] = {
        {32794, "Display sample infomation"},
        {32787, "Set print and metafile trace line width to be 1"},
        {32786, "Set print and metafile trace line width to be 2"},
        {32783, "Set print and metafile trace line width to be 3"},
        {32782, "Set print and metafile trace line width to be 4"},
        {32788, "Set print and metafile trace line width to be 5"},
        {32773, "Toggle peak labels on and off"},
        {32805, "Toggle baseline on and off"},
        {32815, "Toggle retention time on and off"},
        {32797, "Toggle scale on and off"},
        {32820, "Toggle border on and off"},
        {32792, "Toggle sample name on and off"},
        {32804, "Sets chromatogram normalization based on solvent exclusion when file is opened"},
        {32774, "Change the color of the trace in active window"},
        {32779, "Change the color of the label in active window"},
        {32808, "Change the color of baseline"},
        {32809, "Change the color of retention time display"},
        {32811, "Change the color of the scale"},
        {32812, "Change the color of sample name"},
        {32813, "Change the color of background"},
        {32817, "Change the color of manual integration line"},
        {32777, "Increase label font size"},
        {32778, "Decrease label font size"},
        {32802, "Display a list of ion from a SIM run"},
        {32793, "Select individual ion"},
        {32803, "Combine two or more ions in one window"},
        // Sample Description and File Name and Date have none.
        {32823, ""},
        {32824, ""},
    };
    for (const auto& [id, text] : prompts) {
        EXPECT_EQ(CommandPrompt(id), text) << id;
    }
    EXPECT_EQ(IndicatorText(ID_INDICATOR_CAPS), "CAP");
    EXPECT_EQ(IndicatorText(ID_INDICATOR_NUM), "NUM");
    EXPECT_EQ(IndicatorText(ID_INDICATOR_SCRL), "SCRL");
}

TEST(DialogTemplates, TheAboutBoxHasItsTextsAndIcons) {
    // 100 is the dialog number that the About command runs.
    const DialogTemplate* about = FindDialogTemplate(100);
    // Stops the test here if the template is not found, because the lines below follow the
    // pointer.
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->caption, "About Zentrova");
    std::vector<std::string> texts;
    for (const DialogControl& c : about->controls) {
        // Each control is reduced to its kind as a number, a colon and its text, so one comparison
        // covers kind, text and order. Positions and sizes are not looked at.
        texts.push_back(std::to_string(c.kind) + ":" + c.text);
    }
    // An icon carries the number of its image as text, here "2" and "112". The build line is
    // joined from two adjacent literals at compile time, so ZENTROVA_COMMIT must be a string
    // literal, and the expected text follows its value without an edit here.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  std::to_string(DialogControl::Icon) + ":2",
                  std::to_string(DialogControl::Static) + ":Zentrova Application Version 1.5",
                  std::to_string(DialogControl::Icon) + ":112",
                  std::to_string(DialogControl::Static) + ":Build " ZENTROVA_COMMIT,
                  std::to_string(DialogControl::DefPushButton) + ":OK"}));
}

} // namespace
