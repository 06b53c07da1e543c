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
    const PlotBox box{PlotX(band.left, w, m_rectPlot), PlotX(band.right, w, m_rectPlot),
                      PlotU(band.top, h, m_rectPlot), PlotU(band.bottom, h, m_rectPlot)};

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
    ShowTimeRange(dlg.m_fFromTime, dlg.m_fToTime);
}

bool CKelvorinView::ShowTimeRange(float from, float to) {
    if (!m_pDoc) {
        return false;
    }
    CKelvorinDoc& d = *m_pDoc;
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
        return false;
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
            return false;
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
    return true;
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
    ShowAbundanceRange(dlg.m_dMaxAbundance);
}

void CKelvorinView::ShowAbundanceRange(double value) {
    if (!m_pDoc) {
        return;
    }
    m_pDoc->m_dRangeMax = value;
    // The scale shows whole abundances; a full scale below 1 keeps its
    // fraction, or the scale would have no span at all.
    m_pDoc->m_dShownMax = value >= 1.0 ? std::trunc(value) : value;
    m_pDoc->UpdateAllViews(nullptr);
}

// --- The wheel and the keys ------------------------------------------------------------
//
// A notch of the wheel is one zoom level, saved in the history like a box,
// so a double-click steps back through wheel zooms as through boxes. The
// time window narrows (or widens) around the pointer's time by a fixed
// factor; with Ctrl the abundance window does the same around the pointer's
// abundance. Shift+wheel and the arrow keys move a zoomed time window by a
// quarter of its width and save no level.

namespace {

constexpr double kWheelZoom = 0.7;

bool SameState(const ZoomState& a, const ZoomState& b) {
    return a.yOffset == b.yOffset && a.firstSample == b.firstSample &&
           a.pointsShown == b.pointsShown && a.yScale == b.yScale && a.rangeMin == b.rangeMin &&
           a.shownMax == b.shownMax && a.timeFrom == b.timeFrom && a.timeTo == b.timeTo &&
           a.xScale == b.xScale && a.xOffset == b.xOffset;
}

// The time window [from, to) of a GC run as sample numbers, widened or
// narrowed around at (a sample number) and kept inside the run.
void ScaleGcWindow(const CKelvorinDoc& d, double at, double factor, ZoomState& s) {
    const double from = s.firstSample;
    const double to = from + s.pointsShown;
    double newFrom = at - (at - from) * factor;
    double newTo = at + (to - at) * factor;
    const double run = d.m_lPoints;
    if (newTo - newFrom >= run) {
        newFrom = 0.0;
        newTo = run;
    } else if (newFrom < 0.0) {
        newTo -= newFrom;
        newFrom = 0.0;
    } else if (newTo > run) {
        newFrom -= newTo - run;
        newTo = run;
    }
    s.firstSample = TruncToInt32(newFrom);
    s.pointsShown = std::max<int32_t>(TruncToInt32(newTo - newFrom), 1);
}

// The same for a GC/MS run, whose window is a part of its time span.
void SetGcMsWindow(const CKelvorinDoc& d, double from, double to, ZoomState& s) {
    const double span = d.m_fTimeSpan;
    if (to - from >= span) {
        from = 0.0;
        to = span;
    } else if (from < 0.0) {
        to -= from;
        from = 0.0;
    } else if (to > span) {
        from -= to - span;
        to = span;
    }
    s.timeFrom = static_cast<float>(from);
    s.timeTo = static_cast<float>(to);
    s.xOffset = static_cast<float>(from / span);
    s.xScale = static_cast<float>(span / (to - from));
}

} // namespace

void CKelvorinView::OnMouseWheel(UINT nFlags, int zDelta, CPoint point) {
    if (!m_pDoc || !m_pDoc->HasSignal() || zDelta == 0) {
        return;
    }
    CKelvorinDoc& d = *m_pDoc;
    const CRect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    const double x = std::clamp(PlotX(point.x, w, m_rectPlot), 0.0, kPlotUnits);
    const double u = std::clamp(PlotU(point.y, h, m_rectPlot), 0.0, kPlotUnits);
    if ((nFlags & MK_SHIFT) != 0) {
        PanTime(zDelta > 0 ? -1 : 1);
        return;
    }
    const double factor = zDelta > 0 ? kWheelZoom : 1.0 / kWheelZoom;
    const ZoomState before = CurrentState(d);
    ZoomState next = before;
    if ((nFlags & MK_CONTROL) != 0) {
        // The abundance window around the pointer's abundance, never below
        // the window's start at zero.
        double bottom = u - u * factor;
        const double top = u + (kPlotUnits - u) * factor;
        bottom =
            std::max(bottom, -static_cast<double>(before.yOffset) * kPlotUnits * before.yScale);
        const PlotBox box{0.0, kPlotUnits, top, bottom};
        const BoxOutcome outcome = d.m_bMassSpec ? ZoomGcMs(d, box, next) : ZoomGc(d, box, next);
        if (outcome != BoxOutcome::Accepted) {
            return;
        }
        // Only the abundance window changes.
        next.firstSample = before.firstSample;
        next.pointsShown = before.pointsShown;
        next.timeFrom = before.timeFrom;
        next.timeTo = before.timeTo;
        next.xOffset = before.xOffset;
        next.xScale = before.xScale;
    } else if (d.m_bMassSpec) {
        if (!(d.m_fTimeSpan > 0.0f)) {
            return;
        }
        const double from = before.timeFrom;
        const double to = before.timeTo;
        const double at = from + x / kPlotUnits * (to - from);
        SetGcMsWindow(d, at - (at - from) * factor, at + (to - at) * factor, next);
    } else {
        const double at = before.firstSample + x / kPlotUnits * before.pointsShown;
        ScaleGcWindow(d, at, factor, next);
    }
    if (SameState(next, before)) {
        return; // fully out already, or no narrower window to show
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

void CKelvorinView::PanTime(int direction) {
    if (!m_pDoc || !m_pDoc->HasSignal()) {
        return;
    }
    CKelvorinDoc& d = *m_pDoc;
    const ZoomState before = CurrentState(d);
    ZoomState next = before;
    if (d.m_bMassSpec) {
        if (!(d.m_fTimeSpan > 0.0f)) {
            return;
        }
        const double shift = (before.timeTo - before.timeFrom) / 4.0 * direction;
        const double width = before.timeTo - before.timeFrom;
        double from = std::clamp(before.timeFrom + shift, 0.0, d.m_fTimeSpan - width);
        SetGcMsWindow(d, from, from + width, next);
        next.xScale = before.xScale;
        ApplyGcMsState(d, next);
    } else {
        const int32_t shift = std::max<int32_t>(before.pointsShown / 4, 1) * direction;
        next.firstSample = std::clamp<int32_t>(
            before.firstSample + shift, 0, std::max<int32_t>(d.m_lPoints - before.pointsShown, 0));
        ApplyGcState(d, next);
    }
    if (!SameState(next, before)) {
        d.UpdateAllViews(nullptr);
    }
}

void CKelvorinView::OnKeyDown(UINT nChar) {
    if (nChar == VK_HOME) {
        OnViewFull();
    } else if (nChar == VK_LEFT) {
        PanTime(-1);
    } else if (nChar == VK_RIGHT) {
        PanTime(1);
    }
}
