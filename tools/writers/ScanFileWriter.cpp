/*
 * Builds a scan file in memory: header, directory, scan records, then free text. The directory
 * comes before the records it points to, so their positions are added up from RecordBytes before
 * any record is written; that function must agree with the bytes the record loop writes.
 * Abundances and masses are packed into 16-bit words by separate functions, as ScanFileBytes
 * writes the pairs exactly as given.
 */
#include "tools/writers/ScanFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/writers/BigEndian.h"
#include "tools/writers/TypedChromatogramWriter.h"

namespace writers {

namespace {

constexpr size_t kHeaderBytes = 512;
constexpr size_t kDirectoryEntryBytes = 12;

// A byte offset as the header stores it: in 16-bit words, counted from 1.
int32_t WordPosition(size_t offset) {
    // Offset 0 gives 1 and offset 512 gives (512 + 2) / 2 = 257.
    return static_cast<int32_t>((offset + 2) / 2);
}

// The trailer word counts itself: w words in all, 2w - 2 bytes after it (a
// damaged trailer of 0 words is written as the word alone).
size_t TrailerPadding(const ScanRecord& scan) {
    return scan.trailerWords > 0 ? 2 * size_t{scan.trailerWords} - 2 : 0;
}

size_t RecordBytes(const ScanRecord& scan) {
    // 18 bytes of fixed fields, 4 per pair, 2 for the trailer word, then the trailer's rest. The
    // sum is always even, so the record's length in words is exact: one pair and a trailer of 1
    // give 24 bytes, or 12 words.
    return 18 + 4 * scan.pairs.size() + 2 + TrailerPadding(scan);
}

std::string MassText(double mass) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", mass);
    return buffer;
}

} // namespace

uint16_t PackAbundance(double value) {
    // Written as a negation so that NaN gives 0 too, like zero and negative values.
    if (!(value > 0.0)) {
        return 0;
    }
    // Takes the smallest power of 8 whose mantissa fits in 14 bits: 20000 is too large at e = 0,
    // and e = 1 gives 2500, stored as 16384 + 2500 = 18884. Rounding down loses the rest, so 20003
    // packs to the same word. At e = 3 the mantissa is capped at 16383.
    for (int e = 0; e < 4; ++e) {
        const double mantissa = std::floor(value / std::pow(8.0, e));
        if (mantissa < 16384.0 || e == 3) {
            const uint16_t m = static_cast<uint16_t>(std::min(mantissa, 16383.0));
            return static_cast<uint16_t>((e << 14) | m);
        }
    }
    return 0;
}

double UnpackAbundance(uint16_t word) {
    return (word & 0x3FFF) * std::pow(8.0, word >> 14);
}

uint16_t StoredMass(double mass) {
    // Stores twentieths of a mass unit, rounded to the nearest: 100.05 becomes 2001.
    return static_cast<uint16_t>(std::lround(mass * 20.0));
}

FileBytes ScanFileBytes(const ScanRun& run, ScanFileLayout* layout) {
    const size_t directory = kHeaderBytes;
    const size_t records = directory + kDirectoryEntryBytes * run.scans.size();

    // The header texts lie where the typed chromatogram files keep them; a
    // scan file's header ends at 512.
    TypedHeader h;
    h.typeString = "2";
    h.dataName = run.dataName;
    h.sampleName = run.sampleName;
    h.description = run.comment;
    h.operatorName = run.operatorName;
    h.dateTime = run.dateTime;
    h.method = run.method;
    // The override changes only the count in the header; the directory and the records still cover
    // all of run.scans.
    h.pointCount = run.storedScanCount.value_or(static_cast<int32_t>(run.scans.size()));
    FileBytes out = TypedHeaderBytes(h);
    out.resize(kHeaderBytes);
    be::SetI32(out, 260, WordPosition(directory));
    be::SetI32(out, 264, WordPosition(records));

    // Runs ahead of the output: it is where the next record will start once the directory is
    // complete.
    size_t at = records;
    for (const ScanRecord& scan : run.scans) {
        be::PutI32(out, WordPosition(at));
        be::PutI32(out, scan.timeMs);
        be::PutI32(out, scan.tic);
        at += RecordBytes(scan);
    }
    bool first = true;
    for (const ScanRecord& scan : run.scans) {
        be::PutU16(out, static_cast<uint16_t>(RecordBytes(scan) / 2));
        be::PutI32(out, scan.timeMs);
        be::PutU16(out, 0);
        // Only the first record can carry this flag.
        be::PutU16(out, first && run.noIonList ? 1 : 0);
        be::PutU16(out, 0);
        be::PutU16(out, static_cast<uint16_t>(scan.pairs.size()));
        be::PutU32(out, 0);
        for (const ScanPair& pair : scan.pairs) {
            be::PutU16(out, pair.mass);
            be::PutU16(out, pair.abundance);
        }
        be::PutU16(out, scan.trailerWords);
        out.insert(out.end(), TrailerPadding(scan), 0);
        first = false;
    }
    // Taken before the text is appended, so it is where the text starts, or the end of the file
    // when there is none.
    const size_t text = out.size();
    out.insert(out.end(), run.textAfterRecords.begin(), run.textAfterRecords.end());
    if (layout) {
        *layout = {directory, records, text};
    }
    return out;
}

std::string ScanTextSections(const std::string& peakLines,
                             const std::vector<std::pair<double, std::string>>& ionNames) {
    std::string text = "\r\nPeak report DATA.PRC\r\n" + peakLines;
    if (!ionNames.empty()) {
        text += "Ion names DATA.MAP\r\n" + IonMapText(ionNames);
    }
    return text;
}

std::string IonMapText(const std::vector<std::pair<double, std::string>>& ions) {
    std::string text;
    for (const auto& [mass, name] : ions) {
        // A mass of 28 with the name N2 gives the line "28.00,N2".
        text += MassText(mass) + "," + name + "\r\n";
    }
    return text;
}

} // namespace writers
