// Zoom by box, back one level by double-click, Full, Time Range and
// Abundance Range. The zoom state lives in the document and is shared by
// every window on it; the history of boxes belongs to this window.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/MaxAbundanceDlg.h"
#include "views/chromatogram/TimeRangeDlg.h"
#include "views/chromatogram/ZoomSupport.h"

namespace {

using namespace zoom;

constexpr double kPlotUnits = CKelvorinView::kPlot;

// A dragged box in plot units: x1 and uTop from its top left corner, x2 and
// uBottom from its bottom right corner.
struct PlotBox {
    double x1;
    double x2;
    double uTop;
    double uBottom;
};

// The document members that one history level holds.
struct ZoomState {
    float yOffset;
    int32_t firstSample;
    int32_t pointsShown;
    float yScale;
    double rangeMin;
    double shownMax;
    float timeFrom; // m_fTimeWindowStart
    float timeTo;   // m_fEndTime
    float xScale;
    float xOffset;
};

ZoomState CurrentState(const CKelvorinDoc& d) {
    return {d.m_fYZoomOffset, d.m_lFirstSample, d.m_lPointsShown,     d.m_fYZoomScale,
            d.m_dRangeMin,    d.m_dShownMax,    d.m_fTimeWindowStart, d.m_fEndTime,
            d.m_fXZoomScale,  d.m_fXZoomOffset};
}

void ApplyGcState(CKelvorinDoc& d, const ZoomState& s) {
    d.m_fYZoomOffset = s.yOffset;
    d.m_lFirstSample = s.firstSample;
    d.m_lPointsShown = s.pointsShown;
    d.m_fYZoomScale = s.yScale;
    d.m_dRangeMin = s.rangeMin;
    d.m_dShownMax = s.shownMax;
}

void ApplyGcMsState(CKelvorinDoc& d, const ZoomState& s) {
    d.m_fYZoomOffset = s.yOffset;
    d.m_fXZoomOffset = s.xOffset;
    d.m_fTimeWindowStart = s.timeFrom;
    d.m_fEndTime = s.timeTo;
    d.m_fYZoomScale = s.yScale;
    d.m_fXZoomScale = s.xScale;
    d.m_dRangeMin = s.rangeMin;
    d.m_dShownMax = s.shownMax;
}

void SaveLevel(CKelvorinView& v, int level, const ZoomState& s) {
    v.m_afHistYOffset[level] = s.yOffset;
    v.m_alHistFirstSample[level] = s.firstSample;
    v.m_alHistPointsShown[level] = s.pointsShown;
    v.m_afHistYScale[level] = s.yScale;
    v.m_adHistRangeMin[level] = s.rangeMin;
    v.m_adHistShownMax[level] = s.shownMax;
    v.m_afHistTimeFrom[level] = s.timeFrom;
    v.m_afHistTimeTo[level] = s.timeTo;
    v.m_afHistXScale[level] = s.xScale;
    v.m_afHistXOffset[level] = s.xOffset;
}

ZoomState LoadLevel(const CKelvorinView& v, int level) {
    return {v.m_afHistYOffset[level],  v.m_alHistFirstSample[level], v.m_alHistPointsShown[level],
            v.m_afHistYScale[level],   v.m_adHistRangeMin[level],    v.m_adHistShownMax[level],
            v.m_afHistTimeFrom[level], v.m_afHistTimeTo[level],      v.m_afHistXScale[level],
            v.m_afHistXOffset[level]};
}

// A full history loses its oldest level, so the newest 40 boxes can always
// be stepped back through.
template <class T, size_t N> void DropOldest(T (&levels)[N]) {
    std::copy(levels + 1, levels + N, levels);
}

void DropOldestLevel(CKelvorinView& v) {
    DropOldest(v.m_afHistYOffset);
    DropOldest(v.m_alHistFirstSample);
    DropOldest(v.m_alHistPointsShown);
    DropOldest(v.m_afHistYScale);
    DropOldest(v.m_adHistRangeMin);
    DropOldest(v.m_adHistShownMax);
    DropOldest(v.m_afHistTimeFrom);
    DropOldest(v.m_afHistTimeTo);
    DropOldest(v.m_afHistXScale);
    DropOldest(v.m_afHistXOffset);
    --v.m_nZoomDepth;
}

enum class BoxOutcome { Accepted, Missed, Refused };

// A magnification that can be drawn: the trace preparation multiplies by it.
bool UsableScale(float scale) {
    return std::isfinite(scale) && scale * static_cast<float>(kPlotUnits) != 0.0f;
}

// GC data: the time window is a first sample and a sample count.
BoxOutcome ZoomGc(const CKelvorinDoc& d, PlotBox b, ZoomState& next) {
    b.x1 = std::max(b.x1, 0.0);
    if (b.x1 > kPlotUnits || b.x2 < 0.0 || b.uTop < 0.0 || b.uBottom > kPlotUnits) {
        return BoxOutcome::Missed;
    }
    b.x2 = std::min(b.x2, kPlotUnits);
    // A box without width (a vertical drag, or one cut to nothing at an
    // edge) holds no samples, like one without height holds no abundance.
    if (b.uTop == b.uBottom || !(b.x2 > b.x1)) {
        return BoxOutcome::Refused;
    }
    const ZoomState now = next;
    const float r = d.m_fSamplesPerPoint;
    next.pointsShown = TruncToInt32(r * (b.x2 - b.x1));
    next.yOffset = static_cast<float>(now.yOffset + b.uBottom / (kPlotUnits * now.yScale));
    next.rangeMin = next.yOffset * d.m_dTraceRangeMax;
    next.shownMax =
        (next.yOffset + (b.uTop - b.uBottom) / (kPlotUnits * now.yScale)) * d.m_dTraceRangeMax;
    next.firstSample = now.firstSample + TruncToInt32(r * b.x1);
    next.yScale = static_cast<float>(now.yScale * (kPlotUnits / (b.uTop - b.uBottom)));
    if (next.pointsShown < 1 || !UsableScale(next.yScale)) {
        return BoxOutcome::Refused;
    }
    return BoxOutcome::Accepted;
}

// GC/MS data: the time window is a fraction of the run's time span.
BoxOutcome ZoomGcMs(const CKelvorinDoc& d, PlotBox b, ZoomState& next) {
    b.x1 = std::max(b.x1, 0.0);
    b.x2 = std::min(b.x2, kPlotUnits);
    if (b.x1 > kPlotUnits || b.x2 < 0.0) {
        return BoxOutcome::Missed;
    }
    // Without width the time magnification would be infinite.
    if (!(b.x2 > b.x1)) {
        return BoxOutcome::Refused;
    }
    const ZoomState now = next;
    next.yOffset = static_cast<float>(now.yOffset + b.uBottom / (kPlotUnits * now.yScale));
    next.xOffset = static_cast<float>(now.xOffset + b.x1 / (kPlotUnits * now.xScale));
    // Whole abundances, as the scale of a total ion current shows them.
    next.rangeMin = std::trunc(next.yOffset * d.m_dTraceRangeMax);
    next.shownMax = std::trunc((next.yOffset + (b.uTop - b.uBottom) / (kPlotUnits * now.yScale)) *
                               d.m_dTraceRangeMax);
    next.timeFrom = next.xOffset * d.m_fTimeSpan;
    next.timeTo = static_cast<float>(((b.x2 - b.x1) / (kPlotUnits * now.xScale) + next.xOffset) *
                                     d.m_fTimeSpan);
    if (next.shownMax - next.rangeMin < kMinAbundanceSpan) {
        return BoxOutcome::Refused;
    }
    next.yScale = static_cast<float>(now.yScale * (kPlotUnits / (b.uTop - b.uBottom)));
    next.xScale = static_cast<float>(now.xScale * (kPlotUnits / (b.x2 - b.x1)));
    if (!UsableScale(next.yScale) || !UsableScale(next.xScale)) {
        return BoxOutcome::Refused;
    }
    return BoxOutcome::Accepted;
}

} // namespace

