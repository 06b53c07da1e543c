// zentrova-bench-files DIR: writes the large synthetic netCDF files that
// bench/compare times the command-line tool and ncdump on: a one-hour GC run
// of 3,600,000 points with 300 named peaks, and a selected-ion run of 20,000
// scans of ten ions. Prints the path of each file written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/SyntheticRuns.h"

namespace {

bool Save(const std::string& path, const ncwrite::Bytes& bytes) {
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr,
                     "usage: zentrova-bench-files DIR\n"
                     "Writes chrom-3600000pts.cdf and sim-20000scans.cdf into DIR.\n");
        return argc == 2 ? 0 : 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = Save(dir + "/chrom-3600000pts.cdf", benchruns::LongGcFile(3600000, 300));
    ok = Save(dir + "/sim-20000scans.cdf", benchruns::SelectedIonFile(20000, 10)) && ok;
    return ok ? 0 : 1;
}
