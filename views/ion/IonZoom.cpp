// Zoom in an ion window: by box, back by double-click, Full, Time Range and
// Abundance Range. The window holds its own zoom state and history; a change
// repaints this window only.
#include <algorithm>
#include <cmath>

#include "views/chromatogram/MaxAbundanceDlg.h"
#include "views/chromatogram/PointerReadout.h"
#include "views/chromatogram/TimeRangeDlg.h"
#include "views/chromatogram/ZoomSupport.h"
#include "views/ion/MSIonView.h"

namespace {

using namespace zoom;

constexpr double kPlotUnits = CMSIonView::kPlot;

// One view window held in two forms that must agree: offsets are fractions of the full scale and
// zooms are magnifications, while the from and to fields give the same window in minutes and
// abundances. In a 20-minute run, 5 to 10 minutes is xOffset 0.25 and xZoom 4.
struct IonZoomState {
    float yOffset;
    float xOffset;
    float timeFrom;
    float timeTo;
    float yZoom;
    float xZoom;
    int32_t abundFrom;
    int32_t abundTo;
};

// The values are matched to the struct's fields by position, so the order here and in LoadLevel
// must follow the declaration; swapped floats would still compile.
IonZoomState CurrentState(const CMSIonView& v) {
    return {v.m_fYOffset, v.m_fXOffset, v.m_fTimeFrom,  v.m_fTimeTo,
            v.m_fYZoom,   v.m_fXZoom,   v.m_lAbundFrom, v.m_lAbundTo};
}

void Apply(CMSIonView& v, const IonZoomState& s) {
    v.m_fYOffset = s.yOffset;
    v.m_fXOffset = s.xOffset;
    v.m_fTimeFrom = s.timeFrom;
    v.m_fTimeTo = s.timeTo;
    v.m_fYZoom = s.yZoom;
    v.m_fXZoom = s.xZoom;
    v.m_lAbundFrom = s.abundFrom;
    v.m_lAbundTo = s.abundTo;
}

// The eight history arrays are parallel: one index in all of them makes one state. The level must
// lie below kZoomLevels, so callers drop the oldest level first when the history is full.
void SaveLevel(CMSIonView& v, int level, const IonZoomState& s) {
    v.m_afHistYOffset[level] = s.yOffset;
    v.m_afHistXOffset[level] = s.xOffset;
    v.m_afHistTimeFrom[level] = s.timeFrom;
    v.m_afHistTimeTo[level] = s.timeTo;
    v.m_afHistYZoom[level] = s.yZoom;
    v.m_afHistXZoom[level] = s.xZoom;
    v.m_alHistAbundFrom[level] = s.abundFrom;
    v.m_alHistAbundTo[level] = s.abundTo;
}

IonZoomState LoadLevel(const CMSIonView& v, int level) {
    return {v.m_afHistYOffset[level],   v.m_afHistXOffset[level], v.m_afHistTimeFrom[level],
            v.m_afHistTimeTo[level],    v.m_afHistYZoom[level],   v.m_afHistXZoom[level],
            v.m_alHistAbundFrom[level], v.m_alHistAbundTo[level]};
}

// Copying forward is right for this overlap because the target starts before the source. The last
// slot keeps its old value until the next SaveLevel overwrites it.
template <class T, size_t N> void DropOldest(T (&levels)[N]) {
    std::copy(levels + 1, levels + N, levels);
}

// A full history loses its oldest level, as the chromatogram window's does.
void DropOldestLevel(CMSIonView& v) {
    DropOldest(v.m_afHistYOffset);
    DropOldest(v.m_afHistXOffset);
    DropOldest(v.m_afHistTimeFrom);
    DropOldest(v.m_afHistTimeTo);
    DropOldest(v.m_afHistYZoom);
    DropOldest(v.m_afHistXZoom);
    DropOldest(v.m_alHistAbundFrom);
    DropOldest(v.m_alHistAbundTo);
    // The depth counts saved levels and is also the next free index, so it must fall together with
    // the shift.
    --v.m_nZoomDepth;
}

// Zooms become divisors, multiplied by kPlotUnits, in the next box zoom, so NaN, infinity and a
// product of zero are refused before they reach the view.
bool UsableZoom(float zoom) {
    return std::isfinite(zoom) && zoom * static_cast<float>(kPlotUnits) != 0.0f;
}

// The view's own platform is asked first, then the document; with neither, the answer is IDOK and
// nothing is shown.
int ShowMessage(const CMSIonView& view, const std::string& text, UINT type) {
    if (IPlatform* p = view.Platform()) {
        return p->MessageBox(text, kAppName, type);
    }
    return view.m_pDoc ? view.m_pDoc->MessageBox(text, kAppName, type) : IDOK;
}

} // namespace

