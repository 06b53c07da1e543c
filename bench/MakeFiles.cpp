// zentrova-bench-files [--large] [--gigabyte] DIR: writes the synthetic files
// that bench/compare times. Prints the path of each file written.
//
// Without options: a one-hour GC run of 3,600,000 points with 300 named
// peaks, and a selected-ion run of 20,000 scans of ten ions (the files of
// the comparison with ncdump).
// --large: the large files of the comparison with the libnetcdf peer and
// cat: AIA chromatograms of 1e5, 1e6 and 1e7 points; AIA GC/MS full-scan
// runs of about 30 and 150 MB (600 points a scan, 12-byte records) and the
// 150 MB one with double masses (16-byte records); selected-ion runs of
// about 30 and 100 MB (the most scans the viewer holds, of the most ions);
// and a scan file (type "2") of about 100 MB.
// --gigabyte: also a full-scan run of about 1 GB.
//
// zentrova-bench-files --held FILE...: how the page cache holds each file,
// as the passes over every point ask it: how many of its 2 MiB blocks the
// system maps in at once (the passes read those where they lie and copy
// the others). Reading a file not in the page cache brings it in.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/SyntheticRuns.h"
#include "platform/Files.h"

namespace {

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "zentrova-bench-files: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

bool Stream(const std::string& path, const benchruns::StreamedMsRun& run) {
    if (!benchruns::WriteStreamedMsFile(path, run)) {
        std::fprintf(stderr, "zentrova-bench-files: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// One line for each file: its blocks mapped at once, of its whole blocks.
int TellHowHeld(int argc, char** argv) {
    DiskFileSystem disk;
    bool ok = argc > 2;
    for (int i = 2; i < argc; ++i) {
        const std::unique_ptr<CFile> file = disk.Open(argv[i]);
        if (!file) {
            std::fprintf(stderr, "zentrova-bench-files: cannot open %s\n", argv[i]);
            ok = false;
            continue;
        }
        const CFileContent& content = *file->SharedContent();
        const int64_t blocks = content.Length() / CFileContent::kLargeBlock;
        int64_t atOnce = 0;
        for (int64_t b = 0; b < blocks; ++b) {
            atOnce += content.MapsBlockAtOnce(b * CFileContent::kLargeBlock) ? 1 : 0;
        }
        std::printf("%s: %lld of %lld blocks of 2 MiB mapped at once\n", argv[i],
                    static_cast<long long>(atOnce), static_cast<long long>(blocks));
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--held") {
        return TellHowHeld(argc, argv);
    }
    bool large = false, gigabyte = false;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--large") {
            large = true;
        } else if (arg == "--gigabyte") {
            large = gigabyte = true;
        } else if (arg == "--help" || arg == "-h" || !dir.empty()) {
            dir.clear();
            break;
        } else {
            dir = arg;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: zentrova-bench-files [--large] [--gigabyte] DIR\n"
                             "       zentrova-bench-files --held FILE...\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    if (!large) {
        ok = Save(dir + "/chrom-3600000pts.cdf", benchruns::LongGcFile(3600000, 300)) && ok;
        ok = Save(dir + "/sim-20000scans.cdf", benchruns::SelectedIonFile(20000, 10)) && ok;
        return ok ? 0 : 1;
    }
    for (const size_t points : {size_t{100000}, size_t{1000000}, size_t{10000000}}) {
        ok = Save(dir + "/chrom-" + std::to_string(points) + "pts.cdf",
                  benchruns::LongGcFile(points, 300)) &&
             ok;
    }
    ok = Stream(dir + "/fullscan-30MB.cdf", {4000, 600, true, false}) && ok;
    ok = Stream(dir + "/fullscan-150MB.cdf", {20000, 600, true, false}) && ok;
    ok = Stream(dir + "/fullscan-150MB-double-mass.cdf", {20000, 600, true, true}) && ok;
    ok = Stream(dir + "/sim-30MB.cdf", {50000, 50, false, false}) && ok;
    ok = Stream(dir + "/sim-100MB.cdf", {149999, 59, false, false}) && ok;
    ok = Save(dir + "/scanfile-100MB.ms", benchruns::ScanFile(42000, 600)) && ok;
    if (gigabyte) {
        ok = Stream(dir + "/fullscan-1GB.cdf", {140000, 600, true, false}) && ok;
    }
    return ok ? 0 : 1;
}
