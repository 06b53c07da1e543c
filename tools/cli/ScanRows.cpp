#include "tools/cli/ScanRows.h"

#include <charconv>
#include <cstring>

#include "tools/cli/FixedDecimals.h"

namespace {

constexpr size_t kScanWidth = 7;
constexpr size_t kTimeWidth = 12;
constexpr size_t kAbundanceWidth = 12;
// A row whose fields all fit their widths.
constexpr char kBlankRow[] = "                                   \n";
constexpr size_t kRowSize = sizeof kBlankRow - 1;
static_assert(kRowSize == kScanWidth + 2 + kTimeWidth + 2 + kAbundanceWidth + 1);

// The digits of value, and its sign, written leftwards so that they end
// just before end; at most eleven characters.
void DigitsBefore(char* end, int32_t value) {
    uint32_t rest = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        *--end = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0) {
        *--end = '-';
    }
}

// text right-aligned in width at `at`; the end.
char* PutRight(char* at, size_t width, const char* text, size_t size) {
    if (size < width) {
        std::memset(at, ' ', width - size);
        at += width - size;
    }
    std::memcpy(at, text, size);
    return at + size;
}

size_t SizeOf(const char* text, std::to_chars_result written) {
    return written.ec == std::errc() ? static_cast<size_t>(written.ptr - text) : 0;
}

} // namespace

char* WriteScanRow(char* at, int32_t scan, float minutes, int32_t abundance) {
    char time[48];
    const size_t timeSize = SizeOf(time, FixedDecimals(time, time + sizeof time, minutes, 5));
    // Almost every row: a scan number of at most seven digits and a time of
    // at most twelve characters (an abundance always fits its twelve). The
    // row is laid down blank and each field written where it ends.
    if (scan >= 0 && scan <= 9'999'999 && timeSize <= kTimeWidth) {
        std::memcpy(at, kBlankRow, kRowSize);
        DigitsBefore(at + kScanWidth, scan);
        std::memcpy(at + kScanWidth + 2 + kTimeWidth - timeSize, time, timeSize);
        DigitsBefore(at + kRowSize - 1, abundance);
        return at + kRowSize;
    }
    // A wider field, or the sign of a scan number below zero: each field
    // after its padding, in turn.
    char digits[16];
    at = PutRight(at, kScanWidth, digits,
                  SizeOf(digits, std::to_chars(digits, digits + sizeof digits, scan)));
    at = PutRight(at, 2, "", 0);
    at = PutRight(at, kTimeWidth, time, timeSize);
    at = PutRight(at, 2, "", 0);
    at = PutRight(at, kAbundanceWidth, digits,
                  SizeOf(digits, std::to_chars(digits, digits + sizeof digits, abundance)));
    *at++ = '\n';
    return at;
}
