// Manual integration of a GC run: the sum of the samples between the two
// ends of a drawn baseline, less the trapezoid under that baseline, times the
// sampling interval. The chromatogram window and the command-line tool both
// come here, so a peak integrated by hand and one integrated from a script
// give the same numbers.
#include <algorithm>
#include <cmath>
#include <limits>

#include "document/KelvorinDoc.h"

namespace {

// A whole number from a double, truncated toward zero; values beyond the
// 64-bit range (a corrupt signal) are held at its ends instead of being
// undefined.
int64_t TruncToInt64(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    constexpr double kLimit = 9.2e18;
    return static_cast<int64_t>(std::clamp(std::trunc(v), -kLimit, kLimit));
}

int TruncToInt(double v) {
    if (!(v > -2147483648.0 && v < 2147483648.0)) {
        return v > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

} // namespace

double CKelvorinDoc::SignalAtTraceHeight(int y) const {
    // The inverse of the trace scaling: height = (value / full scale - offset)
    // x magnification x 6000.
    return (y / static_cast<double>(m_fYZoomScale) / kGrid + m_fYZoomOffset) * m_dRangeMax;
}

int CKelvorinDoc::TraceHeightOf(double value) const {
    if (m_dRangeMax == 0.0) {
        return 0;
    }
    return TruncToInt((value / m_dRangeMax - m_fYZoomOffset) * m_fYZoomScale * kGrid);
}

std::optional<CKelvorinDoc::PeakIntegral>
CKelvorinDoc::IntegrateSamples(long from, long to, double baseStart, double baseEnd) const {
    if (!SignalHoldsSamples() || m_pdSignal.empty()) {
        return std::nullopt;
    }
    if (from > to) {
        std::swap(from, to);
        std::swap(baseStart, baseEnd);
    }
    // A line drawn beyond either end of the plot still sums only stored
    // samples: the readers store them at 0 .. n - 1 or at 1 .. n.
    const long last =
        std::min<long>(static_cast<long>(m_pdSignal.size()) - 1, std::max<long>(m_lPoints, 0));
    from = std::clamp<long>(from, 0, last);
    to = std::clamp<long>(to, 0, last);

    PeakIntegral p;
    p.from = static_cast<int32_t>(from);
    p.to = static_cast<int32_t>(to);
    p.baseStart = baseStart;
    p.baseEnd = baseEnd;
    double largest = -10000000.0;
    p.apex = p.from;
    for (long i = from; i <= to; ++i) {
        const double v = m_pdSignal[static_cast<size_t>(i)];
        p.sum += v;
        if (v > largest) {
            largest = v;
            p.apex = static_cast<int32_t>(i);
        }
    }
    p.apexValue = m_pdSignal[static_cast<size_t>(p.apex)];
    // The sum runs over to - from + 1 samples, the trapezoid over the
    // to - from intervals between them, as it always has.
    const double net =
        std::trunc(p.sum - (baseStart + baseEnd) * static_cast<double>(to - from) * 0.5);
    p.area = TruncToInt64(static_cast<double>(m_fInterval) * net);
    return p;
}

std::optional<int64_t> CKelvorinDoc::IntegratePeak(long lFrom, long lTo, int nBaseStartY,
                                                   int nBaseEndY, double* pdBaseStart,
                                                   double* pdBaseEnd, long* plApex,
                                                   int* pnApexY) const {
    if (lFrom > lTo) {
        std::swap(lFrom, lTo);
    }
    const std::optional<PeakIntegral> p = IntegrateSamples(
        lFrom, lTo, SignalAtTraceHeight(nBaseStartY), SignalAtTraceHeight(nBaseEndY));
    if (!p) {
        return std::nullopt;
    }
    if (pdBaseStart) {
        *pdBaseStart = p->baseStart;
    }
    if (pdBaseEnd) {
        *pdBaseEnd = p->baseEnd;
    }
    if (plApex) {
        *plApex = p->apex;
    }
    if (pnApexY) {
        *pnApexY = TraceHeightOf(p->apexValue);
    }
    return p->area;
}

CKelvorinDoc::TimeOrigin CKelvorinDoc::SampleTimeOrigin() const {
    // The type "81" reader and the readers of the three-character types
    // ("130", "179", "181") already store each point at the index of its
    // time (the first point at start / interval), so index x interval is the
    // time. The AIA chromatography reader stores the first point at 1 and
    // keeps the first time of its time array in seconds (0 with an interval
    // variable); the type "8"/"3" reader stores from 1 and keeps its
    // header's start in seconds. The 0xAA55, text, fixed-header and 0x9998
    // readers store from 0 at time 0. The readers that keep a start time in
    // minutes (AIF and R file sets, GC/MS) set no source flag and are not
    // integrated; they are counted from index 1 at that start.
    if (m_bFromSeries81 || m_bFromSeries130 || m_bFromSeries179 || m_bFromSeries181) {
        return {0, 0.0};
    }
    if (m_bAiaChrom || m_bFromSeries8) {
        return {1, static_cast<double>(m_fStartTime)};
    }
    if (m_bFromResultFile || m_bFromFixedHeader || m_bFrom9998) {
        return {0, 0.0};
    }
    return {1, static_cast<double>(m_fStartTime) * 60.0};
}

double CKelvorinDoc::RetentionMinutes(long sample) const {
    const TimeOrigin origin = SampleTimeOrigin();
    return (origin.seconds +
            static_cast<double>(m_fInterval) * static_cast<double>(sample - origin.index)) /
           60.0;
}

int64_t CKelvorinDoc::SampleAtRetention(double minutes) const {
    if (!(m_fInterval > 0.0f) || !std::isfinite(minutes)) {
        return 0;
    }
    const TimeOrigin origin = SampleTimeOrigin();
    return origin.index + TruncToInt64(std::round((minutes * 60.0 - origin.seconds) / m_fInterval));
}
