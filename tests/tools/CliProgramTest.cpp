// zentrova-cli run as a user runs it: real files in a temporary directory,
// its own settings directories, the exit status and both output streams.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/Bytes.h"
#include "fixtures/Json.h"
#include "fixtures/ProgramRuns.h"
#include "fixtures/TypedChromatogramFiles.h"

namespace fs = std::filesystem;

namespace {

using fixtures::ReadWhole;
using fixtures::RunProgram;
using fixtures::RunResult;
using fixtures::ShellQuote;

// Runs the built command-line tool as a child process and checks its exit status, standard output
// and standard error. A test first puts its input and settings files under the test folder with
// Write, then calls Run, or Dump when it wants the JSON report parsed; files have to be there
// before the run that reads them. The statuses expected here are 0 for a file that loads without a
// warning, 1 for a report that cannot be written, 2 for a usage error, and 3 for a file that loads
// in part or not at all.
class CliProgram : public fixtures::ProgramFolderTest {
protected:
    using ProgramFolderTest::Write;
    // Takes text as it stands, with no terminator or line-end change. The using declaration above
    // keeps the base class's overloads visible; without it this one would hide them and the call
    // inside would have no version that takes Bytes.
    std::string Write(const std::string& name, const std::string& text) {
        return Write(name, Bytes(text.begin(), text.end()));
    }

    // Runs the tool; stdout goes to stdoutTarget when one is given.
    RunResult Run(const std::vector<std::string>& args, const std::string& stdoutTarget = {}) {
        return RunProgram(ZENTROVA_CLI_PATH, args, m_dir, {}, stdoutTarget);
    }

    // status: 0 for a file that loads, 3 for one that does not (whose
    // messages then go to the standard error too).
    JsonValue Dump(const std::vector<std::string>& args, int status = 0) {
        // The arguments follow the command, so callers put options first and the file path last:
        // the check on the standard error below takes args.back() as the path.
        std::vector<std::string> all = {"info", "--dump"};
        all.insert(all.end(), args.begin(), args.end());
        const RunResult r = Run(all);
        EXPECT_EQ(r.status, status) << r.err;
        // A load expected to succeed must also be silent, so each call with the default status
        // checks for stray warnings as well.
        if (status == 0) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find("zentrova-cli info: " + args.back() + ": "), std::string::npos)
                << r.err;
        }
        std::string error;
        auto v = ParseJson(r.out, &error);
        EXPECT_TRUE(v) << error << "\n" << r.out;
        // The failed expectation above does not stop the test, so a report that does not parse
        // yields a default value instead of dereferencing an empty result.
        return v ? *v : JsonValue();
    }
};

// A netCDF chromatogram of three points.
Bytes NetcdfChromatogramStart() {
    return TinyAiaChromatogram();
}

// A file whose type string has three characters but is none that a reader
// takes.
Bytes UnknownThreeCharacterType() {
    // The first byte is the length of the type string, here 3 for "199"; the padding lets the file
    // go on past the string.
    return ByteWriter().U8(3).Raw("199").PadTo(512).Take();
}

TEST_F(CliProgram, FilesThatDoNotLoadAreReportedWithTheirMessage) {
    struct Case {
        std::string name;
        Bytes bytes; // empty: the file is not created
        const char* message;
    };
    // Only the file with a complete three-character type string has that string quoted in its
    // message. The last entry announces seven characters and ends after the length byte, so it
    // gets the plain message.
    const Case cases[] = {
        {"missing.cdf", {}, "Error openning file"},
        {"unknown.bin", ByteWriter().U8(0).Raw("not a chromatogram").Take(),
         "The format of this file is not recognized"},
        {"type199.ch", UnknownThreeCharacterType(),
         "The format of this file is not recognized\n\nIts type string \"199\" is not one that "
         "the viewer reads."},
        {"empty.ch", ByteWriter().U8(7).Take(), "The format of this file is not recognized"},
    };
    for (const Case& c : cases) {
        // Empty bytes mean that only the path is built and nothing is written. A file of zero
        // length therefore cannot be expressed in this table.
        const std::string path =
            c.bytes.empty() ? (m_dir / c.name).string() : Write(c.name, c.bytes);
        const JsonValue v = Dump({path}, 3);
        EXPECT_EQ(v["path"].AsString(), path);
        EXPECT_EQ(v["result"].AsInt(), 0) << c.name;
        EXPECT_TRUE(v["reader"].IsNull()) << c.name;
        // Stops here when the count is wrong, because the lines below read the first message.
        ASSERT_EQ(v["messages"].Size(), 1u) << c.name;
        EXPECT_EQ(v["messages"][0]["text"].AsString(), c.message);
        EXPECT_EQ(v["messages"][0]["title"].AsString(), "Error");
        EXPECT_EQ(v["messages"][0]["icon"].AsString(), "stop");

        const RunResult summary = Run({"info", path});
        EXPECT_EQ(summary.status, 3); // reported, not loaded
        EXPECT_NE(summary.out.find(std::string("[Error, stop] ") + c.message), std::string::npos)
            << summary.out;
        // The message on one line of the standard error, its paragraphs as sentences.
        std::string line = c.message;
        // Replaces the first paragraph break only, which is enough for these messages: "not
        // recognized\n\nIts type" becomes "not recognized. Its type". A message with two breaks
        // would need a loop.
        if (const auto at = line.find("\n\n"); at != std::string::npos) {
            line.replace(at, 2, ". ");
        }
        // Compares the whole stream, so a second line or a repeated message fails, which the
        // search in Dump would let through.
        EXPECT_EQ(summary.err, "zentrova-cli info: " + path + ": " + line + "\n");
        EXPECT_NE(summary.out.find("Loaded:       no"), std::string::npos);
    }
}

