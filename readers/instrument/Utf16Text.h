// Texts stored as UTF-16 code units, as the newer data systems write their
// header fields and reports. The document keeps texts as UTF-8, which is
// what the display takes; a unit that does not form a character (a lone
// surrogate) becomes U+FFFD rather than bytes that no display can show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace utf16 {

inline void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// units code units from p (2 bytes each, in the given byte order) as UTF-8.
// The text ends at a zero unit.
inline std::string ToUtf8(const uint8_t* p, size_t units, bool littleEndian) {
    auto unitAt = [&](size_t i) -> uint32_t {
        const uint8_t a = p[2 * i];
        const uint8_t b = p[2 * i + 1];
        return littleEndian ? (uint32_t{b} << 8 | a) : (uint32_t{a} << 8 | b);
    };
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string out;
    for (size_t i = 0; i < units; ++i) {
        const uint32_t u = unitAt(i);
        if (u == 0) {
            break;
        }
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const uint32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
    }
    return out;
}

} // namespace utf16
