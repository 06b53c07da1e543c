// Small pieces shared by the readers of the 0xAA55, 0x9998, AIF, R, text and
// fixed-header chromatogram files.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "document/KelvorinDoc.h"

namespace runfiles {

// A number read from a file, or 0 when it is not finite: a NaN or an
// infinity in a damaged file must not reach the height and time arithmetic
// of the display, which truncates to integers.
inline double Finite(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// A time scale or rate that the time axis can be built on: finite and > 0.
inline bool UsableScale(double v) {
    return std::isfinite(v) && v > 0.0;
}

// A count stored as a float (or computed from one), truncated toward zero
// and held within 0 .. INT32_MAX; NaN and negative values give 0.
inline int32_t CountFromFloat(double v) {
    if (!(v > 0.0)) {
        return 0;
    }
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(v);
}

// The characters of a fixed text field in memory, up to its first zero byte.
inline std::string FieldText(const uint8_t* p, size_t width) {
    size_t n = 0;
    while (n < width && p[n] != 0) {
        ++n;
    }
    return std::string(reinterpret_cast<const char*>(p), n);
}

// A path split at its last ".": base is everything before it, extension
// everything after it. Without a "." the base is the whole path and the
// extension is empty.
struct BaseAndExtension {
    std::string base;
    std::string extension;
};
inline BaseAndExtension SplitAtLastDot(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) {
        return {path, {}};
    }
    return {path.substr(0, dot), path.substr(dot + 1)};
}

// The source flags of the 0xAA55 and text readers: a run read with its
// result table, neither mass-spectral nor of the string family "8".
inline void MarkResultFileRun(CKelvorinDoc& doc) {
    doc.m_bFromResultFile = 1;
    doc.m_bMassSpec = 0;
    doc.m_bFromSeries8 = 0;
}

// The points of a run spread evenly over its run time, as the AIF and R file
// sets hold them: point i of n lies at i / n of m_dRunTime minutes and is
// stored at index i of m_pdSignal and of m_pfTime, from 1. The time table
// takes points 1 .. 149999; a longer run is cut there, and the user is told.
class EvenlySpacedRun {
public:
    // Allocates the signal for the points that fit; m_dRunTime is set.
    // largest: the value the search for the largest point starts from.
    EvenlySpacedRun(CKelvorinDoc& doc, int32_t points, double largest);
    // The table has room for the next of the run's points.
    bool WantsMore() const { return m_stored < m_capacity; }
    // Stores the next point and its time (only while WantsMore()).
    void Add(double value);
    // The run as the document holds it, from the points added:
    // m_lPoints = m_lPointsShown = the points stored, m_pfTime[0] = 0, the
    // range from 0 to the largest point (m_dShownMax, truncated), the full
    // scale 1.2 x the largest point (m_dRangeMax, truncated), m_dSignalMax
    // the largest point itself, and, with at least one point, the scan
    // spacing and the start and end times.
    void Finish();

    static constexpr int32_t kCapacity = CKelvorinDoc::kScanTimeCapacity - 1;

private:
    CKelvorinDoc& m_doc;
    int32_t m_points;
    int32_t m_capacity;
    int32_t m_stored = 0;
    double m_largest;
};

// One 128-byte peak record of the AIF and R file sets, decoded: the name as
// stored, the baseline and retention positions as stored and the baseline
// values.
struct RunSetPeak {
    std::string name;
    double baseStart = 0.0;
    double baseStop = 0.0;
    double retention = 0.0;
    double baseStartValue = 0.0;
    double baseStopValue = 0.0;
};
constexpr size_t kRunSetPeakRecordBytes = 128;

// The set's own conversion of a stored position to minutes, given the run
// time (minutes) and the run's point count.
using PositionMinutes = double (*)(double position, double runTime, int32_t points);

// Reads `records` peak records (all within the file's length), each decoded
// by decode, into the peak table: the name trimmed on both sides, the
// baseline times in minutes and the retention time in seconds (positions
// through toMinutes), its text in minutes, the compact list of named peaks;
// m_bHasPeaks = 1, m_nPeaks = records and m_nNamedPeaks one less than the
// named peaks (the display's label walk includes that index, so it is the
// last named entry).
void ReadRunSetPeaks(CKelvorinDoc& doc, CFile& file, int64_t records,
                     RunSetPeak (*decode)(const uint8_t* record), PositionMinutes toMinutes);

} // namespace runfiles
