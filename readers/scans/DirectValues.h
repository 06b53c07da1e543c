// Values of an AIA variable read straight from the file's bytes where they
// lie (mapped or in memory), for the passes over every point of a run. The
// callers run these inside files::Guarded and check the bounds first: here
// nothing is looked up or checked per value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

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

// The points [first, last) whose mass x, in single precision, has
// lo <= x < hi, their intensities added to sum in the file's order (a value
// that is not a finite number adds nothing). Masses of type M, kStride
// bytes apart (0: mass.stride apart, a record variable). The masses are
// compared sixteen at a time in a loop without branches, which the compiler
// turns into vector code; the few that fall in the window are then added.
template <typename M, size_t kStride>
double SumWindow(const Column& mass, const Column& intensity, int64_t first, int64_t last, float lo,
                 float hi, double sum) {
    const size_t stride = kStride != 0 ? kStride : mass.stride;
    const uint8_t* const m = mass.begin;
    const auto massAt = [&](int64_t i) {
        return static_cast<float>(
            static_cast<double>(bin::LoadBE<M>(m + static_cast<size_t>(i) * stride)));
    };
    const auto add = [&intensity, &sum](int64_t i) {
        const double a =
            ValueAt(intensity.type, intensity.begin + static_cast<size_t>(i) * intensity.stride);
        if (a - a == 0.0) { // finite
            sum += a;
        }
    };
    constexpr int kBlock = 16;
    int64_t i = first;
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
                add(i + k);
            }
        }
    }
    for (; i < last; ++i) {
        const float x = massAt(i);
        if (lo <= x && x < hi) {
            add(i);
        }
    }
    return sum;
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
