// An AIA file opens with the same values whichever variant of netCDF wrote
// it: each fixture is converted by the real nccopy to the 64-bit-offset and
// 64-bit-data variants, and the document dumps (with the ion tables) must
// be the same as that of the classic file.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "fixtures/NetcdfFixtures.h"
#include "readers/netcdf/NetcdfClassic.h"
#include "tools/cli/DocumentDump.h"

namespace {

// The whole dump of path loaded from bytes, as `info --dump --ions` prints it.
std::string DumpOf(const Bytes& bytes) {
    MemoryFileSystem files;
    files.Add("/data/RUN.CDF", bytes);
    std::string error;
    auto session = DocumentSession::Create(files, {"/config/zentrova.ini", "/users"}, {}, &error);
    EXPECT_TRUE(session) << error;
    session->Open("/data/RUN.CDF");
    DumpOptions options;
    options.ions = true;
    options.ionReader = session->ReadPendingIons();
    std::ostringstream out;
    WriteSessionDump(out, *session, options);
    // The data offsets are the one thing that differs: a longer header
    // moves the data.
    static const std::regex offsets(R"re("(m_lIonDataOffset|m_lMassDataOffset)": \d+)re");
    return std::regex_replace(out.str(), offsets, "\"$1\": (offset)");
}

// The first line where two dumps differ, or "" when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string p, q;
    for (int line = 1;; ++line) {
        const bool morep = static_cast<bool>(std::getline(x, p));
        const bool moreq = static_cast<bool>(std::getline(y, q));
        if (!morep && !moreq) {
            return {};
        }
        if (morep != moreq || p != q) {
            return "line " + std::to_string(line) + ": " + p.substr(0, 200) + " | " +
                   q.substr(0, 200);
        }
    }
}

// An AIA chromatogram with every kind of item the readers look at: text
// attributes of odd lengths (padding), a short attribute, a peak table with
// fixed-width names, and a time array beside the signal.
const char* const kChromatogramCdl = R"(netcdf chrom {
dimensions:
	point_number = 6 ;
	peak_number = 2 ;
	_8_byte_string = 8 ;
variables:
	float actual_sampling_interval ;
	float ordinate_values(point_number) ;
		ordinate_values:uniform_sampling_flag = "Y" ;
	float raw_data_retention(point_number) ;
	char peak_name(peak_number, _8_byte_string) ;
	float peak_retention_time(peak_number) ;
	float baseline_start_time(peak_number) ;
	float baseline_stop_time(peak_number) ;
	float baseline_start_value(peak_number) ;
	float baseline_stop_value(peak_number) ;
		:sample_name = "Mix 5" ;
		:operator_name = "ab" ;
		:dataset_date_time_stamp = "20240314093000+0000" ;
		:detector_unit = "Volts" ;
		:some_shorts = 1s, 2s, 3s ;
data:
 actual_sampling_interval = 0.25 ;
 ordinate_values = 0.1, 0.5, 2.5, 0.75, 0.2, 0.1 ;
 raw_data_retention = 0, 0.25, 0.5, 0.75, 1, 1.25 ;
 peak_name = "C12", "benzene" ;
 peak_retention_time = 0.5, 1 ;
 baseline_start_time = 0.25, 0.75 ;
 baseline_stop_time = 0.75, 1.25 ;
 baseline_start_value = 0.1, 0.2 ;
 baseline_stop_value = 0.2, 0.1 ;
}
)";

// An AIA MS run on the record dimension: three scans of unequal length.
const char* const kMassSpecCdl = R"(netcdf ms {
dimensions:
	scan_number = 3 ;
	point_number = UNLIMITED ;
variables:
	double scan_acquisition_time(scan_number) ;
	double total_intensity(scan_number) ;
	int scan_index(scan_number) ;
	int point_count(scan_number) ;
	float mass_values(point_number) ;
	float intensity_values(point_number) ;
		:experiment_title = "Run 7" ;
		:experiment_date_time_stamp = "20240101" ;
data:
 scan_acquisition_time = 300, 301.5, 303 ;
 total_intensity = 30, 700, 1100 ;
 scan_index = 0, 2, 5 ;
 point_count = 2, 3, 1 ;
 mass_values = 50, 51, 50, 51, 52.5, 50 ;
 intensity_values = 10, 20, 300, 200, 200, 1100 ;
}
)";

struct Variant {
    const char* kind;
    uint8_t version;
};
constexpr Variant kVariants[] = {{"64-bit-offset", 2}, {"64-bit-data", 5}};

