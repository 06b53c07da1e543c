#include "bench/SyntheticRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#ifndef ZENTROVA_REALDATA
#define ZENTROVA_REALDATA ""
#endif

namespace benchruns {

namespace {

// xorshift64: the same values on every machine.
class Noise {
public:
    explicit Noise(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Uniform() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<double>(m_state >> 11) * (1.0 / 9007199254740992.0);
    }
    // Roughly normal: the sum of four uniforms, centred and scaled.
    double Gauss() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0) * 1.7320508; }

private:
    uint64_t m_state;
};

std::string ComponentName(int i) {
    std::string digits = std::to_string(i + 1);
    return "Component " + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

} // namespace

ncwrite::AiaChromatogram LongGcRun(size_t samples, int peaks, double runSeconds) {
    ncwrite::AiaChromatogram run;
    run.sampleName = "Long run, " + std::to_string(samples) + " points";
    run.operatorName = "Benchmark";
    run.dateStamp = "20240401120000+0000";
    run.origin = "Zentrova benchmarks";
    run.methodName = "LONG_RUN.M";
    run.detectorName = "FID front";
    run.detectorUnit = "pA";
    run.intervalSeconds = runSeconds / static_cast<double>(std::max<size_t>(samples, 1));

    Noise noise(samples);
    run.signal.resize(samples);
    for (size_t i = 0; i < samples; ++i) {
        const double t = run.intervalSeconds * static_cast<double>(i + 1);
        // Column bleed rising over the run, with detector noise on it.
        run.signal[i] = 20.0 + 30.0 * (t / runSeconds) * (t / runSeconds) + 0.3 * noise.Gauss();
    }
    // Peaks spread over 2 % .. 98 % of the run, of varied height and width
    // (at most 11 s from start to stop, so the 300 peaks of a one-hour run
    // stand apart and each gets its marks); each is added only where it is
    // above a millionth of its height.
    for (int p = 0; p < peaks; ++p) {
        const double fraction = peaks > 1 ? static_cast<double>(p) / (peaks - 1) : 0.5;
        const double apex = runSeconds * (0.02 + 0.96 * fraction);
        const double sigma = 0.5 + 0.9 * noise.Uniform();
        const double height = 20.0 + 980.0 * noise.Uniform();
        const double reach = 5.3 * sigma;
        const auto from = static_cast<int64_t>(std::max(0.0, (apex - reach) / run.intervalSeconds));
        const auto to = std::min(static_cast<int64_t>(samples),
                                 static_cast<int64_t>((apex + reach) / run.intervalSeconds));
        for (int64_t i = from; i < to; ++i) {
            const double t = run.intervalSeconds * static_cast<double>(i + 1);
            const double z = (t - apex) / sigma;
            run.signal[static_cast<size_t>(i)] += height * std::exp(-0.5 * z * z);
        }
        ncwrite::AiaPeak peak;
        peak.name = ComponentName(p);
        peak.retentionSeconds = apex;
        peak.startSeconds = apex - 4.0 * sigma;
        peak.endSeconds = apex + 4.0 * sigma;
        peak.baseStartSeconds = peak.startSeconds;
        peak.baseStopSeconds = peak.endSeconds;
        peak.baseStartValue = 20.0 + 30.0 * std::pow(peak.startSeconds / runSeconds, 2);
        peak.baseStopValue = 20.0 + 30.0 * std::pow(peak.endSeconds / runSeconds, 2);
        peak.height = height;
        peak.area = height * sigma * 2.5066283;
        run.peaks.push_back(peak);
    }
    return run;
}

ncwrite::AiaMassSpec SelectedIonRun(int scans, int ions, double runSeconds) {
    ncwrite::AiaMassSpec run;
    run.experimentTitle = "Selected-ion run, " + std::to_string(scans) + " scans";
    run.sampleName = "SIM benchmark";
    run.operatorName = "Benchmark";
    run.dateStamp = "20240401120000+0000";
    run.origin = "Zentrova benchmarks";
    run.methodFile = "SIM_LONG.M";
    run.scanFunction = "Selected Ion Detection";
    Noise noise(static_cast<uint64_t>(scans) * 31 + static_cast<uint64_t>(ions));
    const double step = runSeconds / std::max(scans, 1);
    run.scans.resize(static_cast<size_t>(std::max(scans, 0)));
    for (int s = 0; s < scans; ++s) {
        ncwrite::AiaScan& scan = run.scans[static_cast<size_t>(s)];
        scan.seconds = 60.0 + step * s;
        // Eluting compounds every 90 s, each seen on every ion in varying share.
        const double phase = std::fmod(scan.seconds, 90.0) - 45.0;
        const double elution = 50000.0 * std::exp(-0.5 * (phase / 2.5) * (phase / 2.5));
        for (int k = 0; k < ions; ++k) {
            const double mass = 57.0 + 14.0 * k;
            const double share = 0.2 + 0.8 * ((k * 7 + s / 500) % 10) / 10.0;
            scan.points.emplace_back(mass,
                                     std::floor(200.0 + elution * share + 40.0 * noise.Uniform()));
        }
    }
    return run;
}

ncwrite::Bytes LongGcFile(size_t samples, int peaks) {
    return ncwrite::AiaChromatogramWriter(LongGcRun(samples, peaks)).Write();
}

ncwrite::Bytes SelectedIonFile(int scans, int ions) {
    return ncwrite::AiaMassSpecWriter(SelectedIonRun(scans, ions)).Write();
}

std::string RealDataDir() {
    if (const char* dir = std::getenv("ZENTROVA_REALDATA")) {
        return dir;
    }
    return ZENTROVA_REALDATA;
}

} // namespace benchruns
