// Writers of the two families of run file sets that sit beside a .AIF run
// file: the AIF set (base.i11 header, base.r11 24-bit raw counts, base.p11
// peak records; little-endian singles, a big-endian point count) and the R
// set (the raw file base.R<T> itself, base.i<T> header, base.p<T> peak
// records; big-endian singles, counts and positions stored four times their
// value).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace writers {

// A peak by point positions (from the run's start; n points span the run time).
struct RunSetPeak {
    std::string name; // 30 characters at most; empty for an unnamed peak
    float baseStartPoint = 0.0f;
    float baseStopPoint = 0.0f;
    float retentionPoint = 0.0f;
    float baseStartValue = 0.0f;
    float baseStopValue = 0.0f;
};

// The .AIF run file that names a run: its contents are not read.
Bytes WriteAifRunFile(const std::string& runName);

struct AifSetRun {
    std::string sampleName; // 40 characters at most
    std::string date;       // 8 characters, e.g. "03/14/24"
    std::string time;       // 8 characters, e.g. "09:30:00"
    float runTimeMinutes = 10.0f;
    std::vector<uint32_t> counts; // 24-bit
    std::vector<RunSetPeak> peaks;
    std::optional<int32_t> declaredPoints; // when not counts.size()
};

Bytes WriteAifHeader(const AifSetRun& run); // base.i11
Bytes WriteAifRaw(const AifSetRun& run);    // base.r11
Bytes WriteAifPeaks(const AifSetRun& run);  // base.p11

enum class RSampleEncoding { k24Bit, kGainRanged16 };

struct RSetRun {
    std::string sampleName; // 40 characters at most
    float runTimeMinutes = 10.0f;
    RSampleEncoding encoding = RSampleEncoding::k24Bit;
    // 24-bit counts, or the values to be gain-ranged (the first one must lie
    // in -2304 .. 1791, so that the file's second byte marks the encoding).
    std::vector<int32_t> samples;
    std::vector<RunSetPeak> peaks;
    std::optional<float> declaredPoints; // when not samples.size()
};

Bytes WriteRHeader(const RSetRun& run); // base.i<T>
Bytes WriteRRaw(const RSetRun& run);    // base.R<T>
Bytes WriteRPeaks(const RSetRun& run);  // base.p<T>

// The gain-ranged word closest to a value (-2304 .. 1300160); throws outside.
uint16_t GainRangedWord(int32_t value);

} // namespace writers
