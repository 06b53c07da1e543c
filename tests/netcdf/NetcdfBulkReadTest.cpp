// Values read in blocks and decoded in bulk are the values read one at a
// time: for fixed and record variables of one and of several values a
// record, from any first value, across block boundaries, in memory and on
// the disk, and in files cut short anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "readers/netcdf/NetcdfClassic.h"
#include "tools/writers/NetcdfWriter.h"

namespace {

using namespace netcdf;

// Records of 28 bytes (a padded short triple, a double, an int triple) and
// enough of them that a variable spans several read blocks.
constexpr int kRecords = 60000;

Bytes LayoutFile() {
    ncwrite::NetcdfWriter w;
    const int rec = w.Dimension("rec", 0);
    const int n = w.Dimension("n", 3);
    const int big = w.Dimension("big", 300000);
    std::vector<double> triples, singles, ints, fixed;
    for (int r = 0; r < kRecords; ++r) {
        for (int k = 0; k < 3; ++k) {
            triples.push_back((r * 3 + k) % 30000 - 15000);
            ints.push_back(r * 100 + k);
        }
        singles.push_back(r * 0.5 - 7.25);
    }
    for (int i = 0; i < 300000; ++i) {
        fixed.push_back(i * 0.25f);
    }
    w.Values(w.Variable("fixed", ncwrite::kFloat, {big}), fixed);
    w.Values(w.Variable("shorts", ncwrite::kShort, {rec, n}), triples);
    w.Values(w.Variable("mass", ncwrite::kDouble, {rec}), singles);
    w.Values(w.Variable("ints", ncwrite::kInt, {rec, n}), ints);
    return w.Write();
}

// Value by value, up to the first that cannot be read.
std::vector<double> OneByOne(const NcData& data, const NcVariable& v, int64_t first,
                             int64_t count) {
    std::vector<double> out;
    for (int64_t i = first; i < first + count; ++i) {
        const auto value = data.Number(v, i);
        if (!value) {
            break;
        }
        out.push_back(*value);
    }
    return out;
}

void ExpectBulkEqualsOneByOne(CFile& file) {
    const NcReadResult r = ReadNcHeader(file);
    ASSERT_EQ(r.status, NcStatus::Ok) << r.problem;
    ASSERT_EQ(r.header.recordSize, 28);
    const NcData data(file, r.header);
    struct Range {
        int64_t first, count;
    };
    const Range ranges[] = {{0, 1 << 30},  {1, 5},      {2, 100000}, {37448 * 3 - 1, 10},
                            {179990, 100}, {299999, 5}, {0, 0},      {-1, 3}};
    for (const char* name : {"fixed", "shorts", "mass", "ints"}) {
        const NcVariable& v = *r.header.FindVariable(name);
        for (const Range& range : ranges) {
            SCOPED_TRACE(testing::Message()
                         << name << " from " << range.first << ", " << range.count << " values");
            std::vector<double> bulk;
            data.Numbers(v, range.first, range.count, bulk);
            const auto expected = OneByOne(data, v, range.first, range.count);
            ASSERT_EQ(bulk.size(), expected.size());
            EXPECT_TRUE(bulk == expected);
        }
    }
}

TEST(NetcdfBulkRead, BlocksGiveTheValuesReadOneByOne) {
    const Bytes whole = LayoutFile();
    const std::string path = testing::TempDir() + "zentrova-bulk-" + std::to_string(::getpid());
    // Whole, and cut inside the fixed variable, inside a record and between
    // two records.
    const size_t header = whole.size() - 300000 * 4 - size_t{kRecords} * 28;
    for (const size_t length : {whole.size(), header + 1000, header + 1200000 + 28 * 5000 + 13,
                                header + 1200000 + 28 * 40000, whole.size() - 1}) {
        SCOPED_TRACE(testing::Message() << length << " of " << whole.size() << " bytes");
        const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(length));
        CFile inMemory(std::make_shared<const Bytes>(cut));
        ExpectBulkEqualsOneByOne(inMemory);
        ASSERT_TRUE(DiskFileSystem().WriteFile(path, cut));
        auto onDisk = DiskFileSystem(0).Open(path);
        ASSERT_NE(onDisk, nullptr);
        ExpectBulkEqualsOneByOne(*onDisk);
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace
