// The AIA readers on files written by instruments and data systems, checked
// against the facts known about them and against what ncdump reads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "fixtures/NetcdfFixtures.h"

namespace {

// Opens measured runs from the real-data folder through the document's own open path and compares
// the document with tables of known facts and with the values ncdump prints for the same bytes.
// Load takes a file from disk, Open puts its bytes into the fixture's file store under a test
// name, and the tests then examine the resulting document. An absent data file skips the test, and
// an absent ncdump drops only the value-by-value comparison. Ion tables are built by a separate
// call after opening, which has to come before CheckIonTable.
struct RealFile {
    std::string path;
    Bytes bytes;
};

// The file's bytes, or nullopt when the real-data folder is absent.
std::optional<RealFile> Load(const std::string& relative) {
    // ZENTROVA_REALDATA has to be supplied by the build as a string naming the folder.
    const std::string path = std::string(ZENTROVA_REALDATA) + "/" + relative;
    if (!std::filesystem::exists(path)) {
        return std::nullopt;
    }
    return RealFile{path, ncfix::ReadDiskFile(path)};
}

// GTEST_SKIP returns from the enclosing function, so this belongs directly in a test body. Inside
// a loop over files, the first absent one ends the whole test, and later rows are not reached.
#define LOAD_OR_SKIP(var, relative)                                                                \
    const auto var = Load(relative);                                                               \
    if (!var) {                                                                                    \
        GTEST_SKIP() << "real data not present: " << relative;                                     \
    }

// The result starts as FALSE, so the check passes only if opening sets it to TRUE. A failed check
// is recorded but does not stop the test, and the document is still returned.
std::unique_ptr<CKelvorinDoc> Open(DocumentFixture& fx, const RealFile& f, const char* name) {
    const std::string path = std::string("/real/") + name;
    fx.files.Add(path, f.bytes);
    BOOL result = FALSE;
    auto doc = fx.Open(path, &result);
    EXPECT_EQ(result, TRUE);
    return doc;
}

// An interval of 0 means that the table states none and the comparison is left out; named says
// whether the file's peaks carry names, the inverse of the document's unnamed flag.
struct ChromFacts {
    const char* file;
    int points;
    int peaks;
    float interval;
    const char* sample;
    bool named;
};

TEST(AiaRealData, ChromatogramsAgreeWithTheirFactsAndNcdump) {
    const ChromFacts facts[] = {
        {"aia-chrom/lc-uv-4651pts.cdf", 4651, 8, 0.4f, "MW-2-6-6 IC 90", false},
        {"aia-chrom/KIT1.CDF", 1302, 8, 0.3686296f, "Test Chromatogram", false},
        {"aia-chrom/tic-timearray-1645pts.cdf", 1645, 43, 0.0f, "rmsimone_RSD10-005_CC1", false},
    };
    for (const ChromFacts& c : facts) {
        LOAD_OR_SKIP(file, c.file);
        DocumentFixture fx;
        const auto doc = Open(fx, *file, "RUN.CDF");
        SCOPED_TRACE(c.file);
        EXPECT_EQ(doc->m_strReaderName, "ReadAiaChromatogram");
        EXPECT_TRUE(fx.platform.m_messages.empty());
        EXPECT_EQ(doc->m_lPoints, c.points);
        EXPECT_EQ(doc->m_nPeaks, c.peaks);
        EXPECT_EQ(doc->m_strSampleName, c.sample);
        // The time-array run has 0 here; its interval is checked in
        // TimeArrayGivesIntervalAndStart.
        if (c.interval > 0.0f) {
            EXPECT_FLOAT_EQ(doc->m_fInterval, c.interval);
        }
        for (int i = 0; i < doc->m_nPeaks; ++i) {
            EXPECT_EQ(doc->m_pnPeakUnnamed[static_cast<size_t>(i)], c.named ? 0 : 1);
        }
        EXPECT_GT(doc->m_dRangeMax, 0.0);

        if (!ncfix::HaveTool("ncdump")) {
            continue;
        }
        // The signal and the retention times, value for value.
        const auto signal = ncfix::NcdumpValues(file->bytes, "ordinate_values");
        ASSERT_TRUE(signal);
        ASSERT_EQ(signal->size(), static_cast<size_t>(doc->m_lPoints));
        double largest = 0.0;
        for (size_t i = 0; i < signal->size(); ++i) {
            // The document's signal counts points from 1, ncdump's list from 0. Narrowing the
            // printed decimal to float and widening it again gives the double that a stored float
            // yields, so exact equality can be asked for.
            ASSERT_EQ(doc->m_pdSignal[i + 1], static_cast<double>(static_cast<float>((*signal)[i])))
                << i;
            largest = std::max(largest, (*signal)[i]);
        }
        // The expected maximum is the largest point plus 20 percent headroom: a peak of 100 gives
        // 120.
        EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1.2 * static_cast<float>(largest));
        const auto times = ncfix::NcdumpValues(file->bytes, "peak_retention_time");
        ASSERT_TRUE(times);
        ASSERT_EQ(times->size(), static_cast<size_t>(doc->m_nPeaks));
        for (size_t i = 0; i < times->size(); ++i) {
            EXPECT_EQ(doc->m_pfPeakTime[i], static_cast<float>((*times)[i]));
            // The text is the time in minutes with three decimals. The factor is 1/60 rounded to
            // float precision, so 90 s becomes 1.50000012 before formatting.
            EXPECT_EQ(doc->m_pstrPeakTimeText[i],
                      CKelvorinDoc::FormatFixed(static_cast<float>((*times)[i]) * 0.016666668, 3));
        }
    }
}

