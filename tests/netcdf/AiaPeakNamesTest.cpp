// Peak names of AIA files with more peaks than the peak table holds: each
// name is a fixed field of the file's own width, so the names that are kept
// must stay in step with their peaks. Both readers, on files from our writer
// and from the real ncgen.
#include <gtest/gtest.h>

#include <cstdio>

#include "fixtures/NetcdfFixtures.h"
#include "tools/writers/NetcdfAia.h"

namespace {

constexpr int kFilePeaks = 5000;

// Eight characters, as the 8-byte name fields hold them: "P0000123".
std::string PeakName(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "P%07d", i);
    return text;
}

double RetentionSeconds(int i) {
    return 10.0 + 0.5 * i;
}

// The peak variables in CDL, for the data section.
std::string PeakData() {
    std::string times = " peak_retention_time = ";
    std::string names = " peak_name = ";
    for (int i = 0; i < kFilePeaks; ++i) {
        const char* sep = i + 1 < kFilePeaks ? ", " : " ;\n";
        times += std::to_string(RetentionSeconds(i)) + sep;
        names += "\"" + PeakName(i) + "\"" + sep;
    }
    return times + names;
}

// A file of the run's own dimensions, variables and data, and the peak
// table of kFilePeaks peaks with 8-character names.
std::string ManyPeaksCdl(const std::string& dimensions, const std::string& variables,
                         const std::string& data) {
    return "netcdf many {\ndimensions:\n" + dimensions +
           "\tpeak_number = " + std::to_string(kFilePeaks) +
           " ;\n\t_8_byte_string = 8 ;\nvariables:\n" + variables +
           "\tfloat peak_retention_time(peak_number) ;\n"
           "\tchar peak_name(peak_number, _8_byte_string) ;\n"
           "data:\n" +
           data + PeakData() + "}\n";
}

std::string ChromatogramCdl() {
    return ManyPeaksCdl(
        "\tpoint_number = 3 ;\n",
        "\tfloat actual_sampling_interval ;\n\tfloat ordinate_values(point_number) ;\n",
        " actual_sampling_interval = 0.5 ;\n ordinate_values = 1, 2, 3 ;\n");
}

std::string MassSpecCdl() {
    return ManyPeaksCdl("\tscan_number = 2 ;\n",
                        "\tdouble scan_acquisition_time(scan_number) ;\n"
                        "\tdouble total_intensity(scan_number) ;\n",
                        " scan_acquisition_time = 0, 60 ;\n total_intensity = 5, 7 ;\n");
}

std::vector<ncwrite::AiaPeak> Peaks() {
    std::vector<ncwrite::AiaPeak> peaks(kFilePeaks);
    for (int i = 0; i < kFilePeaks; ++i) {
        peaks[static_cast<size_t>(i)].name = PeakName(i);
        peaks[static_cast<size_t>(i)].retentionSeconds = RetentionSeconds(i);
    }
    return peaks;
}

Bytes WrittenChromatogram() {
    ncwrite::AiaChromatogram run;
    run.signal = {1, 2, 3};
    run.intervalSeconds = 0.5;
    run.nameWidth = 8;
    run.peaks = Peaks();
    return ncwrite::AiaChromatogramWriter(run).Write();
}

Bytes WrittenMassSpec() {
    ncwrite::AiaMassSpec run;
    run.scans.resize(2);
    run.scans[1].seconds = 60.0;
    run.nameWidth = 8;
    run.peaks = Peaks();
    return ncwrite::AiaMassSpecWriter(run).Write();
}

TEST(AiaPeakNames, NamesStayWithTheirPeaksWhenTheTableIsCut) {
    struct Case {
        const char* what;
        bool massSpec;
        bool ncgen;
    };
    const Case cases[] = {
        {"chromatography, our writer", false, false},
        {"chromatography, ncgen", false, true},
        {"mass spectrometry, our writer", true, false},
        {"mass spectrometry, ncgen", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes;
        if (c.ncgen) {
            if (!ncfix::HaveTool("ncgen")) {
                continue;
            }
            std::string error;
            const auto made = ncfix::Ncgen(c.massSpec ? MassSpecCdl() : ChromatogramCdl(), &error);
            ASSERT_TRUE(made) << error;
            bytes = *made;
        } else {
            bytes = c.massSpec ? WrittenMassSpec() : WrittenChromatogram();
        }
        DocumentFixture fx;
        const auto doc =
            c.massSpec ? ncfix::ReadMassSpec(fx, bytes) : ncfix::ReadChromatogram(fx, bytes);
        ASSERT_EQ(doc->m_nPeaks, CKelvorinDoc::kMaxPeaks);
        const auto& names = c.massSpec ? doc->m_pstrPeakName : doc->m_pstrPeakLabel;
        for (const int i : {0, 1, 2, 1000, 3997, 3998}) {
            EXPECT_EQ(names[static_cast<size_t>(i)], PeakName(i)) << i;
            EXPECT_EQ(doc->m_pnPeakUnnamed[static_cast<size_t>(i)], 0) << i;
            EXPECT_EQ(doc->m_pfPeakTime[static_cast<size_t>(i)],
                      static_cast<float>(RetentionSeconds(i)))
                << i;
        }
        EXPECT_EQ(names[3999], "");
        ASSERT_EQ(fx.platform.m_messages.size(), 1u);
        EXPECT_EQ(fx.platform.m_messages[0].text,
                  "The peak table holds at most 3999 peaks; the peaks after them are not shown.");
    }
}

} // namespace
