// The slice file (.slc): the data points of a chromatogram as text, one
// point a line, for other programs. Both kinds of window write it with the
// same pieces: an optional four-line header, then "%f" or "%f,%f" lines
// (six decimals, '.' as the decimal point whatever the locale), each line
// ending in carriage return and line feed on the disk.
#pragma once

#include <string>

#include "platform/Files.h"

// The header: the sample line as given, then "File:    " and the path, the
// start and stop times in minutes. The texts are copied as they are ("%" in
// a sample name is a percent sign, nothing more).
std::string SliceHeader(const std::string& sampleLine, const std::string& path, double startMin,
                        double stopMin);
// One data line: the value alone, or the time in minutes, a comma and the
// value.
std::string SliceLine(bool withTime, double timeMin, double value);
// A number as the C library's "%f" writes it: fixed notation, six decimals.
std::string SliceNumber(double value);
// The text with each "\n" written as "\r\n", as a text-mode file is.
Bytes WithCrLf(const std::string& text);

// The dialog's filter of both writers.
inline constexpr const char* kSliceFileFilter = "Slice File (*.slc) |*.slc| All Files (*.*) |*.*||";
