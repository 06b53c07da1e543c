// Headers whose dimension lengths multiply to counts near 2^62: the offsets
// and sizes formed from them must be checked, not wrap. A wrapped offset
// reads bytes of another variable as if they were this one's (a wrong
// number without a word); with the checks such a value is beyond the file,
// and the reader says the file is cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "fixtures/NetcdfFixtures.h"
#include "readers/netcdf/AiaFile.h"
#include "readers/netcdf/NetcdfClassic.h"
#include "tools/writers/NetcdfWriter.h"

namespace {

// 33996 x 37171 x 1824726041 = 2^61 + 4 values: the offset of the last
// double, (2^61 + 3) x 8, wraps to 24 bytes.
constexpr int32_t kWrapLengths[] = {33996, 37171, 1824726041};
// Three dimensions of 2^31 - 1: a product that saturates at 2^62.
constexpr int32_t kHugeLength = 2147483647;

// Sets the length of the dimension called name (written as length 1).
void SetDimensionLength(Bytes& bytes, const std::string& name, int32_t length) {
    const std::string pattern = name + std::string((4 - name.size() % 4) % 4, '\0');
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, bytes.end()) << name;
    const size_t p = static_cast<size_t>(at - bytes.begin()) + pattern.size();
    ASSERT_EQ(netcdf::ReadLongBE(bytes.data() + p), 1) << name;
    const uint32_t u = static_cast<uint32_t>(length);
    bytes[p] = static_cast<uint8_t>(u >> 24);
    bytes[p + 1] = static_cast<uint8_t>(u >> 16);
    bytes[p + 2] = static_cast<uint8_t>(u >> 8);
    bytes[p + 3] = static_cast<uint8_t>(u);
}

bool Shows(const DocumentFixture& fx, const std::string& text) {
    for (const ShownMessage& m : fx.platform.m_messages) {
        if (m.text == text) {
            return true;
        }
    }
    return false;
}

// Four points and no interval variable: the interval comes from the first
// and the last time of raw_data_retention, over dimensions patched to huge
// lengths afterwards (as a record variable when onRecords is set).
Bytes TimeArrayRun(bool onRecords) {
    ncwrite::NetcdfWriter w;
    const int points = w.Dimension("point_number", 4);
    std::vector<int> dims;
    if (onRecords) {
        dims.push_back(w.Dimension("time_records", 0));
    }
    dims.push_back(w.Dimension("wrap_a", 1));
    dims.push_back(w.Dimension("wrap_b", 1));
    dims.push_back(w.Dimension("wrap_c", 1));
    const int signal = w.Variable("ordinate_values", ncwrite::kFloat, {points});
    w.Values(signal, {1, 5, 3, 2});
    const int times = w.Variable("raw_data_retention", ncwrite::kDouble, dims);
    w.Values(times, {0.0});
    // Doubles after the time variable: what a wrapped offset would read.
    const int after = w.Variable("after", ncwrite::kDouble, {points});
    w.Values(after, {7.0, 8.0, 9.0, 10.0});
    Bytes bytes = w.Write();
    SetDimensionLength(bytes, "wrap_a", kWrapLengths[0]);
    SetDimensionLength(bytes, "wrap_b", kWrapLengths[1]);
    SetDimensionLength(bytes, "wrap_c", kWrapLengths[2]);
    return bytes;
}

// An interval from a time array whose last value lies 2^64 - 8 bytes past
// the end of the file: once read from 24 bytes after its start.
TEST(AiaOverflow, TheLastValueOfAHugeVariableIsBeyondTheFile) {
    for (const bool onRecords : {false, true}) {
        SCOPED_TRACE(onRecords ? "record variable" : "fixed-size variable");
        DocumentFixture fx;
        auto doc = ncfix::ReadChromatogram(fx, TimeArrayRun(onRecords));
        EXPECT_EQ(doc->m_lPoints, 4);
        EXPECT_EQ(doc->m_fInterval, 1.0f);
        EXPECT_TRUE(Shows(fx, aia::kCutShortMessage));
        EXPECT_TRUE(Shows(fx, "This netCDF file gives no sampling interval; the time axis counts "
                              "one second per point."));
    }
}

