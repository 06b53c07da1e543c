// Writer of the fixed-header chromatogram files: a 344-byte header (byte 26
// at offset 309, the single 0.0 at 316), the points as little-endian
// singles, and, when the method text begins with "!", a peak table after
// them whose position is stored 12 bytes after the last point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace writers {

struct FixedHeaderPeak {
    float retentionMinutes = 0.0f;
    int32_t baseStartPoint = 1; // points count from 1
    float baseStartValue = 0.0f;
    int32_t retentionPoint = 1;
    int32_t baseStopPoint = 1;
    float baseStopValue = 0.0f;
};

struct FixedHeaderName {
    std::string name;        // 20 characters at most
    uint16_t peakNumber = 0; // from 1; 0 names no peak
};

struct FixedHeaderRun {
    std::string sampleName;   // 60 characters at most
    std::string dateTime;     // 24
    std::string instrument;   // 20
    std::string operatorName; // 20
    std::string method;       // 24; a first "!" announces the peak table
    float pointsPerSecond = 10.0f;
    std::vector<float> points;
    std::optional<int32_t> declaredPoints; // when not points.size()
    std::vector<FixedHeaderPeak> peaks;
    std::vector<FixedHeaderName> names;
};

// The table is written when the method begins with "!".
Bytes WriteFixedHeaderFile(const FixedHeaderRun& run);

} // namespace writers
