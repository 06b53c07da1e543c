// zentrova-cli integrate: the tablet line of a peak between two retention
// times, the baseline through the trace at both, and its refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/Bytes.h"
#include "fixtures/ProgramRuns.h"
#include "tools/cli/Subcommand.h"
#include "tools/writers/NetcdfAia.h"

const Subcommand& IntegrateCommand();

namespace fs = std::filesystem;

namespace {

// 200 samples 0.5 s apart, 100 over the 10th to the 20th (4.5 to 9.5 s) and
// 0 elsewhere.
Bytes PeakRun() {
    ncwrite::AiaChromatogram run;
    run.sampleName = "Kit 1";
    run.intervalSeconds = 0.5;
    run.signal.assign(200, 0.0);
    for (size_t i = 9; i < 20; ++i) {
        run.signal[i] = 100.0;
    }
    return ncwrite::AiaChromatogramWriter(run).Write();
}

// 60 scans 6 s apart (scan i at i / 10 minutes); ion 1, mass 69, at 100
// over scans 10..20 (1.0 to 2.0 min) and 1 elsewhere.
Bytes IonRun() {
    ncwrite::AiaMassSpec run;
    run.sampleName = "SIM 1";
    for (int i = 1; i <= 60; ++i) {
        // Four more ions in every scan: a mass-spectral file has 256 records
        // or more, one per mass and abundance.
        run.scans.push_back({6.0 * i,
                             {{69.0, i >= 10 && i <= 20 ? 100.0 : 1.0},
                              {100.0, 5.0},
                              {101.0, 5.0},
                              {102.0, 5.0},
                              {103.0, 5.0}}});
    }
    return ncwrite::AiaMassSpecWriter(run).Write();
}

class IntegrateCommandTest : public fixtures::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        m_path = Write("RUN1.CDF", PeakRun());
        m_ionPath = Write("SIM1.CDF", IonRun());
    }
    int Run(const std::vector<std::string>& args) {
        std::ostringstream o, e;
        const int status = IntegrateCommand().run(args, o, e);
        out = o.str();
        err = e.str();
        return status;
    }

    std::string m_path;
    std::string m_ionPath;
    std::string out, err;
};

TEST_F(IntegrateCommandTest, PrintsTheTabletLineOfThePeakBetweenTwoTimes) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* line;
    };
    const Case cases[] = {
        // 3.5 s to 10.5 s: the trace is 0 at both ends, so the worked
        // example: 11 x 100 x 0.5 s, apex at 4.5 s.
        {"a flat baseline", "0.058333", "0.175", "Kit 1\t\t0.075\t100.0\t550\n"},
        {"the times in either order", "0.175", "0.058333", "Kit 1\t\t0.075\t100.0\t550\n"},
        // 4.5 s (100) to 12 s (0): 1100 less (100 + 0) x 15 / 2, the apex
        // 50 above the line's mean.
        {"a sloping baseline", "0.075", "0.2", "Kit 1\t\t0.075\t50.0\t175\n"},
        // Times before the run start at its first sample.
        {"a time outside the run", "-3", "0.175", "Kit 1\t\t0.075\t100.0\t550\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Run({"--from", c.from, "--to", c.to, m_path}), kExitOk) << err;
        EXPECT_EQ(out, c.line);
    }
    ASSERT_EQ(Run({"--heading", "--from=0.058333", "--to=0.175", m_path}), kExitOk) << err;
    EXPECT_EQ(out, "Sample\t(Ion)\tRet.\tHeight\tArea\nKit 1\t\t0.075\t100.0\t550\n");
}

TEST_F(IntegrateCommandTest, IntegratesTheIonChromatogramOfAGcMsRun) {
    // From 0.95 to 2.15 min: scans 10..21 summed (1101) above the line
    // through scans 9 and 21 (1 at both, 12 under those scans), 6 s a scan;
    // the apex, scan 10 at 1.0 min, stands 99 above the line.
    ASSERT_EQ(Run({"--ion", "1", "--from", "0.95", "--to", "2.15", m_ionPath}), kExitOk) << err;
    EXPECT_EQ(out, "SIM 1\t69.00\t1.000\t99.0\t6534\n");
    // Select Ion's mass window over the same scans, named by its mass.
    ASSERT_EQ(Run({"--heading", "--mass", "69", "--from", "2.15", "--to", "0.95", m_ionPath}),
              kExitOk)
        << err;
    EXPECT_EQ(out, "Sample\t(Ion)\tRet.\tHeight\tArea\nSIM 1\t69.0\t1.000\t99.0\t6534\n");

    EXPECT_EQ(Run({"--ion", "1", "--from", "1.0", "--to", "1.02", m_ionPath}), kExitFailure);
    EXPECT_NE(err.find("0.03 minutes apart or closer"), std::string::npos) << err;
    EXPECT_EQ(Run({"--ion", "1", "--from", "1.01", "--to", "1.09", m_ionPath}), kExitFailure);
    EXPECT_NE(err.find("no scan lies between the two times"), std::string::npos) << err;
    EXPECT_EQ(Run({"--from", "1", "--to", "2", m_ionPath}), kExitFailure);
    EXPECT_NE(err.find("--mass M or --ion K"), std::string::npos) << err;
    EXPECT_EQ(Run({"--ion", "1", "--from", "1", "--to", "2", m_path}), kExitFailure);
    EXPECT_NE(err.find("is a GC run"), std::string::npos) << err;
    EXPECT_EQ(Run({"--ion", "1", "--mass", "69", "--from", "1", "--to", "2", m_ionPath}),
              kExitUsage);
}

TEST_F(IntegrateCommandTest, RefusesWhatItCannotIntegrate) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const std::string gcms = std::string(ZENTROVA_SOURCE_DIR) + "/examples/EXAMPLE_SIM.CDF";
    const Case cases[] = {
        {"no --to", {"--from", "1", m_path}, kExitUsage, "--to is needed"},
        {"a time that is no number",
         {"--from", "1", "--to", "2min", m_path},
         kExitUsage,
         "--to needs a time in minutes, not '2min'"},
        {"no file", {"--from", "1", "--to", "2"}, kExitUsage, "no FILE given"},
        {"an unknown option",
         {"--area", "--from", "1", "--to", "2", m_path},
         kExitUsage,
         "unknown option '--area'"},
        {"both times on one sample",
         {"--from", "0.1", "--to", "0.1001", m_path},
         kExitFailure,
         "both times fall on one sample"},
        {"a file that does not load",
         {"--from", "1", "--to", "2", (m_dir / "MISSING.CDF").string()},
         kExitFailure,
         "did not load"},
        {"a GC/MS run without its ion",
         {"--from", "1", "--to", "2", gcms},
         kExitFailure,
         "is a GC/MS run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

} // namespace
