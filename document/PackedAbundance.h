// The packed abundance of GC/MS scan files.
//
// The scan records of type "2" files, and the ion chromatograms that the
// document builds from them (m_ppnIonAbund), keep each abundance in one
// 16-bit word, a floating-point number of the instrument's own: bits 15-14
// are an exponent e, bits 13-0 a mantissa m, and the abundance is m x 8^e.
// The word is the big-endian 16-bit value as stored in the file: the first
// byte holds the exponent.
#pragma once

#include <cstdint>

constexpr int kPackedMantissaBits = 14;
constexpr uint16_t kPackedMantissaMask = (1u << kPackedMantissaBits) - 1; // 0x3FFF

// The abundance of a packed word: m x 8^e, computed in double precision and
// truncated to a 32-bit integer as the ion chromatograms hold it. The largest
// word, 0xFFFF, gives 16383 x 512 = 8388096, well inside 32 bits.
constexpr int32_t DecodePackedAbundance(uint16_t word) {
    const unsigned exponent = word >> kPackedMantissaBits;
    const unsigned mantissa = word & kPackedMantissaMask;
    double value = mantissa;
    for (unsigned e = 0; e < exponent; ++e) {
        value *= 8.0;
    }
    return static_cast<int32_t>(value);
}
