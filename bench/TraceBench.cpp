// The display trace of a long GC run: PrepareDisplayTrace in its reducing
// variant (more samples than grid points), with name labels, baselines and
// retention-time marks all on, on runs of one hour at 60,000, 360,000 and
// 3,600,000 and 10,000,000 samples. Its ".peer" computes the same 6,000 bucket maxima with
// std::max_element over the same buckets and nothing else: the least work
// any implementation of the reduction must do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/BenchDocuments.h"
#include "bench/BenchRegistry.h"

namespace {

constexpr int kGrid = CKelvorinDoc::kGrid;
const size_t kSamples[] = {60000, 360000, 3600000, 10000000};
// A run's peak table: a typical long run, and a full table.
const int kPeakCounts[] = {300, CKelvorinDoc::kMaxPeaks};

// The buckets of the reducing trace: bucket k is the truncated k x r from
// the first sample shown, over R + 1 samples (neighbours share one).
struct Buckets {
    float r = 0.0f;
    int32_t R = 0;
    int32_t first = 0;
};

Buckets BucketsOf(const CKelvorinDoc& doc) {
    Buckets b;
    b.r = static_cast<float>(doc.m_lPointsShown) / 6000.0f;
    b.R = static_cast<int32_t>(b.r);
    b.first = doc.m_lFirstSample;
    return b;
}

void PeerMaxima(const SignalValues& signal, const Buckets& b, std::vector<double>& out) {
    const auto last = static_cast<int64_t>(signal.size()) - 1;
    for (int k = 0; k < kGrid; ++k) {
        const int64_t s = static_cast<int64_t>(b.r * static_cast<float>(k)) + b.first;
        const int64_t e = std::min<int64_t>(s + b.R, last);
        out[static_cast<size_t>(k)] = *std::max_element(signal.begin() + s, signal.begin() + e + 1);
    }
}

// The document with every mark on, as the view leaves it before a paint.
CKelvorinDoc& Prepared(size_t samples, int peaks) {
    CKelvorinDoc& doc = *benchdocs::LongGcRun(samples, peaks).doc;
    doc.m_bShowPeakLabels = 1;
    doc.m_bShowBaseline = 1;
    doc.m_bShowRetTime = 1;
    return doc;
}

// A mismatch with the peer would make the ratio meaningless: the peer's
// maxima, put on the grid as the trace puts them, must be the trace, and
// labels and marks must have been placed.
const char* CheckAgainstPeer(CKelvorinDoc& doc) {
    doc.PrepareDisplayTrace();
    const Buckets b = BucketsOf(doc);
    if (b.r <= 1.0f || doc.m_nTracePoints != kGrid) {
        return "not the reducing variant";
    }
    std::vector<double> maxima(kGrid);
    PeerMaxima(doc.m_pdSignal, b, maxima);
    for (int k = 0; k < kGrid; ++k) {
        const float u = static_cast<float>(maxima[static_cast<size_t>(k)] / doc.m_dRangeMax);
        const auto y = static_cast<int16_t>(6000.0f * std::clamp(u, 0.0f, 1.0f));
        if (y != doc.m_pnTraceY[static_cast<size_t>(k)]) {
            return "the peer's bucket maxima differ from the trace";
        }
    }
    if (doc.m_nLabels == 0 || doc.m_nBaseMarks == 0) {
        return "no labels or marks were placed";
    }
    return nullptr;
}

void Trace(benchmark::State& state, size_t samples, int peaks) {
    CKelvorinDoc& doc = Prepared(samples, peaks);
    if (const char* problem = CheckAgainstPeer(doc)) {
        state.SkipWithError(problem);
        return;
    }
    for (auto _ : state) {
        doc.PrepareDisplayTrace();
        benchmark::DoNotOptimize(doc.m_pnTraceY.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(samples));
    state.counters["labels"] = doc.m_nLabels;
    state.counters["marks"] = doc.m_nBaseMarks;
}

void Peer(benchmark::State& state, size_t samples, int peaks) {
    CKelvorinDoc& doc = Prepared(samples, peaks);
    const Buckets b = BucketsOf(doc);
    std::vector<double> maxima(kGrid);
    for (auto _ : state) {
        PeerMaxima(doc.m_pdSignal, b, maxima);
        benchmark::DoNotOptimize(maxima.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(samples));
}

void Register() {
    for (int peaks : kPeakCounts) {
        for (size_t samples : kSamples) {
            const std::string tail =
                "/" + std::to_string(samples) + "/peaks:" + std::to_string(peaks);
            benchmark::RegisterBenchmark(
                ("PrepareDisplayTrace" + tail).c_str(),
                [=](benchmark::State& state) { Trace(state, samples, peaks); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(
                ("PrepareDisplayTrace.peer" + tail).c_str(),
                [=](benchmark::State& state) { Peer(state, samples, peaks); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

const benchregistry::Registration registration{"trace", Register};

} // namespace
