/*
 * Checks that n is a readable index before using time[1] and time[n]; n = 1 gives 0.
 */
#include "document/ScanSpacing.h"

float ScanSpacingSeconds(std::span<const float> time, int32_t n) {
    if (n < 1 || static_cast<size_t>(n) >= time.size()) {
        return 0.0f;
    }
    const float span = time[static_cast<size_t>(n)] - time[1];
    const float perPoint = span / static_cast<float>(n);
    return static_cast<float>(perPoint * 60.0);
}
