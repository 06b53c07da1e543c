// Display options that the chromatogram window and the ion window share: the
// eight element colours and their settings keys, the way a shown/hidden flag
// flips and is written, and the label font size.
//
// Both kinds of window read and write the same colour keys, so a colour
// changed in one window is the starting colour of every window opened after
// it; windows already open keep their own copy.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Framework.h"
#include "platform/Settings.h"
#include "platform/Types.h"

// The colours, in the order in which their keys are read.
enum class ViewColor : int {
    Trace,
    Baseline,
    RetTime,
    Label,
    Scale,
    SampleName,
    Background,
    ManualIntegration,
};
constexpr int kViewColorCount = 8;

struct ViewColorInfo {
    ViewColor color;
    const char* keyStem; // "Trace Color" -> "Trace Color (r)", " (g)", " (b)"
    COLORREF defaultColor;
    UINT command;
};
const std::array<ViewColorInfo, kViewColorCount>& ViewColorTable();
const ViewColorInfo& ColorInfo(ViewColor color);

// The colours live in section "Display".
inline constexpr const char* kDisplaySection = "Display";

// The key of one component: component is 'r', 'g' or 'b'.
std::string ColorKey(ViewColor color, char component);

// Reads the three components (integer reads, each kept to its low byte).
COLORREF ReadViewColor(const CSettings& settings, ViewColor color);
// Reads all eight colours into the members given in table order: 24 keys,
// red before green before blue.
void ReadViewColors(const CSettings& settings,
                    const std::array<COLORREF*, kViewColorCount>& members);
// Writes red, green and blue, in that order: integers in the application
// profile, whole numbers with a trailing point ("255.") in a private file.
void WriteViewColor(const CSettings& settings, ViewColor color, COLORREF value);
// The colour command: the colour dialog starts from the current colour; OK
// stores and writes the choice and returns true; Cancel changes and writes
// nothing.
bool ChangeViewColor(IPlatform* platform, const CSettings& settings, ViewColor color,
                     COLORREF& member);

// The two flip rules of the shown/hidden options. They agree for the stored
// values 0 and 1 and differ for any other value a settings file may hold.
constexpr BOOL FlipOneMinus(BOOL value) {
    return static_cast<BOOL>(1 - value);
}
constexpr BOOL FlipNonZero(BOOL value) {
    return value != 0 ? BOOL{0} : BOOL{1};
}
// Writes a flag: the integer itself in the application profile; "1" when it
// equals 1 and "0" otherwise in a private file, so the file always agrees
// with what is shown.
void WriteViewFlag(const CSettings& settings, const std::string& section, const std::string& key,
                   BOOL value);

// The label font size: "Peak Label" / "Font", stepped by 2 between 6 and 20.
inline constexpr const char* kPeakLabelSection = "Peak Label";
inline constexpr const char* kFontKey = "Font";
constexpr int16_t kDefaultLabelFontSize = 12;
constexpr int16_t kLabelFontStep = 2;
constexpr int16_t kLargestLabelFont = 20;
constexpr int16_t kSmallestLabelFont = 6;
int16_t ReadLabelFontSize(const CSettings& settings);
void WriteLabelFontSize(const CSettings& settings, int16_t size);
