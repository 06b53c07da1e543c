// Example runs of the text exports and of the fixed-header files with an
// appended peak table.
#include "tools/examples/ExampleRegistry.h"
#include "tools/examples/SyntheticGc.h"
#include "tools/writers/FixedHeaderWriter.h"
#include "tools/writers/TextRunWriter.h"

namespace {

std::vector<std::string> WriteTextExample(const std::string& dir) {
    gcsynth::TraceRecipe recipe;
    recipe.points = 1200; // 0.5 s a point
    recipe.minutes = 10.0;
    recipe.baseline = 5.0;
    recipe.drift = 2.5;
    recipe.noise = 0.04;
    recipe.seed = 7;
    recipe.peaks = gcsynth::LightMixPeaks(1.0, 250.0);
    // The narrowest peak's sigma grows from 0.6 s to 0.9 s, or from 1.2 to 1.8 points.
    for (gcsynth::PeakSpec& p : recipe.peaks) {
        p.sigmaMinutes *= 1.5; // wide enough for two points a second
    }
    const gcsynth::Trace trace = gcsynth::MakeTrace(recipe);

    writers::TextRun run;
    run.title = "Chromatogram data export";
    run.requestNumber = "2024-0314-07";
    run.method = "BTEX-FAST";
    run.sampleName = "BTEX check std 12";
    run.dateTime = "14-MAR-2024 11:20";
    // The recipe's 10 minutes in seconds; change both together.
    run.runLength = 600.0;
    run.points = trace.values;
    const std::string path = dir + "/text/BTEX12.TXT";
    gcsynth::SaveFile(path, writers::WriteTextRun(run));
    return {path};
}

std::vector<std::string> WriteFixedHeaderExample(const std::string& dir) {
    gcsynth::TraceRecipe recipe;
    recipe.points = 6000; // 10 points a second
    recipe.minutes = 10.0;
    recipe.baseline = 2.0;
    recipe.drift = 1.2;
    recipe.noise = 0.008;
    recipe.seed = 26;
    recipe.peaks = gcsynth::LightMixPeaks(1.05, 120.0);
    const gcsynth::Trace trace = gcsynth::MakeTrace(recipe);

    writers::FixedHeaderRun run;
    run.sampleName = "Lube oil blend, lot 7";
    run.dateTime = "14-MAR-2024 13:05:44";
    run.instrument = "GC-2 FID A";
    run.operatorName = "Synthetic";
    run.method = "!OILS-1";
    // Must equal points over seconds in the recipe: 6000 / 600 = 10.
    run.pointsPerSecond = 10.0f;
    for (double v : trace.values) {
        run.points.push_back(static_cast<float>(v));
    }
    // Counts all peaks, not just the named ones, so that a name points at its row in run.peaks.
    // The mix's third peak is unnamed, so benzene is the third name but carries number 4.
    uint16_t number = 1;
    for (const gcsynth::Trace::Peak& p : trace.peaks) {
        // Points count from 1.
        auto point = [](size_t i) { return static_cast<int32_t>(i + 1); };
        // The time is that of the apex's sample, not the recipe's exact apex, and it counts from 0
        // while the point numbers count from 1. Pentane at 0.92 x 1.05 = 0.966 minutes falls on
        // index 580, so it gets time 0.9667 and point 581.
        run.peaks.push_back({static_cast<float>(trace.MinutesAt(p.apex)), point(p.start),
                             static_cast<float>(p.startBaseline), point(p.apex), point(p.stop),
                             static_cast<float>(p.stopBaseline)});
        if (!p.name.empty()) {
            run.names.push_back({p.name, number});
        }
        ++number;
    }
    const std::string path = dir + "/fixedheader/OILS0007.DAT";
    gcsynth::SaveFile(path, writers::WriteFixedHeaderFile(run));
    return {path};
}

// Each registration runs at start-up and only stores the function; no trace is made until the
// family's write is called.
const ExampleRegistration textRegistration{{"text", WriteTextExample}};
const ExampleRegistration fixedRegistration{{"fixedheader", WriteFixedHeaderExample}};

} // namespace
