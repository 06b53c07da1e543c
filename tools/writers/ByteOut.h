// Building file bytes for the writers: integers and floats in either byte
// order, zero-padded text fields, and patches at fixed offsets.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/Files.h"

namespace writers {

class ByteOut {
public:
    ByteOut& U8(uint8_t v) {
        m_bytes.push_back(v);
        return *this;
    }
    ByteOut& U16LE(uint16_t v) {
        return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8));
    }
    ByteOut& U16BE(uint16_t v) {
        return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v));
    }
    ByteOut& U32LE(uint32_t v) {
        return U16LE(static_cast<uint16_t>(v)).U16LE(static_cast<uint16_t>(v >> 16));
    }
    ByteOut& U32BE(uint32_t v) {
        return U16BE(static_cast<uint16_t>(v >> 16)).U16BE(static_cast<uint16_t>(v));
    }
    ByteOut& I16LE(int16_t v) { return U16LE(static_cast<uint16_t>(v)); }
    ByteOut& I32LE(int32_t v) { return U32LE(static_cast<uint32_t>(v)); }
    ByteOut& I32BE(int32_t v) { return U32BE(static_cast<uint32_t>(v)); }
    ByteOut& F32LE(float f) { return U32LE(Bits(f)); }
    ByteOut& F32BE(float f) { return U32BE(Bits(f)); }
    ByteOut& F64LE(double d) {
        uint64_t v;
        std::memcpy(&v, &d, sizeof v);
        return U32LE(static_cast<uint32_t>(v)).U32LE(static_cast<uint32_t>(v >> 32));
    }
    // The characters of text, then zero bytes up to width (text cut at width).
    ByteOut& Text(const std::string& text, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        }
        return *this;
    }
    ByteOut& Raw(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    ByteOut& Append(const Bytes& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    ByteOut& Zeros(size_t n) {
        m_bytes.insert(m_bytes.end(), n, 0);
        return *this;
    }
    // Zero bytes until the size reaches offset (nothing when it is there already).
    ByteOut& PadTo(size_t offset) {
        if (m_bytes.size() < offset) {
            m_bytes.resize(offset, 0);
        }
        return *this;
    }
    size_t Size() const { return m_bytes.size(); }
    Bytes Take() { return std::move(m_bytes); }

private:
    static uint32_t Bits(float f) {
        uint32_t v;
        std::memcpy(&v, &f, sizeof v);
        return v;
    }
    Bytes m_bytes;
};

// Overwrites bytes of a buffer at offset, growing it when needed.
inline void PutAt(Bytes& bytes, size_t offset, const Bytes& patch) {
    if (bytes.size() < offset + patch.size()) {
        bytes.resize(offset + patch.size(), 0);
    }
    std::memcpy(bytes.data() + offset, patch.data(), patch.size());
}

} // namespace writers
