// Chromatogram files that begin with the word 0xAA55, and the peak tables of
// their runs: a companion result file named with a leading "R", or a result
// section inside the data file that follows a line holding "RESULT_FILE".
// All numbers are little-endian.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/KelvorinDoc.h"
#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"
#include "readers/instrument/RunFileHelpers.h"

namespace {

// The signal array these runs have always been read into; the element after
// the last point stays 0, so at most one point less is stored.
constexpr int32_t kSignalSize = 400000;
constexpr int32_t kMaxPoints = kSignalSize - 1;

// Data header, at the position stored at offset 54; offsets from there.
constexpr int64_t kHeaderPositionAt = 54;
constexpr size_t kHeaderBytes = 574; // the points follow
constexpr size_t kNameBytes = 30;

// Result file and result section.
constexpr int64_t kVersionAt = 7;
constexpr int64_t kPeakCountAt = 367;
constexpr int64_t kFirstRecordAt = 373;
constexpr size_t kRecordUsedBytes = 58;

// Seconds to minutes: the double 1/60.
constexpr double kMinutesPerSecond = 1.0 / 60.0;

constexpr const char* kVersionMessage = "The version of result file is not supported!";
constexpr const char* kNoPeaksMessage = "There is no GC label data";
constexpr const char* kReadErrorMessage = "There is an error reading the result file";

// The companion result file: "R" and the data file's name, in the data
// file's directory. A base name of exactly 8 characters loses its last one so
// that the result file's name keeps 8 characters.
std::string ResultFilePath(const std::string& dataPath) {
    const std::string name = paths::FileName(dataPath);
    const auto dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    const std::string companion =
        base.size() == 8 ? "R" + base.substr(0, 7) + extension : "R" + name;
    return paths::Join(paths::Directory(dataPath), companion);
}

enum class HeaderStatus { kRecords, kTruncated, kUnsupported, kNoPeaks };

struct ResultHeader {
    int16_t version = 0;
    int32_t count = 0;
};

// Reads a result header whose offset 0 is the file's position and leaves the
// file at the first record.
HeaderStatus ReadResultHeader(CFile& file, ResultHeader& header) {
    const int64_t start = file.GetPosition();
    if (!file.Seek(start + kVersionAt)) {
        return HeaderStatus::kTruncated;
    }
    const auto version = bin::ReadI16LE(file);
    if (!version) {
        return HeaderStatus::kTruncated;
    }
    header.version = *version;
    if (header.version > 3) {
        return HeaderStatus::kUnsupported;
    }
    if (!file.Seek(start + kPeakCountAt)) {
        return HeaderStatus::kTruncated;
    }
    const auto count = bin::ReadI16LE(file);
    if (!count) {
        return HeaderStatus::kTruncated;
    }
    if (*count <= 0) {
        return HeaderStatus::kNoPeaks;
    }
    if (!file.Seek(start + kFirstRecordAt)) {
        return HeaderStatus::kTruncated;
    }
    header.count = *count;
    return HeaderStatus::kRecords;
}

// The message of a header that cannot be walked, or nullptr.
const char* HeaderMessage(HeaderStatus status) {
    switch (status) {
    case HeaderStatus::kUnsupported:
        return kVersionMessage;
    case HeaderStatus::kNoPeaks:
        return kNoPeaksMessage;
    case HeaderStatus::kTruncated:
        return kReadErrorMessage;
    case HeaderStatus::kRecords:
        break;
    }
    return nullptr;
}

void ClearPeakFlags(CKelvorinDoc& doc) {
    doc.m_bShowPeakLabels = 0;
    doc.m_bHasPeaks = 0;
}

// The peak count as the display uses it for these tables: the index of the
// last record. A table without records keeps the count of an empty document.
int16_t LastRecordIndex(int32_t records) {
    return static_cast<int16_t>(records >= 1 ? records - 1 : 0);
}

// The records beyond the peak table are passed over; the user is told once.
void ReportIfTableFull(const CKelvorinDoc& doc, int32_t records, int64_t declared) {
    if (records >= CKelvorinDoc::kMaxPeaks && declared > records) {
        readermsg::ReportPeakLimit(doc);
    }
}

// The result section inside the data file: every text line in which
// "RESULT_FILE" occurs after the first character is followed by a result
// header and its records. Sections add to one peak table.
void ReadEmbeddedResults(CKelvorinDoc& doc) {
    std::unique_ptr<CFile> file = doc.Files().Open(doc.m_strPathName);
    if (!file) {
        return;
    }
    int32_t records = 0;
    int32_t named = 0;
    int64_t declared = 0;
    bool found = false;
    while (auto line = file->ReadString(2001)) {
        const auto at = line->find("RESULT_FILE");
        if (at == std::string::npos || at == 0) {
            continue;
        }
        found = true;
        doc.m_bHasPeaks = 1;
        ResultHeader header;
        const HeaderStatus status = ReadResultHeader(*file, header);
        if (const char* message = HeaderMessage(status)) {
            doc.MessageBox(message, "Error", MB_ICONSTOP);
            ClearPeakFlags(doc);
            break;
        }
        declared += header.count;
        if (!doc.ReadResultRecords(*file, header.version, header.count, records, named)) {
            ClearPeakFlags(doc);
        }
    }
    if (found) {
        doc.m_nPeaks = LastRecordIndex(records);
        doc.m_nNamedPeaks = static_cast<int16_t>(named);
        ReportIfTableFull(doc, records, declared);
    }
}

} // namespace

