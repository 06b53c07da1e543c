/*
 * Formats the pointer read-out as one line: the time to three decimals, then the value, whose
 * digits are chosen by ReadoutValueText.
 */
#include "views/chromatogram/PointerReadout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::string ReadoutValueText(double value) {
    if (!std::isfinite(value)) {
        return "-";
    }
    char text[64];
    const double magnitude = std::fabs(value);
    if (magnitude >= 100000.0) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    // The digits before the point decide the decimals: 3538.7 has 4, so two decimals give
    // "3538.70", trimmed below to "3538.7". Zero takes the 1 branch, since log10(0) is minus
    // infinity.
    const int whole =
        magnitude >= 1.0 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
    std::snprintf(text, sizeof text, "%.*f", std::max(0, 6 - whole), value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    // A tiny negative such as -0.000001 prints as "-0.00000" and trims to "-0".
    return s == "-0" ? "0" : s;
}

std::string PointerReadoutText(double minutes, int32_t scan, double value) {
    char time[48];
    std::snprintf(time, sizeof time, "Time %.3f min", minutes);
    std::string text = time;
    if (scan > 0) {
        text += "  Scan " + std::to_string(scan) + "  Abundance " + ReadoutValueText(value);
    } else {
        text += "  Signal " + ReadoutValueText(value);
    }
    return text;
}
