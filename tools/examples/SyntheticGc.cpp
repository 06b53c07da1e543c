/*
 * Builds a trace from a recipe in two passes: first the samples, each the sum of baseline, noise
 * and nearby peaks, then a table entry for each peak, worked out from the recipe instead of
 * searched for in the samples. Both passes use the same baseline function, so the table fits the
 * samples apart from noise. The noise state lives inside one MakeTrace call, so a trace does not
 * depend on what was made before it. LightMixPeaks supplies scaled peaks for a recipe, and
 * SaveFile puts the finished bytes on disk.
 */
#include "tools/examples/SyntheticGc.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace gcsynth {

namespace {

// A small deterministic generator (xorshift) with normal deviates by the
// Box-Muller transform.
class Noise {
public:
    // A zero state would stay zero for good under xorshift, so seed 0 is replaced.
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 0x9E3779B9u) {}
    double Normal() {
        // Adding 1 and dividing by 2^32 + 1 keeps u1 strictly between 0 and 1, so the logarithm is
        // finite. The 1.0 makes the sum a double, which cannot wrap.
        const double u1 = (Next() + 1.0) / 4294967297.0;
        const double u2 = (Next() + 1.0) / 4294967297.0;
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

private:
    uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    uint32_t m_state;
};

} // namespace

double Trace::Largest() const {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

Trace MakeTrace(const TraceRecipe& recipe) {
    Trace trace;
    // Divides by the number of points, not of gaps, so the last point lies one step before the
    // end: 1800 points over 30 minutes end at 29.98.
    trace.minutesPerPoint =
        recipe.points > 1 ? recipe.minutes / static_cast<double>(recipe.points) : recipe.minutes;
    auto baselineAt = [&recipe](double t) {
        const double f = t / recipe.minutes;
        // A steady rise (column bleed) and a slow wander.
        return recipe.baseline + recipe.drift * f * f +
               0.15 * recipe.drift * std::sin(5.0 * f + 0.7);
    };
    Noise noise(recipe.seed);
    trace.values.resize(recipe.points);
    for (size_t i = 0; i < recipe.points; ++i) {
        const double t = trace.MinutesAt(i);
        // Noise is drawn once a point whatever the peaks are, so changing the peaks leaves the
        // noise of a seed as it was.
        double v = baselineAt(t) + recipe.noise * noise.Normal();
        for (const PeakSpec& p : recipe.peaks) {
            // The back half is wider: a slight tail.
            const double sigma = t < p.apexMinutes ? p.sigmaMinutes : 1.4 * p.sigmaMinutes;
            const double z = (t - p.apexMinutes) / sigma;
            // Beyond 8 sigma the term is below 1.3e-14 of the height, so it is skipped.
            if (std::abs(z) < 8.0) {
                v += p.height * std::exp(-0.5 * z * z);
            }
        }
        trace.values[i] = v;
    }
    for (const PeakSpec& p : recipe.peaks) {
        Trace::Peak peak;
        peak.name = p.name;
        auto index = [&](double minutes) {
            const double i = std::round(minutes / trace.minutesPerPoint);
            // Clamped while still a double, because converting a negative double to size_t is
            // undefined.
            return static_cast<size_t>(std::clamp(i, 0.0, static_cast<double>(recipe.points - 1)));
        };
        peak.apex = index(p.apexMinutes);
        peak.start = index(p.apexMinutes - 3.5 * p.sigmaMinutes);
        // Five front sigmas are about 3.6 of the wider back sigmas, close to the 3.5 used before
        // the apex.
        peak.stop = index(p.apexMinutes + 5.0 * p.sigmaMinutes);
        peak.startBaseline = baselineAt(trace.MinutesAt(peak.start));
        peak.stopBaseline = baselineAt(trace.MinutesAt(peak.stop));
        trace.peaks.push_back(peak);
    }
    return trace;
}

std::vector<PeakSpec> LightMixPeaks(double timeScale, double heightScale) {
    const PeakSpec mix[] = {
        {0.92, 1.00, 0.010, "Pentane"},  {1.35, 0.62, 0.012, "Hexane"},
        {1.80, 0.08, 0.014, ""},         {2.10, 0.45, 0.015, "Benzene"},
        {2.95, 0.71, 0.018, "Heptane"},  {3.60, 0.55, 0.021, "Toluene"},
        {4.40, 0.38, 0.024, "Octane"},   {5.30, 0.29, 0.028, "Ethylbenzene"},
        {5.55, 0.33, 0.029, "p-Xylene"}, {6.20, 0.05, 0.030, ""},
        {6.90, 0.24, 0.034, "Nonane"},   {8.40, 0.18, 0.041, "Decane"},
    };
    std::vector<PeakSpec> peaks;
    for (PeakSpec p : mix) {
        // Scaling times and widths together keeps the peaks' separation relative to their width.
        p.apexMinutes *= timeScale;
        p.sigmaMinutes *= timeScale;
        p.height *= heightScale;
        peaks.push_back(p);
    }
    return peaks;
}

void SaveFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path where(path);
    std::error_code ec;
    if (where.has_parent_path()) {
        // An error is not reported here; if the directory is missing, the open fails and the check
        // below throws.
        std::filesystem::create_directories(where.parent_path(), ec);
    }
    std::ofstream out(where, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

void SaveFile(const std::string& path, const std::string& text) {
    SaveFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

} // namespace gcsynth
