// The read-out under the pointer in the chromatogram window: the time at the
// pointer, and the signal there (for a GC/MS run the nearest scan and its
// total ion current).
#include <cmath>

#include "readers/scans/ScanAccess.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/PointerReadout.h"
#include "views/chromatogram/ZoomSupport.h"

std::string CKelvorinView::ReadoutAt(CPoint point) const {
    if (!m_pDoc || !m_pDoc->HasSignal()) {
        return {};
    }
    const CKelvorinDoc& d = *m_pDoc;
    const CRect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    if (w <= 0 || h <= 0) {
        return {};
    }
    const double x = zoom::PlotX(point.x, w, m_rectPlot);
    const double u = zoom::PlotU(point.y, h, m_rectPlot);
    if (x < 0.0 || x > kPlot || u < 0.0 || u > kPlot) {
        return {};
    }
    const size_t size = d.m_pdSignal.size();
    if (d.m_bMassSpec) {
        const double minutes =
            d.m_fTimeWindowStart +
            x / kPlot * (static_cast<double>(d.m_fEndTime) - d.m_fTimeWindowStart);
        const int32_t scan = NearestScan(d, minutes);
        if (scan <= 0 || static_cast<size_t>(scan) >= size) {
            return {};
        }
        return PointerReadoutText(minutes, scan, d.m_pdSignal[static_cast<size_t>(scan)]);
    }
    if (!(d.m_fInterval > 0.0f)) {
        return {};
    }
    // The axis counts from sample 0 at time 0, as the display trace does.
    const double sample = d.m_lFirstSample + x / kPlot * d.m_lPointsShown;
    const double minutes = sample * d.m_fInterval / 60.0;
    const double nearest = std::floor(sample + 0.5);
    if (nearest < 0.0 || nearest >= static_cast<double>(size)) {
        return {};
    }
    return PointerReadoutText(minutes, 0, d.m_pdSignal[static_cast<size_t>(nearest)]);
}
