// Example runs of the typed chromatogram files: a type "8" alkane standard
// with its peak report beside it (EXAMPLE8.CH, EXAMPLE8.PRC) and a type "81"
// aromatics run in a .D directory with the report named after the directory
// (EXAMPLE81.D/FID1A.CH, EXAMPLE81.D/EXAMPLE81.PRC). Synthetic: Gaussian
// peaks on a drifting baseline with a little noise, of our own making.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tools/examples/ExampleRegistry.h"
#include "tools/examples/ExampleRuns.h"
#include "tools/examples/SyntheticGc.h"
#include "tools/writers/TypedChromatogramWriter.h"

namespace {

// Reproducible noise in -1 .. 1 (the same bytes on every machine).
class Noise {
public:
    double Next() { return static_cast<double>(m_bits.Next() % 2000001) / 1000000.0 - 1.0; }

private:
    gcsynth::Xorshift64 m_bits{0x2545F4914F6CDD1DULL};
};

struct Compound {
    const char* name; // "" for an unknown peak
    double minutes;
    double height; // above the baseline, in the run's signal unit
};

struct Run {
    double startMin;
    double intervalSec;
    int points;
    double baseline;   // level at the start
    double drift;      // per minute
    double noiseLevel; // amplitude
    double sigmaSec;   // peak width
    std::vector<Compound> compounds;

    double TimeOf(int i) const { return startMin + i * intervalSec / 60.0; }
    double Baseline(double minutes) const { return baseline + drift * (minutes - startMin); }
    double Model(double minutes) const {
        double y = Baseline(minutes);
        for (const Compound& c : compounds) {
            // A slight tail: the back of each peak is a little wider.
            const double dt = (minutes - c.minutes) * 60.0;
            const double sigma = dt > 0 ? sigmaSec * 1.25 : sigmaSec;
            y += c.height * std::exp(-0.5 * dt * dt / (sigma * sigma));
        }
        return y;
    }
    std::vector<double> Signal() const {
        Noise noise;
        std::vector<double> y(static_cast<size_t>(points));
        for (int i = 0; i < points; ++i) {
            y[static_cast<size_t>(i)] = Model(TimeOf(i)) + noiseLevel * noise.Next();
        }
        return y;
    }
    // The peak table of the run, in display units (unit = display / signal).
    std::vector<writers::PeakRow> Peaks(double unit) const {
        std::vector<writers::PeakRow> rows;
        for (const Compound& c : compounds) {
            writers::PeakRow row;
            row.retentionMin = c.minutes;
            row.name = c.name;
            row.height = c.height * unit;
            row.widthMin = 2.3548 * sigmaSec * 1.125 / 60.0;
            row.area = c.height * unit * sigmaSec * 1.125 * std::sqrt(2.0 * std::numbers::pi);
            row.baseStartMin = c.minutes - 4.0 * sigmaSec / 60.0;
            row.baseStopMin = c.minutes + 5.0 * sigmaSec / 60.0;
            row.baseStartValue = Baseline(row.baseStartMin) * unit;
            row.baseStopValue = Baseline(row.baseStopMin) * unit;
            rows.push_back(row);
        }
        return rows;
    }
};

std::vector<std::string> WriteType8(const std::string& dir) {
    const examples::TypedRun run = examples::AlkaneType8();
    std::vector<uint8_t> bytes = writers::TypedHeaderBytes(run.header);
    const std::vector<uint8_t> data = writers::BlockDeltaData(run.raw);
    bytes.insert(bytes.end(), data.begin(), data.end());

    const std::string data8 = dir + "/EXAMPLE8.CH";
    const std::string report8 = dir + "/EXAMPLE8.PRC";
    gcsynth::SaveFile(data8, bytes);
    gcsynth::SaveFile(report8,
                      writers::PeakReportText("EXAMPLE8.CH  Alkane standard C8-C16", run.peaks));
    return {data8, report8};
}

std::vector<std::string> WriteType81(const std::string& dir) {
    // Aromatic solvents on a flame ionisation detector; the values are the
    // detector current x 7670, the reader's scale.
    Run run{0.5, 0.2, 3300, 2.1 * 7670, 0.04 * 7670, 0.015 * 7670, 1.1, {}};
    run.compounds = {{"Benzene", 1.88, 48.0 * 7670},
                     {"Toluene", 2.96, 61.0 * 7670},
                     {"Ethylbenzene", 4.47, 44.0 * 7670},
                     {"m/p-Xylene", 4.71, 83.0 * 7670},
                     {"Styrene", 5.18, 29.0 * 7670},
                     {"o-Xylene", 5.36, 40.0 * 7670},
                     {"", 6.05, 3.5 * 7670},
                     {"Cumene", 6.44, 22.0 * 7670},
                     {"Mesitylene", 7.83, 35.0 * 7670},
                     {"Naphthalene", 10.62, 18.0 * 7670}};
    std::vector<int64_t> values;
    for (double y : run.Signal()) {
        values.push_back(std::max<int64_t>(0, std::llround(y)));
    }
    writers::TypedHeader h;
    h.typeString = "81";
    h.sampleName = "BTEX and aromatics check, 10 ppm";
    h.description = "headspace, 80 C";
    h.operatorName = "Zentrova examples";
    h.dateTime = "12 Mar 24 11:05:17 AM";
    h.instrument = "GC-FID 2";
    h.inlet = "BACK";
    h.method = "AROMATIC.M";
    h.pointCount = run.points;
    h.startTimeMsSingle = static_cast<float>(run.startMin * 60000.0);
    h.endTimeMsSingle = static_cast<float>(run.TimeOf(run.points - 1) * 60000.0);
    h.intervalNumerator = 1;
    h.intervalDenominator = 5;
    std::vector<uint8_t> bytes = writers::TypedHeaderBytes(h);
    const std::vector<uint8_t> data = writers::SecondDifferenceData(values);
    bytes.insert(bytes.end(), data.begin(), data.end());

    const std::string data81 = dir + "/EXAMPLE81.D/FID1A.CH";
    const std::string report81 = dir + "/EXAMPLE81.D/EXAMPLE81.PRC";
    gcsynth::SaveFile(data81, bytes);
    gcsynth::SaveFile(report81, writers::PeakReportText("EXAMPLE81.D  BTEX and aromatics check",
                                                        run.Peaks(1.0 / 7670)));
    return {data81, report81};
}

const ExampleRegistration kTyped8{{"typed-chromatogram-8", WriteType8}};
const ExampleRegistration kTyped81{{"typed-chromatogram-81", WriteType81}};

} // namespace