void CMSIonView::OnLButtonDown(UINT, CPoint point) {
    if (!m_pDoc) {
        return;
    }
    CRectTracker& tracker = m_pDoc->m_tracker;
    if (!tracker.TrackRubberBand(this, point, true)) {
        return;
    }
    CRect band;
    tracker.GetTrueRect(&band);
    // Only a band small in both directions counts as a click. The first press of a double-click
    // arrives here as well and must not add a level to the history.
    if (band.Width() <= kClickPixels && band.Height() <= kClickPixels) {
        return;
    }
    const CRect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    double x1 = PlotX(band.left, w, m_rectPlot);
    double x2 = PlotX(band.right, w, m_rectPlot);
    const double uTop = PlotU(band.top, h, m_rectPlot);
    const double uBottom = PlotU(band.bottom, h, m_rectPlot);
    // Each edge is clamped on one side only, so the test below still recognises a box wholly
    // beside the plot: one to the right keeps x1 above kPlotUnits, one to the left keeps x2 below
    // 0.
    x1 = std::max(x1, 0.0);
    x2 = std::min(x2, kPlotUnits);
    if (x1 > kPlotUnits || x2 < 0.0) {
        ShowMessage(*this, kMissedBox, MB_ICONINFORMATION);
        return;
    }
    if (!(x2 > x1) || !(uTop > uBottom)) {
        return; // no width or no height: nothing to magnify
    }
    // The new state is built in a copy, so every early return below leaves the view and its
    // history untouched.
    const IonZoomState before = CurrentState(*this);
    const double last = LastScanTime();
    IonZoomState next = before;
    // Dividing by kPlotUnits times the old zoom turns plot units into a fraction of the full
    // scale. With xOffset 0.25 and xZoom 2, a box from a quarter to half of the plot gives xOffset
    // 0.25 + 0.25 / 2 = 0.375 and xZoom 2 * 4 = 8; in a 20-minute run that is 7.5 to 10 minutes.
    // The ranges below use the new offsets, so these come first.
    next.yOffset = static_cast<float>(before.yOffset + uBottom / (kPlotUnits * before.yZoom));
    next.xOffset = static_cast<float>(before.xOffset + x1 / (kPlotUnits * before.xZoom));
    next.abundFrom = TruncToInt32(next.yOffset * static_cast<double>(m_lMaxAbund));
    next.abundTo =
        TruncToInt32((next.yOffset + (uTop - uBottom) / (kPlotUnits * before.yZoom)) * m_lMaxAbund);
    next.timeFrom = static_cast<float>(next.xOffset * last);
    next.timeTo =
        static_cast<float>(((x2 - x1) / (kPlotUnits * before.xZoom) + next.xOffset) * last);
    // The subtraction is done in 64 bits because the difference of two int32 values can overflow.
    if (int64_t{next.abundTo} - next.abundFrom < kMinAbundanceSpan) {
        return;
    }
    next.yZoom = static_cast<float>(before.yZoom * (kPlotUnits / (uTop - uBottom)));
    next.xZoom = static_cast<float>(before.xZoom * (kPlotUnits / (x2 - x1)));
    if (!UsableZoom(next.yZoom) || !UsableZoom(next.xZoom)) {
        return;
    }
    if (m_nZoomDepth >= kZoomLevels) {
        DropOldestLevel(*this);
    }
    // The state before the change is saved, at the old depth; the depth rises only afterwards, so
    // the newest level is always at m_nZoomDepth - 1.
    SaveLevel(*this, m_nZoomDepth, before);
    Apply(*this, next);
    ++m_nZoomDepth;
    Invalidate(true);
}

