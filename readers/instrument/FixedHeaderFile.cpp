// Fixed-header chromatogram files: text fields and a sampling rate in a
// 344-byte header, the points as singles, and, when the method text begins
// with "!", a peak table after the points. All numbers are little-endian.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/KelvorinDoc.h"
#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"
#include "readers/instrument/RunFileHelpers.h"

namespace {

constexpr size_t kHeaderBytes = 344;
constexpr size_t kNameBytes = 60;
// The table position lies 12 bytes after the last point; the table itself
// 25 bytes after that position.
constexpr int64_t kTablePositionAfterPoints = 12;
constexpr int64_t kTableAfterPosition = 25;
constexpr int64_t kRetentionEntryBytes = 20;
constexpr int64_t kNameEntryBytes = 24;
constexpr size_t kPeakRecordBytes = 42;

// Passes over a 16-bit length and that many bytes.
bool SkipCountedBytes(CFile& file) {
    const auto length = bin::ReadU16LE(file);
    return length && file.SeekRelative(*length);
}

// The time of a point (counted from 1) in minutes: interval x (point - 1) /
// 60 in single precision, as the tables' times were computed. The point
// less one is taken exactly (a double holds every 32-bit count) before it
// becomes a float, as the old integer arithmetic gave it.
float PointMinutes(float interval, int32_t point) {
    const float before = static_cast<float>(static_cast<double>(point) - 1.0);
    return interval * before / 60.0f;
}

} // namespace

void CKelvorinDoc::ReadFixedHeaderFile() {
    std::unique_ptr<CFile> file = Files().Open(m_strPathName);
    if (!file) {
        return;
    }
    m_bFromFixedHeader = 1;
    uint8_t header[kHeaderBytes];
    if (!bin::ReadExact(*file, header, sizeof header)) {
        return; // the open sequence only matches files that hold the whole header
    }
    auto text = [&header](size_t offset, size_t size) {
        return runfiles::FieldText(header + offset, size);
    };
    std::memcpy(m_szSampleName, header + 5, kNameBytes);
    m_szSampleName[kNameBytes] = '\0';
    m_strSampleName = text::Trim(text(5, kNameBytes));
    const std::string method = text(143, 24);

    m_nInfoLines = 0;
    m_strInfo[0] = "Sample:      " + text(5, kNameBytes);
    m_strInfo[1] = "Method:      " + method;
    m_strInfo[2] = "Date & Time: " + text(67, 24);
    m_strInfo[3] = "Operator:    " + text(123, 20);
    m_strInfo[4] = "Instrument:  " + text(101, 20);
    m_nInfoLines = 5;
    m_bHasPeaks = !method.empty() && method[0] == '!' ? 1 : 0;

    const float rate = bin::F32LE(header + 312); // points per second
    const int32_t claimed = std::max<int32_t>(bin::I32LE(header + 320), 0);
    if (!runfiles::UsableScale(rate)) {
        m_bHasPeaks = 0;
        if (claimed > 0) {
            readermsg::ReportNoTimeAxis(*this, "sampling rate");
        }
        return; // no time axis can be built: the texts only
    }
    m_fInterval = 1.0f / rate;

    // Only the points the file holds.
    const int64_t inFile = file->Remaining() / 4;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>({claimed, inFile, kMaxSignalPoints}));
    if (claimed > kMaxSignalPoints && inFile > kMaxSignalPoints) {
        readermsg::ReportSignalLimit(*this, kMaxSignalPoints);
    } else if (claimed > inFile) {
        readermsg::ReportEndsEarly(*this, readermsg::PointsReadText(n, claimed));
    }
    AllocateSignal(static_cast<int64_t>(n) + 1);
    double smallest = 0.0;
    double largest = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const double value = runfiles::Finite(*bin::ReadF32LE(*file));
        m_pdSignal[static_cast<size_t>(i)] = value;
        if (i == 0) {
            smallest = largest = value;
        } else {
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
    }
    file.reset();

    m_lPoints = n;
    m_dSignalMax = 1.2 * largest;
    m_lPointsShown = n;
    m_fStartTime = 0.0f;
    m_dRangeMin = smallest; // the trace's bottom is its lowest point, not 0
    m_dRangeMax = m_dSignalMax;
    m_dShownMax = m_dSignalMax;

    if (m_bHasPeaks) {
        ReadAppendedPeaks();
    }
}