TEST(AiaRealData, KitChromatogramInformationLines) {
    LOAD_OR_SKIP(file, "aia-chrom/KIT1.CDF");
    DocumentFixture fx;
    const auto doc = Open(fx, *file, "KIT1.CDF");
    // Labels are padded to 13 characters, so the values line up in one column.
    EXPECT_EQ(doc->m_strInfo[0], "Sample:      Test Chromatogram");
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 1988-08-20 08:19:44");
    EXPECT_EQ(doc->m_strInfo[3], "Operator:    MEA");
    EXPECT_EQ(doc->m_strInfo[4], "Data Origin: SEA WOLF");
    // Peaks count as present even though none has a name.
    EXPECT_EQ(doc->m_bHasPeaks, 1);
    EXPECT_EQ(doc->m_pstrPeakLabel[0], ""); // every name empty
}

TEST(AiaRealData, TimeArrayGivesIntervalAndStart) {
    LOAD_OR_SKIP(file, "aia-chrom/tic-timearray-1645pts.cdf");
    DocumentFixture fx;
    const auto doc = Open(fx, *file, "TIC.CDF");
    EXPECT_TRUE(fx.platform.m_messages.empty());
    // 3.381 s to 1800.92 s over 1644 intervals.
    EXPECT_NEAR(doc->m_fInterval, (1800.92 - 3.381) / 1644.0, 1e-5);
    // The start time stays in seconds, as the first entry of the time array.
    EXPECT_FLOAT_EQ(doc->m_fStartTime, 3.381f);
    EXPECT_EQ(doc->m_strInfo[1], "Method:      RSD_1-2_A1_100-0%_20+10MIN.M");
    EXPECT_EQ(doc->m_strInfo[2], "Date & Time: 14 Mar 19   4:38 pm +0100");
}

// Times here are in seconds, while the document's scan times are in minutes.
struct MsFacts {
    const char* file;
    int scans;
    double firstSeconds;
    double lastSeconds;
};

