// Opening AIA files and building the AIA ion table, on files held in memory
// (so the disk is left out): long synthetic runs made by the netCDF writer
// and the real instrument files when they are there. Each reader is paired
// with a ".peer" entry that only decodes, in one plain pass, the columns the
// reader must read; the ratio of the two is the reader's overhead over that
// floor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchDocuments.h"
#include "bench/BenchRegistry.h"
#include "bench/SyntheticRuns.h"
#include "readers/scans/ScanAccess.h"

namespace {

using benchdocs::Column;
using benchdocs::OpenedRun;

// The columns that a reader of these bytes cannot avoid reading, found
// before timing; empty when one of them is missing.
std::vector<Column> Columns(const Bytes& bytes,
                            const std::vector<std::vector<std::string>>& choices) {
    std::vector<Column> columns;
    for (const auto& names : choices) {
        std::optional<Column> found;
        for (const std::string& name : names) {
            if ((found = benchdocs::FindColumn(bytes, name))) {
                break;
            }
        }
        if (!found) {
            return {};
        }
        columns.push_back(*found);
    }
    return columns;
}

// What the document needs of a chromatogram (the signal) and of a
// mass-spectral run (scan times and total ion current), and what the ion
// table needs (every mass and intensity).
const std::vector<std::vector<std::string>> kChromatogramColumns = {
    {"ordinate_values", "total_intensity"}};
const std::vector<std::vector<std::string>> kMassSpecColumns = {{"scan_acquisition_time"},
                                                                {"total_intensity"}};
const std::vector<std::vector<std::string>> kIonColumns = {{"mass_values"}, {"intensity_values"}};

void Open(benchmark::State& state, OpenedRun& run) {
    if (!run.result || run.doc->m_lPoints <= 0) {
        state.SkipWithError("the file does not open with points");
        return;
    }
    // The document is made and destroyed outside the timing (NewDocument
    // measures that): the open alone is timed.
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = run.fixture.MakeDocument(run.path);
        state.ResumeTiming();
        const BOOL result = doc->OpenDataFile();
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(doc->m_pdSignal.data());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(run.bytes->size()));
    state.counters["points"] = run.doc->m_lPoints;
}