void CKelvorinDoc::ReadAppendedPeaks() {
    std::unique_ptr<CFile> file = Files().Open(m_strPathName);
    auto fail = [this] {
        m_bShowPeakLabels = 0;
        m_bHasPeaks = 0;
    };
    if (!file || !file->Seek(320)) {
        fail();
        return;
    }
    // The table's place follows from the point count the header states.
    const int64_t points = std::max<int32_t>(*bin::ReadI32LE(*file), 0);
    std::optional<int32_t> position;
    if (file->Seek(kHeaderBytes + 4 * points + kTablePositionAfterPoints)) {
        position = bin::ReadI32LE(*file);
    }
    if (!position || !file->Seek(static_cast<int64_t>(*position) + kTableAfterPosition)) {
        fail();
        return;
    }

    // The walk over the table; a table cut short keeps no peaks.
    const auto declared = bin::ReadU16LE(*file);
    bool ok = declared.has_value();
    const int32_t c = declared ? *declared : 0;
    ok = ok && SkipCountedBytes(*file);
    ok = ok && file->SeekRelative(2);
    ok = ok && SkipCountedBytes(*file);
    ok = ok && file->SeekRelative(344);
    for (int k = 0; k < 3 && ok; ++k) {
        ok = SkipCountedBytes(*file);
    }
    ok = ok && file->SeekRelative(12);
    // Peaks beyond the tables are passed over, so the walk stays in step.
    const int32_t kept = std::min<int32_t>(c, kMaxPeaks);
    if (c > kMaxPeaks) {
        readermsg::ReportPeakLimit(*this);
    }
    for (int32_t i = 0; i < c && ok; ++i) {
        const auto minutes = bin::ReadF32LE(*file);
        ok = minutes && file->SeekRelative(kRetentionEntryBytes - 4);
        if (ok && i < kept) {
            m_pfPeakLabelTime[static_cast<size_t>(i)] =
                static_cast<float>(runfiles::Finite(*minutes));
        }
    }
    const auto names = ok ? bin::ReadU16LE(*file) : std::nullopt;
    ok = ok && names.has_value();
    for (int32_t e = 0; ok && e < *names; ++e) {
        uint8_t entry[kNameEntryBytes];
        ok = bin::ReadExact(*file, entry, sizeof entry);
        // Peak numbers count from 1; 0 names no peak, and numbers beyond the
        // table name none of its peaks.
        const uint16_t number = ok ? bin::U16LE(entry + 20) : 0;
        if (ok && number >= 1 && number <= kept) {
            m_pstrPeakLabel[number - 1u] = text::TrimRight(runfiles::FieldText(entry, 20));
        }
    }
    for (int32_t i = 0; i < c && ok; ++i) {
        uint8_t record[kPeakRecordBytes];
        ok = bin::ReadExact(*file, record, sizeof record);
        if (!ok || i >= kept) {
            continue;
        }
        const auto at = static_cast<size_t>(i);
        m_pdBaseStartTime[at] = PointMinutes(m_fInterval, bin::I32LE(record));
        m_pdBaseStartValue[at] = runfiles::Finite(bin::F32LE(record + 4));
        m_pstrPeakTimeText[at] = FormatFixed(PointMinutes(m_fInterval, bin::I32LE(record + 8)), 3);
        m_pdBaseStopTime[at] = PointMinutes(m_fInterval, bin::I32LE(record + 16));
        m_pdBaseStopValue[at] = runfiles::Finite(bin::F32LE(record + 20));
    }
    if (!ok) {
        fail();
        return;
    }

    m_nPeaks = static_cast<int16_t>(kept);
    m_nNamedPeaks = static_cast<int16_t>(kept);
    for (int32_t i = 0; i < kept; ++i) {
        const auto at = static_cast<size_t>(i);
        m_pfPeakTime[at] = m_pfPeakLabelTime[at] * 60.0f; // seconds
        m_pfPeakLabelTime[at] = m_pfPeakTime[at];
        // Named peaks keep the value the document holds.
        if (m_pstrPeakLabel[at].empty()) {
            m_pnPeakUnnamed[at] = 1;
        }
    }
}