void CKelvorinDoc::ReadAA55File() {
    std::unique_ptr<CFile> file = Files().Open(m_strPathName);
    if (!file) {
        return;
    }
    runfiles::MarkResultFileRun(*this);

    std::optional<uint32_t> headerAt;
    if (file->Seek(kHeaderPositionAt)) {
        headerAt = bin::ReadU32LE(*file);
    }
    if (!headerAt || !file->Seek(*headerAt)) {
        // No data header: an empty document.
        readermsg::ReportEndsEarly(*this, headerAt
                                              ? "its data header lies beyond its end"
                                              : "the position of its data header is cut short");
        return;
    }
    // The header as far as the file holds it; a field is used only when all
    // of its bytes are there.
    uint8_t header[kHeaderBytes] = {};
    const size_t got = file->Read(header, kHeaderBytes);
    auto have = [got](size_t offset, size_t size) { return offset + size <= got; };
    auto text = [&header](size_t offset, size_t size) {
        return runfiles::FieldText(header + offset, size);
    };

    if (have(36, 24)) {
        m_strInfo[2] = "Date & Time: " + text(36, 24);
        ++m_nInfoLines;
    }
    for (int k = 0; k < 4; ++k) {
        if (have(220 + 8 * k, 8)) {
            m_adAA55Doubles[k] = bin::F64LE(header + 220 + 8 * k);
        }
        if (have(252 + 8 * k, 8)) {
            m_adAA55SignalFactors[k] = bin::F64LE(header + 252 + 8 * k);
        }
        if (have(482 + 4 * k, 4)) {
            m_alAA55Values[k] = bin::I32LE(header + 482 + 4 * k);
        }
        if (have(498 + 4 * k, 4)) {
            m_afAA55FullScale[k] = bin::F32LE(header + 498 + 4 * k);
        }
    }
    if (have(284, 64)) {
        m_strInfo[1] = "Method:      " + text(284, 64);
        ++m_nInfoLines;
    }
    if (have(456, 20)) {
        m_strInfo[3] = "Operator:    " + text(456, 20);
        ++m_nInfoLines;
    }
    if (!have(544, kNameBytes)) {
        readermsg::ReportEndsEarly(*this, "its data header is cut short");
        return;
    }
    std::memcpy(m_szSampleName, header + 544, kNameBytes);
    m_szSampleName[kNameBytes] = '\0';
    m_nSampleNameLength = static_cast<int16_t>(kNameBytes);
    m_strSampleName = text::Trim(text(544, kNameBytes));
    m_strInfo[0] = "Sample:      " + text(544, kNameBytes);
    ++m_nInfoLines;

    if (!have(0, kHeaderBytes)) {
        readermsg::ReportEndsEarly(*this, "its data header is cut short");
        return;
    }
    const float interval = bin::F32LE(header + 20);
    const int32_t claimed = std::max<int32_t>(bin::I32LE(header + 4), 0);
    if (!runfiles::UsableScale(interval)) {
        if (claimed > 0) {
            readermsg::ReportNoTimeAxis(*this, "sampling interval");
        }
        return; // no time axis can be built: the texts only
    }
    m_fInterval = interval;

    // Microvolts: F volts per count × 10^6.
    const double factor = runfiles::Finite(m_adAA55SignalFactors[0]);
    const double fullScale = runfiles::Finite(m_afAA55FullScale[0]);
    AllocateSignal(kSignalSize);
    // Only the points the file holds, and only as many as leave the element
    // after the last one free.
    const int64_t inFile = file->Remaining() / 4;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>({claimed, kMaxPoints, inFile}));
    const bool cut = claimed > kMaxPoints && inFile > kMaxPoints;
    for (int32_t q = 0; q < n; ++q) {
        const auto count = bin::ReadI32LE(*file);
        m_pdSignal[static_cast<size_t>(q)] = factor * *count * 1e6;
    }
    m_lPoints = n;
    m_dSignalMax = fullScale * factor * 1.2 * 1e6;
    m_dRangeMax = m_dSignalMax;
    file.reset();
    if (cut) {
        readermsg::ReportSignalLimit(*this, kMaxPoints);
    } else if (claimed > inFile) {
        readermsg::ReportEndsEarly(*this, readermsg::PointsReadText(n, claimed));
    }

    if (!ReadResultFile()) {
        ReadEmbeddedResults(*this);
    }

    m_lPointsShown = n;
    m_dRangeMin = 0.0;
    m_dShownMax = m_dRangeMax;
    m_fStartTime = 0.0f;
    m_pfTime[1] = 0.0f;
    if (n < kScanTimeCapacity) {
        m_pfTime[static_cast<size_t>(n)] = static_cast<float>(m_fInterval * n * kMinutesPerSecond);
    }
}

