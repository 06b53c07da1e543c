#include "tools/cli/FixedDecimals.h"

#include <bit>
#include <cstdint>
#include <cstring>

std::to_chars_result FixedDecimals(char* first, char* last, float value, int decimals) {
    const auto bits = std::bit_cast<uint32_t>(value);
    const auto biased = static_cast<int>((bits >> 23) & 0xFF);
    const uint32_t fraction = bits & 0x7FFFFF;
    // The value's magnitude as m * 2^e, m a whole number below 2^24.
    const uint64_t m = biased == 0 ? fraction : (fraction | 0x800000u);
    const int e = (biased == 0 ? 1 : biased) - 150;
    // NaN, infinities and values of 2^21 and more go the long way; so does
    // a precision out of the range here.
    if (biased == 0xFF || e > -3 || decimals < 0 || decimals > 9) {
        return std::to_chars(first, last, static_cast<double>(value), std::chars_format::fixed,
                             decimals);
    }
    uint64_t scale = 1;
    for (int d = 0; d < decimals; ++d) {
        scale *= 10;
    }
    // The value times 10^decimals, m * scale * 2^e, to the nearest whole
    // number (a tie to the even one): below 2^24 * 10^9 < 2^54 before the
    // shift, so exact in 64 bits.
    const uint64_t scaled = m * scale;
    const int shift = -e;
    uint64_t n = 0;
    if (shift < 64) {
        n = scaled >> shift;
        const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
        const uint64_t half = uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (n & 1) != 0)) {
            ++n;
        }
    }
    // The digits, the sign first (for -0 and values that round to zero as
    // well), then at least one digit before the point.
    char digits[32];
    char* end = digits + sizeof digits;
    char* at = end;
    for (int d = 0; d < decimals; ++d) {
        *--at = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    if (decimals > 0) {
        *--at = '.';
    }
    do {
        *--at = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    if ((bits >> 31) != 0) {
        *--at = '-';
    }
    const auto size = static_cast<size_t>(end - at);
    if (static_cast<size_t>(last - first) < size) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, at, size);
    return {first + size, std::errc()};
}
