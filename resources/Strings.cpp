// The string table: the main frame's caption, the status-bar prompts of the
// commands and the texts of the framework's own status-bar panes.
#include <map>

#include "platform/Messages.h"
#include "resources/Resources.h"

namespace {

// Built on first use and shared by later calls. A map holds one text per id, so a second entry for
// the same id would not add anything. A command may be left out: CommandPrompt then gives an empty
// string, and the toolbar's tooltip comes from CommandMenuText. Among the toolbar buttons that
// applies to Apply Solvent Exclusion and Integration Tablet.
const std::map<UINT, std::string>& Prompts() {
    static const std::map<UINT, std::string> prompts = {
        // Sample information and the export line width.
        {ID_VIEW_SAMPLE_INFO_BOX, "Display sample infomation"},
        {ID_LINE_WIDTH_1, "Set print and metafile trace line width to be 1"},
        {ID_LINE_WIDTH_2, "Set print and metafile trace line width to be 2"},
        {ID_LINE_WIDTH_3, "Set print and metafile trace line width to be 3"},
        {ID_LINE_WIDTH_4, "Set print and metafile trace line width to be 4"},
        {ID_LINE_WIDTH_5, "Set print and metafile trace line width to be 5"},
        // Display options and colours. Sample Description (32823) and File
        // Name and Date (32824) have no prompt.
        {ID_VIEW_PEAK_LABELS, "Toggle peak labels on and off"},
        {ID_VIEW_BASE_LINE, "Toggle baseline on and off"},
        {ID_VIEW_RETENTION_TIME, "Toggle retention time on and off"},
        {ID_VIEW_SCALE, "Toggle scale on and off"},
        {ID_VIEW_BORDER, "Toggle border on and off"},
        {ID_VIEW_SAMPLE_NAME, "Toggle sample name on and off"},
        {ID_VIEW_SOLVENT_EXCLUSION_ON_OPEN,
         "Sets chromatogram normalization based on solvent exclusion when file is opened"},
        {ID_COLOR_TRACE, "Change the color of the trace in active window"},
        {ID_COLOR_LABEL, "Change the color of the label in active window"},
        {ID_COLOR_BASELINE, "Change the color of baseline"},
        {ID_COLOR_RETENTION_TIME, "Change the color of retention time display"},
        {ID_COLOR_SCALE, "Change the color of the scale"},
        {ID_COLOR_SAMPLE_NAME, "Change the color of sample name"},
        {ID_COLOR_BACKGROUND, "Change the color of background"},
        {ID_COLOR_MANUAL_INTEGRATION, "Change the color of manual integration line"},
        {ID_FONT_LARGER, "Increase label font size"},
        {ID_FONT_SMALLER, "Decrease label font size"},
        // Ion selection.
        {ID_VIEW_LIST_IONS, "Display a list of ion from a SIM run"},
        {ID_VIEW_SELECT_ION, "Select individual ion"},
        {ID_VIEW_SUM_IONS, "Combine two or more ions in one window"},
        {ID_VIEW_MASS_SPECTRUM,
         "Show the mass spectrum of the largest scan in view (middle-click a trace for any scan)"},
        {ID_SPECTRUM_PREVIOUS_SCAN, "Show the spectrum of the scan before this one"},
        {ID_SPECTRUM_NEXT_SCAN, "Show the spectrum of the scan after this one"},
        {ID_SPECTRUM_CLEAR_BACKGROUND, "Stop subtracting the background scan"},

        // The framework's own commands.
        {ID_FILE_OPEN, "Open a data file"},
        {ID_FILE_CLOSE, "Close the data file and all its windows"},
        {ID_FILE_PRINT_SETUP, "Choose the printer and the page"},
        {ID_FILE_PRINT, "Print the chromatogram of the active window"},
        {ID_FILE_PRINT_PREVIEW, "Show the printed page on the screen"},
        {ID_FILE_MRU_FILE1, "Open this data file"},
        {ID_FILE_MRU_FILE2, "Open this data file"},
        {ID_FILE_MRU_FILE3, "Open this data file"},
        {ID_FILE_MRU_FILE4, "Open this data file"},
        {ID_EDIT_COPY, "Copy the chromatogram to the clipboard as a picture"},
        {ID_WINDOW_CASCADE, "Arrange the windows so that they overlap"},
        {ID_WINDOW_TILE_HORZ, "Arrange the windows one above the other"},
        {ID_WINDOW_TILE_VERT, "Arrange the windows side by side"},
        {ID_APP_ABOUT, "Show the program's version"},
        {ID_APP_EXIT, "Quit the program"},
        {ID_HELP_INDEX, "Open the user guide"},
        {ID_HELP_USING, "Open the user guide"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
    };
    return prompts;
}

} // namespace

std::string CommandPrompt(UINT id) {
    const auto& prompts = Prompts();
    // Uses find because the map is const and operator[], which inserts missing keys, is not
    // available on it. An id without a prompt is an ordinary case here and not an error.
    auto it = prompts.find(id);
    // Returns a copy, so the caller may change the text without touching the table.
    return it == prompts.end() ? std::string() : it->second;
}

const std::string& MainFrameTitle() {
    // Static because the function returns a reference: a plain local would be gone by the time the
    // caller read it. The blank at the end is part of the value, so trimming it would change the
    // caption.
    static const std::string title = "Zentrova ";
    return title;
}

const std::string& IdleMessage() {
    // Static for the same reason as the title, so callers may hold on to the reference.
    static const std::string text = "Ready";
    return text;
}

// The cases match the three indicator ids in StatusIndicators. The separator that leads that list,
// like any other id, falls to the default and gives an empty string, so a pane added there without
// a case here would show no text.
std::string IndicatorText(UINT id) {
    switch (id) {
    case ID_INDICATOR_CAPS:
        return "CAP";
    case ID_INDICATOR_NUM:
        return "NUM";
    case ID_INDICATOR_SCRL:
        return "SCRL";
    default:
        return {};
    }
}
