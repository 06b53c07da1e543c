// An example run of the block-chained 0x9998 chromatogram files: one point a
// second over half an hour, so the data chain runs over fifteen blocks.
#include <cmath>

#include "tools/examples/ExampleRegistry.h"
#include "tools/examples/SyntheticGc.h"
#include "tools/writers/Block9998Writer.h"

namespace {

std::vector<std::string> WriteExamples(const std::string& dir) {
    gcsynth::TraceRecipe recipe;
    recipe.points = 1800;
    recipe.minutes = 30.0;
    recipe.baseline = 5000.0;
    recipe.drift = 3000.0;
    recipe.noise = 40.0;
    recipe.seed = 9998;
    // At one point a second the peaks need to be wide: spread the mix.
    recipe.peaks = gcsynth::LightMixPeaks(3.0, 400000.0);
    for (gcsynth::PeakSpec& p : recipe.peaks) {
        p.sigmaMinutes *= 1.6;
    }
    const gcsynth::Trace trace = gcsynth::MakeTrace(recipe);

    writers::Block9998Run run;
    run.sampleName = "Diesel range std 3";
    run.method = "DRO-30MIN";
    run.dateTime = "2024-03-14 10:02:55";
    run.operatorName = "Synthetic";
    run.dataOrigin = "Zentrova example generator";
    run.startMaximum = 0;
    for (double v : trace.values) {
        run.points.push_back(static_cast<int32_t>(std::lround(v)));
    }
    const std::string path = dir + "/block9998/DRO0003.DAT";
    gcsynth::SaveFile(path, writers::WriteBlock9998File(run));
    return {path};
}

const ExampleRegistration registration{{"block9998", WriteExamples}};

} // namespace
