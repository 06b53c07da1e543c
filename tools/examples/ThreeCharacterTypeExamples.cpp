// Example runs of the typed chromatogram files with three-character type
// strings: an LC run of type "130" (EXAMPLE130.CH), a GC run of type "179"
// (EXAMPLE179.D/FID1A.ch) and a GC run of type "181" on two detectors with
// the data system's CSV reports beside them (EXAMPLE181.D: FID1A.ch,
// TCD2B.ch, Report00.CSV, REPORT01.CSV, REPORT02.CSV). Synthetic, of our own
// making: the counts are the simulated trace divided by the file's scale.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tools/examples/ExampleRegistry.h"
#include "tools/examples/SyntheticGc.h"
#include "tools/writers/ThreeCharacterTypeWriter.h"
#include "tools/writers/TypedChromatogramWriter.h"

namespace {

// The header of a run of the given trace, starting at time 0.
writers::ThreeCharacterHeader HeaderFor(const std::string& type, const gcsynth::Trace& trace,
                                        uint16_t numerator, uint16_t denominator) {
    writers::ThreeCharacterHeader h;
    h.typeString = type;
    h.operatorName = "Zentrova examples";
    h.instrument = "GC-7";
    h.systemName = "Example bench";
    h.systemVersion = "Z.01.00";
    h.systemRevision = "Rev. 1";
    h.intervalNumerator = numerator;
    h.intervalDenominator = denominator;
    h.startTimeMs = 0.0;
    h.endTimeMs = trace.MinutesAt(trace.values.size() - 1) * 60000.0;
    return h;
}

std::vector<int32_t> Counts(const gcsynth::Trace& trace, double scale) {
    std::vector<int32_t> counts;
    for (double v : trace.values) {
        counts.push_back(static_cast<int32_t>(std::lround(v / scale)));
    }
    return counts;
}

// The report rows of a trace's peaks: apex time, half-height width, area
// (unit x s) and height above the baseline.
std::vector<writers::ReportRow> ReportRows(const std::vector<gcsynth::PeakSpec>& peaks) {
    std::vector<writers::ReportRow> rows;
    for (const gcsynth::PeakSpec& p : peaks) {
        writers::ReportRow row;
        row.retentionMin = p.apexMinutes;
        row.type = "BB";
        // The back half is 1.4 times wider than the front.
        row.widthMin = 1.1774 * p.sigmaMinutes * 2.4;
        row.height = p.height;
        row.area = p.height * p.sigmaMinutes * 60.0 * 1.2 * std::sqrt(2.0 * std::numbers::pi);
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> WriteType130(const std::string& dir) {
    // A UV detector at 254 nm over eight minutes, ten points a second.
    gcsynth::TraceRecipe recipe;
    recipe.points = 4800;
    recipe.minutes = 8.0;
    recipe.baseline = 1.5;
    recipe.drift = 3.0;
    recipe.noise = 0.02;
    recipe.seed = 130;
    recipe.peaks = {{1.15, 120.0, 0.020, "Uracil"},
                    {2.40, 260.0, 0.030, "Caffeine"},
                    {3.05, 45.0, 0.035, ""},
                    {4.20, 310.0, 0.040, "Phenol"},
                    {5.60, 180.0, 0.050, "Acetophenone"},
                    {7.10, 95.0, 0.060, "Toluene"}};
    const gcsynth::Trace trace = gcsynth::MakeTrace(recipe);
    writers::ThreeCharacterHeader h = HeaderFor("130", trace, 1, 10);
    h.fileKind = "LC DATA FILE";
    h.inlet = "LC";
    h.sampleName = "Reversed-phase test mix";
    h.dateTime = "14-Mar-24, 10:02:31";
    h.method = "RP_TESTMIX.M";
    h.unit = "mAU";
    h.signalName = "DAD1 A, Sig=254,4 Ref=off";
    h.instrument = "LC-3";
    h.scale = 1.0 / 4096.0;
    const std::string path = dir + "/EXAMPLE130.CH";
    gcsynth::SaveFile(
        path, writers::ThreeCharacterFile(h, writers::BlockDeltaData(Counts(trace, h.scale))));
    return {path};
}

std::vector<std::string> WriteType179(const std::string& dir) {
    // A flame ionisation detector at 20 points a second over ten minutes.
    gcsynth::TraceRecipe recipe;
    recipe.points = 12000;
    recipe.minutes = 10.0;
    recipe.baseline = 4.0;
    recipe.drift = 6.0;
    recipe.noise = 0.05;
    recipe.seed = 179;
    recipe.peaks = gcsynth::LightMixPeaks(1.0, 850.0);
    const gcsynth::Trace trace = gcsynth::MakeTrace(recipe);
    writers::ThreeCharacterHeader h = HeaderFor("179", trace, 1, 20);
    h.sampleName = "Light hydrocarbon mix, 100 ppm";
    h.dateTime = "14-Mar-24, 11:47:09";
    h.method = "LIGHT_HC.M";
    h.signalName = "FID1A, Front Signal";
    h.scale = 1.0 / 7680.0;
    std::vector<double> counts;
    for (int32_t c : Counts(trace, h.scale)) {
        counts.push_back(c);
    }
    const std::string path = dir + "/EXAMPLE179.D/FID1A.ch";
    gcsynth::SaveFile(path, writers::ThreeCharacterFile(h, writers::DoublePointData(counts)));
    return {path};
}

std::vector<std::string> WriteType181(const std::string& dir) {
    // Permanent gases and light solvents on two detectors, five points a
    // second over twelve minutes; the thermal conductivity detector reads
    // in units of 25 microvolts.
    const std::string folder = dir + "/EXAMPLE181.D/";
    std::vector<std::string> written;
    struct Channel {
        const char* file;
        const char* unit;
        double baseline, drift, noise;
        uint32_t seed;
        std::vector<gcsynth::PeakSpec> peaks;
    };
    const Channel channels[] = {
        {"FID1A.ch",
         "pA",
         5.0,
         4.0,
         0.08,
         1811,
         {{1.60, 210.0, 0.015, ""},
          {2.85, 7600.0, 0.020, ""},
          {4.05, 150.0, 0.025, ""},
          {6.70, 42.0, 0.030, ""},
          {9.20, 3.5, 0.035, ""}}},
        {"TCD2B.ch",
         "25 uV",
         20.0,
         1.5,
         0.05,
         1812,
         {{0.95, 35.0, 0.012, ""}, {2.85, 440.0, 0.022, ""}}},
    };
    std::vector<std::string> signals;
    for (size_t k = 0; k < 2; ++k) {
        const Channel& c = channels[k];
        gcsynth::TraceRecipe recipe;
        recipe.points = 3600;
        recipe.minutes = 12.0;
        recipe.baseline = c.baseline;
        recipe.drift = c.drift;
        recipe.noise = c.noise;
        recipe.seed = c.seed;
        recipe.peaks = c.peaks;
        const gcsynth::Trace trace = gcsynth::MakeTrace(recipe);
        writers::ThreeCharacterHeader h = HeaderFor("181", trace, 10000, 50000);
        h.sampleName = "Solvent vapour DFX-12";
        h.dateTime = "15-Mar-24, 08:30:44";
        h.method = "GASES_VALVE.M";
        h.unit = c.unit;
        h.signalName = "";
        h.scale = 1.0 / 7680.0;
        std::vector<int64_t> counts;
        for (int32_t v : Counts(trace, h.scale)) {
            counts.push_back(v);
        }
        writers::FileBytes data = writers::SignedSecondDifferenceData(counts);
        // As the data system writes them, one more word after the last point.
        data.push_back(0), data.push_back(0);
        gcsynth::SaveFile(folder + c.file, writers::ThreeCharacterFile(h, data));
        written.push_back(folder + c.file);

        char report[32];
        std::snprintf(report, sizeof report, "REPORT%02zu.CSV", k + 1);
        gcsynth::SaveFile(folder + report,
                          writers::Utf16WithMark(writers::SignalReportText(ReportRows(c.peaks))));
        written.push_back(folder + report);
        const std::string name = c.file;
        signals.push_back(name.substr(0, 4) + " " + name.substr(4, 1) + ", ");
    }
    gcsynth::SaveFile(folder + "Report00.CSV", writers::Utf16WithMark(writers::ReportOverviewText(
                                                   "Solvent vapour DFX-12", signals)));
    written.push_back(folder + "Report00.CSV");
    return written;
}

const ExampleRegistration kTyped130{{"typed-chromatogram-130", WriteType130}};
const ExampleRegistration kTyped179{{"typed-chromatogram-179", WriteType179}};
const ExampleRegistration kTyped181{{"typed-chromatogram-181", WriteType181}};

} // namespace