void ExpectSameInEveryVariant(const std::string& what, const Bytes& classic) {
    SCOPED_TRACE(what);
    ASSERT_GE(classic.size(), 4u);
    ASSERT_EQ(classic[3], 1);
    const std::string expected = DumpOf(classic);
    ASSERT_NE(expected.find("\"result\": 1"), std::string::npos) << expected.substr(0, 400);
    for (const Variant& v : kVariants) {
        std::string error;
        const auto converted = ncfix::Nccopy(classic, v.kind, &error);
        ASSERT_TRUE(converted) << v.kind << ": " << error;
        ASSERT_EQ((*converted)[3], v.version) << v.kind;
        EXPECT_EQ(FirstDifference(DumpOf(*converted), expected), "") << v.kind;
    }
}

TEST(NetcdfVariants, EveryVariantOpensWithTheSameValues) {
    if (!ncfix::HaveTool("ncgen") || !ncfix::HaveTool("nccopy")) {
        GTEST_SKIP() << "ncgen or nccopy is not installed";
    }
    for (const auto& [what, cdl] : {std::pair{"chromatogram", kChromatogramCdl},
                                    std::pair{"mass spectrometry", kMassSpecCdl}}) {
        std::string error;
        const auto classic = ncfix::Ncgen(cdl, &error);
        ASSERT_TRUE(classic) << error;
        ExpectSameInEveryVariant(what, *classic);
    }
    // The real files, where they are at hand.
    const std::filesystem::path real(ZENTROVA_REALDATA);
    for (const char* folder : {"aia-chrom", "aia-ms"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(real / folder, ec)) {
            ExpectSameInEveryVariant(entry.path().string(), ncfix::ReadDiskFile(entry.path()));
        }
    }
}

// The types that only the 64-bit-data variant defines are read by value.
TEST(NetcdfVariants, TheTypesOfTheDataVariantAreRead) {
    if (!ncfix::HaveTool("ncgen")) {
        GTEST_SKIP() << "ncgen is not installed";
    }
    const char* const cdl = R"(netcdf five {
dimensions:
	point_number = 4 ;
variables:
	float actual_sampling_interval ;
	ushort ordinate_values(point_number) ;
		ordinate_values:flags = 1UB, 2UB, 3UB ;
		ordinate_values:big = 5000000000LL ;
	uint64 raw_data_retention(point_number) ;
		:sample_name = "five" ;
data:
 actual_sampling_interval = 2 ;
 ordinate_values = 1, 65535, 3, 4 ;
 raw_data_retention = 0, 2, 4, 6 ;
}
)";
    std::string error;
    const auto bytes = ncfix::Ncgen(cdl, &error, "64-bit-data");
    ASSERT_TRUE(bytes) << error;
    ASSERT_EQ((*bytes)[3], 5);
    const std::string dump = DumpOf(*bytes);
    EXPECT_NE(dump.find("\"reader\": \"ReadAiaChromatogram\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"m_lPoints\": 4"), std::string::npos);
    // 65535 x 1.2: the unsigned value, not -1.
    EXPECT_NE(dump.find("\"m_dSignalMax\": 78642"), std::string::npos) << dump.substr(0, 2000);
    EXPECT_NE(dump.find("\"m_strSampleName\": \"five\""), std::string::npos);
}

} // namespace

namespace {

// The wider counts and offsets of the two variants are checked like the
// classic ones: a header cut anywhere is damaged, never read past.
TEST(NetcdfVariants, EveryTruncationOfAWideHeaderIsRefused) {
    if (!ncfix::HaveTool("ncgen") || !ncfix::HaveTool("nccopy")) {
        GTEST_SKIP() << "ncgen or nccopy is not installed";
    }
    const auto classic = ncfix::Ncgen(kMassSpecCdl);
    ASSERT_TRUE(classic);
    for (const Variant& v : kVariants) {
        const auto bytes = ncfix::Nccopy(*classic, v.kind);
        ASSERT_TRUE(bytes);
        CFile whole(std::make_shared<const Bytes>(*bytes));
        const netcdf::NcReadResult full = netcdf::ReadNcHeader(whole);
        ASSERT_EQ(full.status, netcdf::NcStatus::Ok) << v.kind << ": " << full.problem;
        EXPECT_EQ(full.header.version, v.version);
        for (int64_t length = 4; length < full.header.headerSize; ++length) {
            CFile cut(std::make_shared<const Bytes>(bytes->begin(), bytes->begin() + length));
            EXPECT_EQ(netcdf::ReadNcHeader(cut).status, netcdf::NcStatus::Damaged)
                << v.kind << " " << length;
        }
    }
}

} // namespace
