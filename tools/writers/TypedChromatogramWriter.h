// Writers of the binary chromatogram files that start with a length-prefixed
// type string ("8", "3x", "81"), of their companion .PRC peak reports, and of
// the peak section that type "8" files may carry after their signal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace writers {

using FileBytes = std::vector<uint8_t>;

// The 1024-byte header. Texts are written as a length byte and a zero-padded
// field (a text longer than its field is cut to it).
struct TypedHeader {
    std::string typeString = "8";
    std::string dataName = "GC DATA FILE";
    std::string sampleName;
    std::string description;
    std::string operatorName;
    std::string dateTime;
    std::string instrument;
    std::string inlet;
    std::string method;
    int32_t value248 = 0;
    int16_t words252[3] = {};
    int32_t pointCount = 0;
    // Type "8"/"3": start and end time in milliseconds as integers, the
    // largest and the bottom raw value.
    int32_t startTimeMs = 0;
    int32_t endTimeMs = 0;
    int32_t largestRaw = 0;
    int32_t bottomRaw = 0;
    // Type "81": start and end time in milliseconds as singles, two values
    // kept for the instrument, the interval as numerator / denominator seconds.
    float startTimeMsSingle = 0.0f;
    float endTimeMsSingle = 0.0f;
    int32_t values298[2] = {};
    int16_t intervalNumerator = 1;
    int16_t intervalDenominator = 5;
};

constexpr size_t kTypedHeaderBytes = 1024;

FileBytes TypedHeaderBytes(const TypedHeader& header);

// Type "8"/"3" points as blocks of kind 1 of at most 4095 words: each the
// difference from the previous point, or 0x8000 and the point as a 32-bit
// value where the difference does not fit; then a block header of kind 0.
FileBytes BlockDeltaData(const std::vector<int32_t>& points);

// Type "81" values as second differences; where one does not fit in 16 bits
// (or would read as the restart word 0x7FFF) the word 0x7FFF restarts the
// value from 48 bits. Values must lie in 0 .. 2^48 - 1.
FileBytes SecondDifferenceData(const std::vector<int64_t>& values);

// One row of a peak table, times in minutes as the report prints them.
struct PeakRow {
    double retentionMin = 0.0;
    std::string name; // empty: an unnamed peak
    double area = 0.0;
    double height = 0.0;
    double widthMin = 0.0;
    double baseStartMin = 0.0;
    double baseStopMin = 0.0;
    double baseStartValue = 0.0;
    double baseStopValue = 0.0;
};

// The eleven comma-separated fields of a peak line (retention time, peak
// type, name, area, height, width, area percent, baseline start and stop
// times, baseline start and stop values), ended by "\r\n".
std::string PeakLine(const PeakRow& row, double areaPercent);

// A companion peak report: a few head lines, the "Ret.," column header and
// one line per peak.
std::string PeakReportText(const std::string& title, const std::vector<PeakRow>& rows);

// The peak section after a type "8" signal: a line that names the report
// ("...PRC" after its first character), the column header, the peak lines
// and a closing line.
std::string EmbeddedPeakSectionText(const std::string& reportName,
                                    const std::vector<PeakRow>& rows);

// Appends text to bytes.
void AppendText(FileBytes& bytes, const std::string& text);

} // namespace writers
