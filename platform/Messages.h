// Message and command numbers of the framework and of this application.
#pragma once

#include <cstdint>

using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Window messages that the views and frames handle.
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_USER = 0x0400;
// Application messages to the main frame: open an ion window on the active
// document (no parameters); open a command line forwarded by a second
// instance (wParam: length of its file part; lParam: the text).
constexpr UINT WM_OPEN_ION_WINDOW = 0x464;
constexpr UINT WM_OPEN_FORWARDED = 0x465;
// A view asks the main frame for a mass-spectrum window on the active
// document, for the scan the document names (m_lSpectrumScan).
constexpr UINT WM_OPEN_SPECTRUM_WINDOW = 0x466;

// Virtual keys used by the views.
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_RIGHT = 0x27;
// One notch of a mouse wheel.
constexpr int WHEEL_DELTA = 120;

// Mouse key flags.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// Framework command identifiers.
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57608;
constexpr UINT ID_FILE_MRU_FILE1 = 57616;
constexpr UINT ID_FILE_MRU_FILE2 = 57617;
constexpr UINT ID_FILE_MRU_FILE3 = 57618;
constexpr UINT ID_FILE_MRU_FILE4 = 57619;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_WINDOW_CASCADE = 57650;
constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
constexpr UINT ID_WINDOW_TILE_VERT = 57652;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_HELP_INDEX = 57666;
constexpr UINT ID_HELP_USING = 57667;
constexpr UINT ID_CONTEXT_HELP = 57668;
constexpr UINT ID_HELP = 57669;
constexpr UINT ID_DEFAULT_HELP = 57670;
constexpr UINT ID_NEXT_PANE = 57680;
constexpr UINT ID_PREV_PANE = 57681;
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_CAPS = 59137;
constexpr UINT ID_INDICATOR_NUM = 59138;
constexpr UINT ID_INDICATOR_SCRL = 59139;

// Application commands.
constexpr UINT ID_VIEW_PEAK_LABELS = 32773;
constexpr UINT ID_COLOR_TRACE = 32774;
constexpr UINT ID_VIEW_FULL = 32776;
constexpr UINT ID_FONT_LARGER = 32777;
constexpr UINT ID_FONT_SMALLER = 32778;
constexpr UINT ID_COLOR_LABEL = 32779;
constexpr UINT ID_LINE_WIDTH_4 = 32782;
constexpr UINT ID_LINE_WIDTH_3 = 32783;
constexpr UINT ID_SAVE_SLICE_INFO = 32784;
constexpr UINT ID_SAVE_METAFILE = 32785;
constexpr UINT ID_LINE_WIDTH_2 = 32786;
constexpr UINT ID_LINE_WIDTH_1 = 32787;
constexpr UINT ID_LINE_WIDTH_5 = 32788;
constexpr UINT ID_EDIT_SET_SOLVENT_EXCLUSION = 32789;
constexpr UINT ID_VIEW_APPLY_SOLVENT_EXCLUSION = 32790;
constexpr UINT ID_VIEW_TIME_RANGE = 32791;
constexpr UINT ID_VIEW_SAMPLE_NAME = 32792;
constexpr UINT ID_VIEW_SELECT_ION = 32793;
constexpr UINT ID_VIEW_SAMPLE_INFO_BOX = 32794;
constexpr UINT ID_VIEW_SCALE = 32797;
constexpr UINT ID_VIEW_LIST_IONS = 32802;
constexpr UINT ID_VIEW_SUM_IONS = 32803;
constexpr UINT ID_VIEW_SOLVENT_EXCLUSION_ON_OPEN = 32804;
constexpr UINT ID_VIEW_BASE_LINE = 32805;
constexpr UINT ID_COLOR_BASELINE = 32808;
constexpr UINT ID_COLOR_RETENTION_TIME = 32809;
constexpr UINT ID_COLOR_SCALE = 32811;
constexpr UINT ID_COLOR_SAMPLE_NAME = 32812;
constexpr UINT ID_COLOR_BACKGROUND = 32813;
constexpr UINT ID_VIEW_RETENTION_TIME = 32815;
constexpr UINT ID_COLOR_MANUAL_INTEGRATION = 32817;
constexpr UINT ID_VIEW_INTEGRATION_TABLET = 32819;
constexpr UINT ID_VIEW_BORDER = 32820;
constexpr UINT ID_VIEW_ABUNDANCE_RANGE = 32822;
constexpr UINT ID_VIEW_SAMPLE_DESCRIPTION = 32823;
constexpr UINT ID_VIEW_FILE_NAME_AND_DATE = 32824;
// The mass spectrum of a GC/MS scan.
constexpr UINT ID_VIEW_MASS_SPECTRUM = 32830;
constexpr UINT ID_SPECTRUM_PREVIOUS_SCAN = 32831;
constexpr UINT ID_SPECTRUM_NEXT_SCAN = 32832;
constexpr UINT ID_SPECTRUM_CLEAR_BACKGROUND = 32833;

// Resource numbers.
constexpr UINT IDR_MAINFRAME = 2;
constexpr UINT IDR_GCTYPE = 3;
constexpr UINT IDR_GCMSTYPE = 7;
constexpr UINT IDR_SPECTRUMTYPE = 8;

// Framework strings.
inline const char* const kCommandFailed = "Command failed."; // string 61705
inline const char* const kFailedToOpenDocument = "Failed to open document.";
