// zentrova-cli trace: the report holds exactly the trace, labels and mark
// sets that the document prepares for the zoom state and switches asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/DocumentFixture.h"
#include "fixtures/Json.h"
#include "fixtures/ProgramRuns.h"
#include "fixtures/TypedChromatogramFiles.h"
#include "tools/cli/Subcommand.h"

// Runs the trace command in process on a made-up chromatogram and holds its JSON against a
// document that prepared the same bytes itself. SetUp writes the run to the test's folder, Report
// runs the command on it and parses the output, and Loaded opens the same bytes from the fixture's
// files. A comparing test sets the same zoom and switches on the document, calls
// PrepareDisplayTrace and passes both to ExpectReportOf; what is set after that call would not be
// in the prepared arrays. The other tests look at the default window length, the switches'
// defaults, the exit status and the error texts.
const Subcommand& TraceCommand();

namespace fs = std::filesystem;

namespace {

// A type "8" run of 3000 points at 0.2 s with three peaks and their table
// after the signal.
Bytes ThreePeakRun() {
    std::vector<int32_t> points(3000);
    // Peak centres as sample numbers counted from 1, hence the i + 1 below. They must agree with
    // the retention times in the peak table: at 0.2 s a sample, 600, 1500 and 2400 are 2, 5 and 8
    // minutes.
    const double apex[] = {600, 1500, 2400};
    for (size_t i = 0; i < points.size(); ++i) {
        double v = 50.0;
        for (double a : apex) {
            const double d = (static_cast<double>(i + 1) - a) / 12.0;
            v += 9000.0 * std::exp(-0.5 * d * d);
        }
        // The cast drops the fraction, so the signal far from a peak is exactly 50. The peaks
        // stand 75 widths apart and do not add to each other: the highest sample is 50 + 9000 =
        // 9050, the value that goes into largestRaw.
        points[i] = static_cast<int32_t>(v);
    }
    writers::TypedHeader h = fixtures::TypedHeaderOf("8");
    h.pointCount = 3000;
    // 3000 points of 200 ms make 600000 ms, a run of ten minutes. Point count, end time and the
    // signal's sample spacing have to change together.
    h.endTimeMs = 3000 * 200;
    h.largestRaw = 9050;
    // 600 points at 0.2 s are 2 minutes.
    const std::string peaks = writers::EmbeddedPeakSectionText(
        "RUN1.PRC", {fixtures::PeakAt(2.0, "Hexane"), fixtures::PeakAt(5.0, ""),
                     fixtures::PeakAt(8.0, "Octane")});
    return fixtures::TypedFile(h, writers::BlockDeltaData(points), peaks);
}

class TraceCommandTest : public fixtures::ProgramFolderTest {
protected:
    // Keeps the bytes as well as the path, so that Loaded can give the document exactly what the
    // command reads.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        m_bytes = ThreePeakRun();
        m_path = Write("RUN1.CH", m_bytes);
    }

    // Both texts are replaced at each call, not added to, so a loop can reuse the same two strings
    // and still see only the last run's output.
    int Run(std::vector<std::string> args, std::string* out, std::string* err) {
        std::ostringstream o, e;
        const int status = TraceCommand().run(args, o, e);
        *out = o.str();
        *err = e.str();
        return status;
    }

    // Uses EXPECT and not ASSERT, since a fatal assertion can only stand in a function that
    // returns void. Output that does not parse therefore gives a default JsonValue, and the
    // caller's own checks fail after it.
    JsonValue Report(const std::vector<std::string>& options) {
        std::vector<std::string> args = options;
        args.push_back("--json");
        args.push_back(m_path);
        std::string out, err;
        EXPECT_EQ(Run(args, &out, &err), kExitOk) << err;
        std::string error;
        auto v = ParseJson(out, &error);
        EXPECT_TRUE(v) << error;
        return v ? *v : JsonValue();
    }

    // The same file loaded into a document in memory.
    std::unique_ptr<CKelvorinDoc> Loaded() {
        // Added under the path that the command was given, so both sides open the file by the same
        // name.
        fixture.files.Add(m_path, m_bytes);
        auto doc = fixture.Open(m_path);
        EXPECT_EQ(doc->m_lPoints, 3000);
        return doc;
    }

    DocumentFixture fixture;
    Bytes m_bytes;
    std::string m_path;
};

