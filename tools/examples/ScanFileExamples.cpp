// An example GC/MS selected-ion run: EXAMPLE2.D/DATA.MS, a type "2" scan
// file of a PAH standard with 14 ions in every scan and a peak section after
// its scan records, and EXAMPLE2.D/EXAMPLE2.MAP, the ion map that names its
// ions by their exact masses. Synthetic data of our own making.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tools/examples/ExampleRegistry.h"
#include "tools/examples/SyntheticGc.h"
#include "tools/writers/ScanFileWriter.h"
#include "tools/writers/TypedChromatogramWriter.h"

namespace {

// Reproducible noise in 0 .. 1.
class Noise {
public:
    // The remainder runs from 0 to 1000000, so both 0 and 1 can come out.
    double Next() { return static_cast<double>(m_bits.Next() % 1000001) / 1000000.0; }

private:
    // The starting state must not be zero: xorshift turns zero into zero, and the noise would be
    // constant.
    gcsynth::Xorshift64 m_bits{0x9E3779B97F4A7C15ULL};
};

struct Ion {
    double setMass;   // as the run's ion list sets it (stored x 20)
    double exactMass; // the name the map gives it
};

// Each compound shows at its quantifier ion and, smaller, at its qualifier.
struct Compound {
    const char* name;
    double minutes;
    double quantMass, qualMass;
    double height; // abundance at the top, quantifier ion
    double qualRatio;
};

// Masses in kCompounds must be written with the same literals as setMass here, because Abundance
// compares them with ==. The order also matters: it sets the order of the pairs in a scan and
// which noise draw each ion gets.
const Ion kIons[] = {{127.1, 127.05}, {128.1, 128.06}, {151.1, 151.05}, {152.1, 152.06},
                     {153.1, 153.07}, {154.1, 154.08}, {165.1, 165.07}, {166.1, 166.08},
                     {176.1, 176.06}, {178.1, 178.08}, {200.1, 200.06}, {202.1, 202.08},
                     {226.1, 226.08}, {228.1, 228.09}};

const Compound kCompounds[] = {
    {"Naphthalene", 5.20, 128.1, 127.1, 412000, 0.13},
    {"Acenaphthylene", 7.05, 152.1, 151.1, 288000, 0.19},
    {"Acenaphthene", 7.32, 154.1, 153.1, 241000, 0.93},
    {"Fluorene", 8.15, 166.1, 165.1, 265000, 0.88},
    {"Phenanthrene", 9.70, 178.1, 176.1, 356000, 0.18},
    {"Anthracene", 9.78, 178.1, 176.1, 301000, 0.19},
    {"Fluoranthene", 11.55, 202.1, 200.1, 334000, 0.21},
    {"Pyrene", 11.95, 202.1, 200.1, 347000, 0.20},
    {"Benz[a]anthracene", 13.90, 228.1, 226.1, 219000, 0.27},
    {"Chrysene", 13.98, 228.1, 226.1, 236000, 0.26},
};

// 1440 scans at 0.5 s cover 12 minutes, so the last one starts just before 15.0 minutes, after
// chrysene at 13.98.
constexpr double kStartMin = 3.0;
constexpr double kScanSec = 0.5;
constexpr int kScans = 1440;
constexpr double kSigmaSec = 1.3;
constexpr double kBaseline = 180.0;

// Sums over the compounds because some share ions and overlap. At anthracene's apex, 9.78 minutes,
// phenanthrene is 4.8 s past its own; with the back sigma of 1.3 x 1.2 = 1.56 s it still adds
// about 3100 to ion 178.1. A mass that is neither of a compound's two ions gets ratio 0 and is
// skipped.
double Abundance(double mass, double minutes) {
    double y = 0.0;
    for (const Compound& c : kCompounds) {
        const double ratio = mass == c.quantMass ? 1.0 : mass == c.qualMass ? c.qualRatio : 0.0;
        if (ratio > 0.0) {
            const double dt = (minutes - c.minutes) * 60.0;
            const double sigma = dt > 0 ? kSigmaSec * 1.2 : kSigmaSec;
            y += ratio * c.height * std::exp(-0.5 * dt * dt / (sigma * sigma));
        }
    }
    return y;
}

std::string Fixed(double value, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::vector<std::string> WriteScanRun(const std::string& dir) {
    Noise noise;
    writers::ScanRun run;
    run.sampleName = "PAH mix, 1 ug/mL";
    run.comment = "SIM, 14 ions, dwell 30 ms";
    run.operatorName = "Zentrova examples";
    run.dateTime = "14 Mar 24  02:27 pm";
    run.method = "PAH_SIM.M";
    std::vector<double> baselineTic(kScans + 1, 0.0);
    for (int s = 0; s < kScans; ++s) {
        const double minutes = kStartMin + s * kScanSec / 60.0;
        writers::ScanRecord scan;
        // Rounded rather than cut, since the minutes are not exact in binary: scan 1 must give
        // 180500 ms, not 180499.
        scan.timeMs = static_cast<int32_t>(std::lround(minutes * 60000.0));
        double tic = 0.0;
        for (const Ion& ion : kIons) {
            // The baseline varies between 0.8 and 1.2 times kBaseline, that is 144 to 216, with
            // one draw for each ion in each scan.
            const double level =
                kBaseline * (0.8 + 0.4 * noise.Next()) + Abundance(ion.setMass, minutes);
            const uint16_t packed = writers::PackAbundance(level);
            scan.pairs.push_back({writers::StoredMass(ion.setMass), packed});
            // Sixteen bits cannot hold levels up to 412000 without loss, so the total adds the
            // unpacked values. It then matches the sum of the stored pairs, apart from the
            // fraction dropped by the cast below.
            tic += writers::UnpackAbundance(packed);
        }
        scan.tic = static_cast<int32_t>(tic);
        run.scans.push_back(std::move(scan));
    }

    // The peak report of the run, by total ion current.
    std::string peakLines;
    // The ion baselines average 180, so 14 of them give 2520 in the total.
    const double ticBaseline = kBaseline * std::size(kIons);
    for (const Compound& c : kCompounds) {
        writers::PeakRow row;
        row.retentionMin = c.minutes;
        row.name = c.name;
        // Computed from the compound table, not measured in the scans. The total ion current sees
        // both ions, so naphthalene's height is 412000 x 1.13 = 465560.
        row.height = c.height * (1.0 + c.qualRatio);
        // 2.3548 sigma is a Gaussian's width at half height, and 1.1 is the mean of the front
        // factor 1 and the back factor 1.2. This gives about 0.056 minutes.
        row.widthMin = 2.3548 * kSigmaSec * 1.1 / 60.0;
        // 2.5066 is the square root of 2 pi, which turns height times sigma into a Gaussian's
        // area. Sigma stays in seconds here, unlike in the width above.
        row.area = row.height * kSigmaSec * 1.1 * 2.5066;
        row.baseStartMin = c.minutes - 4.0 * kSigmaSec / 60.0;
        row.baseStopMin = c.minutes + 5.0 * kSigmaSec / 60.0;
        row.baseStartValue = ticBaseline;
        row.baseStopValue = ticBaseline;
        peakLines += writers::PeakLine(row, 10.0);
    }
    run.textAfterRecords = writers::ScanTextSections(peakLines, {});

    std::vector<std::pair<double, std::string>> map;
    for (const Ion& ion : kIons) {
        map.push_back({ion.setMass, Fixed(ion.exactMass, 2)});
    }
    const std::string data = dir + "/EXAMPLE2.D/DATA.MS";
    const std::string mapFile = dir + "/EXAMPLE2.D/EXAMPLE2.MAP";
    gcsynth::SaveFile(data, writers::ScanFileBytes(run));
    const std::string mapText = writers::IonMapText(map);
    gcsynth::SaveFile(mapFile, mapText);
    return {data, mapFile};
}

const ExampleRegistration kScanRun{{"gcms-scan-file", WriteScanRun}};

} // namespace