BOOL CKelvorinDoc::ReadResultFile() {
    std::unique_ptr<CFile> file = Files().OpenCompanion(ResultFilePath(m_strPathName));
    if (!file) {
        ClearPeakFlags(*this);
        return FALSE;
    }
    m_bHasPeaks = 1;
    ResultHeader header;
    const HeaderStatus status = ReadResultHeader(*file, header);
    if (const char* message = HeaderMessage(status)) {
        MessageBox(message, "Error", MB_ICONSTOP);
        ClearPeakFlags(*this);
        return FALSE;
    }
    int32_t records = 0;
    int32_t named = 0;
    const bool complete = ReadResultRecords(*file, header.version, header.count, records, named);
    m_nPeaks = LastRecordIndex(records);
    m_nNamedPeaks = static_cast<int16_t>(named);
    ReportIfTableFull(*this, records, header.count);
    if (!complete) {
        ClearPeakFlags(*this);
        return FALSE;
    }
    return TRUE;
}

bool CKelvorinDoc::ReadResultRecords(CFile& file, int16_t version, int32_t count, int32_t& records,
                                     int32_t& named) {
    // Version 3 records carry 28 more unused bytes.
    const int64_t recordBytes = static_cast<int64_t>(kRecordUsedBytes) + (version == 3 ? 150 : 122);
    for (int32_t k = 0; k < count; ++k) {
        if (records >= kMaxPeaks) {
            // The table is full: the rest of this table is passed over, so
            // that a following section is still found.
            if (!file.SeekRelative(recordBytes * (count - k))) {
                file.Seek(file.GetLength());
            }
            return true;
        }
        uint8_t record[kRecordUsedBytes];
        if (!bin::ReadExact(file, record, sizeof record)) {
            MessageBox(kReadErrorMessage, "Error", MB_ICONSTOP);
            return false;
        }
        const size_t i = static_cast<size_t>(records);
        const std::string name = runfiles::FieldText(record, 20);
        auto single = [&record](size_t offset) {
            return runfiles::Finite(bin::F32LE(record + offset));
        };
        // Times are stored in seconds; the table holds them in minutes.
        const double baseStart = single(30) * kMinutesPerSecond;
        const double baseStop = single(34) * kMinutesPerSecond;
        const float retention = static_cast<float>(single(38)); // seconds
        const double t1 = single(42) * kMinutesPerSecond;
        const double t2 = single(46) * kMinutesPerSecond;
        const double y1 = single(50);
        const double y2 = single(54);

        m_pdBaseStartTime[i] = baseStart;
        m_pdBaseStopTime[i] = baseStop;
        if (!name.empty()) {
            m_pstrPeakLabel[static_cast<size_t>(named)] = name;
            m_pfPeakLabelTime[static_cast<size_t>(named)] = retention;
            m_pnPeakUnnamed[i] = 0;
            ++named;
        } else {
            m_pnPeakUnnamed[i] = 1;
        }
        if (t2 - t1 == 0.0) {
            MessageBox(kReadErrorMessage, "Error", MB_ICONSTOP);
            return false;
        }
        // The baseline is the straight line through the two anchors, taken at
        // the baseline's start and stop and truncated to whole numbers, all
        // times in minutes. A height that is whole on paper may then come out
        // one below it (anchors 0 s / 10 and 24 s / 50 give 44 at 21 s).
        auto baselineAt = [&](double t) {
            return std::trunc(y1 + (t - t1) / (t2 - t1) * (y2 - y1));
        };
        m_pdBaseStartValue[i] = baselineAt(baseStart);
        m_pdBaseStopValue[i] = baselineAt(baseStop);
        m_pfPeakTime[i] = retention;
        m_pstrPeakTimeText[i] = FormatFixed(retention * kMinutesPerSecond, 3);
        ++records;
        if (!file.SeekRelative(recordBytes - static_cast<int64_t>(kRecordUsedBytes))) {
            file.Seek(file.GetLength());
        }
    }
    return true;
}