// Every reported number and text against the document's own.
void ExpectReportOf(const JsonValue& v, const CKelvorinDoc& doc) {
    EXPECT_EQ(v["result"].AsInt(), 1);
    EXPECT_EQ(v["prepared"].boolean, true);
    EXPECT_EQ(v["m_nTracePoints"].AsInt(), doc.m_nTracePoints);
    // Compared for equality, without a tolerance: the report has to write enough digits for the
    // float to read back as the same value.
    EXPECT_EQ(v["m_fSamplesPerPoint"].AsFloat(), doc.m_fSamplesPerPoint);
    EXPECT_EQ(v["m_dTraceRangeMax"].AsDouble(), doc.m_dTraceRangeMax);
    // The sizes are asserted before the loop, because the loop runs over the report's length and
    // indexes the document's arrays with it. A failed ASSERT leaves only this function; the
    // calling test goes on.
    ASSERT_EQ(v["m_pnTraceX"].Size(), static_cast<size_t>(doc.m_nTracePoints));
    ASSERT_EQ(v["m_pnTraceY"].Size(), static_cast<size_t>(doc.m_nTracePoints));
    for (size_t k = 0; k < v["m_pnTraceX"].Size(); ++k) {
        ASSERT_EQ(v["m_pnTraceX"][k].AsInt(), doc.m_pnTraceX[k]) << k;
        ASSERT_EQ(v["m_pnTraceY"][k].AsInt(), doc.m_pnTraceY[k]) << k;
    }
    EXPECT_EQ(v["m_nLabels"].AsInt(), doc.m_nLabels);
    ASSERT_EQ(v["labels"].Size(), static_cast<size_t>(doc.m_nLabels));
    for (size_t i = 0; i < v["labels"].Size(); ++i) {
        const JsonValue& l = v["labels"][i];
        // The report's list starts at 0 and the document's label arrays at 1, so labels[0] is
        // compared with m_pnLabelX[1]. The mark sets below start at 0 on both sides.
        const size_t n = i + 1; // slots count from 1
        EXPECT_EQ(l["slot"].AsInt(), static_cast<long long>(n));
        EXPECT_EQ(l["m_pnLabelX"].AsInt(), doc.m_pnLabelX[n]);
        EXPECT_EQ(l["m_pnLabelY"].AsInt(), doc.m_pnLabelY[n]);
        EXPECT_EQ(l["m_pstrLabelText"].AsString(), doc.m_pstrLabelText[n]);
    }
    EXPECT_EQ(v["m_nBaseMarks"].AsInt(), doc.m_nBaseMarks);
    ASSERT_EQ(v["marks"].Size(), static_cast<size_t>(doc.m_nBaseMarks));
    for (size_t j = 0; j < v["marks"].Size(); ++j) {
        const JsonValue& m = v["marks"][j];
        EXPECT_EQ(m["set"].AsInt(), static_cast<long long>(j));
        EXPECT_EQ(m["m_pnBaseStartX"].AsInt(), doc.m_pnBaseStartX[j]);
        EXPECT_EQ(m["m_pnBaseStartY"].AsInt(), doc.m_pnBaseStartY[j]);
        EXPECT_EQ(m["m_pnBaseStartTraceY"].AsInt(), doc.m_pnBaseStartTraceY[j]);
        EXPECT_EQ(m["m_pnBaseStopX"].AsInt(), doc.m_pnBaseStopX[j]);
        EXPECT_EQ(m["m_pnBaseStopY"].AsInt(), doc.m_pnBaseStopY[j]);
        EXPECT_EQ(m["m_pnBaseStopTraceY"].AsInt(), doc.m_pnBaseStopTraceY[j]);
        EXPECT_EQ(m["m_pnMarkX"].AsInt(), doc.m_pnMarkX[j]);
        EXPECT_EQ(m["m_pnMarkY"].AsInt(), doc.m_pnMarkY[j]);
        EXPECT_EQ(m["m_pstrMarkText"].AsString(), doc.m_pstrMarkText[j]);
    }
}

TEST_F(TraceCommandTest, FullViewWithEveryPeakElement) {
    const JsonValue v = Report({"--labels", "--baseline", "--rettime"});
    auto doc = Loaded();
    // Set before PrepareDisplayTrace, which fills the trace, label and mark members that are
    // compared.
    doc->m_bShowPeakLabels = doc->m_bShowBaseline = doc->m_bShowRetTime = 1;
    doc->PrepareDisplayTrace();
    ExpectReportOf(v, *doc);
    // 3000 samples spread over the grid, two name labels, three mark sets;
    // the named peaks' marks give their place to the labels.
    EXPECT_EQ(v["m_nTracePoints"].AsInt(), 3000);
    // The second point lies at x = 2, so each of the 3000 samples takes two grid units.
    EXPECT_EQ(v["m_pnTraceX"][1].AsInt(), 2);
    ASSERT_EQ(v["labels"].Size(), 2u);
    // The second label is the third peak's: the peak at 5 minutes has no name and gets no label.
    // Its mark set shows the time "5.000" instead.
    EXPECT_EQ(v["labels"][1]["m_pstrLabelText"].AsString(), "Octane");
    ASSERT_EQ(v["marks"].Size(), 3u);
    EXPECT_EQ(v["marks"][0]["m_pstrMarkText"].AsString(), "");
    EXPECT_EQ(v["marks"][1]["m_pstrMarkText"].AsString(), "5.000");
}

