// The chromatogram window's slice file: the stored samples of a GC run as
// text. The range comes from the Slice Info dialog (views/chromatogram).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "document/ExportFile.h"
#include "document/KelvorinDoc.h"
#include "document/SliceFile.h"

namespace {

// The sample nearest a time, trunc(seconds / interval + 0.5) with the
// quotient in single precision as the interval is stored; nullopt when the
// quotient is no number (an interval of 0).
std::optional<int64_t> NearestSample(float seconds, float interval) {
    const double index = static_cast<double>(seconds / interval) + 0.5;
    if (!std::isfinite(index) || std::fabs(index) > 2147483647.0) {
        return std::nullopt;
    }
    return static_cast<int64_t>(std::trunc(index));
}

} // namespace

std::string CKelvorinDoc::SliceFileText(int nDataPoints, int nHeader, int nRecord) const {
    std::string text;
    if (nHeader == 0) {
        text = SliceHeader("Sample:      " + m_strSampleName, GetPathName(),
                           static_cast<double>(m_fSliceStartSec / 60),
                           static_cast<double>(m_fSliceStopSec / 60));
    }
    // Only the GC readers' signals are samples at a fixed interval.
    const bool sampledSignal = m_bFromResultFile || m_bFromSeries8 || m_bFromFixedHeader ||
                               m_bFromSeries81 || m_bAiaChrom || m_bFrom9998;
    if (!sampledSignal) {
        return text;
    }
    int64_t first = 0;
    int64_t last = -1;
    if (nDataPoints == 0) {
        const std::optional<int64_t> a = NearestSample(m_fSliceStartSec, m_fInterval);
        const std::optional<int64_t> b = NearestSample(m_fSliceStopSec, m_fInterval);
        if (!a || !b) {
            return text;
        }
        first = *a;
        last = *b;
    } else {
        first = m_lFirstSample;
        last = int64_t{m_lFirstSample} + m_lPointsShown - 1;
    }
    // Readers store their samples from index 0 or 1; either way a range
    // never reads outside the array the reader allocated.
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, static_cast<int64_t>(m_pdSignal.size()) - 1);
    const bool withTime = nRecord == 1;
    for (int64_t i = first; i <= last; ++i) {
        // Minutes in single precision, interval / 60 x i.
        const float minutes = m_fInterval / 60 * static_cast<float>(i);
        text += SliceLine(withTime, minutes, m_pdSignal[static_cast<size_t>(i)]);
    }
    return text;
}

std::optional<std::string> CKelvorinDoc::WriteSliceFile(const std::string& chosenPath,
                                                        int nDataPoints, int nHeader, int nRecord) {
    const std::string path = paths::WithExtensionIfNone(chosenPath, ".SLC");
    CWaitCursor wait(Ui());
    if (!WriteExportFile(m_files, Ui(), path,
                         WithCrLf(SliceFileText(nDataPoints, nHeader, nRecord)))) {
        return std::nullopt;
    }
    return path;
}

void CKelvorinDoc::SaveSliceFile(int nDataPoints, int nHeader, int nRecord) {
    IPlatform* platform = Platform();
    if (!platform) {
        return;
    }
    const std::optional<std::string> chosen = platform->GetSaveFileName(kSliceFileFilter, "");
    if (!chosen) {
        return;
    }
    WriteSliceFile(*chosen, nDataPoints, nHeader, nRecord);
}
