// zentrova-bench: the hot paths of reading, preparing and drawing a run,
// each beside its ".peer" entry. Google Benchmark's options apply
// (--benchmark_filter, --benchmark_repetitions, --benchmark_format ...).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bench/BenchRegistry.h"
#include "bench/SyntheticRuns.h"

namespace benchregistry {

// The list is a function-local static, built on the first call, so Registration objects in other
// source files can add to it during static initialization, whatever order those files are
// initialized in.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

} // namespace benchregistry

namespace {

std::string CpuModel() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        // Only the first match counts: a line "model name : X" gives "X". Without such a line, or
        // without the file, the result is "unknown".
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos
                       ? line
                       : line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    }
    return "unknown";
}

} // namespace

int main(int argc, char** argv) {
    // Initialize takes the options it knows out of argv, so whatever remains is reported as an
    // error before any entry registers.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::AddCustomContext("cpu_model", CpuModel());
    benchmark::AddCustomContext("hardware_threads",
                                std::to_string(std::thread::hardware_concurrency()));
    const std::string realdata = benchruns::RealDataDir();
    std::error_code ec;
    // With ec passed, a failed lookup counts as no folder instead of throwing.
    if (realdata.empty() || !std::filesystem::is_directory(realdata, ec)) {
        std::fprintf(stderr,
                     "No real-data folder at \"%s\": the real-file benchmarks are left out.\n",
                     realdata.c_str());
    } else {
        benchmark::AddCustomContext("realdata", realdata);
    }
    // Must come before RunSpecifiedBenchmarks, which runs only what is registered by then.
    for (const auto& entry : benchregistry::Entries()) {
        entry.registerAll();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