TEST(AiaRealData, MassSpectraAgreeWithTheirFacts) {
    const MsFacts facts[] = {
        {"aia-ms/gcms-fullscan-6401scans.cdf", 6401, 5.25, 3779.754},
        {"aia-ms/KIT_MS.CDF", 621, 301.801, 599.82},
        {"aia-ms/lcms-sim-11ions.cdf", 2330, 8.178, 2756.7},
    };
    for (const MsFacts& c : facts) {
        LOAD_OR_SKIP(file, c.file);
        SCOPED_TRACE(c.file);
        DocumentFixture fx;
        const auto doc = Open(fx, *file, "RUN.CDF");
        EXPECT_EQ(doc->m_strReaderName, "ReadAiaMassSpec");
        EXPECT_TRUE(fx.platform.m_messages.empty());
        ASSERT_EQ(doc->m_lPoints, c.scans);
        // For example, 5.25 s is expected as 0.0875 minutes in slot 1, the first scan.
        EXPECT_NEAR(doc->m_pfTime[1], c.firstSeconds / 60.0, 1e-5);
        // The facts are rounded to a few digits.
        EXPECT_NEAR(doc->m_pfTime[static_cast<size_t>(c.scans)], c.lastSeconds / 60.0, 1e-3);
        // The divisor is the number of scans, not of gaps: 3774.504 s over 6401 scans is about
        // 0.5897 s.
        EXPECT_NEAR(doc->m_fInterval, (c.lastSeconds - c.firstSeconds) / c.scans, 1e-3);
        EXPECT_GT(doc->m_dRangeMax, 0.0);
        if (!ncfix::HaveTool("ncdump")) {
            continue;
        }
        const auto seconds = ncfix::NcdumpValues(file->bytes, "scan_acquisition_time");
        const auto tic = ncfix::NcdumpValues(file->bytes, "total_intensity");
        ASSERT_TRUE(seconds && tic);
        ASSERT_EQ(seconds->size(), static_cast<size_t>(c.scans));
        double largest = 0.0;
        for (size_t i = 0; i < seconds->size(); ++i) {
            // Multiplying by 1.0 / 60.0 can differ in the last bit from dividing by 60, which
            // matters to an exact comparison.
            ASSERT_EQ(doc->m_pfTime[i + 1], static_cast<float>((*seconds)[i] * (1.0 / 60.0))) << i;
            ASSERT_EQ(doc->m_pdSignal[i + 1], (*tic)[i]) << i;
            largest = std::max(largest, (*tic)[i]);
        }
        EXPECT_DOUBLE_EQ(doc->m_dSignalMax, 1.2 * largest);
    }
}

// The ion table against the records as ncdump reads them, each scan sliced
// by its scan_index.
void CheckIonTable(const RealFile& file, const CKelvorinDoc& doc) {
    // The caller must have built the ion table first, since the slots below come from it.
    const auto masses = ncfix::NcdumpValues(file.bytes, "mass_values");
    const auto intensities = ncfix::NcdumpValues(file.bytes, "intensity_values");
    const auto index = ncfix::NcdumpValues(file.bytes, "scan_index");
    ASSERT_TRUE(masses && intensities && index);
    // Maps each ion's mass to its slot, counted from 1. Exact float keys work because the printed
    // masses are narrowed to float before the lookup.
    std::map<float, int> slot;
    for (int k = 1; k <= doc.m_nIons; ++k) {
        slot[doc.m_pfIonMass[static_cast<size_t>(k)]] = k;
    }
    const size_t scans = index->size();
    for (size_t s = 0; s < scans; ++s) {
        const auto first = static_cast<size_t>((*index)[s]);
        // A scan ends where the next begins, and the last one at the end of the records. With
        // indexes 0, 11 and 22, the first scan covers records 0 to 10.
        const size_t end = s + 1 < scans ? static_cast<size_t>((*index)[s + 1]) : masses->size();
        for (size_t r = first; r < end; ++r) {
            const auto found = slot.find(static_cast<float>((*masses)[r]));
            // A full table leaves some masses without a slot; their records are passed over.
            if (found != slot.end()) {
                // Abundances are whole numbers, so the printed intensity is cut to its integer
                // part before comparing.
                ASSERT_EQ(doc.m_pplIonAbund[static_cast<size_t>(found->second)][s + 1],
                          static_cast<int32_t>((*intensities)[r]))
                    << "scan " << s + 1 << " mass " << (*masses)[r];
            }
        }
    }
}

