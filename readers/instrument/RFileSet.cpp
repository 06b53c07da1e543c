// Raw files whose extension begins with "R": the opened file holds the
// points; a run file base.AIF (or base.AIFF) must exist beside it, and the
// header base.i<T> and the peak records base.p<T> follow from the extension
// R<T> (RUN.R01: RUN.i01, RUN.p01). Singles in the header and the peak file
// are big-endian; counts and positions are stored four times their value.
#include <algorithm>
#include <cmath>

#include "document/KelvorinDoc.h"
#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"
#include "readers/instrument/RunFileHelpers.h"

namespace {

constexpr size_t kHeaderUsedBytes = 286; // through the point value at 282
constexpr size_t kPeakRecordBytes = runfiles::kRunSetPeakRecordBytes;
constexpr int64_t kMaxPeakRecords = 600;
constexpr double kCountScale = 0.23842;

// A 16-bit gain-ranged sample word expanded to its count: the top bits
// choose the range, the rest is the mantissa scaled by 1, 4, 16 or 64.
int32_t ExpandGainRanged(uint16_t w) {
    if (w >= 0xE000) {
        return static_cast<int32_t>(w) - 0xE900;
    }
    if (w >= 0x9000) {
        return (w - 0x9000) * 4 + 0x1700;
    }
    if (w >= 0x5000) {
        return (w - 0x5000) * 16 + 0xD700;
    }
    if (w >= 0x1000) {
        return (w - 0x1000) * 64 + 0x3D700;
    }
    return w;
}

// A peak record: big-endian singles, positions four times the point
// position, baseline values stored divided by 10.
runfiles::RunSetPeak DecodePeak(const uint8_t* record) {
    return {runfiles::FieldText(record + 2, 30),
            bin::F32BE(record + 58),
            bin::F32BE(record + 62),
            bin::F32BE(record + 66),
            runfiles::Finite(bin::F32BE(record + 118)) * 10.0,
            runfiles::Finite(bin::F32BE(record + 122)) * 10.0};
}

// A stored position s in minutes: it is four times the point position, so
// s x 0.25 / n x run time.
double PositionMinutes(double position, double runTime, int32_t points) {
    return position * 0.25 / points * runTime;
}

} // namespace

void CKelvorinDoc::ReadRFileSet() {
    const runfiles::BaseAndExtension parts = runfiles::SplitAtLastDot(m_strPathName);
    const std::string& base = parts.base;
    const std::string channel = parts.extension.empty() ? std::string() : parts.extension.substr(1);

    // The run file's contents are not used, but a raw file without it is
    // not a run of this system.
    if (!Files().OpenCompanion(base + ".AIF") && !Files().OpenCompanion(base + ".AIFF")) {
        m_strNoPointsReason = "the run file " + paths::FileName(base) +
                              ".AIF (or .AIFF) that it belongs to is not beside it";
        return;
    }
    std::unique_ptr<CFile> headerFile = Files().OpenCompanion(base + ".i" + channel);
    uint8_t header[kHeaderUsedBytes];
    if (!headerFile || !bin::ReadExact(*headerFile, header, sizeof header)) {
        m_strNoPointsReason = "its header file " + paths::FileName(base) + ".i" + channel +
                              (headerFile ? " is shorter than its 286 bytes" : " is not beside it");
        return; // the document is left as it was
    }
    headerFile.reset();

    m_nInfoLines = 0;
    m_strSampleName = text::Trim(runfiles::FieldText(header + 2, 40));
    m_strInfo[0] = "Sample:      " + m_strSampleName;
    m_nInfoLines = 1;
    const int32_t n =
        runfiles::CountFromFloat(0.25 * static_cast<double>(bin::F32BE(header + 282)));
    const double runTime = 0.25 * static_cast<double>(bin::F32BE(header + 174));
    if (!runfiles::UsableScale(runTime)) {
        if (n > 0) {
            readermsg::ReportNoTimeAxis(*this, "run time");
        }
        return; // no time axis can be built: the sample line only
    }
    m_dRunTime = runTime;
    m_lRunPoints = n;

    std::unique_ptr<CFile> raw = Files().Open(m_strPathName);
    if (!raw) {
        return;
    }
    // The second byte tells the encoding: a high nibble of 0xE only occurs
    // in the gain-ranged 16-bit words.
    const bool words = raw->GetLength() >= 2 && (raw->Data()[1] & 0xF0) == 0xE0;
    // Point i lies at i / n of the run time.
    runfiles::EvenlySpacedRun run(*this, n, 0.0);
    while (run.WantsMore()) {
        if (words) {
            const auto w = bin::ReadU16LE(*raw);
            if (!w) {
                break;
            }
            run.Add(ExpandGainRanged(*w));
        } else {
            uint8_t b[3];
            if (!bin::ReadExact(*raw, b, sizeof b)) {
                break;
            }
            run.Add((b[0] + 256.0 * b[1] + 65536.0 * b[2]) * kCountScale);
        }
    }
    raw.reset();
    run.Finish();
    if (m_lPoints == 0) {
        m_strNoPointsReason = n == 0 ? "its header gives no point count"
                                     : "the raw file holds none of the points its header states";
    }

    ReadRPeaks(base + ".p" + channel);
}

void CKelvorinDoc::ReadRPeaks(const std::string& peakFile) {
    std::unique_ptr<CFile> file = Files().OpenCompanion(peakFile);
    // Peak positions are point positions: without a point count they have
    // no place on the time axis.
    if (!file || m_lRunPoints <= 0) {
        return;
    }
    const int64_t records =
        std::min<int64_t>(file->GetLength() / kPeakRecordBytes, kMaxPeakRecords);
    runfiles::ReadRunSetPeaks(*this, *file, records, DecodePeak, PositionMinutes);
}
