// The command line: options -i, -u and -f (also in upper case), found only
// where an argument starts; a value runs to the next " -" and is not trimmed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/ShellFixture.h"

namespace {

struct CommandLineCase {
    const char* line;
    const char* file;     // what ParseCommandLine returns
    const char* ionArg;   // m_strIonArg afterwards ("-1": no -i)
    const char* userName; // m_strUserName
    const char* iniPath;  // m_strIniPath
    const char* refused;  // a -u value refused as a folder name
};

const CommandLineCase kCases[] = {
    // No arguments: nothing to open.
    {"", "", "-1", "", "", ""},
    // Only a path: the whole line is the name.
    {"/data/RUN1.CDF", "/data/RUN1.CDF", "-1", "", "", ""},
    // A user and a file.
    {"-ubob -f/data/RUN1.CDF", "/data/RUN1.CDF", "-1", "bob", "/users/bob/zentrova.ini", ""},
    // A user alone opens nothing.
    {"-ubob", "", "-1", "bob", "/users/bob/zentrova.ini", ""},
    // The ion mass and a file.
    {"-i57 -f/x/X.CDF", "/x/X.CDF", "57", "", "", ""},
    {"-i57", "", "57", "", "", ""},
    // Upper case options, in any order.
    {"-F/data/B.CDF -I69 -UBob", "/data/B.CDF", "69", "Bob", "/users/Bob/zentrova.ini", ""},
    // Lower case wins over upper case, the first occurrence over later ones.
    {"-I1 -i2 -f/a -f/b", "/a", "2", "", "", ""},
    // Nothing is trimmed: "-u abc" names " abc".
    {"-u abc", "", "-1", " abc", "/users/ abc/zentrova.ini", ""},
    // A value ends at the next blank and hyphen, even inside a path.
    {"-f/data/run -1.cdf", "/data/run", "-1", "", "", ""},
    // The -i value runs to the end when no option follows, so a path after it
    // is no file to open.
    {"-i57 /data/RUN1.CDF", "", "57 /data/RUN1.CDF", "", "", ""},
    // An option counts only where an argument starts: these paths are opened
    // as given (the old rule opened "ILE.CDF" and took "9/RUN.CDF" for an ion).
    {"/data/A-FILE.CDF", "/data/A-FILE.CDF", "-1", "", "", ""},
    {"/data/x-i9/RUN.CDF", "/data/x-i9/RUN.CDF", "-1", "", "", ""},
    {"/data/UV-U1.CDF", "/data/UV-U1.CDF", "-1", "", "", ""},
    {"-f/data/A-FILE.CDF", "/data/A-FILE.CDF", "-1", "", "", ""},
    // A user name that could leave the users' directory is refused; the
    // application profile is used and the file still opens.
    {"-u../etc -f/d/R.CDF", "/d/R.CDF", "-1", "", "", "../etc"},
    {"-ua/b", "", "-1", "", "", "a/b"},
    {"-u..", "", "-1", "", "", ".."},
    {"-u\\x", "", "-1", "", "", "\\x"},
    {"-u ", "", "-1", "", "", " "},
    // An empty -u value names nobody: the application profile, no refusal.
    {"-u -f/d/R.CDF", "/d/R.CDF", "-1", "", "", ""},
};

TEST(CommandLine, ParsesTheDocumentedRulesWithOptionsAtArgumentStarts) {
    for (const CommandLineCase& c : kCases) {
        SCOPED_TRACE(std::string("command line: \"") + c.line + "\"");
        CZentrovaApp app;
        app.m_locations = {"/config/zentrova.ini", "/users"};
        EXPECT_EQ(app.ParseCommandLine(c.line), c.file);
        EXPECT_EQ(app.m_strIonArg, c.ionArg);
        EXPECT_EQ(app.m_strUserName, c.userName);
        EXPECT_EQ(app.m_strIniPath, c.iniPath);
        EXPECT_EQ(app.m_strRefusedUserName, c.refused);
    }
}

TEST(CommandLine, ArgumentsAreJoinedBySingleBlanks) {
    CZentrovaApp app;
    app.SetCommandLine({"-i57", "-f/data/My Runs/X.CDF"});
    EXPECT_EQ(app.m_strCommandLine, "-i57 -f/data/My Runs/X.CDF");
    EXPECT_EQ(app.ParseCommandLine(app.m_strCommandLine), "/data/My Runs/X.CDF");
    app.SetCommandLine({});
    EXPECT_EQ(app.m_strCommandLine, "");
}

// Arguments as the system hands them over: a blank inside one argument is
// part of it, so " -" there neither starts an option nor ends a value.
TEST(CommandLine, BlanksInsideAnArgumentBelongToIt) {
    struct Case {
        std::vector<std::string> args;
        const char* file;
        const char* ionArg;
    };
    const Case cases[] = {
        {{"/data/GC -FID/EXAMPLE1.CDF"}, "/data/GC -FID/EXAMPLE1.CDF", "-1"},
        {{"-f/data/Run -1.cdf"}, "/data/Run -1.cdf", "-1"},
        {{"-i57", "-f/data/Run -1.cdf"}, "/data/Run -1.cdf", "57"},
        {{"-f/data/a b.cdf", "-i5"}, "/data/a b.cdf", "5"},
        // A value is never trimmed: "-f" and the path as two arguments keep
        // the blank that joined them, as "-f /data/x.cdf" always did.
        {{"-i57", "-f", "/data/x.cdf"}, " /data/x.cdf", "57"},
    };
    for (const Case& c : cases) {
        CZentrovaApp app;
        app.m_locations = {"/config/zentrova.ini", "/users"};
        app.SetCommandLine(c.args);
        SCOPED_TRACE(app.m_strCommandLine);
        EXPECT_EQ(app.ParseOwnCommandLine(), c.file);
        EXPECT_EQ(app.m_strIonArg, c.ionArg);
    }
}

} // namespace

namespace {

// -cN: the channel that text exports with several channels open at.
TEST(CommandLine, TheChannelOptionChoosesTheChannelOfTextExports) {
    struct Case {
        const char* line;
        const char* file;
        int channel;
    };
    const Case cases[] = {
        {"-c2 -f/data/TWO.ASC", "/data/TWO.ASC", 2},
        {"-f/data/TWO.ASC -C3", "/data/TWO.ASC", 3},
        {"-c2", "", 2},
        {"-cx -f/a", "/a", 1},                   // no number: the first channel
        {"-c0 -f/a", "/a", 1},                   // channels count from 1
        {"/data/A-c2.ASC", "/data/A-c2.ASC", 1}, // not at an argument's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CZentrovaApp app;
        app.m_locations = {"/config/zentrova.ini", "/users"};
        EXPECT_EQ(app.ParseCommandLine(c.line), c.file);
        EXPECT_EQ(app.m_nTextChannel, c.channel);
        EXPECT_EQ(app.MakeDocumentContext().textChannel, c.channel);
    }
}

} // namespace
