// Values of an AIA variable read straight from the file's bytes where they
// lie (mapped or in memory), for the passes over every point of a run. The
// callers run these inside files::Guarded and check the bounds first: here
// nothing is looked up or checked per value.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "readers/BinaryReader.h"
#include "readers/netcdf/NetcdfClassic.h"

namespace direct {

// One value of a numeric netCDF type as a double, as the bulk decoding of
// NcData gives it.
inline double ValueAt(int32_t type, const uint8_t* p) {
    switch (type) {
    case netcdf::NC_BYTE:
        return static_cast<double>(static_cast<int8_t>(p[0]));
    case netcdf::NC_SHORT:
        return static_cast<double>(bin::LoadBE<int16_t>(p));
    case netcdf::NC_INT:
        return static_cast<double>(bin::LoadBE<int32_t>(p));
    case netcdf::NC_FLOAT:
        return static_cast<double>(bin::LoadBE<float>(p));
    case netcdf::NC_UBYTE:
        return static_cast<double>(p[0]);
    case netcdf::NC_USHORT:
        return static_cast<double>(bin::LoadBE<uint16_t>(p));
    case netcdf::NC_UINT:
        return static_cast<double>(bin::LoadBE<uint32_t>(p));
    case netcdf::NC_INT64:
        return static_cast<double>(bin::LoadBE<int64_t>(p));
    case netcdf::NC_UINT64:
        return static_cast<double>(bin::LoadBE<uint64_t>(p));
    default:
        return static_cast<double>(bin::LoadBE<double>(p));
    }
}

// Where the values of a variable lie: value i at begin + i * stride.
struct Column {
    const uint8_t* begin = nullptr;
    size_t stride = 0;
    int32_t type = 0;
};

// Adds the intensity of point i to sum when it is a finite number.
inline void AddIntensity(const Column& intensity, int64_t i, double& sum) {
    const double a =
        ValueAt(intensity.type, intensity.begin + static_cast<size_t>(i) * intensity.stride);
    if (a - a == 0.0) { // finite
        sum += a;
    }
}

#if defined(__SSE2__)
// Four masses of type M, kStride bytes apart from p, in single precision:
// the layouts of the common files (values one after the other, records of
// 12 bytes with float masses, of 16 with double masses). Only the bytes of
// the four values are read.
template <typename M, size_t kStride>
constexpr bool kFourAtOnce = (std::is_same_v<M, float> && (kStride == 4 || kStride == 12)) ||
                             (std::is_same_v<M, double> && (kStride == 8 || kStride == 16));

// The bytes of each 16-bit word swapped.
inline __m128i SwapBytesOfWords(__m128i x) {
    return _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
}
// Big-endian 32-bit values as the machine's.
inline __m128i SwapWords32(__m128i x) {
    const __m128i b = SwapBytesOfWords(x);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(b, 0xB1), 0xB1);
}
// Big-endian doubles as the machine's, in single precision (rounded to the
// nearest, as a cast rounds).
inline __m128 SingleOfDoubles(__m128i x) {
    const __m128i b = SwapBytesOfWords(x);
    return _mm_cvtpd_ps(_mm_castsi128_pd(_mm_shufflehi_epi16(_mm_shufflelo_epi16(b, 0x1B), 0x1B)));
}
inline __m128i Load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline __m128i Load8(const uint8_t* p) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

template <typename M, size_t kStride> inline __m128 FourMasses(const uint8_t* p) {
    if constexpr (std::is_same_v<M, float> && kStride == 4) {
        return _mm_castsi128_ps(SwapWords32(Load16(p)));
    } else if constexpr (std::is_same_v<M, float>) {
        // The masses are the words 0 and 3 of [p, p + 16) and of
        // [p + 24, p + 40).
        const __m128 a = _mm_castsi128_ps(Load16(p));
        const __m128 b = _mm_castsi128_ps(Load16(p + 24));
        return _mm_castsi128_ps(SwapWords32(_mm_castps_si128(_mm_shuffle_ps(a, b, 0xCC))));
    } else {
        const __m128i a = kStride == 8 ? Load16(p) : _mm_unpacklo_epi64(Load8(p), Load8(p + 16));
        const __m128i b =
            kStride == 8 ? Load16(p + 16) : _mm_unpacklo_epi64(Load8(p + 32), Load8(p + 48));
        return _mm_movelh_ps(SingleOfDoubles(a), SingleOfDoubles(b));
    }
}
#endif

// The scalar loops of SumWindow below, from point i on: sixteen masses
// compared without branches, then the rest one at a time.
template <typename M, size_t kStride>
double SumWindowFrom(const Column& mass, const Column& intensity, int64_t i, int64_t last, float lo,
                     float hi, double sum) {
    const size_t stride = kStride != 0 ? kStride : mass.stride;
    const uint8_t* const m = mass.begin;
    const auto massAt = [&](int64_t at) {
        return static_cast<float>(
            static_cast<double>(bin::LoadBE<M>(m + static_cast<size_t>(at) * stride)));
    };
    constexpr int kBlock = 16;
    for (; i + kBlock <= last; i += kBlock) {
        uint8_t in[kBlock];
        for (int k = 0; k < kBlock; ++k) {
            const float x = massAt(i + k);
            in[k] = static_cast<uint8_t>((lo <= x) & (x < hi));
        }
        uint64_t a = 0;
        uint64_t b = 0;
        std::memcpy(&a, in, 8);
        std::memcpy(&b, in + 8, 8);
        if ((a | b) == 0) {
            continue;
        }
        for (int k = 0; k < kBlock; ++k) {
            if (in[k]) {
                AddIntensity(intensity, i + k, sum);
            }
        }
    }
    for (; i < last; ++i) {
        const float x = massAt(i);
        if (lo <= x && x < hi) {
            AddIntensity(intensity, i, sum);
        }
    }
    return sum;
}

