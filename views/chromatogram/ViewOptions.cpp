/*
 * Loads and stores the display options through CSettings. One constant table gives each colour its
 * key stem and default, and the read, write and change functions look both up there, so they agree
 * on the keys. No state is kept here: the current colours belong to the caller and are passed in
 * by reference or pointer.
 */
#include "views/chromatogram/ViewOptions.h"

#include <optional>

namespace {

// The rows must stand in enumerator order, because ColorInfo uses the enum value as the index. A
// changed key stem would no longer find colours already saved under the old one.
const std::array<ViewColorInfo, kViewColorCount> kColors = {{
    {ViewColor::Trace, "Trace Color", RGB(0, 0, 0), ID_COLOR_TRACE},
    {ViewColor::Baseline, "Baseline Color", RGB(255, 0, 255), ID_COLOR_BASELINE},
    {ViewColor::RetTime, "Ret Color", RGB(0, 255, 0), ID_COLOR_RETENTION_TIME},
    {ViewColor::Label, "Label Color", RGB(255, 0, 0), ID_COLOR_LABEL},
    {ViewColor::Scale, "Scale Color", RGB(0, 0, 0), ID_COLOR_SCALE},
    {ViewColor::SampleName, "SampleID Color", RGB(0, 0, 255), ID_COLOR_SAMPLE_NAME},
    {ViewColor::Background, "Background Color", RGB(255, 255, 255), ID_COLOR_BACKGROUND},
    {ViewColor::ManualIntegration, "Manual Integration Color", RGB(255, 0, 255),
     ID_COLOR_MANUAL_INTEGRATION},
}};

} // namespace

const std::array<ViewColorInfo, kViewColorCount>& ViewColorTable() {
    return kColors;
}

const ViewColorInfo& ColorInfo(ViewColor color) {
    return kColors[static_cast<size_t>(color)];
}

std::string ColorKey(ViewColor color, char component) {
    return std::string(ColorInfo(color).keyStem) + " (" + component + ")";
}

COLORREF ReadViewColor(const CSettings& settings, ViewColor color) {
    const COLORREF d = ColorInfo(color).defaultColor;
    // RGB keeps the low byte of each value, as the 8-bit members did.
    const int r =
        settings.ReadInt(kDisplaySection, ColorKey(color, 'r'), static_cast<int>(GetRValue(d)));
    const int g =
        settings.ReadInt(kDisplaySection, ColorKey(color, 'g'), static_cast<int>(GetGValue(d)));
    const int b =
        settings.ReadInt(kDisplaySection, ColorKey(color, 'b'), static_cast<int>(GetBValue(d)));
    // A stored 300 becomes 44 and a stored -1 becomes 255.
    return RGB(static_cast<unsigned>(r), static_cast<unsigned>(g), static_cast<unsigned>(b));
}

void ReadViewColors(const CSettings& settings,
                    const std::array<COLORREF*, kViewColorCount>& members) {
    // Pairing is by position alone, so members[6] receives the background. Each pointer is written
    // through unchecked and must not be null.
    for (size_t i = 0; i < kColors.size(); ++i) {
        *members[i] = ReadViewColor(settings, kColors[i].color);
    }
}

void WriteViewColor(const CSettings& settings, ViewColor color, COLORREF value) {
    settings.WriteNumber(kDisplaySection, ColorKey(color, 'r'), static_cast<int>(GetRValue(value)));
    settings.WriteNumber(kDisplaySection, ColorKey(color, 'g'), static_cast<int>(GetGValue(value)));
    settings.WriteNumber(kDisplaySection, ColorKey(color, 'b'), static_cast<int>(GetBValue(value)));
}

bool ChangeViewColor(IPlatform* platform, const CSettings& settings, ViewColor color,
                     COLORREF& member) {
    // Without a platform there is no dialog to show, which counts as a Cancel.
    if (!platform) {
        return false;
    }
    const std::optional<COLORREF> chosen = platform->ChooseColor(member);
    if (!chosen) {
        return false;
    }
    // Rebuilding the colour from its three components drops the high byte of the COLORREF, so the
    // member equals what a later read of the settings yields.
    member = RGB(GetRValue(*chosen), GetGValue(*chosen), GetBValue(*chosen));
    WriteViewColor(settings, color, member);
    return true;
}

void WriteViewFlag(const CSettings& settings, const std::string& section, const std::string& key,
                   BOOL value) {
    // The two forms differ for values other than 0 and 1: FlipOneMinus(2) gives -1, written as 0
    // to a private file but as -1 to the profile.
    if (settings.UsesPrivateFile()) {
        settings.WriteInt(section, key, value == 1 ? 1 : 0);
    } else {
        settings.WriteInt(section, key, value);
    }
}

int16_t ReadLabelFontSize(const CSettings& settings) {
    return static_cast<int16_t>(
        settings.ReadInt(kPeakLabelSection, kFontKey, kDefaultLabelFontSize));
}

// Uses WriteNumber like the colour components, so a private file holds "12." for size 12.
void WriteLabelFontSize(const CSettings& settings, int16_t size) {
    settings.WriteNumber(kPeakLabelSection, kFontKey, size);
}
