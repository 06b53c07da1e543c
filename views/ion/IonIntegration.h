// Manual integration over an ion chromatogram: the scans between two times,
// less the baseline drawn between them, in abundance x seconds - formed as
// the chromatogram window forms its area from samples.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct IonPeakIntegral {
    int32_t startScan = 0; // the last scan at or before the earlier time (0: none)
    int32_t stopScan = 0;  // the last scan at or before the later time
    int32_t scans = 0;     // scans summed: those strictly between the two times
    int32_t apex = 0;      // the first largest of them; 0 when there is none
    int32_t apexAbundance = 0;
    int64_t sum = 0;       // of their abundances
    double baseline = 0.0; // the drawn baseline's height summed at the same scans
    // (sum - baseline) x seconds per scan; negative when the line lies above
    // the trace.
    int64_t area = 0;
};

// Integrates scans 1..points of times (minutes, ascending) and abundances
// between t1 and t2 (either order) above a straight line from base1 at t1 to
// base2 at t2. Nothing is summed (nullopt) unless the two times lie more than
// 0.03 minutes apart. Arrays shorter than points + 1 are read as far as they go.
std::optional<IonPeakIntegral> IntegrateIonScans(const std::vector<float>& times,
                                                 const std::vector<int32_t>& abundances,
                                                 int32_t points, double t1, double t2,
                                                 int32_t base1, int32_t base2,
                                                 double secondsPerScan);
