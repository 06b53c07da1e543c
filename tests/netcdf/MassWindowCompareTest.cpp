// The mass window's compare, four and eight masses to a vector register,
// against the loop that takes one mass at a time: the same sum for every
// common layout of the masses, over runs of points that start and end
// anywhere in a block, with masses on the window's edges, NaN, infinite,
// negative and huge masses, and intensities that are not finite numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "readers/scans/DirectValues.h"

namespace {

// A column of n points, each a record of recordBytes: the mass (type M,
// big-endian) at offset 0 and a float intensity after it, or the masses
// one after the other and the intensities in an array after them
// (recordBytes == sizeof(M)).
template <typename M> struct Points {
    std::vector<uint8_t> bytes;
    direct::Column mass;
    direct::Column intensity;
};

template <typename T> void StoreBE(uint8_t* p, T value) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    for (size_t k = 0; k < sizeof(T); ++k) {
        p[k] = raw[sizeof(T) - 1 - k];
    }
}

template <typename M>
Points<M> MakePoints(size_t n, size_t recordBytes, float lo, float hi, uint32_t seed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Masses on and beside the window's edges, as the file's type holds
    // them: the float of an edge, the next float, and the doubles either
    // side of it that round to it.
    const double edges[] = {lo,
                            hi,
                            std::nextafter(lo, -inf),
                            std::nextafter(hi, -inf),
                            std::nextafter(hi, inf),
                            static_cast<double>(hi) - 1e-9,
                            static_cast<double>(lo) - 1e-9,
                            nan,
                            -inf,
                            inf,
                            -57.0,
                            3.0e38,
                            sizeof(M) == 8 ? 1.0e300 : -3.0e38};
    const bool arrays = recordBytes == sizeof(M);
    Points<M> points;
    points.bytes.assign(n * (arrays ? sizeof(M) + 4 : recordBytes) + 64, 0xA5);
    uint8_t* const base = points.bytes.data();
    const size_t intensityAt = arrays ? n * sizeof(M) : sizeof(M);
    const size_t intensityStride = arrays ? 4 : recordBytes;
    uint32_t k = seed;
    for (size_t i = 0; i < n; ++i) {
        k = k * 1103515245u + 12345u;
        double mass = 50.0 + 0.05 * static_cast<double>((k >> 8) % 1000);
        if ((k >> 20) % 5 == 0) {
            mass = edges[(k >> 13) % std::size(edges)];
        }
        float intensity = static_cast<float>((k >> 4) % 100000);
        if ((k >> 24) % 31 == 0) {
            intensity = (k & 1) ? nan : inf;
        }
        StoreBE(base + i * recordBytes, static_cast<M>(mass));
        StoreBE(base + intensityAt + i * intensityStride, intensity);
    }
    points.mass = {base, recordBytes, sizeof(M) == 4 ? netcdf::NC_FLOAT : netcdf::NC_DOUBLE};
    points.intensity = {base + intensityAt, intensityStride, netcdf::NC_FLOAT};
    return points;
}

template <typename M, size_t kStride> void ExpectTheSameSums() {
    const float lo = 90.7f;
    const float hi = 91.7f;
    const size_t n = 1000;
    const Points<M> p = MakePoints<M>(n, kStride, lo, hi, 11u * kStride + sizeof(M));
    // Runs that start and end at every offset within a block of sixteen,
    // short ones (no whole block) among them.
    for (int64_t first : {0, 1, 7, 8, 15, 16, 17, 333}) {
        for (int64_t last : {first, first + 1, first + 15, first + 16, first + 31, first + 200,
                             static_cast<int64_t>(n)}) {
            if (last > static_cast<int64_t>(n)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "points " << first << " to " << last);
            const auto window = [&](auto way) {
                return way(p.mass, p.intensity, first, last, lo, hi, 0.0);
            };
            const double one = window(direct::SumWindowFrom<M, 0>);
            EXPECT_EQ(window(direct::SumWindow<M, kStride>), one);
#if defined(__SSE2__)
            EXPECT_EQ(window(direct::SumWindowFour<M, kStride>), one) << "four at once";
            if (direct::EightAtOnce()) {
                EXPECT_EQ(window(direct::SumWindowEight<M, kStride>), one) << "eight at once";
            }
#endif
        }
    }
    // The whole run holds masses in the window, and some of its
    // intensities are not finite numbers: the sums above are not of
    // nothing.
    double finite = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(
            static_cast<double>(bin::LoadBE<M>(p.mass.begin + i * p.mass.stride)));
        const double a = bin::LoadBE<float>(p.intensity.begin + i * p.intensity.stride);
        if (lo <= x && x < hi && std::isfinite(a)) {
            finite += a;
        }
    }
    EXPECT_GT(finite, 0.0);
    const double all =
        direct::SumWindowFrom<M, 0>(p.mass, p.intensity, 0, static_cast<int64_t>(n), lo, hi, 0.0);
    EXPECT_EQ(all, finite);
}

TEST(MassWindowCompare, EveryWayGivesTheSumOfTheLoopOverEachMass) {
    {
        SCOPED_TRACE("float masses one after the other");
        ExpectTheSameSums<float, 4>();
    }
    {
        SCOPED_TRACE("records of 12 bytes with float masses");
        ExpectTheSameSums<float, 12>();
    }
    {
        SCOPED_TRACE("double masses one after the other");
        ExpectTheSameSums<double, 8>();
    }
    {
        SCOPED_TRACE("records of 16 bytes with double masses");
        ExpectTheSameSums<double, 16>();
    }
}

} // namespace
