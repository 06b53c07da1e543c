// Which AIA reader the open sequence runs for small files written by the
// real ncgen, and how null and fill values in the interval and time
// variables are read. The record count's byte 6 used to decide alone: an MS
// file whose points lie on a fixed dimension looked like a chromatogram, and
// a chromatogram of 256 records or more like an MS run.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "fixtures/DocumentFixture.h"
#include "fixtures/NetcdfFixtures.h"

namespace {

// Each case fills a small struct, an overload of Cdl turns it into CDL text, and ncgen compiles
// that text into the bytes of a netCDF file. The test puts those bytes into a new fixture as
// RUN1.CDF, runs the open sequence on it, and compares the reader chosen, the result, the point
// count, the messages and some of the values. The two structs default to a plain readable file, so
// a case states just what it changes. Everything depends on ncgen; without it the test is skipped.
std::string Join(const std::vector<double>& values) {
    std::ostringstream out;
    // Seventeen significant digits let a double come back from text unchanged.
    out.precision(17);
    for (size_t i = 0; i < values.size(); ++i) {
        out << (i ? ", " : "") << values[i];
    }
    return out.str();
}

struct ChromatogramCdl {
    size_t points = 5;
    // With UNLIMITED, ncgen takes the record count from the number of values in the data section,
    // so points still decides the length.
    bool unlimited = false;
    // An empty optional leaves out both the declaration and the data line, which is different from
    // a variable that holds a null value.
    std::optional<double> interval = 0.5;
    std::string intervalAttributes; // CDL attribute lines of the interval variable
    // Needs one value per point, as it shares the point_number dimension with the signal.
    std::vector<double> times;      // raw_data_retention, seconds, when not empty
    std::string timeAttributes;
};

std::string Cdl(const ChromatogramCdl& c) {
    std::vector<double> signal;
    for (size_t i = 0; i < c.points; ++i) {
        // The signal repeats 1 to 7, so the second point is 2, the value the test looks up at
        // index 2.
        signal.push_back(static_cast<double>(i % 7) + 1.0);
    }
    std::ostringstream cdl;
    cdl << "netcdf chrom {\ndimensions:\n  point_number = "
        << (c.unlimited ? "UNLIMITED" : std::to_string(c.points)) << " ;\nvariables:\n";
    if (c.interval) {
        // The attribute lines name their variable themselves and have to stay in the variables
        // section, before "data:".
        cdl << "  float actual_sampling_interval ;\n" << c.intervalAttributes;
    }
    cdl << "  float ordinate_values(point_number) ;\n";
    if (!c.times.empty()) {
        cdl << "  float raw_data_retention(point_number) ;\n" << c.timeAttributes;
    }
    cdl << "  :detector_unit = \"mV\" ;\ndata:\n";
    if (c.interval) {
        cdl << "  actual_sampling_interval = " << *c.interval << " ;\n";
    }
    cdl << "  ordinate_values = " << Join(signal) << " ;\n";
    if (!c.times.empty()) {
        cdl << "  raw_data_retention = " << Join(c.times) << " ;\n";
    }
    cdl << "}\n";
    return cdl.str();
}

struct MassSpecCdl {
    bool unlimited = true;
    // When false, the point dimension and the four variables tied to scans and masses go together,
    // and unlimited then has no effect.
    bool massValues = true;
    // Exactly three values, because scan_number is fixed at 3 below.
    std::vector<double> times = {60, 61, 62};
    std::string timeAttributes;
};

std::string Cdl(const MassSpecCdl& c) {
    std::ostringstream cdl;
    cdl << "netcdf ms {\ndimensions:\n  scan_number = 3 ;\n";
    if (c.massValues) {
        // The fixed length 6 equals the number of mass values written below, so both forms hold
        // the same data and differ in the record count alone.
        cdl << "  point_number = " << (c.unlimited ? "UNLIMITED" : "6") << " ;\n";
    }
    cdl << "variables:\n  double scan_acquisition_time(scan_number) ;\n"
        << c.timeAttributes << "  double total_intensity(scan_number) ;\n";
    if (c.massValues) {
        cdl << "  int scan_index(scan_number) ;\n  int point_count(scan_number) ;\n"
               "  float mass_values(point_number) ;\n  float intensity_values(point_number) ;\n";
    }
    cdl << "data:\n  scan_acquisition_time = " << Join(c.times)
        << " ;\n  total_intensity = 30, 70, 110 ;\n";
    if (c.massValues) {
        // Scan i owns point_count values from scan_index on: the second scan starts at 2 and holds
        // 30 and 40, which add up to its total intensity of 70.
        cdl << "  scan_index = 0, 2, 4 ;\n  point_count = 2, 2, 2 ;\n"
               "  mass_values = 50, 51, 50, 51, 50, 51 ;\n"
               "  intensity_values = 10, 20, 30, 40, 50, 60 ;\n";
    }
    cdl << "}\n";
    return cdl.str();
}

// Compared as a whole with the message shown, so a change of wording in the reader has to be made
// here too.
constexpr const char* kOneSecond =
    "This netCDF file gives no sampling interval; the time axis counts one second per point.";

struct ContentCase {
    const char* what;
    std::string cdl;
    const char* reader;
    BOOL result;
    int32_t points;
    float interval;      // seconds
    float startTime;     // m_fStartTime as the reader stores it
    const char* message; // "" for none
};

TEST(AiaByContent, EachFileReachesTheReaderItsVariablesName) {
    if (!ncfix::HaveTool("ncgen")) {
        GTEST_SKIP() << "ncgen is not installed";
    }
    // The change takes the struct by reference and edits a default one; an empty lambda body
    // therefore gives the default file.
    const auto chrom = [](auto change) {
        ChromatogramCdl c;
        change(c);
        return Cdl(c);
    };
    const auto ms = [](auto change) {
        MassSpecCdl c;
        change(c);
        return Cdl(c);
    };
    const ContentCase cases[] = {
        {"chromatogram, fixed dimension", chrom([](auto&) {}), "ReadAiaChromatogram", TRUE, 5, 0.5f,
         0.0f, ""},
        {"chromatogram, 300 records (byte 6 is 1)", chrom([](auto& c) {
             // 300 is 0x012C. The record count is stored big-endian in bytes 4 to 7, so these hold
             // 0, 0, 1 and 0x2C, and byte 6 is 1.
             c.unlimited = true;
             c.points = 300;
         }),
         "ReadAiaChromatogram", TRUE, 300, 0.5f, 0.0f, ""},
        {"MS, 6 records (byte 6 is 0)", ms([](auto&) {}), "ReadAiaMassSpec", TRUE, 3, 2.0f / 3.0f,
         1.0f, ""},
        {"MS, fixed point dimension (record count 0)", ms([](auto& c) { c.unlimited = false; }),
         "ReadAiaMassSpec", TRUE, 3, 2.0f / 3.0f, 1.0f, ""},
        {"MS, times and total ion current only", ms([](auto& c) { c.massValues = false; }),
         "ReadAiaMassSpec", TRUE, 3, 2.0f / 3.0f, 1.0f, ""},
        // Null and fill values.
        {"interval -9999, times beside it", chrom([](auto& c) {
             // The null interval is passed over for the times: (11 - 10) / 4 gaps gives 0.25 s,
             // starting at 10 s.
             c.interval = -9999;
             c.times = {10, 10.25, 10.5, 10.75, 11};
         }),
         "ReadAiaChromatogram", TRUE, 5, 0.25f, 10.0f, ""},
        {"interval equal to its _FillValue", chrom([](auto& c) {
             // 2.5 would be a believable interval, so the attribute alone marks it as absent. With
             // no times to fall back on, the axis counts seconds and the user is told.
             c.interval = 2.5;
             c.intervalAttributes = "    actual_sampling_interval:_FillValue = 2.5f ;\n";
         }),
         "ReadAiaChromatogram", TRUE, 5, 1.0f, 0.0f, kOneSecond},
        {"interval equal to its missing_value, the first time null", chrom([](auto& c) {
             // The attribute is a double while the variable is a float; the two still have to
             // match. The times left, 3 to 9, are 2 s apart, and one step back from 3 puts the
             // first point at 1 s.
             c.interval = 7;
             c.intervalAttributes = "    actual_sampling_interval:missing_value = 7. ;\n";
             c.times = {-9999, 3, 5, 7, 9};
         }),
         "ReadAiaChromatogram", TRUE, 5, 2.0f, 1.0f, ""},
        {"times that hold their fill value at the end", chrom([](auto& c) {
             // Just the first three times count: (1 - 0) / 2 gaps gives 0.5 s. Taking 99 as a time
             // would stretch the axis.
             c.interval = std::nullopt;
             c.times = {0, 0.5, 1, 99, 99};
             c.timeAttributes = "    raw_data_retention:_FillValue = 99.f ;\n";
         }),
         "ReadAiaChromatogram", TRUE, 5, 0.5f, 0.0f, ""},
        {"MS, a null scan time between two recorded", ms([](auto& c) {
             c.times = {60, -9999, 62};
         }),
         "ReadAiaMassSpec", TRUE, 3, 2.0f / 3.0f, 1.0f, ""},
        {"MS, every scan time its fill value", ms([](auto& c) {
             // With no scan time left there is nothing to interpolate from, so the load fails
             // instead of inventing an axis.
             c.times = {1, 1, 1};
             c.timeAttributes = "    scan_acquisition_time:_FillValue = 1. ;\n";
         }),
         "ReadAiaMassSpec", FALSE, 0, 0.0f, 0.0f,
         "This netCDF file records no scan time (every scan_acquisition_time holds the null or "
         "fill value); no scans were loaded."},
        // No AIA variable: byte 6 decides, and the empty load says why.
        {"no AIA variables",
         "netcdf x {\ndimensions:\n n = 2 ;\nvariables:\n float v(n) ;\n"
         "data:\n v = 1, 2 ;\n}\n",
         "ReadAiaChromatogram", FALSE, 0, 0.0f, 0.0f,
         "RUN1.CDF holds no chromatogram points in a layout this viewer reads: it has no detector "
         "signal (ordinate_values or total_intensity)."},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto bytes = ncfix::Ncgen(c.cdl, &error);
        // Has to be an ASSERT, since the bytes are dereferenced below; the CDL is printed with the
        // error from ncgen.
        ASSERT_TRUE(bytes) << error << c.cdl;
        DocumentFixture fx;
        fx.files.Add("/data/RUN1.CDF", *bytes);
        // Neither TRUE nor FALSE, so an open sequence that leaves the result unset fails the
        // comparison.
        BOOL result = -1;
        const auto doc = fx.Open("/data/RUN1.CDF", &result);
        EXPECT_EQ(doc->m_strReaderName, c.reader);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(doc->m_lPoints, c.points);
        // The whole list is compared, so an unexpected or repeated message fails as well.
        EXPECT_EQ(fx.MessageTexts(),
                  *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        // An empty load has no points to look at, so the checks by index stop here.
        if (c.points == 0) {
            continue;
        }
        EXPECT_NEAR(doc->m_fInterval, c.interval, 1e-5); // MS: from float minutes
        // Scan times are held in minutes, and the arrays count from 1: index 3 is the third scan.
        if (doc->m_bMassSpec) {
            // 60, 61 and 62 s (the null one placed between its neighbours).
            EXPECT_FLOAT_EQ(doc->m_pfTime[1], 1.0f);
            EXPECT_FLOAT_EQ(doc->m_pfTime[2], 61.0f / 60.0f);
            EXPECT_FLOAT_EQ(doc->m_pfTime[3], 62.0f / 60.0f);
            EXPECT_EQ(doc->m_pdSignal[3], 110.0);
        } else {
            EXPECT_FLOAT_EQ(doc->m_fStartTime, c.startTime);
            EXPECT_EQ(doc->m_pdSignal[2], 2.0);
        }
    }
}

} // namespace
