// The rows of the xic table: the scan number, its time in minutes with five
// decimals and its abundance, each right-aligned in its width as a stream's
// setw aligns it (a field wider than its width takes the room it needs), two
// spaces between them and a newline after. They are written straight into
// a buffer: a run may have a million scans, and a stream, or a string grown
// a field at a time, takes several times as long over each row.
#pragma once

#include <cstddef>
#include <cstdint>

// The most characters one row can take: a sign and ten digits for the scan
// number, for the time a sign, 39 whole digits, the point and five decimals,
// and the abundance's twelve.
inline constexpr size_t kScanRowRoom = 11 + 2 + 46 + 2 + 12 + 1;

// Writes the row of one scan at `at`, which has room for kScanRowRoom
// characters, and returns the end of what it wrote. The time is written as
// std::to_chars writes it in the fixed format with five decimals (and
// printf's "%.5f" as well).
char* WriteScanRow(char* at, int32_t scan, float minutes, int32_t abundance);
