// Example runs of the 0xAA55 chromatogram files: one with a companion result
// file (an 8-character name, so the result file's name drops its last
// character), one with its result table inside the data file.
#include <cmath>

#include "tools/examples/ExampleRegistry.h"
#include "tools/examples/SyntheticGc.h"
#include "tools/writers/AA55Writer.h"

namespace {

constexpr double kVoltsPerCount = 1e-6; // counts are microvolts

writers::AA55Run RunFrom(const gcsynth::Trace& trace, float interval, const std::string& sample) {
    writers::AA55Run run;
    run.sampleName = sample;
    run.method = "HC-SCREEN 40C-5-220C";
    run.dateTime = "14-MAR-2024 09:41:07";
    run.operatorName = "Synthetic";
    run.intervalSeconds = interval;
    run.voltsPerCount = kVoltsPerCount;
    run.fullScaleCount = 70000.0f;
    for (double v : trace.values) {
        run.counts.push_back(static_cast<int32_t>(std::lround(v)));
    }
    return run;
}

// Peak records with the baseline anchored at the peak's start and stop.
writers::ResultTable TableFrom(const gcsynth::Trace& trace, int16_t version) {
    writers::ResultTable table;
    table.version = version;
    for (const gcsynth::Trace::Peak& p : trace.peaks) {
        const auto seconds = [&trace](size_t i) {
            return static_cast<float>(trace.MinutesAt(i) * 60.0);
        };
        writers::ResultPeak peak;
        peak.name = p.name;
        peak.baseStart = seconds(p.start);
        peak.baseStop = seconds(p.stop);
        peak.retention = seconds(p.apex);
        peak.anchor1Time = peak.baseStart;
        peak.anchor2Time = peak.baseStop;
        peak.anchor1Value = static_cast<float>(p.startBaseline);
        peak.anchor2Value = static_cast<float>(p.stopBaseline);
        table.peaks.push_back(peak);
    }
    return table;
}

std::vector<std::string> WriteExamples(const std::string& dir) {
    const std::string folder = dir + "/aa55/";
    std::vector<std::string> written;

    gcsynth::TraceRecipe recipe;
    recipe.points = 3000; // 0.2 s a point over 10 minutes
    recipe.minutes = 10.0;
    recipe.baseline = 1500.0;
    recipe.drift = 800.0;
    recipe.noise = 12.0;
    recipe.seed = 55;
    recipe.peaks = gcsynth::LightMixPeaks(1.0, 55000.0);
    const gcsynth::Trace trace = gcsynth::MakeTrace(recipe);
    gcsynth::SaveFile(folder + "HCMIX001.DAT",
                      writers::WriteAA55File(RunFrom(trace, 0.2f, "Light HC mix 001")));
    gcsynth::SaveFile(folder + "RHCMIX00.DAT", writers::WriteResultTable(TableFrom(trace, 3)));
    written.push_back(folder + "HCMIX001.DAT");
    written.push_back(folder + "RHCMIX00.DAT");

    recipe.points = 2000; // 0.3 s a point
    recipe.seed = 56;
    recipe.peaks = gcsynth::LightMixPeaks(0.95, 30000.0);
    const gcsynth::Trace inline_ = gcsynth::MakeTrace(recipe);
    const Bytes data = writers::AppendResultSection(
        writers::WriteAA55File(RunFrom(inline_, 0.3f, "Light HC mix, table inside")),
        TableFrom(inline_, 2));
    gcsynth::SaveFile(folder + "INLINE01.DAT", data);
    written.push_back(folder + "INLINE01.DAT");
    return written;
}

const ExampleRegistration registration{{"aa55", WriteExamples}};

} // namespace
