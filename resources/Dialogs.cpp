// Dialog templates. Positions and sizes are in dialog units (a quarter of the
// dialog font's average character width across, an eighth of its height
// down), as the old resource files gave them.
#include "resources/Resources.h"

#include "ZentrovaVersion.h"

namespace {

using K = DialogControl;

// Takes a corner and an extent and stores edges, because CRect holds left, top, right and bottom:
// the About box's OK button, given as 176, 6, 32, 14, becomes the rectangle 176, 6, 208, 20. The
// flags for sorting, grouping, hiding and disabling keep their false defaults; List, HiddenEdit
// and Radio start from this result and set the ones they need.
DialogControl Ctl(K::Kind kind, int id, const std::string& text, int x, int y, int w, int h) {
    DialogControl c;
    c.kind = kind;
    c.id = id;
    c.text = text;
    c.rect = CRect(x, y, x + w, y + h);
    return c;
}

// The three flags are bare booleans at the call, so their order matters: sorted, multiple, tabs.
// The ion list's false, true, false keeps its entries in the order they are added and allows
// several to be selected.
DialogControl List(int id, int x, int y, int w, int h, bool sorted, bool multiple, bool tabs) {
    DialogControl c = Ctl(K::ListBox, id, "", x, y, w, h);
    c.sorted = sorted;
    c.multipleSelection = multiple;
    c.tabStops = tabs;
    return c;
}

// Sets both flags: the control exists under its id for code that addresses it, yet is neither
// shown nor open to input.
DialogControl HiddenEdit(int id, int x, int y, int w, int h) {
    DialogControl c = Ctl(K::Edit, id, "", x, y, w, h);
    c.hidden = true;
    c.disabled = true;
    return c;
}

// Pass true for the first button of a group and false for those that follow it. Membership comes
// from the order of the controls, so moving a button in a template can move it into another group.
DialogControl Radio(int id, const std::string& text, int x, int y, int w, int h, bool group) {
    DialogControl c = Ctl(K::RadioButton, id, text, x, y, w, h);
    c.group = group;
    return c;
}

// Each template is filled in as a local and then copied into the list, so changes made to the
// local after its push_back are lost. Ids must differ, since FindDialogTemplate returns the first
// match.
std::vector<DialogTemplate> MakeTemplates() {
    std::vector<DialogTemplate> t;

    DialogTemplate about;
    about.id = 100;
    about.caption = "About Zentrova";
    about.size = {217, 55};
    // An icon's text is its resource number, not a caption. The version and commit macros must
    // expand to string literals, as they are joined to the text before them by literal
    // concatenation.
    about.controls = {
        Ctl(K::Icon, -1, "2", 11, 17, 20, 20),
        Ctl(K::Static, -1, "Zentrova Application Version " ZENTROVA_VERSION, 40, 10, 119, 8),
        Ctl(K::Icon, -1, "112", 40, 25, 20, 20),
        // Which build this is, beside the vial: the commit it was made from.
        Ctl(K::Static, -1, "Build " ZENTROVA_COMMIT, 64, 31, 110, 8),
        Ctl(K::DefPushButton, IDOK, "OK", 176, 6, 32, 14),
    };
    t.push_back(about);

    DialogTemplate ionList;
    ionList.id = 102;
    ionList.caption = "Ion List";
    ionList.size = {160, 170};
    ionList.controls = {
        Ctl(K::Static, -1, "Ion Mass", 10, 6, 80, 8),
        List(1035, 10, 16, 90, 120, false, true, false),
        HiddenEdit(1034, 10, 140, 90, 12),
        Ctl(K::DefPushButton, IDOK, "OK", 110, 16, 40, 14),
        Ctl(K::PushButton, IDCANCEL, "Cancel", 110, 36, 40, 14),
        Ctl(K::Static, -1, "Hold \"Ctrl\" for multi-ion selection.", 10, 156, 145, 8),
    };
    t.push_back(ionList);

    DialogTemplate slice;
    slice.id = 103;
    slice.caption = "Save Slice Info";
    slice.size = {250, 150};
    // Three radio groups: 1004 with 1005, 1006 with 1007, 1008 with 1009. The edits and texts
    // between 1004 and 1005 do not end the first group; the next button flagged true does. In the
    // button text, "&&" stands for one '&'.
    slice.controls = {
        Ctl(K::GroupBox, -1, "Data Points", 7, 5, 170, 70),
        Radio(1004, "Full", 14, 17, 40, 10, true),
        Ctl(K::Static, -1, "Start", 60, 17, 20, 8),
        Ctl(K::Edit, 1000, "", 82, 15, 40, 12),
        Ctl(K::Static, -1, "Min", 126, 17, 20, 8),
        Ctl(K::Static, -1, "Stop", 60, 33, 20, 8),
        Ctl(K::Edit, 1001, "", 82, 31, 40, 12),
        Ctl(K::Static, -1, "Min", 126, 33, 20, 8),
        Radio(1005, "Reduced Based on Current Window", 14, 55, 150, 10, false),
        Ctl(K::GroupBox, -1, "Record Option", 7, 80, 170, 30),
        Radio(1006, "Slice", 14, 93, 40, 10, true),
        Radio(1007, "Retention Time && Slice", 60, 93, 110, 10, false),
        Ctl(K::GroupBox, -1, "Header", 7, 114, 170, 30),
        Radio(1008, "Header Info", 14, 127, 60, 10, true),
        Radio(1009, "No Header Info", 80, 127, 80, 10, false),
        Ctl(K::DefPushButton, IDOK, "Save", 190, 10, 50, 14),
        Ctl(K::PushButton, IDCANCEL, "Cancel", 190, 30, 50, 14),
    };
    t.push_back(slice);

    DialogTemplate solvent;
    solvent.id = 104;
    solvent.caption = "Set Solvent Exclusion Time";
    solvent.size = {190, 60};
    solvent.controls = {
        Ctl(K::Static, -1, "Solvent Exclusion Time In Minutes", 10, 10, 120, 8),
        Ctl(K::Edit, 1011, "", 10, 24, 60, 12),
        Ctl(K::Static, -1, "Min", 74, 26, 20, 8),
        Ctl(K::DefPushButton, IDOK, "OK", 135, 8, 45, 14),
        Ctl(K::PushButton, IDCANCEL, "Cancel", 135, 28, 45, 14),
    };
    t.push_back(solvent);

    DialogTemplate timeRange;
    timeRange.id = 105;
    timeRange.caption = "Time Range";
    timeRange.size = {190, 70};
    // DecimalTextTest opens template 105 and types into control 1012, so neither number can change
    // alone.
    timeRange.controls = {
        Ctl(K::Static, -1, "Enter Retention Time Range:", 10, 8, 120, 8),
        Ctl(K::Static, -1, "From", 10, 26, 22, 8),
        Ctl(K::Edit, 1012, "", 34, 24, 50, 12),
        Ctl(K::Static, -1, "Min.", 88, 26, 20, 8),
        Ctl(K::Static, -1, "To", 10, 44, 22, 8),
        Ctl(K::Edit, 1013, "", 34, 42, 50, 12),
        Ctl(K::Static, -1, "Min.", 88, 44, 20, 8),
        Ctl(K::DefPushButton, IDOK, "Apply", 135, 22, 45, 14),
        Ctl(K::PushButton, IDCANCEL, "Cancel", 135, 42, 45, 14),
    };
    t.push_back(timeRange);

    DialogTemplate selectIon;
    selectIon.id = 109;
    selectIon.caption = "Select Ion";
    selectIon.size = {180, 50};
    // Control ids need to be unique only within one dialog: 1005 is an edit here and a radio
    // button in Save Slice Info.
    selectIon.controls = {
        Ctl(K::Static, -1, "Please Input Ion Mass: ", 10, 12, 80, 8),
        Ctl(K::Edit, 1005, "", 92, 10, 30, 12),
        Ctl(K::DefPushButton, IDOK, "OK", 130, 6, 40, 14),
        Ctl(K::PushButton, IDCANCEL, "Cancel", 130, 26, 40, 14),
    };
    t.push_back(selectIon);

    DialogTemplate info;
    info.id = 111;
    // DocumentCommandsTest compares this caption letter by letter.
    info.caption = "Sample Infomation";
    info.size = {214, 95};
    // The list is unsorted so that the information lines stay in the document's order.
    info.controls = {
        List(1030, 5, 5, 205, 65, false, false, false),
        Ctl(K::DefPushButton, 1, "Close", 85, 75, 40, 14),
    };
    t.push_back(info);

    DialogTemplate tablet;
    tablet.id = 119;
    tablet.caption = "Integration Tablet";
    tablet.size = {300, 140};
    // The one template here that departs from the fixed-size default.
    tablet.resizable = true;
    // There is no IDOK button and no default button; Close sends IDCANCEL.
    tablet.controls = {
        List(1043, 5, 5, 290, 110, true, true, true),
        Ctl(K::PushButton, 1039, "Delete", 5, 120, 50, 14),
        Ctl(K::PushButton, 1040, "Copy", 65, 120, 50, 14),
        Ctl(K::PushButton, 1041, "Print", 125, 120, 50, 14),
        Ctl(K::PushButton, IDCANCEL, "Close", 245, 120, 50, 14),
    };
    t.push_back(tablet);

    DialogTemplate abundance;
    abundance.id = 120;
    abundance.caption = "Abundance Range";
    abundance.size = {190, 60};
    abundance.controls = {
        Ctl(K::Static, -1, "Please input the maximum abundance", 10, 10, 125, 8),
        Ctl(K::Edit, 1044, "", 10, 24, 80, 12),
        Ctl(K::DefPushButton, IDOK, "OK", 140, 8, 40, 14),
        Ctl(K::PushButton, IDCANCEL, "Cancel", 140, 28, 40, 14),
    };
    t.push_back(abundance);

    return t;
}

} // namespace

const DialogTemplate* FindDialogTemplate(UINT id) {
    // Built on the first call and never changed afterwards, so the pointers handed out stay valid
    // until the program ends.
    static const std::vector<DialogTemplate> templates = MakeTemplates();
    for (const DialogTemplate& t : templates) {
        if (t.id == id) {
            return &t;
        }
    }
    return nullptr;
}
