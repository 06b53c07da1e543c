// Writers of the GC/MS scan files (type string "2") and their .MAP ion map
// files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace writers {

using FileBytes = std::vector<uint8_t>;

// The packed abundance word: a 2-bit exponent (bits 15-14) and a 14-bit
// mantissa, value = mantissa x 8^exponent. Packing keeps the largest
// mantissa that fits (values above 16383 x 512 are cut to it).
uint16_t PackAbundance(double value);
double UnpackAbundance(uint16_t word);
// A mass as stored: mass x 20, to the nearest step of 0.05.
uint16_t StoredMass(double mass);

struct ScanPair {
    uint16_t mass = 0;      // mass x 20
    uint16_t abundance = 0; // packed
};

struct ScanRecord {
    int32_t timeMs = 0;
    // The total ion current written into the directory entry.
    int32_t tic = 0;
    std::vector<ScanPair> pairs;
    // The trailer: its length in words, counting its own word.
    uint16_t trailerWords = 3;
};

struct ScanRun {
    std::string dataName = "GC / MS DATA FILE";
    std::string sampleName;
    std::string comment;
    std::string operatorName;
    std::string dateTime;
    std::string method;
    // The first record's flag word: 1 when the run has no selected-ion list.
    bool noIonList = false;
    std::vector<ScanRecord> scans;
    // Written after the last scan record (peak section, ion names).
    std::string textAfterRecords;
    // The scan count written into the header (default: the scans written).
    std::optional<int32_t> storedScanCount;
};

// Where the parts of a written file lie.
struct ScanFileLayout {
    size_t directoryOffset = 0;
    size_t recordOffset = 0;
    size_t textOffset = 0;
};

// Header (512 bytes), the scan directory, the scan records, then the text.
FileBytes ScanFileBytes(const ScanRun& run, ScanFileLayout* layout = nullptr);

// The text that follows the scan records: a line that names the peak report
// ("...PRC" after its first character), the peak lines given, then, when
// ionNames is not empty, a line with "MAP" after its first character and one
// "mass,name" line per ion.
std::string ScanTextSections(const std::string& peakLines,
                             const std::vector<std::pair<double, std::string>>& ionNames);

// An ion map file: one "mass,name" line per ion of the first scan.
std::string IonMapText(const std::vector<std::pair<double, std::string>>& ions);

} // namespace writers
