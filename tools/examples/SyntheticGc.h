// Synthetic GC detector traces for the example runs: a drifting, slowly
// wandering baseline, detector noise, and peaks of varied width with a
// little tailing. Deterministic for a given seed, so the examples do not
// change between runs of the generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gcsynth {

struct PeakSpec {
    double apexMinutes;
    double height;       // above the baseline, in the trace's unit
    double sigmaMinutes; // width of the front half
    std::string name;    // empty for an unnamed peak
};

struct Trace {
    double minutesPerPoint = 0.0;
    std::vector<double> values; // point i at i × minutesPerPoint
    struct Peak {
        std::string name;
        size_t start = 0, apex = 0, stop = 0; // point indices
        double startBaseline = 0.0, stopBaseline = 0.0;
    };
    std::vector<Peak> peaks;

    double MinutesAt(size_t i) const { return static_cast<double>(i) * minutesPerPoint; }
    double Largest() const;
};

struct TraceRecipe {
    size_t points = 3000;
    double minutes = 10.0;
    double baseline = 100.0; // level at the start
    double drift = 20.0;     // rise over the run
    double noise = 1.0;      // standard deviation
    uint32_t seed = 1;
    std::vector<PeakSpec> peaks;
};

Trace MakeTrace(const TraceRecipe& recipe);

// A light hydrocarbon and aromatics mix over about ten minutes, heights as
// fractions of 1 (scale them), with two unnamed peaks.
std::vector<PeakSpec> LightMixPeaks(double timeScale = 1.0, double heightScale = 1.0);

// The 64-bit xorshift step (shifts 13, 7, 17) that the example runs draw
// their reproducible noise from: the same numbers on every machine.
class Xorshift64 {
public:
    explicit Xorshift64(uint64_t state) : m_state(state) {}
    uint64_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }

private:
    uint64_t m_state;
};

// Writes bytes to path, creating its directory; throws std::runtime_error.
void SaveFile(const std::string& path, const std::vector<uint8_t>& bytes);
void SaveFile(const std::string& path, const std::string& text);

} // namespace gcsynth