void CKelvorinView::OnLButtonDown(UINT, CPoint point) {
    if (!m_pDoc) {
        return;
    }
    CKelvorinDoc& d = *m_pDoc;
    // A drag cancelled with Esc (or a view without a window) zooms nowhere.
    if (!d.m_tracker.TrackRubberBand(this, point, true)) {
        return;
    }
    CRect band;
    d.m_tracker.GetTrueRect(&band);
    if (band.Width() <= kClickPixels && band.Height() <= kClickPixels) {
        return;
    }
    const CRect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    const PlotBox box{PlotX(band.left, w), PlotX(band.right, w), PlotU(band.top, h),
                      PlotU(band.bottom, h)};

    const ZoomState before = CurrentState(d);
    ZoomState next = before;
    const BoxOutcome outcome = d.m_bMassSpec ? ZoomGcMs(d, box, next) : ZoomGc(d, box, next);
    if (outcome == BoxOutcome::Missed) {
        zoom::ShowMessage(*this, kMissedBox, kAppName, MB_ICONINFORMATION);
        return;
    }
    if (outcome == BoxOutcome::Refused) {
        return;
    }
    if (m_nZoomDepth >= kZoomLevels) {
        DropOldestLevel(*this);
    }
    SaveLevel(*this, m_nZoomDepth, before);
    if (d.m_bMassSpec) {
        ApplyGcMsState(d, next);
    } else {
        ApplyGcState(d, next);
    }
    ++m_nZoomDepth;
    d.UpdateAllViews(nullptr);
}

