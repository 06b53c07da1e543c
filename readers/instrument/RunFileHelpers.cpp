#include "readers/instrument/RunFileHelpers.h"

#include <algorithm>

#include "document/ScanSpacing.h"
#include "readers/ReaderMessages.h"

namespace runfiles {

EvenlySpacedRun::EvenlySpacedRun(CKelvorinDoc& doc, int32_t points, double largest)
    : m_doc(doc), m_points(std::max(points, 0)), m_capacity(std::min(m_points, kCapacity)),
      m_largest(largest) {
    m_doc.AllocateSignal(static_cast<int64_t>(m_capacity) + 1);
}

void EvenlySpacedRun::Add(double value) {
    const int32_t i = ++m_stored;
    m_doc.m_pdSignal[static_cast<size_t>(i)] = value;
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
    if (m_stored >= 1) {
        m_doc.m_fInterval = ScanSpacingSeconds(m_doc.m_pfTime, m_stored);
        m_doc.m_fStartTime = m_doc.m_pfTime[1];
        m_doc.m_fEndTime = m_doc.m_pfTime[static_cast<size_t>(m_stored)];
    }
    m_doc.m_dRangeMax = std::trunc(1.2 * m_largest);
    m_doc.m_dSignalMax = m_largest;
    if (m_points > m_capacity && m_stored == m_capacity) {
        readermsg::ReportSignalLimit(m_doc, kCapacity);
    }
}

} // namespace runfiles
