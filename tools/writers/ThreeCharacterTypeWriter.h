// Writers of the typed chromatogram files with three-character type strings
// ("130", "179", "181"): their 6144-byte header with UTF-16 texts, the three
// encodings of their points, and the CSV peak reports (Report00.CSV and
// REPORTnn.CSV) that the data system writes beside them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace writers {

using FileBytes = std::vector<uint8_t>;

constexpr size_t kThreeCharacterHeaderBytes = 6144;

struct ThreeCharacterHeader {
    std::string typeString = "179";
    std::string fileKind = "GC DATA FILE";
    std::string sampleName;
    std::string operatorName;
    std::string dateTime;
    std::string instrument;
    std::string inlet = "GC";
    std::string method;
    std::string systemName;
    std::string systemVersion;
    std::string systemRevision;
    std::string unit = "pA";
    std::string signalName;
    // Milliseconds: type "130" stores them as whole numbers, the others as
    // singles.
    double startTimeMs = 0.0;
    double endTimeMs = 0.0;
    // Seconds per point as numerator / denominator.
    uint16_t intervalNumerator = 1;
    uint16_t intervalDenominator = 20;
    double scale = 1.0 / 7680.0; // the unit per stored count
    int32_t value278 = 0;        // stored, not read
    // Length bytes written instead of the texts' own lengths (for tests of
    // lengths that run past a field); -1 keeps the text's length.
    int sampleNameLength = -1;
};

// The header. Texts are UTF-8 here and written as UTF-16 little-endian
// characters after a length byte that counts them (a text longer than 255
// characters is cut).
FileBytes ThreeCharacterHeaderBytes(const ThreeCharacterHeader& header);

// Type "179": each point as a little-endian double.
FileBytes DoublePointData(const std::vector<double>& counts);

// Type "181": second differences as in type "81", restarting from a signed
// 48-bit value where a difference does not fit in 16 bits.
FileBytes SignedSecondDifferenceData(const std::vector<int64_t>& counts);

// Type "130": see BlockDeltaData (TypedChromatogramWriter.h).

// The header and the data of one file.
FileBytes ThreeCharacterFile(const ThreeCharacterHeader& header, const FileBytes& data);

// One peak row of a data-system report.
struct ReportRow {
    double retentionMin = 0.0;
    std::string type = "BB";
    double widthMin = 0.0;
    double area = 0.0;
    double height = 0.0;
};

// Report00.CSV: the run's header rows and its signals as "Signal k" rows
// (signals[k - 1] is the description, such as "FID1 A, ").
std::string ReportOverviewText(const std::string& sampleName,
                               const std::vector<std::string>& signals);
// REPORTnn.CSV: one row per peak, numbered from 1.
std::string SignalReportText(const std::vector<ReportRow>& rows);
// Report.TXT: a few head lines, then for each signal (description, rows)
// its "Signal k: ..." line, the two heading lines, the rule of dashes and
// bars that marks the columns, one fixed-width row per peak and a totals
// line; then a summary section that names the signals again without tables.
std::string
TextReportText(const std::vector<std::pair<std::string, std::vector<ReportRow>>>& signals);
// Text as UTF-16 little-endian with its byte-order mark, as the data system
// writes its reports.
FileBytes Utf16WithMark(const std::string& utf8);

} // namespace writers
