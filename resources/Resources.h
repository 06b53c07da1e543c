// The application's resources as data: menus, accelerator tables, the toolbar,
// the string table (status-bar prompts) and the dialog templates. The Qt
// platform builds its windows from these; tests compare them with the tables
// the application is specified by.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/UserInterface.h"

// --- Menus -------------------------------------------------------------------

struct MenuItem {
    enum Kind { Command, Separator, Popup };
    Kind kind = Command;
    std::string text; // with '&' mnemonics and "\t" before the accelerator text
    UINT id = 0;      // Command only
    bool grayed = false;
    std::vector<MenuItem> items; // Popup only
};

struct Menu {
    UINT id = 0;
    std::vector<MenuItem> popups; // the menu bar: one Popup item per pop-up
};

// Menu 2 (no document), 3 (a chromatogram window), 7 (an ion window); null
// for any other number.
const Menu* FindMenu(UINT id);

// --- Accelerators ------------------------------------------------------------

struct Accelerator {
    enum Modifier { None = 0, Ctrl = 1, Shift = 2, Alt = 4 };
    int modifiers = None;
    // A virtual key: 'A'..'Z', '0'..'9', or one of the VK_ values below.
    UINT key = 0;
    UINT id = 0;
};

constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F6 = 0x75;

const std::vector<Accelerator>* FindAccelerators(UINT id);

// --- Toolbar and status bar --------------------------------------------------

// The 19 toolbar slots in order; 0 is a separator.
const std::vector<UINT>& ToolbarSlots();
// The status-bar indicators in order.
const std::vector<UINT>& StatusIndicators();

// --- Strings -----------------------------------------------------------------

// The status-bar prompt of a command (the string table), or "" when it has none.
std::string CommandPrompt(UINT id);
// The caption of the main frame, string 2: "Zentrova " with its trailing blank.
const std::string& MainFrameTitle();
// The message pane's text while no prompt is shown.
const std::string& IdleMessage();
// The text of a status-bar indicator (CAP, NUM, SCRL) while its key is locked.
std::string IndicatorText(UINT id);
// The menu text of a command without its '&' marks and shortcut text, from
// the first of menus 3, 7 and 2 that holds it ("" when none does); the
// toolbar's tooltip where the string table has no prompt.
std::string CommandMenuText(UINT id);

// --- Dialog templates ------------------------------------------------------------

struct DialogControl {
    enum Kind {
        Static, // text
        Edit,   // single-line edit
        PushButton,
        DefPushButton,
        ListBox,
        RadioButton,
        CheckBox,
        GroupBox,
        Icon, // text holds the icon number
    };
    Kind kind = Static;
    int id = -1; // -1 for static texts without an id
    std::string text;
    CRect rect; // dialog units: left, top, right, bottom
    // List boxes.
    bool sorted = false;
    bool multipleSelection = false; // extended multiple selection
    bool tabStops = false;
    // A radio button that starts a group.
    bool group = false;
    bool hidden = false;
    bool disabled = false;
};

struct DialogTemplate {
    UINT id = 0;
    std::string caption;
    CSize size; // dialog units
    int fontSize = 8;
    std::string fontFace = "MS Sans Serif";
    bool resizable = false;
    std::vector<DialogControl> controls;
};

// Dialogs: 100 About, 102 Ion List, 103 Save Slice Info, 104 Set Solvent
// Exclusion Time, 105 Time Range, 109 Select Ion, 111 Sample Information,
// 119 Integration Tablet, 120 maximum abundance. Null for any other number.
const DialogTemplate* FindDialogTemplate(UINT id);
