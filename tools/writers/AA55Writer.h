// Writers of the chromatogram files that begin with the word 0xAA55 and of
// the result tables of their runs (a companion result file, or result
// sections appended to the data file). Little-endian throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace writers {

struct AA55Run {
    std::string sampleName;   // 30 characters at most
    std::string method;       // 64
    std::string dateTime;     // 24
    std::string operatorName; // 20
    float intervalSeconds = 0.5f;
    double voltsPerCount = 1e-6; // the signal factor F
    float fullScaleCount = 0.0f; // the full-scale count C
    std::vector<int32_t> counts;
    // Where the data header goes (the position stored at offset 54), at
    // least 58.
    uint32_t headerPosition = 256;
    // The point count written into the header, when not counts.size().
    std::optional<int32_t> declaredPoints;
};

// A peak record; times in seconds. The baseline runs through the two anchors.
struct ResultPeak {
    std::string name; // 20 characters at most; empty for an unnamed peak
    float baseStart = 0.0f;
    float baseStop = 0.0f;
    float retention = 0.0f;
    float anchor1Time = 0.0f;
    float anchor2Time = 0.0f;
    float anchor1Value = 0.0f;
    float anchor2Value = 0.0f;
};

struct ResultTable {
    int16_t version = 3; // version 3 records are 208 bytes, others 180
    std::vector<ResultPeak> peaks;
    // The peak count written into the header, when not peaks.size().
    std::optional<int32_t> declaredCount;
};

Bytes WriteAA55File(const AA55Run& run);
// A result file, which is also the body of a result section.
Bytes WriteResultTable(const ResultTable& table);
// The data file with a result section after it: a line holding
// "RESULT_FILE" (not at its start), then the table.
Bytes AppendResultSection(Bytes data, const ResultTable& table);

} // namespace writers
