#include <gtest/gtest.h>

#include "document/PackedAbundance.h"

namespace {

TEST(PackedAbundance, MantissaTimesEightToTheExponent) {
    const std::pair<uint16_t, int32_t> cases[] = {
        {0x0000, 0},
        {0x0001, 1},
        {0x3FFF, 16383}, // the largest mantissa,
                         // exponent 0
        {0x4000, 0},     // a zero mantissa stays 0 at any exponent
        {0x4001, 8},
        {0x8001, 64},
        {0xC001, 512},
        {0x2710, 10000},
        {0x4271, 0x0271 * 8},
        {0xFFFF, 16383 * 512}, // the largest abundance a word holds
    };
    for (const auto& [word, abundance] : cases) {
        EXPECT_EQ(DecodePackedAbundance(word), abundance) << std::hex << word;
    }
    // The word is the big-endian value: the file's bytes C0 01 are 512, not
    // the 0x01C0 that reading them little-endian would give.
    static_assert(DecodePackedAbundance(0xC001) == 512);
    static_assert(DecodePackedAbundance(0x01C0) == 448);
}

} // namespace