namespace examples {

TypedRun AlkaneType8() {
    // An n-alkane standard on a flame ionisation detector, raw counts.
    Run run{0.0, 0.2, 3000, 4200.0, 35.0, 60.0, 1.4, {}};
    run.compounds = {{"Octane", 1.62, 310000},      {"Nonane", 2.41, 352000},
                     {"Decane", 3.37, 398000},      {"", 3.91, 41000},
                     {"Undecane", 4.42, 415000},    {"Dodecane", 5.49, 402000},
                     {"Tridecane", 6.55, 388000},   {"", 7.02, 26000},
                     {"Tetradecane", 7.58, 371000}, {"Pentadecane", 8.56, 349000},
                     {"Hexadecane", 9.49, 322000}};
    std::vector<int32_t> raw;
    int32_t largest = 0, bottom = 0;
    for (double y : run.Signal()) {
        raw.push_back(static_cast<int32_t>(std::lround(y)));
        largest = std::max(largest, raw.back());
        bottom = raw.size() == 1 ? raw.back() : std::min(bottom, raw.back());
    }
    writers::TypedHeader h;
    h.typeString = "8";
    h.sampleName = "Alkane standard C8-C16, 50 ng/uL";
    h.description = "n-alkanes in hexane, 1 uL split 20:1";
    h.operatorName = "Zentrova examples";
    h.dateTime = "12 Mar 24  09:41 am";
    h.instrument = "GC-FID 1";
    h.inlet = "FRONT";
    h.method = "ALKANES.M";
    h.pointCount = run.points;
    h.startTimeMs = 0;
    h.endTimeMs = static_cast<int32_t>(std::lround(run.points * run.intervalSec * 1000.0));
    h.largestRaw = largest;
    h.bottomRaw = bottom;
    // The reader shows the points x 4/3; the report is in those units.
    return {h, raw, run.Peaks(4.0 / 3.0)};
}

} // namespace examples
