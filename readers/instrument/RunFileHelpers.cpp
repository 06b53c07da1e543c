/*
 * Builds a run's signal and time table point by point, and fills the peak table from fixed-size
 * records. EvenlySpacedRun is constructed with the stated point count, fed through Add while
 * WantsMore() holds, and closed by Finish, which derives the document's ranges and times from what
 * was stored. ReadRunSetPeaks converts positions with the document's m_dRunTime and m_lRunPoints,
 * so both must be set before it runs.
 */
#include "readers/instrument/RunFileHelpers.h"

#include <algorithm>

#include "document/ScanSpacing.h"
#include "readers/BinaryReader.h"
#include "readers/ReaderMessages.h"

namespace runfiles {

EvenlySpacedRun::EvenlySpacedRun(CKelvorinDoc& doc, int32_t points, double largest)
    : m_doc(doc), m_points(std::max(points, 0)), m_capacity(std::min(m_points, kCapacity)),
      m_largest(largest) {
    // One slot more than the points, because Add stores from index 1.
    m_doc.AllocateSignal(static_cast<int64_t>(m_capacity) + 1);
}

void EvenlySpacedRun::Add(double value) {
    const int32_t i = ++m_stored;
    m_doc.m_pdSignal[static_cast<size_t>(i)] = value;
    // Divides by the stated count, not the capacity, so a cut run keeps its true scale: of 200000
    // points, the last one kept lies at 149999 / 200000 of the run time.
    m_doc.m_pfTime[static_cast<size_t>(i)] =
        static_cast<float>(static_cast<double>(i) / m_points * m_doc.m_dRunTime);
    if (value > m_largest) {
        m_largest = value;
    }
}

void EvenlySpacedRun::Finish() {
    // Only the points that were read count.
    m_doc.m_lPoints = m_stored;
    m_doc.m_lPointsShown = m_stored;
    m_doc.m_pfTime[0] = 0.0f;
    m_doc.m_dRangeMin = 0.0;
    m_doc.m_dShownMax = std::trunc(m_largest);
    // Without a point, index 1 holds no time of this run, so the interval and both end times stay
    // as they were.
    if (m_stored >= 1) {
        m_doc.m_fInterval = ScanSpacingSeconds(m_doc.m_pfTime, m_stored);
        m_doc.m_fStartTime = m_doc.m_pfTime[1];
        m_doc.m_fEndTime = m_doc.m_pfTime[static_cast<size_t>(m_stored)];
    }
    // A largest point of 1234.5 gives 1481 here and 1234 for m_dShownMax.
    m_doc.m_dRangeMax = std::trunc(1.2 * m_largest);
    m_doc.m_dSignalMax = m_largest;
    // A run both over capacity and short of data gets only the second report.
    if (m_points > m_capacity && m_stored == m_capacity) {
        readermsg::ReportSignalLimit(m_doc, kCapacity);
    } else if (m_stored < m_capacity) {
        // The raw points end (or are missing) before the count the header gives.
        readermsg::ReportEndsEarly(m_doc, readermsg::PointsReadText(m_stored, m_points));
    }
}

void ReadRunSetPeaks(CKelvorinDoc& doc, CFile& file, int64_t records,
                     RunSetPeak (*decode)(const uint8_t* record), PositionMinutes toMinutes) {
    const auto minutes = [&doc, toMinutes](double position) {
        return toMinutes(Finite(position), doc.m_dRunTime, doc.m_lRunPoints);
    };
    int32_t named = 0;
    for (int64_t r = 0; r < records; ++r) {
        uint8_t record[kRunSetPeakRecordBytes];
        bin::ReadExact(file, record, sizeof record); // within the length
        const RunSetPeak peak = decode(record);
        const size_t i = static_cast<size_t>(r);
        doc.m_pstrPeakName[i] = text::Trim(peak.name);
        doc.m_pdBaseStartTime[i] = minutes(peak.baseStart);
        doc.m_pdBaseStopTime[i] = minutes(peak.baseStop);
        doc.m_pfPeakTime[i] = static_cast<float>(minutes(peak.retention) * 60.0);
        doc.m_pstrPeakTimeText[i] = CKelvorinDoc::FormatFixed(doc.m_pfPeakTime[i] / 60.0, 3);
        doc.m_pdBaseStartValue[i] = Finite(peak.baseStartValue);
        doc.m_pdBaseStopValue[i] = Finite(peak.baseStopValue);
        if (!doc.m_pstrPeakName[i].empty()) {
            // Named peaks are packed without gaps: if only records 0 and 2 have names, they take
            // entries 0 and 1.
            doc.m_pstrPeakLabel[static_cast<size_t>(named)] = doc.m_pstrPeakName[i];
            doc.m_pfPeakLabelTime[static_cast<size_t>(named)] = doc.m_pfPeakTime[i];
            ++named;
            doc.m_pnPeakUnnamed[i] = 0;
        } else {
            doc.m_pnPeakUnnamed[i] = 1;
        }
    }
    doc.m_bHasPeaks = 1;
    // Three named peaks give 2, none gives -1.
    doc.m_nNamedPeaks = static_cast<int16_t>(named - 1);
    doc.m_nPeaks = static_cast<int16_t>(records);
}

} // namespace runfiles
