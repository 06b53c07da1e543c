// Typed reads from a CFile in either byte order. Every read checks that its
// bytes are there: a short read returns false (or nullopt) and leaves the
// value untouched, so a truncated file is a condition the reader handles,
// never a silent zero or undefined behaviour.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/Files.h"

namespace bin {

// --- Decoding bytes already in memory ------------------------------------------

inline uint16_t U16BE(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint16_t U16LE(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t U32BE(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
inline uint32_t U32LE(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint64_t U64BE(const uint8_t* p) {
    return (uint64_t{U32BE(p)} << 32) | U32BE(p + 4);
}
inline uint64_t U64LE(const uint8_t* p) {
    return uint64_t{U32LE(p)} | (uint64_t{U32LE(p + 4)} << 32);
}
inline int16_t I16BE(const uint8_t* p) {
    return static_cast<int16_t>(U16BE(p));
}
inline int16_t I16LE(const uint8_t* p) {
    return static_cast<int16_t>(U16LE(p));
}
inline int32_t I32BE(const uint8_t* p) {
    return static_cast<int32_t>(U32BE(p));
}
inline int32_t I32LE(const uint8_t* p) {
    return static_cast<int32_t>(U32LE(p));
}
inline float F32FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
inline double F64FromBits(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
inline float F32BE(const uint8_t* p) {
    return F32FromBits(U32BE(p));
}
inline float F32LE(const uint8_t* p) {
    return F32FromBits(U32LE(p));
}
inline double F64BE(const uint8_t* p) {
    return F64FromBits(U64BE(p));
}
inline double F64LE(const uint8_t* p) {
    return F64FromBits(U64LE(p));
}

// --- Decoding arrays in bulk ----------------------------------------------------

// One big-endian value of type T (int8_t, int16_t, int32_t, float, double).
template <typename T> inline T LoadBE(const uint8_t* p) {
    if constexpr (sizeof(T) == 1) {
        return static_cast<T>(p[0]);
    } else {
        using Bits = std::conditional_t<sizeof(T) == 2, uint16_t,
                                        std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
        Bits bits;
        std::memcpy(&bits, p, sizeof bits);
        if constexpr (std::endian::native == std::endian::little) {
            if constexpr (sizeof(T) == 2) {
                bits = __builtin_bswap16(bits);
            } else if constexpr (sizeof(T) == 4) {
                bits = __builtin_bswap32(bits);
            } else {
                bits = __builtin_bswap64(bits);
            }
        }
        return std::bit_cast<T>(bits);
    }
}

// count big-endian values of type T, each stride bytes after the one before,
// from src into out as doubles. One plain loop over memory: the compiler
// turns the contiguous case into vector code, and nothing is looked up or
// checked per value (the caller has checked that the bytes are there).
template <typename T>
inline void DecodeArrayBE(const uint8_t* src, size_t stride, size_t count, double* out) {
    if (stride == sizeof(T)) {
        for (size_t i = 0; i < count; ++i) {
            out[i] = static_cast<double>(LoadBE<T>(src + i * sizeof(T)));
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            out[i] = static_cast<double>(LoadBE<T>(src + i * stride));
        }
    }
}

// --- Reading from a file ---------------------------------------------------------

// Reads exactly n bytes; false (nothing consumed beyond the end) on a short read.
inline bool ReadExact(CFile& f, void* out, size_t n) {
    if (f.Remaining() < static_cast<int64_t>(n)) {
        f.Seek(f.GetLength());
        return false;
    }
    return f.Read(out, n) == n;
}

template <typename T, T (*Decode)(const uint8_t*)> inline std::optional<T> ReadAs(CFile& f) {
    uint8_t b[sizeof(T)];
    if (!ReadExact(f, b, sizeof b)) {
        return std::nullopt;
    }
    return Decode(b);
}

inline std::optional<uint8_t> ReadU8(CFile& f) {
    uint8_t b;
    if (!ReadExact(f, &b, 1)) {
        return std::nullopt;
    }
    return b;
}
inline std::optional<uint16_t> ReadU16BE(CFile& f) {
    return ReadAs<uint16_t, U16BE>(f);
}
inline std::optional<uint16_t> ReadU16LE(CFile& f) {
    return ReadAs<uint16_t, U16LE>(f);
}
inline std::optional<int16_t> ReadI16BE(CFile& f) {
    return ReadAs<int16_t, I16BE>(f);
}
inline std::optional<int16_t> ReadI16LE(CFile& f) {
    return ReadAs<int16_t, I16LE>(f);
}
inline std::optional<uint32_t> ReadU32BE(CFile& f) {
    return ReadAs<uint32_t, U32BE>(f);
}
inline std::optional<uint32_t> ReadU32LE(CFile& f) {
    return ReadAs<uint32_t, U32LE>(f);
}
inline std::optional<int32_t> ReadI32BE(CFile& f) {
    return ReadAs<int32_t, I32BE>(f);
}
inline std::optional<int32_t> ReadI32LE(CFile& f) {
    return ReadAs<int32_t, I32LE>(f);
}
inline std::optional<float> ReadF32BE(CFile& f) {
    return ReadAs<float, F32BE>(f);
}
inline std::optional<float> ReadF32LE(CFile& f) {
    return ReadAs<float, F32LE>(f);
}
inline std::optional<double> ReadF64BE(CFile& f) {
    return ReadAs<double, F64BE>(f);
}
inline std::optional<double> ReadF64LE(CFile& f) {
    return ReadAs<double, F64LE>(f);
}

// A fixed text field of width bytes: its characters up to the first zero
// byte (or the whole field). Short reads give what was there.
inline std::string ReadTextField(CFile& f, size_t width) {
    std::string s(width, '\0');
    const size_t got = f.Read(s.data(), width);
    s.resize(got);
    const auto nul = s.find('\0');
    if (nul != std::string::npos) {
        s.resize(nul);
    }
    return s;
}

} // namespace bin

// Trimming in the manner of the old string class.
namespace text {
inline std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' ||
                          s.back() == '\n' || s.back() == '\v' || s.back() == '\f')) {
        s.pop_back();
    }
    return s;
}
inline std::string TrimLeft(std::string s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n' ||
                            s[i] == '\v' || s[i] == '\f')) {
        ++i;
    }
    return s.substr(i);
}
inline std::string Trim(std::string s) {
    return TrimLeft(TrimRight(std::move(s)));
}
} // namespace text