TEST_F(TraceCommandTest, ZoomedWindow) {
    // The window starts at sample 300 and holds 600, so it ends at 899. It takes in the peak at
    // 600 and leaves out those at 1500 and 2400.
    const JsonValue v = Report({"--first", "300", "--count", "600", "--y-offset", "0.1",
                                "--y-scale", "1.5", "--labels", "--rettime"});
    EXPECT_EQ(v["state"]["m_lFirstSample"].AsInt(), 300);
    EXPECT_EQ(v["state"]["m_lPointsShown"].AsInt(), 600);
    EXPECT_EQ(v["state"]["m_fYZoomOffset"].AsFloat(), 0.1f);
    EXPECT_EQ(v["state"]["m_bShowBaseline"].AsInt(), 0);
    auto doc = Loaded();
    doc->m_lFirstSample = 300;
    doc->m_lPointsShown = 600;
    doc->m_fYZoomOffset = 0.1f;
    doc->m_fYZoomScale = 1.5f;
    doc->m_bShowPeakLabels = 1;
    // Has to be cleared by hand: reading a file with a peak section turns baselines on, while the
    // command leaves them off without --baseline.
    doc->m_bShowBaseline = 0;
    doc->m_bShowRetTime = 1;
    doc->PrepareDisplayTrace();
    ExpectReportOf(v, *doc);
    EXPECT_EQ(v["m_nTracePoints"].AsInt(), 600);
    ASSERT_EQ(v["labels"].Size(), 1u); // only the first peak lies in samples 300 .. 899
    EXPECT_EQ(v["labels"][0]["m_pstrLabelText"].AsString(), "Hexane");
}

TEST_F(TraceCommandTest, FirstSampleAloneRunsToTheEnd) {
    // The run has 3000 points. A first sample before the start of the run
    // gives a window longer than an int holds: it stops at the longest.
    const std::pair<const char*, int64_t> cases[] = {
        {"1000", 2000}, {"5000", 0}, {"-2147483648", 2147483647}};
    // Without --count the window is the run's length less the first sample, kept within 0 and the
    // largest int. 3000 - 1000 gives 2000, 3000 - 5000 is raised to 0, and 3000 + 2147483648 is
    // cut to 2147483647.
    for (const auto& [first, shown] : cases) {
        const JsonValue v = Report({"--first", first});
        EXPECT_EQ(v["state"]["m_lPointsShown"].AsInt(), shown) << first;
    }
}

TEST_F(TraceCommandTest, SwitchesAreOffUnlessAsked) {
    // The reader turns labels and baselines on for a file with a peak section.
    EXPECT_EQ(Loaded()->m_bShowPeakLabels, 1);
    // With no options the command has to undo what the reader turned on, so labels and marks both
    // come out empty for a file that has three peaks.
    const JsonValue v = Report({});
    EXPECT_EQ(v["m_nLabels"].AsInt(), 0);
    EXPECT_EQ(v["labels"].Size(), 0u);
    EXPECT_EQ(v["m_nBaseMarks"].AsInt(), 0);
}

TEST_F(TraceCommandTest, TableAndUsageErrors) {
    std::string out, err;
    ASSERT_EQ(Run({"--labels", m_path}, &out, &err), kExitOk) << err;
    EXPECT_NE(out.find("Trace points:      3000"), std::string::npos) << out;
    EXPECT_NE(out.find("Octane"), std::string::npos) << out;

    // In order: a word for a number, a scale that is not a number, a count too large for 32 bits,
    // an unknown switch, no file, and two files.
    const std::vector<std::vector<std::string>> bad = {
        {"--first", "ten", m_path},
        {"--y-scale", "nan", m_path},
        {"--count", "99999999999", m_path},
        {"--zoom", m_path},
        {},
        {m_path, m_path},
    };
    for (const auto& args : bad) {
        // The argument list may be empty, so args[0] is read only after that check. Each error
        // must name the command on the error stream and leave the output empty, so that a script
        // never takes a partial report for a result.
        EXPECT_EQ(Run(args, &out, &err), kExitUsage) << (args.empty() ? "" : args[0]);
        EXPECT_NE(err.find("zentrova-cli trace"), std::string::npos) << err;
        EXPECT_EQ(out, "");
    }
}

TEST_F(TraceCommandTest, AFileThatDoesNotLoadIsReportedUnprepared) {
    std::string out, err;
    // Reported, with the status and the message of a file that did not load.
    ASSERT_EQ(Run({"--json", (m_dir / "missing.ch").string()}, &out, &err), kExitNotLoaded);
    EXPECT_NE(err.find("Error openning file"), std::string::npos) << err;
    std::string error;
    const auto v = ParseJson(out, &error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ((*v)["result"].AsInt(), 0);
    // The JSON is still complete when the file cannot be opened: a reader can tell the failure
    // from result 0, prepared false and the first message, as well as from the exit status.
    EXPECT_EQ((*v)["prepared"].boolean, false);
    EXPECT_EQ((*v)["messages"][0]["text"].AsString(), "Error openning file");
}

} // namespace
