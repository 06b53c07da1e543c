// The display trace: the signal, the zoom state and the peak table mapped onto
// the 0..6000 grid that the views draw, with the name labels and the baseline
// and retention-time marks.
//
// Long runs are reduced by taking the largest sample of each bucket, so that
// no peak vanishes at any zoom level. Every conversion to an integer
// truncates toward zero, and the float steps of the height mapping are kept:
// the grid positions stored files and printed pictures were checked against
// depend on them. Indices that come from a file (sample numbers, peak counts,
// peak times) are bounded against the tables here, so a malformed file can
// only leave marks out, never read or write past a table.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "document/KelvorinDoc.h"

namespace {

// Truncation toward zero that saturates at the ends of the target type and
// gives 0 for NaN, where the plain conversion would be undefined.
template <class Int> Int TruncSaturate(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (v <= lo) {
        return std::numeric_limits<Int>::min();
    }
    if (v >= hi) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(v);
}

// A sample index from a time that may be unusable (an interval of 0 makes it
// infinite or NaN): NaN becomes the largest index, which no sample reaches,
// so such a peak is never matched.
int32_t SampleIndex(double v) {
    if (std::isnan(v)) {
        return std::numeric_limits<int32_t>::max();
    }
    return TruncSaturate<int32_t>(v);
}

// Element i of a table, or the cleared value when i lies outside it (the
// loops read one entry past the last peak, which holds cleared values as long
// as the table is not full).
template <class Table> auto At(const Table& table, int64_t i) {
    using T = std::decay_t<decltype(table[0])>;
    if (i < 0 || i >= static_cast<int64_t>(table.size())) {
        return T{};
    }
    return table[static_cast<size_t>(i)];
}

// The mark and label tables all have the same capacity.
constexpr int kSlots = CKelvorinDoc::kPeakTextCapacity;

} // namespace

double CKelvorinDoc::BucketMax(int32_t first, int32_t count) const {
    // Neighbouring buckets share one sample: count + 1 values are searched.
    double best = -99999.0;
    const int64_t size = static_cast<int64_t>(m_pdSignal.size());
    const int64_t from = std::max<int64_t>(first, 0);
    const int64_t to = std::min<int64_t>(int64_t{first} + count, size - 1);
    for (int64_t i = from; i <= to; ++i) {
        best = std::max(best, m_pdSignal[static_cast<size_t>(i)]);
    }
    return best;
}