void CMSIonView::OnLButtonDblClk(UINT, CPoint point) {
    if (!GetClientRect().PtInRect(point) || m_nZoomDepth <= 0) {
        return;
    }
    // Lowering the depth first makes it the index of the newest saved level, and frees that slot
    // for the next zoom.
    --m_nZoomDepth;
    Apply(*this, LoadLevel(*this, m_nZoomDepth));
    Invalidate(true);
}

void CMSIonView::OnViewFull() {
    m_fTimeFrom = 0.0f;
    m_fTimeTo = LastScanTime();
    m_fXOffset = 0.0f;
    m_fYOffset = 0.0f;
    m_fXZoom = 1.0f;
    m_fYZoom = 1.0f;
    m_nZoomDepth = 0;
    m_lAbundFrom = 0;
    // The range commands replace m_lMaxAbund, so the full scale has to be brought back from
    // m_lFullMaxAbund.
    m_lMaxAbund = m_lFullMaxAbund;
    m_lAbundTo = m_lFullMaxAbund;
    Invalidate(true);
}

void CMSIonView::OnViewTimeRange() {
    const float first = m_lPoints >= 1 && m_pfTime.size() > 1 ? m_pfTime[1] : 0.0f;
    const float last = LastScanTime();
    CTimeRangeDlg dlg;
    // The value passed along is a whole minute in hundredths: a first scan at 2.7 minutes gives
    // 200, and the division by 100 turns hundredths back into minutes.
    dlg.m_fFromTime = static_cast<float>(
                          ReadHundredths(m_settings, "GCMS From Time", 100 * TruncToInt32(first))) /
                      100.0f;
    dlg.m_fToTime =
        static_cast<float>(ReadHundredths(m_settings, "GCMS To Time", 100 * TruncToInt32(last))) /
        100.0f;
    if (dlg.DoModal(Platform()) != IDOK) {
        return;
    }
    WriteHundredths(m_settings, "GCMS From Time", dlg.m_fFromTime);
    WriteHundredths(m_settings, "GCMS To Time", dlg.m_fToTime);
    ShowTimeRange(dlg.m_fFromTime, dlg.m_fToTime);
}

bool CMSIonView::ShowTimeRange(float fromMin, float toMin) {
    const float last = LastScanTime();
    const float from = std::max(fromMin, 0.0f);
    const float to = std::min(toMin, last);
    // The negated comparisons also refuse NaN. Passing them guarantees that neither division below
    // has a zero divisor.
    if (!(from < to) || !(last > 0.0f)) {
        ShowMessage(*this, kIncorrectTimeRange, MB_ICONSTOP);
        return false;
    }
    m_fXZoom = last / (to - from);
    m_fXOffset = from / last;
    m_fYOffset = 0.0f;
    m_fYZoom = 1.0f;
    // The largest abundance found in the range sets the new scale with a fifth of headroom: 1000
    // gives a top of 1200. The vertical offset and zoom were reset above because they are relative
    // to that scale.
    int32_t largest = 0;
    const int32_t scans = std::min<int32_t>(m_lPoints, static_cast<int32_t>(m_pfTime.size()) - 1);
    for (int32_t i = 1; i < scans; ++i) {
        const float t = m_pfTime[static_cast<size_t>(i)];
        if (from <= t && t <= to) {
            largest = std::max(largest, m_plAbund[static_cast<size_t>(i)]);
        }
    }
    m_fTimeFrom = from;
    m_fTimeTo = to;
    // A range with no abundance keeps the full scale, which a top of 0
    // would leave without any.
    m_lMaxAbund = largest > 0 ? TruncToInt32(1.2 * largest) : m_lFullMaxAbund;
    m_lAbundTo = m_lMaxAbund;
    m_lAbundFrom = 0;
    Invalidate(true);
    return true;
}

void CMSIonView::OnViewAbundanceRange() {
    CMaxAbundanceDlg dlg;
    dlg.m_dMaxAbundance = m_lMaxAbund;
    if (dlg.DoModal(Platform()) != IDOK || !(dlg.m_dMaxAbundance > 0.0)) {
        return;
    }
    ShowAbundanceRange(dlg.m_dMaxAbundance);
}

