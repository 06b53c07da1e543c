// zentrova-cli explain, run as a user runs it: its decision must be what the
// open sequence does, for every real file and for the files it refuses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "fixtures/Bytes.h"

namespace fs = std::filesystem;

namespace {

// Runs the command line program through the shell, collects its output and exit status, and picks
// single values out of the report by their labels. The central check compares the reader the
// program decided on with the one it says it ran, first for a folder of real files and then for
// small files written on the spot. Those small cases also look for fixed phrases in the report.
// Each check starts a new process, so no state passes from one to the next except the files on the
// disk.
struct Report {
    int status = -1;
    std::string out;
    std::string Field(const std::string& label) const {
        // The newline in front ties the label to the start of a line, and adding one to the output
        // lets the first line match too.
        const std::string key = "\n" + label + ":";
        const auto at = ("\n" + out).find(key);
        if (at == std::string::npos) {
            return "(no " + label + ")";
        }
        // The match position counts the added newline, hence the -1. For "File: a" the key has 6
        // characters and is found at 0, so the search starts at 5, the blank after the colon, and
        // stops at the "a".
        const auto start = out.find_first_not_of(' ', at + key.size() - 1);
        return out.substr(start, out.find('\n', start) - start);
    }
};

// The path is put between single quotes for the shell, so it must not contain one itself. Error
// output is merged into the same file and so shows up in failure messages.
Report Explain(const std::string& path) {
    // A file of its own: the tests run side by side.
    char name[] = "/tmp/zentrova-explain-out-XXXXXX";
    // Only the unique name is needed: the descriptor is closed and the shell's redirection opens
    // the file again.
    const int fd = mkstemp(name);
    if (fd >= 0) {
        close(fd);
    }
    const std::string outFile = name;
    const std::string command = std::string("'") + ZENTROVA_CLI_PATH + "' explain -- '" + path +
                                "' >'" + outFile + "' 2>&1";
    Report r;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. Anything but a normal exit becomes -1,
    // which fails the checks for 0.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(outFile);
    r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(outFile);
    return r;
}

// The decision names the reader that ran ("A or B" names either), and a
// refusal means no reader ran.
void ExpectDecisionIsWhatRan(const std::string& path) {
    SCOPED_TRACE(path);
    // A fatal failure leaves only this helper, so the caller goes on with its next file.
    const Report r = Explain(path);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string decision = r.Field("Decision");
    const std::string ran = r.Field("Ran");
    if (decision == "refused") {
        EXPECT_EQ(ran, "no reader") << r.out;
        EXPECT_EQ(r.Field("Loaded"), "no (the window would close)") << r.out;
        return;
    }
    bool named = false;
    std::istringstream alternatives(decision);
    for (std::string word; alternatives >> word;) {
        // The decision is compared word by word: "A or B" gives "A", "or" and "B", and a match
        // with either name is enough.
        named = named || word == ran;
    }
    EXPECT_TRUE(named) << "decided " << decision << ", ran " << ran << "\n" << r.out;
    for (const char* label : {"File", "Reason", "Loaded", "Points", "Messages"}) {
        // Field() answers "(no File)" for a missing label, so a value starting with "(no " means
        // the line is absent. A real "no (the window would close)" does not match.
        EXPECT_EQ(r.Field(label).rfind("(no ", 0), std::string::npos) << label << "\n" << r.out;
    }
}

TEST(ExplainCommand, ItsDecisionIsWhatTheOpenSequenceDoesForEveryRealFile) {
    const fs::path real(ZENTROVA_REALDATA);
    if (!fs::exists(real)) {
        GTEST_SKIP() << real << " is not here";
    }
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(real)) {
        if (entry.is_regular_file()) {
            ExpectDecisionIsWhatRan(entry.path().string());
            ++files;
        }
    }
    // An existing but empty folder would otherwise pass without checking anything.
    EXPECT_GT(files, 0);
}

TEST(ExplainCommand, SaysWhatEachReaderFoundOrMissed) {
    char name[] = "/tmp/zentrova-explain-XXXXXX";
    // mkdtemp writes the final name into the array, so dir can be built only after it.
    ASSERT_NE(mkdtemp(name), nullptr);
    const fs::path dir(name);
    const auto write = [&](const std::string& file, const Bytes& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are
        // written out before the program is started on the path.
        std::ofstream(dir / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (dir / file).string();
    };
    struct Case {
        std::string path;
        std::vector<std::string> says;
    };
    const std::string text = "Sample Name\tMix\nTime (min)\tValue\n0\t1\n0.5\t2\n";
    const Case cases[] = {
        {(dir / "missing.cdf").string(),
         {"Decision:     refused", "cannot be opened", "Error openning file"}},
        {write("RUN.R01", Bytes{1, 2, 3}),
         {"run file RUN.AIF or .AIFF: missing", "header RUN.i01: missing",
          "Decision:     ReadRFileSet", "Loaded:       no (the window would close)",
          "holds no chromatogram points"}},
        {write("run.csv", Bytes(text.begin(), text.end())),
         {"Text:         UTF-8, line ends LF", "separator tab", "Columns:      \"Time (min)\"",
          "Header keys:  \"Sample Name\"", "Decision:     ReadDelimitedText", "Loaded:       yes",
          "Points:       2 samples"}},
        {write("RUN1.CDF", TinyAiaChromatogram()),
         {"netCDF:       classic (version 1)", "AIA present:  ordinate_values",
          "Decision:     ReadAiaChromatogram", "Loaded:       yes"}},
        {write("odd.bin", Bytes{0, 1, 2, 3}),
         {"Decision:     refused", "The format of this file is not recognized"}},
    };
    for (const Case& c : cases) {
        const Report r = Explain(c.path);
        // A refused file still ends with status 0: explaining the refusal is a successful run.
        EXPECT_EQ(r.status, 0) << r.out;
        for (const std::string& s : c.says) {
            EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << r.out;
        }
        ExpectDecisionIsWhatRan(c.path);
    }
    // The error code overload keeps a failed cleanup from throwing out of the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
