/*
 * Supplies the benchmarks with input: synthetic runs opened as documents from memory, real data
 * files as raw bytes, and single numeric columns of a netCDF file. LongGcRun and SelectedIonRun
 * build on OpenInMemory and keep what they open. FindColumn works out a column's layout and checks
 * it against the file's size; DecodeColumn relies on that check, so it must get the same bytes.
 */
#include "bench/BenchDocuments.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "bench/SyntheticRuns.h"

namespace benchdocs {

namespace {

// Reads one big-endian value at p, which must have as many bytes left as the type takes. A type
// without a case of its own is read as an 8-byte double.
double DecodeBE(const uint8_t* p, int32_t type) {
    switch (type) {
    case netcdf::NC_BYTE:
        return static_cast<int8_t>(p[0]);
    case netcdf::NC_SHORT:
        // The cast to 16 bits restores the sign: bytes FF FE make 65534, which becomes -2.
        return static_cast<int16_t>((p[0] << 8) | p[1]);
    case netcdf::NC_INT:
        return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
                                    (uint32_t{p[2]} << 8) | p[3]);
    case netcdf::NC_FLOAT: {
        const uint32_t u =
            (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
        float f;
        // Copies the bit pattern; an assignment would convert the integer's value instead.
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    default: {
        uint64_t u = 0;
        for (int i = 0; i < 8; ++i) {
            u = (u << 8) | p[i];
        }
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    }
}

} // namespace

std::unique_ptr<OpenedRun> OpenInMemory(Bytes bytes, const std::string& path) {
    auto run = std::make_unique<OpenedRun>();
    run->path = path;
    run->fixture.files.Add(path, std::move(bytes));
    // Fetched back from the fixture because bytes was moved from in the line above.
    run->bytes = run->fixture.files.Get(path);
    run->doc = run->fixture.Open(path, &run->result);
    return run;
}

OpenedRun& LongGcRun(size_t samples, int peaks) {
    // Kept until the program ends, so a run is built once for each pair of arguments, and callers
    // with the same pair share one document and its state.
    static std::map<std::pair<size_t, int>, std::unique_ptr<OpenedRun>> runs;
    auto& run = runs[{samples, peaks}];
    if (!run) {
        run = OpenInMemory(benchruns::LongGcFile(samples, peaks), "/data/LONGRUN.CDF");
    }
    return *run;
}

OpenedRun& SelectedIonRun(int scans, int ions) {
    static std::map<std::pair<int, int>, std::unique_ptr<OpenedRun>> runs;
    auto& run = runs[{scans, ions}];
    if (!run) {
        run = OpenInMemory(benchruns::SelectedIonFile(scans, ions), "/data/SIMRUN.CDF");
    }
    return *run;
}

std::vector<std::pair<std::string, Bytes>> RealFiles(const std::string& folder) {
    std::vector<std::pair<std::string, Bytes>> files;
    const std::filesystem::path dir = std::filesystem::path(benchruns::RealDataDir()) / folder;
    std::error_code ec;
    // An empty data directory is tested for itself, since the joined path would then name a folder
    // relative to the working directory.
    if (benchruns::RealDataDir().empty() || !std::filesystem::is_directory(dir, ec)) {
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        files.emplace_back(entry.path().filename().string(), std::move(bytes));
    }
    // Directory iteration has no fixed order; sorting by name gives the benchmarks the same
    // sequence each time.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<Column> FindColumn(const Bytes& bytes, const std::string& name) {
    CFile file(std::make_shared<const Bytes>(bytes));
    const netcdf::NcReadResult read = netcdf::ReadNcHeader(file);
    if (read.status != netcdf::NcStatus::Ok) {
        return std::nullopt;
    }
    const netcdf::NcVariable* v = read.header.FindVariable(name);
    if (!v || !netcdf::NcData::IsNumeric(*v) || v->count < 1) {
        return std::nullopt;
    }
    Column c;
    c.begin = v->begin;
    c.type = v->type;
    c.count = v->count;
    const int size = netcdf::NcTypeSize(v->type);
    if (v->isRecord) {
        if (v->valuesPerRecord != 1) {
            return std::nullopt;
        }
        // Values of a record variable lie one whole record apart, with the other variables' data
        // between them.
        c.stride = read.header.recordSize;
    } else {
        c.stride = size;
    }
    // The last value needs only its own size, not a full stride: begin 100, 5 values, stride 20
    // and size 4 end at 184.
    if (c.begin + (c.count - 1) * c.stride + size > static_cast<int64_t>(bytes.size())) {
        return std::nullopt;
    }
    return c;
}

std::vector<double> DecodeColumn(const Bytes& bytes, const Column& column) {
    std::vector<double> values(static_cast<size_t>(column.count));
    const uint8_t* p = bytes.data() + column.begin;
    for (double& v : values) {
        v = DecodeBE(p, column.type);
        p += column.stride;
    }
    return values;
}

} // namespace benchdocs
