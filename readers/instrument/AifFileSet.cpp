// AIF file sets: the opened .AIF/.AIFF file only names the run; its header
// (.i11), raw signal (.r11) and peak records (.p11) lie beside it under the
// same base name. The points are 24-bit counts spread evenly over the run
// time. Singles are little-endian; the point count is big-endian.
#include <algorithm>
#include <cmath>

#include "document/KelvorinDoc.h"
#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"
#include "readers/instrument/RunFileHelpers.h"

namespace {

constexpr size_t kHeaderBytes = 348;
constexpr size_t kPeakRecordBytes = runfiles::kRunSetPeakRecordBytes;
// Counts to the signal's unit.
constexpr double kCountScale = 0.23842;

// A peak record: little-endian singles, positions in points.
runfiles::RunSetPeak DecodePeak(const uint8_t* record) {
    return {runfiles::FieldText(record + 2, 30),
            bin::F32LE(record + 58),
            bin::F32LE(record + 62),
            bin::F32LE(record + 66),
            bin::F32LE(record + 114),
            bin::F32LE(record + 118)};
}

// A point position p in minutes: p x run time / n.
double PositionMinutes(double position, double runTime, int32_t points) {
    return position * runTime / points;
}

} // namespace

void CKelvorinDoc::ReadAifFileSet() {
    const std::string base = runfiles::SplitAtLastDot(m_strPathName).base;

    // Without its header, or with one cut short (its point count comes last),
    // nothing of the run is read.
    const std::string headerName = paths::FileName(base) + ".i11";
    std::unique_ptr<CFile> headerFile = Files().OpenCompanion(base + ".i11");
    uint8_t header[kHeaderBytes];
    if (!headerFile) {
        // The load's no-points message names the missing file.
        m_strNoPointsReason = "its header file " + headerName + " is not beside it";
        return;
    }
    if (!bin::ReadExact(*headerFile, header, sizeof header)) {
        m_strNoPointsReason = "its header file " + headerName + " is cut short";
        readermsg::ReportCompanionCutShort(*this, "header file", headerName,
                                           headerFile->GetLength(), kHeaderBytes);
        return;
    }
    headerFile.reset();
    m_strSampleName = text::Trim(runfiles::FieldText(header + 2, 40));
    const float runTime = bin::F32LE(header + 174);
    const std::string date = runfiles::FieldText(header + 224, 8);
    const std::string time = runfiles::FieldText(header + 232, 8);
    const int32_t n = std::max<int32_t>(bin::I32BE(header + 344), 0);

    m_strInfo[0] = "Sample:      " + m_strSampleName;
    m_strInfo[2] += "Date & Time: " + date + " " + time;
    m_nInfoLines = static_cast<int16_t>(m_nInfoLines + 2);
    if (!runfiles::UsableScale(runTime)) {
        if (n > 0) {
            readermsg::ReportNoTimeAxis(*this, "run time");
        }
        return; // no time axis can be built: the texts only
    }
    m_dRunTime = runTime;
    m_lRunPoints = n;

    // Point i lies at i / n of the run time, whatever the raw file holds.
    runfiles::EvenlySpacedRun run(*this, n, m_dSignalMax);
    if (std::unique_ptr<CFile> raw = Files().OpenCompanion(base + ".r11")) {
        uint8_t b[3];
        while (run.WantsMore() && bin::ReadExact(*raw, b, sizeof b)) {
            run.Add((b[2] * 65536.0 + b[1] * 256.0 + b[0]) * kCountScale);
        }
    }
    run.Finish();
    if (m_lPoints == 0) {
        m_strNoPointsReason = n == 0 ? "its header gives no point count"
                                     : "its raw file " + paths::FileName(base) +
                                           ".r11 is missing or holds none of the points";
    }

    ReadAifPeaks(base + ".p11");
}

void CKelvorinDoc::ReadAifPeaks(const std::string& peakFile) {
    std::unique_ptr<CFile> file = Files().OpenCompanion(peakFile);
    // Peak positions are point positions: without a point count they have
    // no place on the time axis.
    if (!file || m_lRunPoints <= 0) {
        return;
    }
    const int64_t inFile = file->GetLength() / kPeakRecordBytes;
    if (inFile > kMaxPeaks) {
        readermsg::ReportPeakLimit(*this);
    }
    const int64_t records = std::min<int64_t>(inFile, kMaxPeaks);
    runfiles::ReadRunSetPeaks(*this, *file, records, DecodePeak, PositionMinutes);
}
