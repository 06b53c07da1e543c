// The rows of the xic table, against printf's "%7d  %12.5f  %12d\n" over
// every pairing of scan numbers, times and abundances that fit their widths
// or go past them (signs, times of 13 characters and more, NaN and the
// infinities, the largest and smallest whole numbers).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "tools/cli/ScanRows.h"

namespace {

std::string Printed(int32_t scan, float minutes, int32_t abundance) {
    char text[200];
    const int n = std::snprintf(text, sizeof text, "%7d  %12.5f  %12d\n", scan,
                                static_cast<double>(minutes), abundance);
    return std::string(text, static_cast<size_t>(n));
}

TEST(ScanRows, EveryRowIsWhatPrintfWrites) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const int32_t scans[] = {1,           42,        999'999, 9'999'999, 10'000'000,
                             123'456'789, INT32_MAX, 0,       -1,        INT32_MIN};
    const float times[] = {
        0.0f,          -0.0f,
        0.000004f, // rounds to zero with five decimals: "0.00000"
        -0.000004f,    0.000005f,      1.5f,      60.997f,
        123456.5f, // twelve characters
        -12345.5f,
        1234567.0f, // thirteen
        -123456.5f,    1e30f,          -3.4e38f,  std::numeric_limits<float>::denorm_min(),
        std::nanf(""), -std::nanf(""), kInfinity, -kInfinity};
    const int32_t abundances[] = {0, 1, -1, 123'456, 999'999'999, INT32_MAX, INT32_MIN};
    int differing = 0;
    for (const int32_t scan : scans) {
        for (const float minutes : times) {
            for (const int32_t abundance : abundances) {
                char row[kScanRowRoom + 8];
                std::memset(row, '#', sizeof row);
                const char* end = WriteScanRow(row, scan, minutes, abundance);
                const std::string written(row, static_cast<size_t>(end - row));
                ASSERT_LE(end - row, static_cast<ptrdiff_t>(kScanRowRoom));
                const std::string expected = Printed(scan, minutes, abundance);
                if (written != expected && ++differing <= 10) {
                    ADD_FAILURE() << "got      [" << written << "]\nexpected [" << expected << "]";
                }
            }
        }
    }
}

} // namespace