// A file cut short: its reader's warning on the standard error and the exit
// status that tells a script so (this one holds no point, so it does not load).
TEST_F(CliProgram, AFileCutShortExitsWithItsWarning) {
    // The file stops at 512 bytes, half of the 1024-byte header that the reader of type "8"
    // expects.
    const std::string path = Write("CUT.CH", ByteWriter().U8(1).Raw("8").PadTo(512).Take());
    const RunResult r = Run({"info", path});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("Loaded:       no"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "zentrova-cli info: " + path +
                         ": This file ends early: its 1024-byte header is cut short; only what it "
                         "holds is shown.\n");
}

// A file read in part loads, and still exits with its warning.
TEST_F(CliProgram, AFileReadInPartLoadsAndExitsWithItsWarning) {
    using namespace fixtures;
    const std::string path =
        Write("PART.CH", TypedFile(TypedHeaderOf("8"), WordsBE({0x1005, 4, 4})));
    const RunResult r = Run({"info", path});
    // Status 3 does not mean that nothing was loaded: the summary says yes while the status still
    // reports the warning.
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("Loaded:       yes"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("This file ends early: its last block of points is cut short"),
              std::string::npos)
        << r.err;
}

TEST_F(CliProgram, ALoadedFileNamesItsReader) {
    const std::string path = Write("RUN1.CDF", NetcdfChromatogramStart());
    // Ion data is asked for on purpose, to show that a run without any gives a null reader and an
    // empty list, not an error.
    const JsonValue v = Dump({"--ions", path});
    EXPECT_EQ(v["result"].AsInt(), 1);
    EXPECT_EQ(v["reader"].AsString(), "ReadAiaChromatogram");
    EXPECT_TRUE(v["ionReader"].IsNull()); // a GC run has no ion data to read
    EXPECT_EQ(v["document"]["ions"].Size(), 0u);
    EXPECT_EQ(v["messages"].Size(), 0u);

    const RunResult summary = Run({"info", path});
    EXPECT_EQ(summary.status, 0);
    EXPECT_NE(summary.out.find("Format:       ReadAiaChromatogram"), std::string::npos)
        << summary.out;
    EXPECT_NE(summary.out.find("Kind:         GC\n"), std::string::npos);
}

TEST_F(CliProgram, ReadsTheSettingsFileInUse) {
    const std::string path = Write("RUN1.CDF", NetcdfChromatogramStart());
    Write("config/zentrova.ini", "[Display]\nScale=0\nBaseline=1\n[Metafile]\nLine Width=5\n");
    // The section and key are in lower case and the number ends in a bare point, yet the value
    // must be read as 4.
    Write("users/bob/zentrova.ini", "[metafile]\nline width=4.\n");

    const JsonValue profile = Dump({path});
    EXPECT_EQ(profile["document"]["m_bShowScale"].AsInt(), 0);
    EXPECT_EQ(profile["document"]["m_bShowBaseline"].AsInt(), 1);
    EXPECT_EQ(profile["document"]["m_nLineWidth"].AsInt(), 5);
    EXPECT_EQ(profile["document"]["m_strUserName"].AsString(), "");

    // A user's file replaces the common one and is not laid over it: Scale is 0 in the common
    // file, but bob's run shows 1 because his file does not set it.
    const JsonValue bob = Dump({"--user", "bob", "--ion-mass", "57.5", path});
    EXPECT_EQ(bob["document"]["m_nLineWidth"].AsInt(), 4);
    EXPECT_EQ(bob["document"]["m_bShowScale"].AsInt(), 1); // not in bob's file
    EXPECT_EQ(bob["document"]["m_strUserName"].AsString(), "bob");
    // 57.5 has an exact binary form, so an exact comparison is sound here.
    EXPECT_EQ(bob["document"]["m_fSelectedMass"].AsFloat(), 57.5f);
    // Reading writes nothing.
    EXPECT_EQ(ReadWhole(m_dir / "users/bob/zentrova.ini"), "[metafile]\nline width=4.\n");
}