void CMSIonView::ShowAbundanceRange(double value) {
    // Whole abundances; a value below 1 is held at 1 so the scale keeps a span.
    m_lMaxAbund = std::max(TruncToInt32(value), 1);
    m_lAbundTo = m_lMaxAbund;
    Invalidate(true);
}

// --- The wheel and the keys ------------------------------------------------------------
//
// As in the chromatogram window: a notch zooms the time window (Ctrl: the
// abundance window) around the pointer by a fixed factor and saves one
// level of this window's history; Shift+wheel and the arrow keys move a
// zoomed time window by a quarter of its width; Home is Full.

namespace {

// Zooming in keeps 0.7 of the window's width and zooming out divides by it, so opposite notches
// cancel unless a limit intervenes.
constexpr double kWheelZoom = 0.7;

// Exact comparison is intended: it detects a step that the limits turned into no change, such as
// zooming out from the full time range.
bool SameState(const IonZoomState& a, const IonZoomState& b) {
    return a.yOffset == b.yOffset && a.xOffset == b.xOffset && a.timeFrom == b.timeFrom &&
           a.timeTo == b.timeTo && a.yZoom == b.yZoom && a.xZoom == b.xZoom &&
           a.abundFrom == b.abundFrom && a.abundTo == b.abundTo;
}

// A window [from, to) kept inside [0, end] without changing its width,
// or the whole of it when it is wider.
void KeepInside(double end, double& from, double& to) {
    // The width is tested first, so that shifting away from one end cannot push the window past
    // the other. With an end of 20, -2 to 6 becomes 0 to 8, and 16 to 24 becomes 12 to 20. Each
    // shift uses the overhang before the edge is overwritten.
    if (to - from >= end) {
        from = 0.0;
        to = end;
    } else if (from < 0.0) {
        to -= from;
        from = 0.0;
    } else if (to > end) {
        from -= to - end;
        to = end;
    }
}

// Sets the four time fields together so that they agree, and leaves the abundance fields alone.
// Needs last above 0 and from below to, as both divide.
void SetTimeWindow(double last, double from, double to, IonZoomState& s) {
    KeepInside(last, from, to);
    s.timeFrom = static_cast<float>(from);
    s.timeTo = static_cast<float>(to);
    s.xOffset = static_cast<float>(from / last);
    s.xZoom = static_cast<float>(last / (to - from));
}

} // namespace

void CMSIonView::OnMouseWheel(UINT nFlags, int zDelta, CPoint point) {
    const double last = LastScanTime();
    if (m_lPoints < 1 || !(last > 0.0) || zDelta == 0) {
        return;
    }
    const CRect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // Only the sign of zDelta matters, so each message is one step whatever its size. Panning
    // saves no history level.
    if ((nFlags & MK_SHIFT) != 0) {
        PanTime(zDelta > 0 ? -1 : 1);
        return;
    }
    // A pointer outside the plot acts as if it were on the nearest edge, which keeps the fixed
    // point inside the window.
    const double x = std::clamp(PlotX(point.x, w, m_rectPlot), 0.0, kPlotUnits);
    const double u = std::clamp(PlotU(point.y, h, m_rectPlot), 0.0, kPlotUnits);
    const double factor = zDelta > 0 ? kWheelZoom : 1.0 / kWheelZoom;
    const IonZoomState before = CurrentState(*this);
    IonZoomState next = before;
    if ((nFlags & MK_CONTROL) != 0) {
        const double max = m_lMaxAbund;
        if (!(max > 0.0)) {
            return;
        }
        const double from = before.abundFrom;
        const double to = before.abundTo;
        // The value under the pointer keeps its place while both sides scale by the factor. For 0
        // to 1000 with the pointer halfway, zooming in gives 150 to 850. Only the lower end is
        // limited, so zooming out can pass m_lMaxAbund and bring yZoom below 1.
        const double at = from + u / kPlotUnits * (to - from);
        double newFrom = std::max(at - (at - from) * factor, 0.0);
        double newTo = at + (to - at) * factor;
        if (newTo - newFrom < kMinAbundanceSpan) {
            return;
        }
        next.abundFrom = TruncToInt32(newFrom);
        next.abundTo = TruncToInt32(newTo);
        next.yOffset = static_cast<float>(newFrom / max);
        next.yZoom = static_cast<float>(max / (newTo - newFrom));
    } else {
        const double from = before.timeFrom;
        const double to = before.timeTo;
        const double at = from + x / kPlotUnits * (to - from);
        // For 0 to 20 minutes with the pointer at 5, zooming in gives 1.5 to 15.5.
        SetTimeWindow(last, at - (at - from) * factor, at + (to - at) * factor, next);
    }
    if (SameState(next, before) || !UsableZoom(next.xZoom) || !UsableZoom(next.yZoom)) {
        return;
    }
    if (m_nZoomDepth >= kZoomLevels) {
        DropOldestLevel(*this);
    }
    SaveLevel(*this, m_nZoomDepth, before);
    Apply(*this, next);
    ++m_nZoomDepth;
    Invalidate(true);
}

