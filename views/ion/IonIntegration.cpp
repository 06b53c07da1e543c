// Manual integration in the ion chromatogram window: the right-button line,
// the integration of the scans under it and where its result goes. The
// mapping, the tablet and the area text are the chromatogram window's.
#include "views/ion/IonIntegration.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "views/chromatogram/ManualIntegration.h"
#include "views/ion/MSIonView.h"

namespace {

// Nothing narrower than this is integrated (minutes).
constexpr double kMinimumSpan = 0.03;
// The marks stand this far above the trace at the start and stop scans.
constexpr int kMarkLift = 10;

int64_t TruncToInt64(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    constexpr double kLimit = 9.2e18;
    return static_cast<int64_t>(std::clamp(std::trunc(v), -kLimit, kLimit));
}

int32_t TruncToInt32(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

int TruncToInt(double v) {
    return static_cast<int>(TruncToInt32(v));
}

} // namespace

std::optional<IonPeakIntegral> IntegrateIonScans(const std::vector<float>& times,
                                                 const std::vector<int32_t>& abundances,
                                                 int32_t points, double t1, double t2,
                                                 int32_t base1, int32_t base2,
                                                 double secondsPerScan) {
    double tMin = t1;
    double tMax = t2;
    double bMin = base1;
    double bMax = base2;
    if (tMin > tMax) {
        std::swap(tMin, tMax);
        std::swap(bMin, bMax);
    }
    if (!(tMax - tMin > kMinimumSpan)) {
        return std::nullopt;
    }
    const int32_t n = std::min<int32_t>({points, static_cast<int32_t>(times.size()) - 1,
                                         static_cast<int32_t>(abundances.size()) - 1});
    IonPeakIntegral p;
    int32_t largest = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const double t = times[static_cast<size_t>(i)];
        if (t <= tMin) {
            p.startScan = i;
        }
        if (t <= tMax) {
            p.stopScan = i;
        }
        if (t > tMin && t < tMax) {
            const int32_t a = abundances[static_cast<size_t>(i)];
            p.sum += a;
            // The line's height at this scan: the same scans carry the sum
            // and the baseline, as the samples do in a chromatogram window.
            p.baseline += bMin + (bMax - bMin) * (t - tMin) / (tMax - tMin);
            if (p.scans == 0 || a > largest) {
                largest = a;
                p.apex = i;
            }
            ++p.scans;
        }
    }
    p.apexAbundance = p.apex > 0 ? abundances[static_cast<size_t>(p.apex)] : 0;
    p.area = TruncToInt64((static_cast<double>(p.sum) - p.baseline) * secondsPerScan);
    return p;
}

// --- The ion window's mouse handlers ------------------------------------------------------

double CMSIonView::SecondsPerScan() const {
    // The window's own scans: the span of their times over the intervals
    // between them.
    const int32_t n = std::min<int32_t>(m_lPoints, static_cast<int32_t>(m_pfTime.size()) - 1);
    if (n < 2) {
        return 0.0;
    }
    return (m_pfTime[static_cast<size_t>(n)] - m_pfTime[1]) / (n - 1) * 60.0;
}

double CMSIonView::TimeAtPlotX(int x) const {
    if (m_fXZoom == 0.0f) {
        return 0.0;
    }
    return (x / (static_cast<double>(kPlot) * m_fXZoom) + m_fXOffset) * LastScanTime();
}

int CMSIonView::PlotXOfScan(int32_t scan) const {
    const double last = LastScanTime();
    if (scan < 1 || static_cast<size_t>(scan) >= m_pfTime.size() || !(last > 0.0)) {
        return 0;
    }
    return TruncToInt((m_pfTime[static_cast<size_t>(scan)] / last - m_fXOffset) * m_fXZoom * kPlot);
}

int CMSIonView::HeightOfAbundance(double abundance) const {
    if (m_lMaxAbund <= 0) {
        return 0;
    }
    return TruncToInt((abundance / m_lMaxAbund - m_fYOffset) * m_fYZoom * kPlot);
}

int32_t CMSIonView::AbundanceAtHeight(int height) const {
    if (m_fYZoom == 0.0f) {
        return 0;
    }
    return TruncToInt32((height / static_cast<double>(m_fYZoom) / kPlot + m_fYOffset) *
                        m_lMaxAbund);
}