void CKelvorinView::OnLButtonDblClk(UINT, CPoint point) {
    if (!m_pDoc || !GetClientRect().PtInRect(point) || m_nZoomDepth <= 0) {
        return;
    }
    --m_nZoomDepth;
    const ZoomState saved = LoadLevel(*this, m_nZoomDepth);
    if (m_pDoc->m_bMassSpec) {
        ApplyGcMsState(*m_pDoc, saved);
    } else {
        ApplyGcState(*m_pDoc, saved);
    }
    m_pDoc->UpdateAllViews(nullptr);
}

void CKelvorinView::OnViewFull() {
    if (!m_pDoc) {
        return;
    }
    CKelvorinDoc& d = *m_pDoc;
    m_nZoomDepth = 0;
    d.m_fYZoomOffset = 0.0f;
    d.m_fYZoomScale = 1.0f;
    d.m_dRangeMin = 0.0;
    // Back to the run's own full scale, which also undoes a solvent
    // exclusion normalisation.
    d.m_dRangeMax = d.m_dSignalMax;
    d.m_dShownMax = d.m_dSignalMax;
    if (d.m_bMassSpec) {
        d.m_fTimeWindowStart = 0.0f;
        d.m_fXZoomOffset = 0.0f;
        d.m_fXZoomScale = 1.0f;
        d.m_fEndTime = zoom::LastScanTime(d);
    } else {
        d.m_lFirstSample = 0;
        d.m_lPointsShown = d.m_lPoints;
    }
    d.UpdateAllViews(nullptr);
}

