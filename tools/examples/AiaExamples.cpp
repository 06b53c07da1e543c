// Example runs in the AIA interchange format, made here: synthetic GC runs
// with a drifting baseline, detector noise, a solvent front and peaks of
// different widths and tailing (named and unnamed, with their baselines), and
// a small selected-ion GC/MS run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/examples/ExampleRegistry.h"
#include "tools/examples/ExampleRuns.h"
#include "tools/examples/SyntheticGc.h"
#include "tools/writers/NetcdfAia.h"

namespace {

using ncwrite::AiaPeak;

// A small deterministic generator, so that the examples are the same on every
// machine and at every run.
class Noise {
public:
    explicit Noise(uint64_t seed) : m_bits(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Uniform() {
        return static_cast<double>(m_bits.Next() >> 11) * (1.0 / 9007199254740992.0);
    }
    // Standard normal (Box-Muller).
    double Gauss() {
        const double u = std::max(Uniform(), 1e-300);
        const double v = Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

private:
    gcsynth::Xorshift64 m_bits;
};

// A peak as the detector sees it: a Gaussian front and a wider Gaussian tail
// (tailing > 1), apex height above the baseline.
struct PeakShape {
    std::string name;
    double apexSeconds;
    double sigmaSeconds;
    double tailing;
    double height;
};

double ShapeAt(const PeakShape& p, double t) {
    const double sigma = t < p.apexSeconds ? p.sigmaSeconds : p.sigmaSeconds * p.tailing;
    const double z = (t - p.apexSeconds) / sigma;
    return z * z > 60.0 ? 0.0 : p.height * std::exp(-0.5 * z * z);
}

// Area of the two half-Gaussians, in height × seconds.
double ShapeArea(const PeakShape& p) {
    return p.height * p.sigmaSeconds * (1.0 + p.tailing) * std::sqrt(3.141592653589793 / 2.0);
}

struct Trace {
    std::vector<double> signal;
    std::vector<AiaPeak> peaks;
};

// Samples every interval seconds over the run; the baseline function gives
// the drift, noiseLevel the detector noise. Each peak's baseline runs from
// four front widths before its apex to four tail widths after it.
template <typename Baseline>
Trace MakeTrace(const std::vector<PeakShape>& shapes, double runSeconds, double interval,
                Baseline baseline, double noiseLevel, uint64_t seed) {
    Noise noise(seed);
    Trace trace;
    const auto n = static_cast<size_t>(runSeconds / interval);
    trace.signal.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Sample i (from 0) is drawn at i + 1 intervals from the start.
        const double t = interval * static_cast<double>(i + 1);
        double v = baseline(t) + noiseLevel * noise.Gauss();
        for (const PeakShape& p : shapes) {
            v += ShapeAt(p, t);
        }
        trace.signal[i] = v;
    }
    for (const PeakShape& p : shapes) {
        AiaPeak peak;
        peak.name = p.name;
        peak.retentionSeconds = p.apexSeconds;
        peak.startSeconds = p.apexSeconds - 4.0 * p.sigmaSeconds;
        peak.endSeconds = p.apexSeconds + 4.0 * p.sigmaSeconds * p.tailing;
        peak.baseStartSeconds = peak.startSeconds;
        peak.baseStopSeconds = peak.endSeconds;
        peak.baseStartValue = baseline(peak.baseStartSeconds);
        peak.baseStopValue = baseline(peak.baseStopSeconds);
        peak.height = p.height;
        peak.area = ShapeArea(p);
        trace.peaks.push_back(peak);
    }
    return trace;
}

std::string WriteAlkaneStandard(const std::string& dir) {
    const std::string path = dir + "/EXAMPLE1.CDF";
    gcsynth::SaveFile(path, ncwrite::AiaChromatogramWriter(examples::AlkaneStandard()).Write());
    return path;
}

} // namespace

namespace examples {

// An n-alkane standard, C10 to C30, on a temperature-programmed FID run of
// 26 minutes at 5 Hz: a hexane solvent front, the alkanes about a minute
// apart and broadening as the column heats, a few unnamed impurities, a
// baseline that rises with the column bleed; pristane and phytane beside
// n-C17 and n-C18.
ncwrite::AiaChromatogram AlkaneStandard() {
    std::vector<PeakShape> shapes;
    shapes.push_back({"Hexane", 78.0, 2.6, 3.2, 2900.0}); // the solvent, tailing far
    const double heights[] = {1180, 1290, 1050, 1370, 1220, 990, 1260, 1140, 1305, 1070, 1160,
                              1095, 980,  1040, 930,  960,  845, 880,  760,  790,  690};
    double apexOf[31] = {};
    for (int c = 10; c <= 30; ++c) {
        const int k = c - 10;
        apexOf[c] = 60.0 * (3.2 + 1.02 * k + 0.004 * k * k);
        const double sigma = 1.2 + 0.085 * k;
        const double tailing = 1.15 + 0.02 * k;
        shapes.push_back({"n-C" + std::to_string(c), apexOf[c], sigma, tailing, heights[k]});
    }
    // The isoprenoids that elute just after n-C17 and n-C18, partly resolved.
    shapes.push_back({"Pristane", apexOf[17] + 7.5, 1.85, 1.3, 640.0});
    shapes.push_back({"Phytane", apexOf[18] + 8.5, 1.95, 1.3, 455.0});
    // Impurities: small, unnamed.
    const double impurities[][3] = {{262.0, 1.4, 185.0},  {455.0, 1.7, 240.0},
                                    {611.0, 1.9, 120.0},  {842.0, 2.3, 310.0},
                                    {1103.0, 2.6, 150.0}, {1296.0, 2.9, 220.0}};
    for (const auto& imp : impurities) {
        shapes.push_back({"", imp[0], imp[1], 1.3, imp[2]});
    }
    std::sort(shapes.begin(), shapes.end(),
              [](const PeakShape& a, const PeakShape& b) { return a.apexSeconds < b.apexSeconds; });

    const double run = 26.0 * 60.0;
    const auto baseline = [run](double t) {
        const double x = t / run;
        return 45.0 + 150.0 * x * x * x +
               6.0 * std::sin(t / 97.0); // pA: bleed rises late in the program
    };
    const Trace trace = MakeTrace(shapes, run, 0.2, baseline, 1.4, 20240315);

    ncwrite::AiaChromatogram aia;
    aia.sampleName = "n-Alkane standard C10-C30";
    aia.experimentTitle = "Retention index calibration";
    aia.operatorName = "Analyst 2";
    aia.dateStamp = "20240315093012+0100";
    aia.origin = "Zentrova example generator";
    aia.methodName = "ALKANES_40-320C_10CMIN.M";
    aia.detectorName = "FID front";
    aia.detectorUnit = "pA";
    aia.intervalSeconds = 0.2;
    aia.signal = trace.signal;
    aia.peaks = trace.peaks;
    return aia;
}

} // namespace examples

namespace {

// A short essential-oil run recorded in volts at uneven times: the file has
// no sampling interval, only the time of every point.
std::string WriteEssentialOil(const std::string& dir) {
    const std::vector<PeakShape> shapes = {
        {"Hexane", 95.0, 1.4, 3.0, 0.0450},
        {"alpha-Pinene", 214.0, 1.1, 1.25, 0.0041},
        {"beta-Pinene", 262.0, 1.2, 1.25, 0.0062},
        {"Myrcene", 275.0, 1.2, 1.3, 0.0018},
        {"Limonene", 326.0, 1.3, 1.35, 0.0105},
        {"1,8-Cineole", 331.0, 1.3, 1.3, 0.0142},
        {"", 352.0, 1.3, 1.2, 0.0011},
        {"Linalool", 402.0, 1.6, 1.6, 0.0029},
        {"Menthone", 446.0, 1.6, 1.4, 0.0335},
        {"Menthofuran", 455.0, 1.6, 1.4, 0.0071},
        {"Isomenthone", 462.0, 1.6, 1.4, 0.0058},
        {"Menthol", 497.0, 1.9, 2.0, 0.0400},
        {"alpha-Terpineol", 521.0, 1.7, 1.5, 0.0023},
        {"Pulegone", 558.0, 1.8, 1.4, 0.0037},
        {"Piperitone", 581.0, 1.8, 1.4, 0.0019},
        {"Menthyl acetate", 602.0, 1.9, 1.3, 0.0088},
        {"", 640.0, 2.0, 1.3, 0.0009},
        {"beta-Caryophyllene", 742.0, 2.2, 1.4, 0.0044},
        {"Germacrene D", 801.0, 2.3, 1.4, 0.0027},
    };
    const double run = 14.0 * 60.0;
    const auto baseline = [](double t) { return 0.00042 + 0.0000011 * t; };
    // 10 Hz, with the small jitter of a data system that stamps each point.
    Trace trace = MakeTrace(shapes, run, 0.1, baseline, 0.000012, 7);
    Noise jitter(11);
    std::vector<double> times(trace.signal.size());
    for (size_t i = 0; i < times.size(); ++i) {
        times[i] = 0.1 * static_cast<double>(i + 1) + 0.004 * (jitter.Uniform() - 0.5);
    }

    ncwrite::AiaChromatogram aia;
    aia.sampleName = "Peppermint oil, 1:100 in hexane";
    aia.operatorName = "Analyst 1";
    aia.dateStamp = "20240318141500+0100";
    aia.origin = "Zentrova example generator";
    aia.methodName = "TERPENES_60-240C.M";
    aia.detectorName = "FID back";
    aia.detectorUnit = "Volts";
    aia.writeInterval = false;
    aia.pointTimes = times;
    aia.signal = trace.signal;
    aia.peaks = trace.peaks;
    const std::string path = dir + "/EXAMPLE2.CDF";
    gcsynth::SaveFile(path, ncwrite::AiaChromatogramWriter(aia).Write());
    return path;
}

// A selected-ion GC/MS run of 18 minutes, two scans a second, six ions in
// every scan: alkane fragments (57, 71, 85), the tropylium ion of the
// alkylbenzenes (91) and the molecular ions of naphthalene (128) and the
// methylnaphthalenes (142).
std::string WriteSelectedIonRun(const std::string& dir) {
    const double masses[] = {57.0, 71.0, 85.0, 91.0, 128.0, 142.0};
    struct Compound {
        std::string name;
        double apexSeconds;
        double sigmaSeconds;
        double tailing;
        double response[6]; // per ion, counts at the apex
        double quantIon;
    };
    const std::vector<Compound> compounds = {
        {"Toluene", 152.0, 1.6, 1.3, {900, 300, 100, 184000, 0, 0}, 91.0},
        {"Ethylbenzene", 221.0, 1.7, 1.3, {1200, 400, 200, 152000, 0, 0}, 91.0},
        {"o-Xylene", 248.0, 1.7, 1.3, {1100, 300, 150, 118000, 0, 0}, 91.0},
        {"n-Decane", 301.0, 1.8, 1.2, {98000, 52000, 31000, 2100, 0, 0}, 57.0},
        {"n-Undecane", 365.0, 1.9, 1.2, {104000, 58000, 36000, 2400, 0, 0}, 57.0},
        {"Naphthalene", 412.0, 2.0, 1.25, {800, 600, 300, 1500, 212000, 0}, 128.0},
        {"n-Dodecane", 427.0, 2.0, 1.2, {99000, 57000, 37000, 2200, 0, 0}, 57.0},
        {"2-Methylnaphthalene", 498.0, 2.1, 1.25, {900, 700, 400, 1800, 6000, 141000}, 142.0},
        {"1-Methylnaphthalene", 509.0, 2.1, 1.25, {850, 650, 380, 1700, 5500, 126000}, 142.0},
        {"n-Tridecane", 546.0, 2.2, 1.2, {92000, 55000, 36000, 2000, 0, 0}, 57.0},
        {"", 603.0, 2.4, 1.3, {14000, 9000, 6000, 800, 0, 0}, 57.0},
        {"n-Tetradecane", 662.0, 2.4, 1.2, {86000, 52000, 35000, 1900, 0, 0}, 57.0},
        {"n-Pentadecane", 774.0, 2.6, 1.2, {78000, 48000, 33000, 1700, 0, 0}, 57.0},
        {"n-Hexadecane", 881.0, 2.8, 1.2, {70000, 44000, 31000, 1500, 0, 0}, 57.0},
        {"n-Heptadecane", 985.0, 3.0, 1.2, {61000, 39000, 28000, 1300, 0, 0}, 57.0},
    };
    const double background[] = {1400, 900, 650, 420, 260, 210};
    Noise noise(42);

    ncwrite::AiaMassSpec run;
    run.experimentTitle = "Diesel-range hydrocarbons, SIM";
    run.operatorName = "Analyst 3";
    run.dateStamp = "20240320101500+0100";
    run.origin = "Zentrova example generator";
    run.methodFile = "SIM_HC6.M";
    run.scanFunction = "Selected Ion Detection";
    const double scanSeconds = 0.5;
    const int scans = static_cast<int>(18.0 * 60.0 / scanSeconds);
    for (int s = 0; s < scans; ++s) {
        ncwrite::AiaScan scan;
        scan.seconds = 60.0 + scanSeconds * s; // the MS starts after the solvent delay
        for (size_t m = 0; m < 6; ++m) {
            const double drift = 1.0 + 0.35 * scan.seconds / 1140.0;
            double counts = background[m] * drift;
            counts += std::sqrt(counts) * 2.0 * noise.Gauss();
            for (const Compound& c : compounds) {
                const PeakShape shape{c.name, c.apexSeconds, c.sigmaSeconds, c.tailing,
                                      c.response[m]};
                counts += ShapeAt(shape, scan.seconds) * (1.0 + 0.03 * noise.Gauss());
            }
            scan.points.push_back({masses[m], std::max(0.0, std::round(counts))});
        }
        run.scans.push_back(std::move(scan));
    }
    for (const Compound& c : compounds) {
        AiaPeak p;
        p.name = c.name;
        p.retentionSeconds = c.apexSeconds;
        p.startSeconds = c.apexSeconds - 4.0 * c.sigmaSeconds;
        p.endSeconds = c.apexSeconds + 4.0 * c.sigmaSeconds * c.tailing;
        p.baseStartSeconds = p.startSeconds;
        p.baseStopSeconds = p.endSeconds;
        p.baseStartValue = 0.0;
        p.baseStopValue = 0.0;
        p.ionMass = c.quantIon;
        run.peaks.push_back(p);
    }
    const ncwrite::Bytes bytes = ncwrite::AiaMassSpecWriter(run).Write();
    // The open sequence tells a mass-spectral file by the third byte of its
    // record count: it must not be 0.
    if (bytes.size() < 7 || bytes[6] == 0) {
        throw std::runtime_error(
            "the selected-ion example's record count would read as a chromatogram");
    }
    const std::string path = dir + "/EXAMPLE_SIM.CDF";
    gcsynth::SaveFile(path, bytes);
    return path;
}

const ExampleRegistration registration{{"aia", [](const std::string& dir) {
                                            return std::vector<std::string>{
                                                WriteAlkaneStandard(dir), WriteEssentialOil(dir),
                                                WriteSelectedIonRun(dir)};
                                        }}};

} // namespace
