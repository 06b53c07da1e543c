// Example runs of the file sets beside a .AIF run file: an AIF set (header,
// 24-bit raw counts and peaks as .i11, .r11, .p11) and an R set with two
// channels, R01 in gain-ranged 16-bit words and R02 in 24-bit samples.
#include <algorithm>
#include <cmath>

#include "tools/examples/ExampleRegistry.h"
#include "tools/examples/ExampleRuns.h"
#include "tools/examples/SyntheticGc.h"
#include "tools/writers/AifSetWriter.h"

namespace {

constexpr double kCountScale = 0.23842; // a raw count in the signal's unit

std::vector<writers::RunSetPeak> PeaksFrom(const gcsynth::Trace& trace) {
    std::vector<writers::RunSetPeak> peaks;
    for (const gcsynth::Trace::Peak& p : trace.peaks) {
        // Positions count from the first point, which lies one interval in.
        peaks.push_back({p.name, static_cast<float>(p.start + 1), static_cast<float>(p.stop + 1),
                         static_cast<float>(p.apex + 1), static_cast<float>(p.startBaseline),
                         static_cast<float>(p.stopBaseline)});
    }
    return peaks;
}

// Header, raw counts and peaks all come from one AifSetRun, so the three files agree with each
// other.
std::vector<std::string> WriteAifSet(const std::string& dir) {
    const writers::AifSetRun run = examples::WaxBlendAif();
    const std::string base = dir + "/aif/WAXRUN";
    gcsynth::SaveFile(base + ".AIF", writers::WriteAifRunFile("WAXRUN"));
    gcsynth::SaveFile(base + ".i11", writers::WriteAifHeader(run));
    gcsynth::SaveFile(base + ".r11", writers::WriteAifRaw(run));
    gcsynth::SaveFile(base + ".p11", writers::WriteAifPeaks(run));
    return {base + ".AIF", base + ".i11", base + ".r11", base + ".p11"};
}

} // namespace

namespace examples {

// Builds the run without touching the disk. The fixed seed makes repeated calls return equal data,
// so a caller gets the same values that WriteAifSet stores.
writers::AifSetRun WaxBlendAif() {
    gcsynth::TraceRecipe recipe;
    recipe.points = 4000;
    recipe.minutes = 20.0;
    recipe.baseline = 2000.0;
    recipe.drift = 1500.0;
    recipe.noise = 15.0;
    recipe.seed = 11;
    recipe.peaks = gcsynth::LightMixPeaks(2.1, 150000.0);
    const gcsynth::Trace trace = gcsynth::MakeTrace(recipe);

    writers::AifSetRun run;
    run.sampleName = "Paraffin wax blend A";
    run.date = "03/14/24";
    run.time = "10:15:00";
    // Repeats recipe.minutes; the two must change together, or the header would no longer fit the
    // spacing of the counts.
    run.runTimeMinutes = 20.0f;
    // A level of 2000 becomes 2000 / 0.23842, rounded to 8389. The clamp keeps counts within
    // unsigned 24 bits, so a negative value would become 0 instead of wrapping in the cast. The L
    // suffixes match lround's long, since std::clamp needs one type for its arguments.
    for (double v : trace.values) {
        run.counts.push_back(
            static_cast<uint32_t>(std::clamp(std::lround(v / kCountScale), 0L, 0xFFFFFFL)));
    }
    run.peaks = PeaksFrom(trace);
    return run;
}

} // namespace examples

namespace {

std::vector<std::string> WriteRSet(const std::string& dir) {
    const std::string base = dir + "/rset/GASOLINE";
    std::vector<std::string> written = {base + ".AIF"};
    gcsynth::SaveFile(base + ".AIF", writers::WriteAifRunFile("GASOLINE"));

    struct Channel {
        const char* extension;
        const char* sample;
        writers::RSampleEncoding encoding;
        double height;
        uint32_t seed;
    };
    // The channels share peak times and widths, so their peak positions are the same; the heights
    // and the noise seeds differ.
    const Channel channels[] = {
        {"01", "Regular gasoline, front FID", writers::RSampleEncoding::kGainRanged16, 900000.0,
         101},
        {"02", "Regular gasoline, back FID", writers::RSampleEncoding::k24Bit, 500000.0, 102},
    };
    for (const Channel& c : channels) {
        gcsynth::TraceRecipe recipe;
        recipe.points = 3000;
        recipe.minutes = 15.0;
        recipe.baseline = 800.0;
        recipe.drift = 600.0;
        recipe.noise = 6.0;
        recipe.seed = c.seed;
        recipe.peaks = gcsynth::LightMixPeaks(1.6, c.height);
        const gcsynth::Trace trace = gcsynth::MakeTrace(recipe);

        writers::RSetRun run;
        run.sampleName = c.sample;
        run.runTimeMinutes = 15.0f;
        run.encoding = c.encoding;
        // Nothing is clamped here, so the heights above must suit the encoding. The 24-bit channel
        // peaks near 501000, which becomes a count of about 2.1 million, below the signed 24-bit
        // limit of 8388607.
        for (double v : trace.values) {
            // Gain-ranged words hold the value itself, 24-bit samples a count.
            const double stored =
                c.encoding == writers::RSampleEncoding::k24Bit ? v / kCountScale : v;
            run.samples.push_back(static_cast<int32_t>(std::lround(stored)));
        }
        run.peaks = PeaksFrom(trace);
        const std::string ext = c.extension;
        gcsynth::SaveFile(base + ".R" + ext, writers::WriteRRaw(run));
        gcsynth::SaveFile(base + ".i" + ext, writers::WriteRHeader(run));
        gcsynth::SaveFile(base + ".p" + ext, writers::WriteRPeaks(run));
        written.insert(written.end(), {base + ".R" + ext, base + ".i" + ext, base + ".p" + ext});
    }
    return written;
}

// Within this file objects are constructed in order of definition, so "aif" enters the list before
// "rset".
const ExampleRegistration aifRegistration{{"aif", WriteAifSet}};
const ExampleRegistration rsetRegistration{{"rset", WriteRSet}};

} // namespace