void CMSIonView::PanTime(int direction) {
    const double last = LastScanTime();
    if (m_lPoints < 1 || !(last > 0.0)) {
        return;
    }
    const IonZoomState before = CurrentState(*this);
    IonZoomState next = before;
    const double width = static_cast<double>(before.timeTo) - before.timeFrom;
    // A window of 5 to 10 minutes moves right to 6.25 to 11.25. std::clamp needs its upper bound
    // to be at least 0, so the window must not be wider than the run; at full width both bounds
    // are 0 and nothing moves.
    const double from = std::clamp(before.timeFrom + width / 4.0 * direction, 0.0, last - width);
    SetTimeWindow(last, from, from + width, next);
    // Panning keeps the width, so the old zoom is carried over; recomputing it from rounded times
    // could drift and make an unmoved window look changed.
    next.xZoom = before.xZoom;
    if (!SameState(next, before)) {
        Apply(*this, next);
        Invalidate(true);
    }
}

void CMSIonView::OnKeyDown(UINT nChar) {
    if (nChar == VK_HOME) {
        OnViewFull();
    } else if (nChar == VK_LEFT) {
        PanTime(-1);
    } else if (nChar == VK_RIGHT) {
        PanTime(1);
    }
}

// Gives an empty string when there are no scans or the pointer is off the plot; unlike the wheel,
// it does not clamp the pointer.
std::string CMSIonView::ReadoutAt(CPoint point) const {
    const CRect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    if (m_lPoints < 1 || m_pfTime.empty() || m_plAbund.empty() || w <= 0 || h <= 0) {
        return {};
    }
    const double x = PlotX(point.x, w, m_rectPlot);
    const double u = PlotU(point.y, h, m_rectPlot);
    if (x < 0.0 || x > kPlotUnits || u < 0.0 || u > kPlotUnits) {
        return {};
    }
    // Maps the plot position into the visible window: at 40 percent of 5 to 10 minutes the time is
    // 7.
    const double minutes =
        m_fTimeFrom + x / kPlotUnits * (static_cast<double>(m_fTimeTo) - m_fTimeFrom);
    // The scan of this window nearest the time.
    const int32_t scans = static_cast<int32_t>(std::min<size_t>(
        {static_cast<size_t>(m_lPoints), m_pfTime.size() - 1, m_plAbund.size() - 1}));
    // Scans count from 1, so 0 means none found yet. The strict comparison keeps the earlier scan
    // on a tie, and the full search needs no order among the times.
    int32_t nearest = 0;
    double best = 0.0;
    for (int32_t s = 1; s <= scans; ++s) {
        const double distance = std::fabs(m_pfTime[static_cast<size_t>(s)] - minutes);
        if (nearest == 0 || distance < best) {
            nearest = s;
            best = distance;
        }
    }
    if (nearest == 0) {
        return {};
    }
    // The time is the pointer's own, while the abundance is that of the nearest scan, not the
    // pointer's height.
    return PointerReadoutText(minutes, nearest, m_plAbund[static_cast<size_t>(nearest)]);
}