#if defined(__SSE2__)
// SumWindow of a common layout, four masses to a vector register. Exposed
// for the tests, which compare it with the other ways.
template <typename M, size_t kStride>
double SumWindowFour(const Column& mass, const Column& intensity, int64_t first, int64_t last,
                     float lo, float hi, double sum) {
    static_assert(kFourAtOnce<M, kStride>);
    const uint8_t* const m = mass.begin;
    const __m128 low = _mm_set1_ps(lo);
    const __m128 high = _mm_set1_ps(hi);
    // Bit k set: mass i + k in the window (a NaN is in no window).
    const auto fourIn = [&](int64_t at) {
        const __m128 x = FourMasses<M, kStride>(m + static_cast<size_t>(at) * kStride);
        return static_cast<unsigned>(
            _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(low, x), _mm_cmplt_ps(x, high))));
    };
    int64_t i = first;
    for (; i + 16 <= last; i += 16) {
        unsigned in = fourIn(i) | fourIn(i + 4) << 4 | fourIn(i + 8) << 8 | fourIn(i + 12) << 12;
        for (; in != 0; in &= in - 1) {
            AddIntensity(intensity, i + std::countr_zero(in), sum);
        }
    }
    return SumWindowFrom<M, kStride>(mass, intensity, i, last, lo, hi, sum);
}

// The same eight masses to a register, with AVX2 (DirectEight.cpp); call
// only where EightAtOnce() says the processor has it. Defined for the
// layouts of kFourAtOnce.
template <typename M, size_t kStride>
double SumWindowEight(const Column& mass, const Column& intensity, int64_t first, int64_t last,
                      float lo, float hi, double sum);

// True when this processor runs SumWindowEight.
bool EightAtOnce();
#endif

// The points [first, last) whose mass x, in single precision, has
// lo <= x < hi, their intensities added to sum in the file's order (a value
// that is not a finite number adds nothing). Masses of type M, kStride
// bytes apart (0: mass.stride apart, a record variable). The masses are
// compared sixteen at a time without branches: eight or four to a vector
// register where the layout is a common one, else in a loop the compiler
// may turn into vector code; the few that fall in the window are then
// added.
template <typename M, size_t kStride>
double SumWindow(const Column& mass, const Column& intensity, int64_t first, int64_t last, float lo,
                 float hi, double sum) {
#if defined(__SSE2__)
    if constexpr (kFourAtOnce<M, kStride>) {
        return EightAtOnce() ? SumWindowEight<M, kStride>(mass, intensity, first, last, lo, hi, sum)
                             : SumWindowFour<M, kStride>(mass, intensity, first, last, lo, hi, sum);
    }
#endif
    return SumWindowFrom<M, kStride>(mass, intensity, first, last, lo, hi, sum);
}

// Calls f with a value of the C++ type of a netCDF type read this way
// (float, double, short, int); false for another type.
template <typename F> bool WithType(int32_t type, F&& f) {
    switch (type) {
    case netcdf::NC_FLOAT:
        f(float{});
        return true;
    case netcdf::NC_DOUBLE:
        f(double{});
        return true;
    case netcdf::NC_SHORT:
        f(int16_t{});
        return true;
    case netcdf::NC_INT:
        f(int32_t{});
        return true;
    default:
        return false;
    }
}

// SumWindow for the mass column's type and layout; false for a type not
// read this way.
inline bool SumWindowOf(const Column& mass, const Column& intensity, int64_t first, int64_t last,
                        float lo, float hi, double& sum) {
    return WithType(mass.type, [&](auto type) {
        using M = decltype(type);
        // The strides of the common layouts known to the compiler: the
        // values one after the other, and records of a mass, an intensity
        // and a time (12 bytes, 16 with double masses).
        if (mass.stride == sizeof(M)) {
            sum = SumWindow<M, sizeof(M)>(mass, intensity, first, last, lo, hi, sum);
        } else if (mass.stride == 12) {
            sum = SumWindow<M, 12>(mass, intensity, first, last, lo, hi, sum);
        } else if (mass.stride == 16) {
            sum = SumWindow<M, 16>(mass, intensity, first, last, lo, hi, sum);
        } else {
            sum = SumWindow<M, 0>(mass, intensity, first, last, lo, hi, sum);
        }
    });
}

// Where the values of v lie in the bytes from base (length bytes, the
// file's records recordSize apart); nullopt for a layout not read that way
// (a record variable of more than one value a record).
inline std::optional<Column> ColumnOf(const uint8_t* base, int64_t length,
                                      const netcdf::NcVariable& v, int64_t recordSize) {
    if (!base || v.begin < 0 || v.begin > length || (v.isRecord && v.valuesPerRecord != 1)) {
        return std::nullopt;
    }
    Column c;
    c.begin = base + v.begin;
    c.stride = static_cast<size_t>(v.isRecord ? recordSize : v.elementSize);
    c.type = v.type;
    return c;
}

} // namespace direct