TEST_F(CliProgram, UsageErrorsGoToStandardErrorWithStatus2) {
    const std::string path = Write("RUN1.CDF", NetcdfChromatogramStart());
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Where a path is given it names a file that loads, so the failure can come only from the
    // arguments. A missing value and an empty one are told apart: a trailing "--user" needs a
    // value, while "--user=" needs a name.
    const Case cases[] = {
        {{}, "usage: zentrova-cli COMMAND"},
        {{"frob"}, "unknown command 'frob'"},
        {{"--frob"}, "unknown option '--frob'"},
        {{"info"}, "no FILE given"},
        {{"info", path, path}, "more than one FILE given"},
        {{"info", "--bogus", path}, "unknown option '--bogus'"},
        {{"info", "--dump=yes", path}, "option '--dump' takes no value"},
        {{"info", path, "--user"}, "option '--user' needs a value"},
        {{"info", "--user", "a/b", path}, "the user name \"a/b\" cannot name a settings file"},
        {{"info", "--user=", path}, "--user needs a name"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The report stream stays empty, so a script that reads it never takes a usage text for
        // data.
        EXPECT_EQ(r.out, "") << c.says;
    }
}

TEST_F(CliProgram, HelpExplainsEveryOption) {
    const RunResult top = Run({"--help"});
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("info"), std::string::npos);
    EXPECT_NE(top.out.find("Exit status"), std::string::npos);

    const RunResult info = Run({"info", "--help"});
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.err, "");
    for (const char* option : {"--dump", "--ions", "--user NAME", "--ion-mass TEXT", "--channel N",
                               "--help", "Exit status"}) {
        EXPECT_NE(info.out.find(option), std::string::npos) << option;
    }
    // "--" ends the options: a file named --help is a file.
    const RunResult file = Run({"info", "--dump", "--", "--help"});
    // Status 3 shows that the argument was tried as a file, which does not exist; taken as the
    // option it would have given 0.
    EXPECT_EQ(file.status, 3);
    EXPECT_NE(file.out.find("Error openning file"), std::string::npos);
}

TEST_F(CliProgram, AReportThatCannotBeWrittenFails) {
    // On Linux each write to this device fails as if the disk were full. Systems without it skip
    // the test.
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const std::string path = Write("RUN1.CDF", NetcdfChromatogramStart());
    const RunResult r = Run({"info", "--dump", path}, "/dev/full");
    // The file itself loads, so status 1 stands for the lost report alone and stays distinct from
    // 3.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("could not be written"), std::string::npos) << r.err;
}

TEST_F(CliProgram, ReportsTheTypeAndVersionOfARealThreeCharacterTypeFile) {
    const fs::path real = fs::path(ZENTROVA_REALDATA) / "unsupported/type179.ch";
    // The sample comes from a data folder set at build time, and the test is skipped where it is
    // absent.
    if (!fs::exists(real)) {
        GTEST_SKIP() << real << " is not here";
    }
    const JsonValue v = Dump({real.string()});
    EXPECT_EQ(v["result"].AsInt(), 1);
    EXPECT_EQ(v["reader"].AsString(), "ReadType179File");
    EXPECT_EQ(v["messages"].Size(), 0u);
    const JsonValue& d = v["document"];
    EXPECT_EQ(d["m_bFromSeries179"].AsInt(), 1);
    EXPECT_EQ(d["m_strTypeString"].AsString(), "179");
    EXPECT_EQ(d["m_strDataName"].AsString(), "GC DATA FILE");
    EXPECT_EQ(d["m_strSystemVersion"].AsString(), "A.01.15 Rev. C.01.07 SR2 [2");
    EXPECT_EQ(d["m_strSignalName"].AsString(), "FID1A, Front Signal");
    EXPECT_EQ(d["m_strSignalUnit"].AsString(), "pA");
    EXPECT_EQ(d["m_lFirstPointIndex"].AsInt(), 1);
    EXPECT_EQ(d["m_lPoints"].AsInt(), 12000);

    const RunResult summary = Run({"info", real.string()});
    EXPECT_EQ(summary.status, 0);
    // Each expected text ends with a line break, so it also fails if anything follows the value on
    // its line.
    for (const char* line :
         {"Format:       ReadType179File\n", "Type:         179 (GC DATA FILE)\n",
          "Version:      A.01.15 Rev. C.01.07 SR2 [2\n",
          "Signal unit:  pA (0.000130208 per stored count)\n"}) {
        EXPECT_NE(summary.out.find(line), std::string::npos) << line << summary.out;
    }
}

} // namespace