void CKelvorinView::OnViewTimeRange() {
    if (!m_pDoc) {
        return;
    }
    CKelvorinDoc& d = *m_pDoc;
    // The run's length in hundredths of a minute (samples x seconds / 0.6).
    const int runHundredths = TruncToInt32(d.m_lPoints * 1.6666666666666667 * d.m_fInterval);
    CTimeRangeDlg dlg;
    dlg.m_fFromTime = static_cast<float>(ReadHundredths(m_settings, "From Time", 0)) / 100.0f;
    dlg.m_fToTime =
        static_cast<float>(ReadHundredths(m_settings, "To Time", runHundredths)) / 100.0f;
    if (dlg.DoModal(Platform()) != IDOK) {
        return;
    }
    // The typed values are kept, even when they turn out not to fit the run.
    WriteHundredths(m_settings, "From Time", dlg.m_fFromTime);
    WriteHundredths(m_settings, "To Time", dlg.m_fToTime);

    float from = dlg.m_fFromTime;
    float to = dlg.m_fToTime;
    const float runEnd = d.m_bMassSpec ? zoom::LastScanTime(d) : d.m_fInterval * d.m_lPoints / 60;
    to = std::min(to, runEnd);
    // The first scan's time; GC data leave the table at 0.0, so a negative
    // From starts at the beginning of the run.
    const float firstTime = d.m_pfTime.size() > 1 ? d.m_pfTime[1] : 0.0f;
    if (firstTime > from) {
        from = firstTime;
    }
    // The span of a GC/MS run; the trace preparation sets it at each drawing.
    const float span = d.m_fTimeSpan > 0.0f ? d.m_fTimeSpan : zoom::LastScanTime(d);
    if (!(from < to) || (d.m_bMassSpec && !(span > 0.0f))) {
        zoom::ShowMessage(*this, kIncorrectTimeRange, kAppName, MB_ICONSTOP);
        d.UpdateAllViews(nullptr);
        return;
    }

    double largest = 0.0;
    if (d.m_bMassSpec) {
        d.m_fXZoomScale = span / (to - from);
        d.m_fXZoomOffset = from / span;
        const int64_t end =
            std::min<int64_t>({d.m_lPoints, static_cast<int64_t>(d.m_pdSignal.size()),
                               static_cast<int64_t>(d.m_pfTime.size())});
        for (int64_t i = 1; i < end; ++i) {
            const float t = d.m_pfTime[static_cast<size_t>(i)];
            if (from <= t && t <= to) {
                largest = std::max(largest, d.m_pdSignal[static_cast<size_t>(i)]);
            }
        }
        d.m_fTimeWindowStart = from;
        d.m_fEndTime = to;
    } else {
        // Minutes to samples, in the single precision of the stored interval.
        const int32_t first = TruncToInt32((from - firstTime) * 60 / d.m_fInterval);
        const int64_t shown = int64_t{TruncToInt32((to - firstTime) * 60 / d.m_fInterval)} - first;
        // A range shorter than one sample would show no sample at all and
        // leave the window blank: it is as incorrect as From after To.
        if (shown <= 0) {
            zoom::ShowMessage(*this, kIncorrectTimeRange, kAppName, MB_ICONSTOP);
            d.UpdateAllViews(nullptr);
            return;
        }
        d.m_lFirstSample = first;
        d.m_lPointsShown = static_cast<int32_t>(std::min<int64_t>(shown, INT32_MAX));
        largest =
            zoom::LargestSignal(d, d.m_lFirstSample, int64_t{d.m_lFirstSample} + d.m_lPointsShown);
    }
    d.m_fYZoomOffset = 0.0f;
    d.m_fYZoomScale = 1.0f;
    d.m_dRangeMax = zoom::FullScaleFor(largest, d);
    d.m_dShownMax = d.m_dRangeMax;
    d.m_dRangeMin = 0.0;
    d.UpdateAllViews(nullptr);
}

void CKelvorinView::OnViewAbundanceRange() {
    if (!m_pDoc) {
        return;
    }
    CMaxAbundanceDlg dlg;
    dlg.m_dMaxAbundance = m_pDoc->m_dRangeMax;
    // The dialog itself refuses a value of 0 or less.
    if (dlg.DoModal(Platform()) != IDOK || !(dlg.m_dMaxAbundance > 0.0)) {
        return;
    }
    const double value = dlg.m_dMaxAbundance;
    m_pDoc->m_dRangeMax = value;
    // The scale shows whole abundances; a full scale below 1 keeps its
    // fraction, or the scale would have no span at all.
    m_pDoc->m_dShownMax = value >= 1.0 ? std::trunc(value) : value;
    m_pDoc->UpdateAllViews(nullptr);
}
