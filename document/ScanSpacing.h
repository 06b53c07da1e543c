// The sampling interval of a run whose point or scan times are held in
// minutes from index 1 (m_pfTime).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The mean spacing of points 1 .. n in seconds: (time[n] − time[1]) / n ×
// 60.0, the span over the number of points, not the number of intervals.
// It is evaluated as the stored runs' readers did, and as slice files and
// integration results written from them assume: the difference and the
// division by n in single precision, the product with the double 60.0, the
// result held as a float. 0 when n is not a point of time (below 1 or past
// its end).
float ScanSpacingSeconds(std::span<const float> time, int32_t n);
