// zentrova-cli render and slice run as a user runs them, on the example
// runs: each picture format as its own readers know it (the placeable
// header and wmf2svg, the PNG signature and size, SVG, PDF), and the slice
// file's numbers against the document's own values from info --dump.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/Json.h"
#include "fixtures/MetafileRecords.h"
#include "fixtures/ProgramRuns.h"

namespace fs = std::filesystem;

namespace {

using fixtures::ReadWhole;
using fixtures::RunProgram;
using fixtures::RunResult;
using fixtures::ShellQuote;

// The path is absolute from the build's source folder, so the tests find the run whatever folder
// they start in. The slice test also expects this exact string back in the file's header.
const std::string kExample8 = std::string(ZENTROVA_SOURCE_DIR) + "/examples/EXAMPLE8.CH";

// Each test runs the built program itself and judges it from outside, by its exit status, its two
// output streams and the files it leaves.
class PictureCommands : public fixtures::ProgramFolderTest {
protected:
    RunResult Run(const std::vector<std::string>& args) {
        return RunProgram(ZENTROVA_CLI_PATH, args, m_dir);
    }
};

// Each char goes through uint8_t first, because a plain char may be signed: the low byte of 640 is
// 0x80, which would otherwise widen to 0xFFFFFF80 and spoil the upper bytes. The caller must make
// sure that at + 3 lies inside the string.
uint32_t BigEndian32(const std::string& s, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3]));
}