TEST(AiaRealData, SelectedIonRunHasItsElevenIons) {
    LOAD_OR_SKIP(file, "aia-ms/lcms-sim-11ions.cdf");
    DocumentFixture fx;
    const auto doc = Open(fx, *file, "SIM.CDF");
    // This count is known from opening alone, before the table is built.
    EXPECT_EQ(doc->m_nIonsPerScan, 11);
    doc->BuildAiaIonTable();
    EXPECT_TRUE(fx.platform.m_messages.empty());
    EXPECT_EQ(doc->m_nIons, 11);
    // Each scan's ions add up to its stored total ion current.
    for (int s = 1; s <= doc->m_lPoints; s += 97) {
        double sum = 0.0;
        for (int k = 1; k <= doc->m_nIons; ++k) {
            sum += doc->m_pplIonAbund[static_cast<size_t>(k)][static_cast<size_t>(s)];
        }
        // Cutting to whole numbers loses less than 1 per ion, so eleven ions may differ from the
        // total by up to 11. The step of 97 samples scans across the run.
        EXPECT_NEAR(sum, doc->m_pdSignal[static_cast<size_t>(s)], 11.0) << s;
    }
    if (ncfix::HaveTool("ncdump")) {
        CheckIonTable(*file, *doc);
    }
}

TEST(AiaRealData, FullScanRunsStopAtTheIonLimit) {
    for (const char* name : {"aia-ms/gcms-fullscan-6401scans.cdf", "aia-ms/KIT_MS.CDF"}) {
        LOAD_OR_SKIP(file, name);
        SCOPED_TRACE(name);
        DocumentFixture fx;
        const auto doc = Open(fx, *file, "FULL.CDF");
        doc->BuildAiaIonTable();
        EXPECT_EQ(doc->m_nIons, CKelvorinDoc::kMaxIons);
        // The messages of opening and building are counted together, so the limit must be reported
        // once, not per scan or per ion.
        ASSERT_EQ(fx.platform.m_messages.size(), 1u);
        EXPECT_NE(fx.platform.m_messages[0].text.find("more ions than the ion table holds"),
                  std::string::npos);
        if (ncfix::HaveTool("ncdump")) {
            // The ions that did fit must still hold the right abundances.
            CheckIonTable(*file, *doc);
        }
    }
}

TEST(AiaRealData, NetcdfFourFileIsRefusedByTheOpenSequence) {
    LOAD_OR_SKIP(file, "unsupported/netcdf4-hdf5.cdf");
    // Classic netCDF files begin with the letters CDF; this makes sure that the sample is not one
    // of them.
    ASSERT_NE(std::string(file->bytes.begin(), file->bytes.begin() + 3), "CDF");
    DocumentFixture fx;
    fx.files.Add("/real/NC4.CDF", file->bytes);
    // Starts as TRUE so that the FALSE expected below must come from the open call. The Open
    // helper is not used because it expects success.
    BOOL result = TRUE;
    const auto doc = fx.Open("/real/NC4.CDF", &result);
    EXPECT_EQ(result, FALSE);
    ASSERT_EQ(fx.platform.m_messages.size(), 1u);
    EXPECT_EQ(fx.platform.m_messages[0].text,
              "The format of this file is not recognized\n\nIt is an HDF5 file, as netCDF-4 files "
              "are; the viewer reads classic netCDF files only.");
    EXPECT_EQ(doc->m_lPoints, 0);
}

} // namespace
