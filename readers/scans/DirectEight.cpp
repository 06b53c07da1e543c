// The mass window's compare eight masses at a time, for processors with
// AVX2. Only the functions here are built for AVX2 (by their target
// attribute, not by a flag for the file), so that no inline function of a
// header is built with it and taken by callers on processors without it.
#include "readers/scans/DirectValues.h"

#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#define ZENTROVA_AVX2 __attribute__((target("avx2")))

namespace direct {

namespace {

// The bytes of each 32-bit word reversed: big-endian floats as the
// machine's.
ZENTROVA_AVX2 inline __m256i SwapWords32(__m256i x) {
    const __m256i order = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3,
                                           2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    return _mm256_shuffle_epi8(x, order);
}

// Four big-endian doubles, in order, as the machine's in single precision
// (rounded to the nearest, as a cast rounds).
ZENTROVA_AVX2 inline __m128 SingleOfDoubles(__m256i x) {
    const __m256i order = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7,
                                           6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    return _mm256_cvtpd_ps(_mm256_castsi256_pd(_mm256_shuffle_epi8(x, order)));
}

ZENTROVA_AVX2 inline __m256i Load32(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
// [low, low + 16) in the low half, [high, high + 16) in the high half.
ZENTROVA_AVX2 inline __m256i Load16x2(const uint8_t* low, const uint8_t* high) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// Four doubles 16 bytes apart from p, in order. Only the bytes from the
// first to the end of the fourth are read.
ZENTROVA_AVX2 inline __m128 FourSpacedDoubles(const uint8_t* p) {
    // a: the doubles at 0 and 16 in the low words of its halves; b (from
    // 24): those at 32 and 48 in the high words.
    const __m256i a = Load32(p);
    const __m256i b = Load32(p + 24);
    const __m256i both = _mm256_blend_epi32(a, b, 0xCC); // [0, 32 | 16, 48]
    return SingleOfDoubles(_mm256_permute4x64_epi64(both, 0xD8));
}

// Eight masses of type M, kStride bytes apart from p, in single precision.
// Only the bytes from the first mass to the end of the eighth are read.
template <typename M, size_t kStride> ZENTROVA_AVX2 inline __m256 EightMasses(const uint8_t* p) {
    if constexpr (std::is_same_v<M, float> && kStride == 4) {
        return _mm256_castsi256_ps(SwapWords32(Load32(p)));
    } else if constexpr (std::is_same_v<M, float>) {
        // Records of 12 bytes: the masses are the words 0 and 3 of each
        // half of a (from 0 and 48) and of b (from 24 and 72).
        const __m256 a = _mm256_castsi256_ps(Load16x2(p, p + 48));
        const __m256 b = _mm256_castsi256_ps(Load16x2(p + 24, p + 72));
        return _mm256_castsi256_ps(SwapWords32(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xCC))));
    } else if constexpr (kStride == 8) {
        return _mm256_set_m128(SingleOfDoubles(Load32(p + 32)), SingleOfDoubles(Load32(p)));
    } else {
        return _mm256_set_m128(FourSpacedDoubles(p + 64), FourSpacedDoubles(p));
    }
}

// Bit k set: mass at + k in [low, high) (a NaN is in no window).
template <typename M, size_t kStride>
ZENTROVA_AVX2 inline unsigned EightIn(const uint8_t* m, int64_t at, __m256 low, __m256 high) {
    const __m256 x = EightMasses<M, kStride>(m + static_cast<size_t>(at) * kStride);
    return static_cast<unsigned>(_mm256_movemask_ps(
        _mm256_and_ps(_mm256_cmp_ps(low, x, _CMP_LE_OQ), _mm256_cmp_ps(x, high, _CMP_LT_OQ))));
}

template <typename M, size_t kStride>
ZENTROVA_AVX2 double SumEight(const Column& mass, const Column& intensity, int64_t first,
                              int64_t last, float lo, float hi, double sum) {
    const uint8_t* const m = mass.begin;
    const __m256 low = _mm256_set1_ps(lo);
    const __m256 high = _mm256_set1_ps(hi);
    int64_t i = first;
    for (; i + 16 <= last; i += 16) {
        unsigned in =
            EightIn<M, kStride>(m, i, low, high) | EightIn<M, kStride>(m, i + 8, low, high) << 8;
        for (; in != 0; in &= in - 1) {
            AddIntensity(intensity, i + std::countr_zero(in), sum);
        }
    }
    return SumWindowFrom<M, kStride>(mass, intensity, i, last, lo, hi, sum);
}

} // namespace

template <typename M, size_t kStride>
double SumWindowEight(const Column& mass, const Column& intensity, int64_t first, int64_t last,
                      float lo, float hi, double sum) {
    static_assert(kFourAtOnce<M, kStride>);
    return SumEight<M, kStride>(mass, intensity, first, last, lo, hi, sum);
}

bool EightAtOnce() {
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return avx2;
}

} // namespace direct

#elif defined(__SSE2__)

namespace direct {

// A compiler without the target attribute: the four-at-once path only.
template <typename M, size_t kStride>
double SumWindowEight(const Column& mass, const Column& intensity, int64_t first, int64_t last,
                      float lo, float hi, double sum) {
    return SumWindowFour<M, kStride>(mass, intensity, first, last, lo, hi, sum);
}

bool EightAtOnce() {
    return false;
}

} // namespace direct

#endif

#if defined(__SSE2__)
namespace direct {

// The layouts of kFourAtOnce, the only ones SumWindow sends here.
template double SumWindowEight<float, 4>(const Column&, const Column&, int64_t, int64_t, float,
                                         float, double);
template double SumWindowEight<float, 12>(const Column&, const Column&, int64_t, int64_t, float,
                                          float, double);
template double SumWindowEight<double, 8>(const Column&, const Column&, int64_t, int64_t, float,
                                          float, double);
template double SumWindowEight<double, 16>(const Column&, const Column&, int64_t, int64_t, float,
                                           float, double);

} // namespace direct
#endif
