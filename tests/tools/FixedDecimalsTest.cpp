// The xic table's scan times: FixedDecimals writes every float as
// std::to_chars writes its double in the fixed format, for a spread of
// every bit pattern (the values that go the long way among them), for the
// halfway values where the rounding of ties shows, and into buffers too
// short for the text.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/cli/FixedDecimals.h"

namespace {

std::string Ours(float value, int decimals) {
    char text[400];
    const auto [end, ec] = FixedDecimals(text, text + sizeof text, value, decimals);
    return ec == std::errc() ? std::string(text, end) : "error";
}

std::string Theirs(float value, int decimals) {
    char text[400];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                         std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(text, end) : "error";
}

TEST(FixedDecimals, EveryFloatIsWrittenAsToCharsWritesIt) {
    int differing = 0;
    const auto check = [&differing](float value, int decimals) {
        const std::string ours = Ours(value, decimals);
        const std::string theirs = Theirs(value, decimals);
        if (ours != theirs && ++differing <= 10) {
            ADD_FAILURE() << std::bit_cast<uint32_t>(value) << " to " << decimals
                          << " decimals: " << ours << " against " << theirs;
        }
    };
    // A spread over every bit pattern: both signs, denormals, the values
    // of 2^21 and more, infinities and NaNs.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 997) {
        const auto value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        check(value, 5);
        if (bits % 7 == 0) {
            check(value, static_cast<int>(bits / 7 % 10));
        }
    }
    // Halfway values: odd multiples of 2^-j (a tie at j decimals, where the
    // digit before the 5 is odd or even), and their neighbours.
    for (int j = 1; j <= 24; ++j) {
        for (uint32_t k = 1; k < 4000; k += 2) {
            const float tie = std::ldexp(static_cast<float>(k), -j);
            for (const float v :
                 {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 1e9f), -tie}) {
                for (int decimals = 0; decimals <= 9; ++decimals) {
                    check(v, decimals);
                }
            }
        }
    }
    // Scan times as runs hold them.
    for (int s = 0; s < 200000; ++s) {
        check(0.5f + 0.003f * static_cast<float>(s), 5);
    }
    EXPECT_EQ(differing, 0);
}

TEST(FixedDecimals, ABufferTooShortIsRefusedAsToCharsRefusesIt) {
    for (const float value : {0.0f, -0.0f, 1.015625f, -123.456f, 99999.99f}) {
        for (size_t room = 0; room <= 12; ++room) {
            char ours[16];
            char theirs[16];
            const auto a = FixedDecimals(ours, ours + room, value, 5);
            const auto b = std::to_chars(theirs, theirs + room, static_cast<double>(value),
                                         std::chars_format::fixed, 5);
            EXPECT_EQ(a.ec, b.ec) << value << " in " << room;
            EXPECT_EQ(a.ptr - ours, b.ptr - theirs) << value << " in " << room;
            if (a.ec == std::errc()) {
                EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr));
            }
        }
    }
}

} // namespace
