// Big-endian byte output shared by the writers of the instrument formats.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace writers::be {

inline void PutU8(std::vector<uint8_t>& out, uint8_t v) {
    out.push_back(v);
}
inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    // High byte first: 0x1234 is appended as 12 34. The wider and signed versions end up here and
    // take their byte order from it.
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
inline void PutI16(std::vector<uint8_t>& out, int16_t v) {
    // The cast keeps the two's complement bits, so -2 is appended as FF FE.
    PutU16(out, static_cast<uint16_t>(v));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, static_cast<uint16_t>(v >> 16));
    PutU16(out, static_cast<uint16_t>(v));
}
inline void PutI32(std::vector<uint8_t>& out, int32_t v) {
    PutU32(out, static_cast<uint32_t>(v));
}
inline void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    // Copies the bit pattern, where a cast would convert the number: 1.0f is appended as 3F 80 00
    // 00.
    std::memcpy(&v, &f, sizeof v);
    PutU32(out, v);
}

// Overwrites the bytes at offset (out must already hold them).
inline void SetU16(std::vector<uint8_t>& out, size_t offset, uint16_t v) {
    out[offset] = static_cast<uint8_t>(v >> 8);
    out[offset + 1] = static_cast<uint8_t>(v);
}
inline void SetI16(std::vector<uint8_t>& out, size_t offset, int16_t v) {
    SetU16(out, offset, static_cast<uint16_t>(v));
}
inline void SetU32(std::vector<uint8_t>& out, size_t offset, uint32_t v) {
    // The high half goes first and the low half two bytes on, so four bytes from offset must
    // exist.
    SetU16(out, offset, static_cast<uint16_t>(v >> 16));
    SetU16(out, offset + 2, static_cast<uint16_t>(v));
}
inline void SetI32(std::vector<uint8_t>& out, size_t offset, int32_t v) {
    SetU32(out, offset, static_cast<uint32_t>(v));
}
inline void SetF32(std::vector<uint8_t>& out, size_t offset, float f) {
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    SetU32(out, offset, v);
}

// A length byte and a zero-padded field of width bytes at offset.
inline void PutText(std::vector<uint8_t>& out, size_t offset, const std::string& text,
                    size_t width) {
    // The field takes width + 1 bytes in all. Longer text is cut and the length byte counts what
    // is kept: "ABCDE" in width 3 stores 3, then ABC.
    const size_t n = text.size() < width ? text.size() : width;
    out[offset] = static_cast<uint8_t>(n);
    // Clearing the full width first removes the tail of a longer text written there before.
    std::memset(out.data() + offset + 1, 0, width);
    std::memcpy(out.data() + offset + 1, text.data(), n);
}

} // namespace writers::be
