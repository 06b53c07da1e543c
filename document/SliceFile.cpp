/*
 * Builds slice text with bare line feeds, formatting numbers through SliceNumber, and leaves the
 * line-end conversion to one last pass by WithCrLf.
 */
#include "document/SliceFile.h"

#include <charconv>
#include <cmath>

std::string SliceNumber(double value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // The largest double has 309 digits before the point.
    char buffer[400];
    // to_chars ignores the locale and writes no terminating zero, so result.ptr marks the end.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string SliceHeader(const std::string& sampleLine, const std::string& path, double startMin,
                        double stopMin) {
    return sampleLine + "\nFile:    " + path + "\nStart Time:    " + SliceNumber(startMin) +
           "\nStop Time:    " + SliceNumber(stopMin) + "\n";
}

std::string SliceLine(bool withTime, double timeMin, double value) {
    if (withTime) {
        return SliceNumber(timeMin) + "," + SliceNumber(value) + "\n";
    }
    return SliceNumber(value) + "\n";
}

Bytes WithCrLf(const std::string& text) {
    Bytes out;
    // The shortest finite line, "0.000000\n", has 9 characters, so an eighth extra covers its
    // carriage return.
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        // Existing "\r\n" would become "\r\r\n", so convert text only once.
        if (c == '\n') {
            out.push_back('\r');
        }
        out.push_back(static_cast<uint8_t>(c));
    }
    return out;
}
