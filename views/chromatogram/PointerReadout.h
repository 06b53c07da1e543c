// The read-out under the pointer: the retention time at the pointer and the
// trace's value there, shown in the status bar while the pointer is over a
// plot.
#pragma once

#include <cstdint>
#include <string>

// "Time 12.345 min  Signal 3538.7", or for a GC/MS window
// "Time 12.345 min  Scan 812  Abundance 3538701" (scan > 0).
std::string PointerReadoutText(double minutes, int32_t scan, double value);

// A trace value with the digits that matter: whole numbers from 100000 on,
// else at most six significant digits without trailing zeros.
std::string ReadoutValueText(double value);
