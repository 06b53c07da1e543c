// What long work below the windows sees of its progress: a check it calls
// now and then with how far it has got, which says whether to go on. It
// knows nothing of windows, so readers can take one.
#pragma once

#include <cstdint>
#include <functional>

// done of total steps (done <= total); false once the user has asked to
// stop, after which the work gives up and leaves what it worked on as it
// was. An empty check never stops.
using ProgressCheck = std::function<bool(int64_t done, int64_t total)>;

namespace progress {
// How many scans a pass goes through between two checks.
constexpr int32_t kScanBlock = 256;

// Calls check at every kScanBlock-th scan (scan counted from 1); true to go on.
inline bool AtScan(const ProgressCheck& check, int64_t scan, int64_t total) {
    return !check || scan % kScanBlock != 0 || check(scan, total);
}
} // namespace progress
