// Small helpers shared by the zoom, range and solvent exclusion commands of
// the chromatogram view.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "views/chromatogram/KelvorinView.h"
#include "views/chromatogram/ScaleLayout.h"

namespace zoom {

// A message box from the view: through the view's platform, or the
// document's user interface where the view has no platform.
inline int ShowMessage(const CKelvorinView& view, const std::string& text,
                       const std::string& caption, UINT type) {
    if (IPlatform* p = view.Platform()) {
        return p->MessageBox(text, caption, type);
    }
    return view.m_pDoc ? view.m_pDoc->MessageBox(text, caption, type) : IDOK;
}

// Truncates toward zero into a 32-bit sample index or count. Values beyond
// the 32-bit range (a typed time of 1e30 minutes) are held at its ends and
// NaN gives 0, so no conversion is undefined.
inline int32_t TruncToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(t);
}

// The largest of m_pdSignal[first .. end - 1], starting from 0.0, reading
// only samples that the signal array holds.
inline double LargestSignal(const CKelvorinDoc& doc, int64_t first, int64_t end) {
    const int64_t size = static_cast<int64_t>(doc.m_pdSignal.size());
    first = std::max<int64_t>(first, 0);
    end = std::min(end, size);
    double largest = 0.0;
    for (int64_t i = first; i < end; ++i) {
        largest = std::max(largest, doc.m_pdSignal[static_cast<size_t>(i)]);
    }
    return largest;
}

// The full scale for a window whose largest signal is `largest`: 20 %
// headroom above it. A window without any signal above 0 would give a full
// scale of 0, which stops all drawing; it keeps the run's own full scale.
inline double FullScaleFor(double largest, const CKelvorinDoc& doc) {
    return largest > 0.0 ? largest * 1.2 : doc.m_dSignalMax;
}

// The time of the last scan, m_pfTime[m_lPoints], with the index held inside
// the table.
inline float LastScanTime(const CKelvorinDoc& doc) {
    if (doc.m_pfTime.empty()) {
        return 0.0f;
    }
    const int64_t last = static_cast<int64_t>(doc.m_pfTime.size()) - 1;
    return doc.m_pfTime[static_cast<size_t>(std::clamp<int64_t>(doc.m_lPoints, 0, last))];
}

// A band no larger than this both ways is a click, not a box.
constexpr int kClickPixels = 10;
// GC/MS: a box whose abundance window comes out narrower than this is refused.
constexpr double kMinAbundanceSpan = 7.0;

inline const char* const kMissedBox = "Well, you missed the display box.  Try again.";
inline const char* const kIncorrectTimeRange = "Incorrect Time Range";

// The screen mapping of the plot: the viewport origin lies at (W / 11, H / 12)
// pixels, integer divisions as the drawing sets them, and 7200 logical units
// span the client area. x runs right from the abundance axis, u up from the
// time axis. A plot moved for its scale numbers has the place it was drawn
// at (see ScaleLayout.h).
inline double PlotX(int px, int w, const CRect& place = CRect()) {
    if (place.IsRectEmpty()) {
        return static_cast<double>(CKelvorinView::kWindowExtent) / w * (px - w / 11);
    }
    return static_cast<double>(CKelvorinView::kWindowExtent) / place.Width() * (px - place.left);
}
inline double PlotU(int py, int h, const CRect& place = CRect()) {
    if (place.IsRectEmpty()) {
        return static_cast<double>(CKelvorinView::kWindowExtent) / h * (h - h / 12 - py);
    }
    const double bottom = place.top + place.Height() * 6000.0 / 7200.0;
    return static_cast<double>(CKelvorinView::kWindowExtent) / place.Height() * (bottom - py);
}

// The stored time range keys are signed 16-bit hundredths of a minute, read
// back as they are written (a From of -0.5 minutes is stored as -50).
inline int ReadHundredths(const CSettings& settings, const char* key, int defaultValue) {
    return static_cast<int16_t>(settings.ReadInt("Display", key, defaultValue));
}

inline void WriteHundredths(const CSettings& settings, const char* key, float minutes) {
    const float hundredths = 100.0f * minutes;
    settings.WriteInt("Display", key, static_cast<int16_t>(TruncToInt32(hundredths)));
}

} // namespace zoom