void CMSIonView::OnRButtonDown(UINT, CPoint point) {
    if (!m_pDoc) {
        return;
    }
    m_nPressX = static_cast<int16_t>(std::clamp(point.x, -32768, 32767));
    m_ptIntegStart = integration::HeightUpPoint(point, GetClientRect(), m_rectPlot);
    m_ptLineStart = m_ptIntegStart;
    m_ptLineEnd = m_ptIntegStart;
    m_bIntegPressed = true;
    m_bIntegEndSet = false;
}

void CMSIonView::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_pDoc || nFlags != MK_RBUTTON || !m_bIntegPressed) {
        return;
    }
    const CPoint at = integration::HeightUpPoint(point, GetClientRect(), m_rectPlot);
    if (std::unique_ptr<CDC> dc = GetDC()) {
        integration::PrepareHeightUpDC(*dc, GetClientRect(), m_rectPlot);
        const int oldRop = dc->SetROP2(R2_NOTXORPEN);
        const CPen oldPen = dc->SelectObject(CPen{PS_SOLID, 1, m_crManualIntegration});
        dc->MoveTo(m_ptLineStart);
        dc->LineTo(m_ptLineEnd);
        dc->MoveTo(m_ptLineStart);
        dc->LineTo(at);
        dc->SetROP2(oldRop);
        dc->SelectObject(oldPen);
    }
    m_ptIntegEnd = at;
    m_ptLineEnd = at;
    m_bIntegEndSet = true;
}

void CMSIonView::OnRButtonUp(UINT, CPoint point) {
    const bool pressed = m_bIntegPressed;
    m_bIntegPressed = false;
    if (!m_pDoc || !pressed || point.x == m_nPressX || !m_bIntegEndSet) {
        return;
    }
    const double tStart = TimeAtPlotX(m_ptIntegStart.x);
    const double tEnd = TimeAtPlotX(m_ptIntegEnd.x);
    const double secondsPerScan = SecondsPerScan();
    if (std::fabs(tStart - tEnd) < secondsPerScan / 60.0) {
        return; // both ends on one scan
    }
    const int32_t baseStart = AbundanceAtHeight(m_ptIntegStart.y);
    const int32_t baseEnd = AbundanceAtHeight(m_ptIntegEnd.y);
    const std::optional<IonPeakIntegral> p = IntegrateIonScans(
        m_pfTime, m_plAbund, m_lPoints, tStart, tEnd, baseStart, baseEnd, secondsPerScan);

    std::unique_ptr<CDC> dc = GetDC();
    if (dc && p) {
        integration::PrepareHeightUpDC(*dc, GetClientRect(), m_rectPlot);
        // The end at the earlier time meets the start scan, the other the
        // stop scan.
        const bool reversed = tStart > tEnd;
        const CPoint early = reversed ? m_ptIntegEnd : m_ptIntegStart;
        const CPoint late = reversed ? m_ptIntegStart : m_ptIntegEnd;
        auto markAt = [this](int32_t scan) {
            const double a = scan >= 1 && static_cast<size_t>(scan) < m_plAbund.size()
                                 ? m_plAbund[static_cast<size_t>(scan)]
                                 : 0.0;
            // A scan far above a zoomed view keeps its mark at the int's top.
            const int height = std::min(HeightOfAbundance(a), INT_MAX - kMarkLift);
            return CPoint{PlotXOfScan(scan), height + kMarkLift};
        };
        const CPen old = dc->SelectObject(CPen{PS_SOLID, 1, m_crManualIntegration});
        dc->MoveTo(markAt(std::max(p->startScan, 1)));
        dc->LineTo(early);
        dc->LineTo(late);
        dc->LineTo(markAt(std::max(p->stopScan, 1)));
        dc->SelectObject(old);
    }
    // No scan between the two times: nothing was summed, nothing is shown.
    if (!p || p->apex == 0) {
        return;
    }
    ++m_nIntegrations;
    if (integration::IsTabletOpen(Platform())) {
        // The height in whole abundances, as the scans hold them.
        const int64_t height =
            int64_t{p->apexAbundance} - (int64_t{baseStart} + int64_t{baseEnd}) / 2;
        integration::AddToTablet(Platform(),
                                 integration::TabletLine(m_pDoc->m_strSampleName, m_strIonText,
                                                         m_pfTime[static_cast<size_t>(p->apex)],
                                                         static_cast<double>(height), p->area));
    } else if (dc) {
        integration::DrawAreaText(*dc, PlotXOfScan(p->apex), HeightOfAbundance(p->apexAbundance),
                                  p->area, m_crManualIntegration, m_pDoc->m_nLabelFontHeight);
    }
}