void DecodeFloor(benchmark::State& state, const Bytes& bytes,
                 const std::vector<std::vector<std::string>>& names) {
    const std::vector<Column> columns = Columns(bytes, names);
    if (columns.empty()) {
        state.SkipWithError("a column the reader reads is missing");
        return;
    }
    for (auto _ : state) {
        for (const Column& c : columns) {
            std::vector<double> values = benchdocs::DecodeColumn(bytes, c);
            benchmark::DoNotOptimize(values.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}

void IonTable(benchmark::State& state, OpenedRun& run) {
    if (!run.result || !run.doc->m_bAiaMS) {
        state.SkipWithError("not an AIA mass-spectral run");
        return;
    }
    CKelvorinDoc& doc = *run.doc;
    for (auto _ : state) {
        doc.BuildAiaIonTable();
        benchmark::DoNotOptimize(doc.m_pplIonAbund[1].data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(run.bytes->size()));
    state.counters["ions"] = doc.m_nIons;
    state.counters["scans"] = doc.m_lPoints;
}

// The same bytes as a file on disk, in a folder removed at exit, for the
// entries that read through the real file system.
class DiskCopies {
public:
    ~DiskCopies() {
        std::error_code ec;
        if (!m_dir.empty()) {
            std::filesystem::remove_all(m_dir, ec);
        }
    }
    std::string Put(const std::string& name, const Bytes& bytes) {
        if (m_dir.empty()) {
            char pattern[] = "/tmp/zentrova-bench-XXXXXX";
            if (const char* made = mkdtemp(pattern)) {
                m_dir = made;
            }
        }
        const std::string path = m_dir + "/" + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return out ? path : std::string();
    }

private:
    std::string m_dir;
};

DiskCopies& Disk() {
    static DiskCopies copies;
    return copies;
}

// A document that reads from the disk: the in-memory run's settings and user
// interface, the real file system.
struct DiskDocument {
    explicit DiskDocument(OpenedRun& run, const std::string& name) : fixture(run.fixture) {
        path = Disk().Put(name, *run.bytes);
    }
    std::unique_ptr<CKelvorinDoc> Make() {
        DocumentContext context = fixture.Context();
        context.files = &disk;
        auto doc = std::make_unique<CKelvorinDoc>(context);
        doc->SetPathName(path);
        return doc;
    }
    DocumentFixture& fixture;
    DiskFileSystem disk;
    std::string path;
};

// One whole read of the file from the disk (the page cache, once warm): what
// every open of the file through the real file system costs.
void ReadWholeFile(benchmark::State& state, OpenedRun& run, const std::string& name) {
    DiskDocument on(run, name);
    for (auto _ : state) {
        auto file = on.disk.Open(on.path);
        benchmark::DoNotOptimize(file.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(run.bytes->size()));
}

void OpenFromDisk(benchmark::State& state, OpenedRun& run, const std::string& name) {
    DiskDocument on(run, name);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = on.Make();
        state.ResumeTiming();
        const BOOL result = doc->OpenDataFile();
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(run.bytes->size()));
}

void IonTableFromDisk(benchmark::State& state, OpenedRun& run, const std::string& name) {
    DiskDocument on(run, name);
    auto doc = on.Make();
    doc->OpenDataFile();
    for (auto _ : state) {
        doc->BuildAiaIonTable();
        benchmark::DoNotOptimize(doc->m_pplIonAbund[1].data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(run.bytes->size()));
}

// A 138 MiB full-scan run on the disk (20,000 scans of 600 points on
// 12-byte records), written once into the folder of the disk copies; empty
// when it cannot be written.
const std::string& LargeFullScanPath() {
    static const std::string path = [] {
        const std::string p = Disk().Put("FULLSCAN.CDF", Bytes{});
        return !p.empty() && benchruns::WriteStreamedMsFile(p, {20000, 600, true, false})
                   ? p
                   : std::string();
    }();
    return path;
}

// A type "2" scan file of 42,000 scans of 600 pairs (98 MiB) on the disk.
const std::string& LargeScanFilePath() {
    static const std::string path = Disk().Put("SCANFILE.MS", benchruns::ScanFile(42000, 600));
    return path;
}

// A document opened from the disk, as the viewer holds it once the file is
// open; null when it does not open with scans.
std::unique_ptr<CKelvorinDoc> OpenedFromDisk(DocumentFixture& fixture, DiskFileSystem& disk,
                                             const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    DocumentContext context = fixture.Context();
    context.files = &disk;
    auto doc = std::make_unique<CKelvorinDoc>(context);
    doc->SetPathName(path);
    if (!doc->OpenDataFile() || doc->m_lPoints < 1) {
        return nullptr;
    }
    return doc;
}

// The mass spectrum of one scan of a large run once the file is open: what
// a middle-click on a trace costs before the window draws.
void SpectrumOfOpenFile(benchmark::State& state, const std::string& path) {
    DocumentFixture fixture;
    DiskFileSystem disk;
    auto doc = OpenedFromDisk(fixture, disk, path);
    if (!doc) {
        state.SkipWithError("the run does not open");
        return;
    }
    const auto scan = static_cast<int32_t>(std::min<int64_t>(state.range(0), doc->m_lPoints));
    size_t pairs = 0;
    for (auto _ : state) {
        const auto spectrum = ReadScanSpectrum(*doc, scan);
        pairs = spectrum ? spectrum->pairs.size() : 0;
        benchmark::DoNotOptimize(pairs);
    }
    if (pairs == 0) {
        state.SkipWithError("the scan has no pairs");
    }
    state.counters["pairs"] = static_cast<double>(pairs);
}

// One mass window (m/z 91) over every point of a large run once it is open,
// as Select Ion builds it: the scan cursor's pass over the file, in pieces on
// the machine's cores.
void MassWindowOfOpenFile(benchmark::State& state, const std::string& path) {
    DocumentFixture fixture;
    DiskFileSystem disk;
    auto doc = OpenedFromDisk(fixture, disk, path);
    if (!doc) {
        state.SkipWithError("the run does not open");
        return;
    }
    const int32_t scans = doc->m_lPoints;
    std::vector<double> sums(static_cast<size_t>(scans) + 1);
    std::vector<float> minutes(static_cast<size_t>(scans) + 1);
    std::optional<int32_t> read;
    for (auto _ : state) {
        std::fill(sums.begin(), sums.end(), 0.0);
        auto cursor = OpenScanCursor(*doc);
        read = cursor ? cursor->SumWindowDirect(90.7f, 91.7f, scans, sums.data(), minutes.data())
                      : std::nullopt;
        benchmark::DoNotOptimize(sums.data());
    }
    if (read != scans) {
        state.SkipWithError("the pass did not read every scan");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

// The open of the large full-scan run: it reads the header, the scan times
// and the total ion current, not the points.
void OpenLargeFromDisk(benchmark::State& state) {
    const std::string& path = LargeFullScanPath();
    if (path.empty()) {
        state.SkipWithError("the file cannot be written");
        return;
    }
    DocumentFixture fixture;
    DiskFileSystem disk;
    int32_t points = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentContext context = fixture.Context();
        context.files = &disk;
        auto doc = std::make_unique<CKelvorinDoc>(context);
        doc->SetPathName(path);
        state.ResumeTiming();
        const BOOL result = doc->OpenDataFile();
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        points = doc->m_lPoints;
        doc.reset();
        state.ResumeTiming();
    }
    if (points != 20000) {
        state.SkipWithError("the run does not open with its 20,000 scans");
    }
    state.counters["points"] = points;
}

// Long GC runs over one hour: 60,000 points (about 17 Hz), 360,000 (100 Hz),
// 3,600,000 (1 kHz) and 10,000,000 (2.8 kHz), each with 300 named peaks.
constexpr int kPeaks = 300;
const size_t kSamples[] = {60000, 360000, 3600000, 10000000};
// Selected-ion runs of ten ions.
const int kScans[] = {2000, 20000};
constexpr int kIons = 10;

void Register() {
    const auto unit = benchmark::kMicrosecond;
    benchmark::RegisterBenchmark("NewDocument", [](benchmark::State& state) {
        DocumentFixture fixture;
        for (auto _ : state) {
            auto doc = fixture.MakeDocument();
            benchmark::DoNotOptimize(doc.get());
        }
    })->Unit(unit);

    for (size_t samples : kSamples) {
        const std::string tail = "/chrom/" + std::to_string(samples);
        benchmark::RegisterBenchmark(("OpenDataFile" + tail).c_str(), [samples](
                                                                          benchmark::State& state) {
            Open(state, benchdocs::LongGcRun(samples, kPeaks));
        })->Unit(unit);
        benchmark::RegisterBenchmark(("OpenDataFile.peer" + tail).c_str(),
                                     [samples](benchmark::State& state) {
                                         DecodeFloor(state,
                                                     *benchdocs::LongGcRun(samples, kPeaks).bytes,
                                                     kChromatogramColumns);
                                     })
            ->Unit(unit);
    }
    for (int scans : kScans) {
        const std::string tail = "/sim/" + std::to_string(scans) + "x" + std::to_string(kIons);
        benchmark::RegisterBenchmark(("OpenDataFile" + tail).c_str(), [scans](
                                                                          benchmark::State& state) {
            Open(state, benchdocs::SelectedIonRun(scans, kIons));
        })->Unit(unit);
        benchmark::RegisterBenchmark(("OpenDataFile.peer" + tail).c_str(), [scans](benchmark::State&
                                                                                       state) {
            DecodeFloor(state, *benchdocs::SelectedIonRun(scans, kIons).bytes, kMassSpecColumns);
        })->Unit(unit);
        benchmark::RegisterBenchmark(("BuildAiaIonTable" + tail).c_str(),
                                     [scans](benchmark::State& state) {
                                         IonTable(state, benchdocs::SelectedIonRun(scans, kIons));
                                     })
            ->Unit(unit);
        benchmark::RegisterBenchmark(
            ("BuildAiaIonTable.peer" + tail).c_str(),
            [scans](benchmark::State& state) {
                DecodeFloor(state, *benchdocs::SelectedIonRun(scans, kIons).bytes, kIonColumns);
            })
            ->Unit(unit);
    }

    // Through the real file system: the whole-file read that each open costs,
    // beside the open and the ion table read from disk.
    const auto longRun = [] { return std::ref(benchdocs::LongGcRun(3600000, kPeaks)); };
    const auto simRun = [] { return std::ref(benchdocs::SelectedIonRun(20000, kIons)); };
    benchmark::RegisterBenchmark("ReadWholeFile/chrom/3600000", [=](benchmark::State& state) {
        ReadWholeFile(state, longRun(), "LONGRUN.CDF");
    })->Unit(unit);
    benchmark::RegisterBenchmark("OpenDataFile.disk/chrom/3600000", [=](benchmark::State& state) {
        OpenFromDisk(state, longRun(), "LONGRUN.CDF");
    })->Unit(unit);
    benchmark::RegisterBenchmark("ReadWholeFile/sim/20000x10", [=](benchmark::State& state) {
        ReadWholeFile(state, simRun(), "SIMRUN.CDF");
    })->Unit(unit);
    benchmark::RegisterBenchmark("OpenDataFile.disk/sim/20000x10", [=](benchmark::State& state) {
        OpenFromDisk(state, simRun(), "SIMRUN.CDF");
    })->Unit(unit);
    benchmark::RegisterBenchmark(
        "BuildAiaIonTable.disk/sim/20000x10",
        [=](benchmark::State& state) { IonTableFromDisk(state, simRun(), "SIMRUN.CDF"); })
        ->Unit(unit);

    benchmark::RegisterBenchmark("OpenDataFile.disk/fullscan/20000x600", OpenLargeFromDisk)
        ->Unit(unit);
    benchmark::RegisterBenchmark(
        "ReadScanSpectrum.disk/fullscan/20000x600",
        [](benchmark::State& state) { SpectrumOfOpenFile(state, LargeFullScanPath()); })
        ->Arg(1)
        ->Arg(10000)
        ->Arg(19999)
        ->Unit(unit);
    benchmark::RegisterBenchmark(
        "ReadScanSpectrum.disk/scanfile/42000x600",
        [](benchmark::State& state) { SpectrumOfOpenFile(state, LargeScanFilePath()); })
        ->Arg(1)
        ->Arg(21000)
        ->Arg(41999)
        ->Unit(unit);
    benchmark::RegisterBenchmark(
        "SumMassWindow.disk/fullscan/20000x600",
        [](benchmark::State& state) { MassWindowOfOpenFile(state, LargeFullScanPath()); })
        ->Unit(unit);
    benchmark::RegisterBenchmark(
        "SumMassWindow.disk/scanfile/42000x600",
        [](benchmark::State& state) { MassWindowOfOpenFile(state, LargeScanFilePath()); })
        ->Unit(unit);

    // The real files, read once here; absent folders register nothing.
    for (const char* folder : {"aia-chrom", "aia-ms"}) {
        const bool massSpec = std::string(folder) == "aia-ms";
        for (auto& [name, bytes] : benchdocs::RealFiles(folder)) {
            auto run = std::shared_ptr<OpenedRun>(
                benchdocs::OpenInMemory(std::move(bytes), "/data/" + name));
            const std::string tail = "/real/" + std::string(folder) + "/" + name;
            benchmark::RegisterBenchmark(("OpenDataFile" + tail).c_str(),
                                         [run](benchmark::State& state) { Open(state, *run); })
                ->Unit(unit);
            benchmark::RegisterBenchmark(("OpenDataFile.peer" + tail).c_str(), [run, massSpec](
                                                                                   benchmark::State&
                                                                                       state) {
                DecodeFloor(state, *run->bytes, massSpec ? kMassSpecColumns : kChromatogramColumns);
            })->Unit(unit);
            benchmark::RegisterBenchmark(
                ("ReadWholeFile" + tail).c_str(),
                [run, name = name](benchmark::State& state) { ReadWholeFile(state, *run, name); })
                ->Unit(unit);
            benchmark::RegisterBenchmark(
                ("OpenDataFile.disk" + tail).c_str(),
                [run, name = name](benchmark::State& state) { OpenFromDisk(state, *run, name); })
                ->Unit(unit);
            if (massSpec) {
                benchmark::RegisterBenchmark(("BuildAiaIonTable.disk" + tail).c_str(),
                                             [run, name = name](benchmark::State& state) {
                                                 IonTableFromDisk(state, *run, name);
                                             })
                    ->Unit(unit);
                benchmark::RegisterBenchmark(
                    ("BuildAiaIonTable" + tail).c_str(),
                    [run](benchmark::State& state) { IonTable(state, *run); })
                    ->Unit(unit);
                benchmark::RegisterBenchmark(("BuildAiaIonTable.peer" + tail).c_str(),
                                             [run](benchmark::State& state) {
                                                 DecodeFloor(state, *run->bytes, kIonColumns);
                                             })
                    ->Unit(unit);
            }
        }
    }
}

const benchregistry::Registration registration{"reading", Register};

} // namespace