TEST_F(PictureCommands, RendersEachFormat) {
    const std::string all = "labels,baseline,rettime,scale,border,sample,description,file";
    {
        SCOPED_TRACE("wmf");
        const RunResult r = Run({"render", kExample8, "-o", Path("run.wmf"), "--show", all});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, Path("run.wmf") + "\n");
        const std::string file = ReadWhole(Path("run.wmf"));
        const Bytes bytes(file.begin(), file.end());
        ASSERT_GT(bytes.size(), 22u);
        // The header is compared byte for byte, so a change to the picture's extent or to the
        // header's checksum fails here, before either reader sees the file.
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 22),
                  Bytes({0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0xA8, 0xFD, 0x00, 0x00, 0x20,
                         0x1C, 0x20, 0x1C, 0x08, 0x07, 0x00, 0x00, 0x00, 0x00, 0xB1, 0xAD}));
        std::string error;
        // The parser is given the records alone, after the 22 header bytes, while wmf2svg below is
        // given the whole file with its header.
        const auto wmf = ParseMetafile(Bytes(bytes.begin() + 22, bytes.end()), &error);
        ASSERT_TRUE(wmf) << error;
        const auto svg = ConvertWithWmf2svg(bytes, &error);
        ASSERT_TRUE(svg) << error;
        EXPECT_NE(svg->find("Octane"), std::string::npos); // a peak label of the example
    }
    {
        SCOPED_TRACE("png");
        const RunResult r = Run({"render", kExample8, "-o", Path("run.png"), "--size", "640x480"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string png = ReadWhole(Path("run.png"));
        // The two reads below reach byte 23, so a shorter file has to stop the test here.
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        // A PNG's first chunk follows the 8 signature bytes with 4 bytes of length and 4 of type,
        // which puts the width at 16 and the height at 20, both big-endian.
        EXPECT_EQ(BigEndian32(png, 16), 640u);
        EXPECT_EQ(BigEndian32(png, 20), 480u);
    }
    {
        SCOPED_TRACE("svg");
        // Only two elements are asked for, so the file's name, which --show can also add, must be
        // missing from the text.
        const RunResult r =
            Run({"render", kExample8, "-o", Path("run.svg"), "--show", "sample,scale"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string svg = ReadWhole(Path("run.svg"));
        EXPECT_NE(svg.find("<svg"), std::string::npos);
        EXPECT_NE(svg.find("Sample Alkane standard"), std::string::npos);
        EXPECT_EQ(svg.find("File: EXAMPLE8.CH"), std::string::npos); // not shown
    }
    {
        SCOPED_TRACE("pdf");
        const RunResult r = Run(
            {"render", kExample8, "-o", Path("run.pdf"), "--time", "2:6", "--abundance", "300000"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string pdf = ReadWhole(Path("run.pdf"));
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    }
}

TEST_F(PictureCommands, RefusesWhatItCannotDo) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // a part of the standard error
    };
    // Status 2 goes with arguments that are malformed, missing or at odds with each other. Status
    // 1 goes with well-formed ones that fail when carried out: a reversed range, a run that is not
    // there, a folder that does not exist.
    const std::vector<Case> cases = {
        {{"render", kExample8, "-o", Path("run.bmp")},
         2,
         "OUT must end in .png, .svg, .pdf or .wmf"},
        {{"render", kExample8}, 2, "no output file given"},
        {{"render", kExample8, "-o", Path("a.png"), "--size", "0x10"}, 2, "--size needs"},
        {{"render", kExample8, "-o", Path("a.png"), "--show", "labels,legend"},
         2,
         "no element 'legend'"},
        {{"render", kExample8, "-o", Path("a.png"), "--time", "6:2"},
         1,
         "[Zentrova] Incorrect Time Range"},
        {{"render", Path("missing.ch"), "-o", Path("a.png")}, 1, "could not be loaded"},
        {{"render", kExample8, "-o", Path("no/such/dir/a.wmf")},
         1,
         "Cannot write the file " + Path("no/such/dir/a.wmf") + ": No such file or directory."},
        {{"slice", kExample8, "-o", Path("s"), "--from", "2", "--to", "1"},
         1,
         "[Error] Retention Time Input Error"},
        {{"slice", kExample8, "-o", Path("s"), "--reduced", "--from", "1"}, 2, "--reduced"},
        {{"slice", kExample8, "-o", Path("no/such/dir/s")},
         1,
         "Cannot write the file " + Path("no/such/dir/s.SLC") + ": No such file or directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // The cases share one folder and reuse these names, so a file left by any refused command
    // shows up here. The slice cases give the name without an extension, and the program adds
    // .SLC.
    EXPECT_FALSE(fs::exists(Path("a.png")));
    EXPECT_FALSE(fs::exists(Path("s.SLC")));
}

// The slice file read as a spreadsheet would, against the stored samples.
TEST_F(PictureCommands, SliceFileHoldsTheStoredSamples) {
    const RunResult dump = Run({"info", "--dump", kExample8});
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::string error;
    const auto json = ParseJson(dump.out, &error);
    ASSERT_TRUE(json) << error;
    const JsonValue& doc = (*json)["document"];
    // The interval is in seconds, while --from, --to and the times in the file are in minutes,
    // hence the factors of 60 below.
    const float interval = doc["m_fInterval"].AsFloat();
    const JsonValue& signal = doc["m_pdSignal"];

    const RunResult r =
        Run({"slice", kExample8, "-o", Path("run"), "--from", "1", "--to", "2", "--times"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Path("run.SLC") + "\n");
    const std::string text = ReadWhole(Path("run.SLC"));
    // If the file had no line feed at all, the left side would be npos and the right side 0, so
    // this fails then too.
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1); // CR LF line ends
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> header;
    // The count is tested before getline, so the fifth line, the first row of samples, stays in
    // the stream for the loop below.
    for (int i = 0; i < 4 && std::getline(lines, line); ++i) {
        header.push_back(line);
    }
    ASSERT_EQ(header.size(), 4u);
    // getline takes off only the line feed, so the carriage return remains and is part of each
    // expected header line.
    EXPECT_EQ(header[0], "Sample:      " + doc["m_strSampleName"].AsString() + "\r");
    EXPECT_EQ(header[1], "File:    " + kExample8 + "\r");
    EXPECT_EQ(header[2], "Start Time:    1.000000\r");
    EXPECT_EQ(header[3], "Stop Time:    2.000000\r");
    // Sample n lies at n times the interval from zero. With an interval of 0.2 s, for example,
    // minute 1 is sample 300.
    const long first = std::lround(60.0 / interval);
    long index = first;
    size_t rows = 0;
    while (std::getline(lines, line)) {
        double minutes = 0, value = 0;
        // The carriage return left on the line does no harm, as sscanf stops after the second
        // number.
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf", &minutes, &value), 2) << line;
        EXPECT_NEAR(minutes, interval / 60.0 * static_cast<double>(index), 1e-6);
        EXPECT_NEAR(value, signal[static_cast<size_t>(index)].AsDouble(), 1e-6) << line;
        ++index;
        ++rows;
    }
    // Both ends of the range are included, hence the 1 added: samples 300 to 600 at 0.2 s would
    // make 301 rows. Without this count a file with no rows would pass the loop.
    EXPECT_EQ(static_cast<long>(rows), std::lround(120.0 / interval) - first + 1);
}

} // namespace

namespace {

const std::string kExample2Ms = std::string(ZENTROVA_SOURCE_DIR) + "/examples/EXAMPLE2.D/DATA.MS";

// An ion window's picture and slice file from the command line: its own
// placeable header, and every scan of the window, the last one too, as xic
// reports them.
TEST_F(PictureCommands, IonWindowsRenderAndSlice) {
    const RunResult picture = Run({"render", kExample2Ms, "--ion", "1", "-o", Path("ion.wmf")});
    ASSERT_EQ(picture.status, 0) << picture.err;
    const std::string file = ReadWhole(Path("ion.wmf"));
    const Bytes bytes(file.begin(), file.end());
    ASSERT_GT(bytes.size(), 22u);
    // Only bytes 6 to 15 are compared, the part that sets this picture's extent apart from that of
    // the chromatogram above.
    EXPECT_EQ(Bytes(bytes.begin() + 6, bytes.begin() + 16),
              Bytes({0x9C, 0xFF, 0x00, 0x00, 0xB0, 0x04, 0xB0, 0x04, 0x2C, 0x01}));
    std::string error;
    EXPECT_TRUE(ConvertWithWmf2svg(bytes, &error)) << error;

    const RunResult xic = Run({"xic", "--dump", "--ion", "1", kExample2Ms});
    ASSERT_EQ(xic.status, 0) << xic.err;
    const auto json = ParseJson(xic.out, &error);
    ASSERT_TRUE(json) << error;
    const JsonValue& view = (*json)["view"];
    const long long scans = view["m_lPoints"].AsInt();
    // A view with no scans would agree with an empty slice file, so the comparison needs a run of
    // some length.
    ASSERT_GT(scans, 10);

    // With --no-header every line is a row, so lines and scans can be counted together. The
    // extension added for an ion window is .slc in lower case, unlike the .SLC above, which
    // matters where file names are case-sensitive.
    const RunResult slice =
        Run({"slice", kExample2Ms, "--ion", "1", "-o", Path("ion"), "--times", "--no-header"});
    ASSERT_EQ(slice.status, 0) << slice.err;
    EXPECT_EQ(slice.out, Path("ion.slc") + "\n");
    std::istringstream lines(ReadWhole(Path("ion.slc")));
    std::string line;
    long long scan = 0;
    while (std::getline(lines, line)) {
        // The count goes up before it is used because the view's arrays hold their scans from
        // index 1 to m_lPoints.
        ++scan;
        double minutes = 0, value = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf", &minutes, &value), 2) << line;
        EXPECT_NEAR(minutes, view["m_pfTime"][static_cast<size_t>(scan)].AsDouble(), 1e-6);
        // Abundances are whole numbers, which a double holds exactly, so they are compared without
        // a tolerance; the times are printed decimals and need one.
        EXPECT_EQ(value, static_cast<double>(view["m_plAbund"][static_cast<size_t>(scan)].AsInt()));
    }
    // The loop alone would not notice a file that stops early, such as one without its last scan.
    EXPECT_EQ(scan, scans);

    // A GC/MS run has to be sliced through an ion window, so the command without --ion or --mass
    // is refused.
    const RunResult tic = Run({"slice", kExample2Ms, "-o", Path("tic")});
    EXPECT_EQ(tic.status, 1);
    EXPECT_NE(tic.err.find("is a GC/MS run"), std::string::npos) << tic.err;
    // A reversed range in an ion window is refused in other words than the same mistake on
    // EXAMPLE8.CH, so each message has its own check.
    const RunResult reversed =
        Run({"slice", kExample2Ms, "--mass", "128.1", "-o", Path("r"), "--from", "3", "--to", "2"});
    EXPECT_EQ(reversed.status, 1);
    EXPECT_NE(
        reversed.err.find("Start retention time should be smaller than the stop retention time."),
        std::string::npos);
}

} // namespace