// Two record variables of 2^62 bytes a record: their sum, the record size,
// is beyond any file and holds there; the second record of the signal is
// then beyond the file too.
TEST(AiaOverflow, TheRecordSizeOfHugeRecordVariablesSaturates) {
    ncwrite::NetcdfWriter w;
    const int records = w.Dimension("point_number", 0);
    std::vector<int> dims = {records, w.Dimension("huge_a", 1), w.Dimension("huge_b", 1),
                             w.Dimension("huge_c", 1)};
    const int signal = w.Variable("ordinate_values", ncwrite::kFloat, {records});
    w.Values(signal, {4, 6});
    w.Values(w.Variable("first_huge", ncwrite::kDouble, dims), {0.0, 0.0});
    w.Values(w.Variable("second_huge", ncwrite::kDouble, dims), {0.0, 0.0});
    Bytes bytes = w.Write();
    for (const char* name : {"huge_a", "huge_b", "huge_c"}) {
        SetDimensionLength(bytes, name, kHugeLength);
    }

    CFile file(std::make_shared<const Bytes>(bytes));
    const netcdf::NcReadResult header = netcdf::ReadNcHeader(file);
    ASSERT_EQ(header.status, netcdf::NcStatus::Ok) << header.problem;
    EXPECT_EQ(header.header.recordSize, int64_t{1} << 62);

    // A huge variable's values read in blocks: those of the first record that
    // the file holds, without forming the record part's 2^64 bytes.
    const netcdf::NcVariable* first = header.header.FindVariable("first_huge");
    ASSERT_NE(first, nullptr);
    std::vector<double> values(4);
    EXPECT_EQ(netcdf::NcData(file, header.header).Numbers(*first, 0, 4, values.data()),
              std::min<int64_t>(4, (file.GetLength() - first->begin) / 8));

    DocumentFixture fx;
    auto doc = ncfix::ReadChromatogram(fx, bytes);
    EXPECT_EQ(doc->m_lPoints, 1);
    EXPECT_EQ(doc->m_pdSignal[1], 4.0);
    EXPECT_TRUE(Shows(fx, aia::kCutShortMessage));
}

// The last scan's slice of the ion table ends at its index plus its
// point_count, at most at the end of the points. With the index and the
// count both at the points' 2^62 that sum is 2^63, one past the largest
// int64: the slice must come out empty (it starts at the end), without the
// overflow that the sanitizer build stops at.
TEST(AiaOverflow, TheLastScansSliceEndsAtTheEndOfThePoints) {
    ncwrite::NetcdfWriter w;
    const int scans = w.Dimension("scan_number", 1);
    std::vector<int> hugeDims = {w.Dimension("huge_a", 1), w.Dimension("huge_b", 1),
                                 w.Dimension("huge_c", 1)};
    w.Values(w.Variable("scan_acquisition_time", ncwrite::kDouble, {scans}), {60.0});
    w.Values(w.Variable("total_intensity", ncwrite::kDouble, {scans}), {100.0});
    const double huge = 1.0e19; // beyond the points' 2^62: clamped to them
    w.Values(w.Variable("scan_index", ncwrite::kDouble, {scans}), {huge});
    w.Values(w.Variable("point_count", ncwrite::kDouble, {scans}), {huge});
    w.Values(w.Variable("mass_values", ncwrite::kFloat, hugeDims), {57.0});
    w.Values(w.Variable("intensity_values", ncwrite::kFloat, hugeDims), {100.0});
    Bytes bytes = w.Write();
    for (const char* name : {"huge_a", "huge_b", "huge_c"}) {
        SetDimensionLength(bytes, name, kHugeLength);
    }

    DocumentFixture fx;
    auto doc = ncfix::ReadMassSpec(fx, bytes);
    ASSERT_EQ(doc->m_lPoints, 1);
    fx.platform.m_messages.clear();
    doc->BuildAiaIonTable();
    EXPECT_EQ(doc->m_nIons, 0);
    EXPECT_EQ(doc->m_bIonsPending, 0);
    EXPECT_FALSE(Shows(fx, aia::kCutShortMessage)); // no point was asked for
}

} // namespace
