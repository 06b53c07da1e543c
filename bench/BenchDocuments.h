// What the benchmarks share: documents opened on files held in memory (the
// same in-memory file system, recording user interface and settings as the
// reader and view tests), the real instrument files when they are there, and
// the plain decoding loops that the readers are compared with.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "readers/netcdf/NetcdfClassic.h"
#include "tests/fixtures/DocumentFixture.h"

namespace benchdocs {

// A file in an in-memory file system, and a document opened on it.
struct OpenedRun {
    DocumentFixture fixture;
    std::string path;
    const Bytes* bytes = nullptr; // the file's bytes, held by the fixture
    std::unique_ptr<CKelvorinDoc> doc;
    BOOL result = FALSE;
};

// Puts bytes at path in a new fixture and opens a document on them.
std::unique_ptr<OpenedRun> OpenInMemory(Bytes bytes, const std::string& path);

// The synthetic runs, made and opened once per process (the first call pays
// for writing the file); the document is shared by every benchmark that asks.
OpenedRun& LongGcRun(size_t samples, int peaks);
OpenedRun& SelectedIonRun(int scans, int ions);

// The real instrument files of one folder of the real-data directory
// (empty when it is absent), as (file name, bytes).
std::vector<std::pair<std::string, Bytes>> RealFiles(const std::string& folder);

// One numeric variable of a netCDF file as a plain strided column: where
// its first value is, how far apart its values are and their type.
struct Column {
    int64_t begin = 0;
    int64_t stride = 0;
    int32_t type = 0;
    int64_t count = 0;
};
// The column of the named variable, found by a header read done once
// outside any timing; nullopt when it is absent, not numeric, has more than
// one value per record or runs past the end of the bytes.
std::optional<Column> FindColumn(const Bytes& bytes, const std::string& name);

// The least work a reader of a column can do: one pass over its bytes,
// decoding each big-endian value into a freshly allocated array of doubles.
std::vector<double> DecodeColumn(const Bytes& bytes, const Column& column);

} // namespace benchdocs