void CKelvorinDoc::PrepareDisplayTrace() {
    m_nTracePoints = kGrid;
    m_dTraceRangeMax = m_dRangeMax;
    m_fSamplesPerPoint = static_cast<float>(m_lPointsShown) / 6000.0f;
    if (m_dRangeMax == 0.0) {
        return; // nothing is loaded: the trace keeps what it held
    }

    // The height of a signal or baseline value on the 0..6000 grid: the
    // fraction of the full scale as a float, moved and magnified by the
    // abundance zoom, clipped to the window and truncated.
    auto height = [this](double v) -> int16_t {
        const float u = static_cast<float>(v / m_dRangeMax);
        float w = (u - m_fYZoomOffset) * m_fYZoomScale;
        if (w > 1.0f) {
            w = 1.0f;
        }
        if (!(w >= 0.0f)) { // below 0, or NaN from a non-finite value
            w = 0.0f;
        }
        return static_cast<int16_t>(6000.0f * w);
    };
    auto signal = [this](int64_t i) { return At(m_pdSignal, i); };

    if (m_bMassSpec) {
        // GC/MS: one trace point per scan inside the time window, placed by
        // its scan time; no labels or marks.
        const int32_t scans = std::clamp<int32_t>(m_lPoints, 0, kScanTimeCapacity - 1);
        m_fTimeSpan = m_pfTime[static_cast<size_t>(scans)];
        auto position = [this](int32_t i) {
            return (m_pfTime[static_cast<size_t>(i)] / m_fTimeSpan - m_fXZoomOffset) *
                   m_fXZoomScale;
        };
        int32_t first = 1;
        int32_t last = scans;
        for (int32_t i = 1; i <= scans; ++i) {
            const float x = position(i);
            if (x < 0.0f) {
                first = i;
            }
            if (x <= 1.0f) {
                last = i;
            }
        }
        // The points after the last scan before the window up to the last
        // scan inside it. The count is what was prepared, so no earlier trace
        // is left behind.
        const int32_t inWindow = std::max<int32_t>(last - first, 0);
        if (inWindow <= kTraceCapacity) {
            for (int32_t k = 0; k < inWindow; ++k) {
                const int32_t i = first + 1 + k;
                m_pnTraceY[static_cast<size_t>(k)] = height(signal(i));
                m_pnTraceX[static_cast<size_t>(k)] = TruncSaturate<int16_t>(6000.0f * position(i));
            }
            m_nTracePoints = static_cast<int16_t>(inWindow);
            return;
        }
        // More scans than the trace holds (a long full-scan run): the window
        // is cut into one bucket per grid step, each drawn as its largest
        // scan, as a long GC run is, so the whole window is shown and no peak
        // is lost.
        int32_t k = 0;
        for (int32_t bucket = 0; bucket < kGrid; ++bucket) {
            const int32_t from =
                first + 1 + static_cast<int32_t>(int64_t{inWindow} * bucket / kGrid);
            const int32_t to =
                first + 1 + static_cast<int32_t>(int64_t{inWindow} * (bucket + 1) / kGrid);
            if (to <= from) {
                continue;
            }
            int32_t top = from;
            for (int32_t i = from + 1; i < to; ++i) {
                if (signal(i) > signal(top)) {
                    top = i;
                }
            }
            m_pnTraceY[static_cast<size_t>(k)] = height(signal(top));
            m_pnTraceX[static_cast<size_t>(k)] = TruncSaturate<int16_t>(6000.0f * position(top));
            ++k;
        }
        m_nTracePoints = static_cast<int16_t>(k);
        return;
    }

    m_pstrMarkText.assign(m_pstrMarkText.size(), std::string());
    const float r = m_fSamplesPerPoint;
    const bool marks = m_bShowBaseline == 1 || m_bShowRetTime != 0;

    // Counters shared by both variants.
    int n = 0;            // labels placed (slots from 1)
    int p = 0;            // next peak for labels
    int b = 0;            // mark sets placed (from 0)
    int q = 0;            // next peak for marks
    bool open = false;    // a baseline start is placed and its stop not yet
    bool skipped = false; // the one stop met before any start has been passed

    // Name label n + 1 on trace point k, or on the point before it when that
    // one is higher, so the label stands on the peak's top.
    auto placeLabel = [&](int k) {
        if (n + 1 >= kSlots) {
            return;
        }
        ++n;
        m_pstrLabelText[static_cast<size_t>(n)] = At(m_pstrPeakLabel, p);
        int a = k;
        if (k > 0 && m_pnTraceY[static_cast<size_t>(k - 1)] > m_pnTraceY[static_cast<size_t>(k)]) {
            a = k - 1;
        }
        m_pnLabelX[static_cast<size_t>(n)] = m_pnTraceX[static_cast<size_t>(a)];
        m_pnLabelY[static_cast<size_t>(n)] = m_pnTraceY[static_cast<size_t>(a)];
    };
    // The stop of the baseline at point x: closes an open set; a stop met
    // before any start (the window begins inside a peak) is passed over once.
    auto baselineStop = [&](int16_t x, int16_t traceY, int offset) {
        if (open) {
            m_pnBaseStopX[static_cast<size_t>(b)] = x;
            m_pnBaseStopY[static_cast<size_t>(b)] = height(At(m_pdBaseStopValue, q));
            m_pnBaseStopTraceY[static_cast<size_t>(b)] = static_cast<int16_t>(traceY + offset);
            ++b;
            ++q;
            open = false;
            skipped = true;
        } else if (!skipped) {
            skipped = true;
            ++q;
        }
    };
    auto baselineStart = [&](int16_t x, int16_t traceY, int offset) {
        m_pnBaseStartX[static_cast<size_t>(b)] = x;
        m_pnBaseStartY[static_cast<size_t>(b)] = height(At(m_pdBaseStartValue, q));
        m_pnBaseStartTraceY[static_cast<size_t>(b)] = static_cast<int16_t>(traceY + offset);
        open = true;
    };
    // A named peak shows its name label, so its mark carries no text then.
    auto markText = [&]() -> std::string {
        if (At(m_pnPeakUnnamed, q) == 0 && m_bShowPeakLabels == 1) {
            return {};
        }
        return At(m_pstrPeakTimeText, q);
    };
    // Peak times as sample numbers: label and retention times are seconds,
    // baseline times minutes.
    auto stopSample = [&](double half) {
        return SampleIndex(At(m_pdBaseStopTime, q) / m_fInterval * 60 + half);
    };
    auto startSample = [&](double half) {
        return SampleIndex(At(m_pdBaseStartTime, q) / m_fInterval * 60 + half);
    };
    auto peakSample = [&](double half) {
        return SampleIndex(static_cast<double>(At(m_pfPeakTime, q) / m_fInterval) + half);
    };
    auto labelSample = [&](double half) {
        return SampleIndex(static_cast<double>(At(m_pfPeakLabelTime, p) / m_fInterval) + half);
    };

    if (r > 1.0f) {
        // Reducing: trace point k is the largest sample of bucket k.
        const int32_t R = TruncSaturate<int32_t>(r);
        for (int k = 0; k < kGrid; ++k) {
            const int32_t s = TruncSaturate<int32_t>(
                static_cast<double>(TruncSaturate<int32_t>(r * static_cast<float>(k))) +
                m_lFirstSample);
            const size_t kk = static_cast<size_t>(k);
            m_pnTraceY[kk] = height(BucketMax(s, R));
            m_pnTraceX[kk] = static_cast<int16_t>(k);
            if (!m_bHasPeaks) {
                continue;
            }
            const int64_t bucketFrom = int64_t{s} - R;
            auto inBucket = [&](int32_t t) { return bucketFrom <= t && t <= s; };

            if (m_bShowPeakLabels == 1) {
                while (p <= m_nNamedPeaks && p < kSlots && labelSample(0.0) < bucketFrom) {
                    ++p;
                }
                if (p <= m_nNamedPeaks && p < kSlots && labelSample(0.0) <= s) {
                    placeLabel(k);
                    ++p;
                }
            }

            if (marks && b < kSlots && At(m_pdBaseStopTime, q) > 0.0) {
                const float passed = static_cast<float>(s) - r;
                while (q <= m_nPeaks && q < kSlots &&
                       passed > static_cast<float>(stopSample(0.0))) {
                    ++q;
                }
                if (q <= m_nPeaks && q < kSlots && inBucket(stopSample(0.0))) {
                    baselineStop(m_pnTraceX[kk], m_pnTraceY[kk], 10);
                }
                if (b < kSlots && q <= m_nPeaks && q < kSlots && inBucket(startSample(0.0))) {
                    baselineStart(m_pnTraceX[kk], m_pnTraceY[kk], 10);
                }
                if (b < kSlots && q <= m_nPeaks && q < kSlots && open &&
                    inBucket(peakSample(0.0))) {
                    // The mark stands on the sample at the peak itself.
                    m_pstrMarkText[static_cast<size_t>(b)] = markText();
                    m_pnMarkX[static_cast<size_t>(b)] = static_cast<int16_t>(k);
                    m_pnMarkY[static_cast<size_t>(b)] = height(signal(peakSample(0.0)));
                }
            }
        }
        m_nLabels = static_cast<int16_t>(n);
        m_nBaseMarks = static_cast<int16_t>(b);
        return;
    }

    // Sample by sample: one trace point per sample, spread over the grid.
    if (m_lPointsShown <= 0) {
        // An empty time window shows nothing rather than the last trace.
        m_nTracePoints = 0;
        m_nLabels = 0;
        m_nBaseMarks = 0;
        return;
    }
    m_nTracePoints = static_cast<int16_t>(std::min<int32_t>(m_lPointsShown, kGrid));
    for (int k = 0; k < m_nTracePoints; ++k) {
        const int64_t c = int64_t{m_lFirstSample} + k;
        const size_t kk = static_cast<size_t>(k);
        m_pnTraceY[kk] = height(signal(c));
        m_pnTraceX[kk] = TruncSaturate<int16_t>(static_cast<float>(k) / r);
        if (!m_bHasPeaks) {
            continue;
        }

        if (m_bShowPeakLabels == 1) {
            while (p <= m_nNamedPeaks && p < kSlots && c > labelSample(0.5)) {
                ++p;
            }
            if (p <= m_nNamedPeaks && p < kSlots && c == labelSample(0.5)) {
                placeLabel(k);
                ++p;
            }
        }

        if (marks && b < kSlots) {
            while (q <= m_nPeaks && q < kSlots && stopSample(0.5) < c) {
                ++q;
            }
            if (q <= m_nPeaks && q < kSlots && stopSample(0.5) == c) {
                baselineStop(m_pnTraceX[kk], m_pnTraceY[kk], 60);
            }
            if (b < kSlots && q <= m_nPeaks && q < kSlots && startSample(0.5) == c) {
                baselineStart(m_pnTraceX[kk], m_pnTraceY[kk], 60);
            }
            if (b < kSlots && q <= m_nPeaks && q < kSlots && peakSample(0.5) == c) {
                int a = k;
                if (k > 0 && m_pnTraceY[kk - 1] > m_pnTraceY[kk]) {
                    a = k - 1;
                }
                m_pstrMarkText[static_cast<size_t>(b)] = markText();
                m_pnMarkX[static_cast<size_t>(b)] = m_pnTraceX[static_cast<size_t>(a)];
                m_pnMarkY[static_cast<size_t>(b)] = m_pnTraceY[static_cast<size_t>(a)];
            }
        }
    }
    m_nLabels = static_cast<int16_t>(n);
    m_nBaseMarks = static_cast<int16_t>(b);
}
