// zentrova-cli's picture module: loaded from the fixed folders only, a
// missing or broken one reported as such, and the program itself loading no
// Qt library unless it draws a PNG, SVG or PDF picture.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/ProgramRuns.h"
#include "tools/cli/PictureModule.h"

namespace fs = std::filesystem;

#ifdef ZENTROVA_PICTURES_MODULE

namespace {

using fixtures::ReadWhole;
using fixtures::RunProgram;
using fixtures::RunResult;
using fixtures::ShellQuote;

const std::string kExample8 = std::string(ZENTROVA_SOURCE_DIR) + "/examples/EXAMPLE8.CH";
const std::string kExample1 = std::string(ZENTROVA_SOURCE_DIR) + "/examples/EXAMPLE1.CDF";

class PictureModule : public fixtures::ProgramFolderTest {
protected:
    void TearDown() override {
        std::error_code ec;
        fs::current_path(m_home, ec);
        ProgramFolderTest::TearDown();
    }
    // Runs `program args` with the environment given before it.
    RunResult Run(const std::string& program, const std::vector<std::string>& args,
                  const std::string& environment = {}) {
        return RunProgram(program, args, m_dir, environment);
    }
    // A copy of the program in FOLDER/bin, alone; returns its path.
    std::string CopyProgram(const fs::path& folder) {
        fs::create_directories(folder / "bin");
        const fs::path exe = folder / "bin" / "zentrova-cli";
        fs::copy_file(ZENTROVA_CLI_PATH, exe);
        return exe.string();
    }
    void CopyModule(const fs::path& to) {
        fs::create_directories(to);
        fs::copy_file(ZENTROVA_PICTURES_MODULE, to / kPictureModuleFile);
    }
    fs::path m_home = fs::current_path();
};

// A small drawing with a colour that only it gives, so the SVG shows that the
// program's drawing ran on the module's surface.
PictureRequest FilledSquare(PictureFormat format) {
    PictureRequest request;
    request.format = format;
    request.pixels = {40, 30};
    request.draw = [](CDC& dc) {
        dc.SelectObject(CBrush{RGB(0x12, 0x34, 0x56)});
        dc.PatBlt(5, 5, 20, 20, PATCOPY);
    };
    return request;
}

TEST_F(PictureModule, TheBuiltModuleDrawsThroughItsRenderer) {
    std::string error;
    IPictureRenderer* renderer =
        LoadPictureModule({fs::path(ZENTROVA_PICTURES_MODULE).parent_path().string()}, &error);
    ASSERT_NE(renderer, nullptr) << error;
    const std::optional<Bytes> svg = renderer->Render(FilledSquare(PictureFormat::Svg), &error);
    ASSERT_TRUE(svg) << error;
    const std::string text(svg->begin(), svg->end());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("#123456"), std::string::npos) << text;
    const std::optional<Bytes> png = renderer->Render(FilledSquare(PictureFormat::Png), &error);
    ASSERT_TRUE(png) << error;
    ASSERT_GT(png->size(), 24u);
    EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
    // The module's renderer still refuses what it refused in the program.
    PictureRequest empty = FilledSquare(PictureFormat::Png);
    empty.pixels = {0, 10};
    EXPECT_FALSE(renderer->Render(empty, &error));
    EXPECT_EQ(error, "the picture has no size");
}

TEST_F(PictureModule, OnlyTheFirstModuleInAnAbsoluteFolderIsLoaded) {
    const fs::path good = m_dir / "good";
    CopyModule(good);
    const fs::path broken = m_dir / "broken";
    fs::create_directories(broken);
    std::ofstream(broken / kPictureModuleFile) << "not a shared object\n";
    const fs::path none = m_dir / "none";
    fs::create_directories(none);
    const fs::path foreign = m_dir / "foreign";
    fs::create_directories(foreign);
    fs::copy_file(ZENTROVA_PICTURES_FOREIGN, foreign / kPictureModuleFile);
    const fs::path noEntries = m_dir / "no-entries";
    fs::create_directories(noEntries);
    fs::copy_file(ZENTROVA_PICTURES_NO_ENTRIES, noEntries / kPictureModuleFile);
    // The working directory holds a real module, which relative folders
    // would find.
    fs::current_path(good);

    struct Case {
        const char* what;
        std::vector<std::string> folders;
        const char* error; // empty: the module loads
    } cases[] = {
        {"no folder", {}, "is not installed (looked in no folder)"},
        {"a folder without it", {none.string()}, "is not installed (looked in "},
        {"relative folders, the working directory", {".", "", "good", "./"}, "is not installed"},
        {"a broken module first", {broken.string(), good.string()}, "could not be loaded"},
        {"a module of another build",
         {foreign.string(), good.string()},
         "is from Zentrova 0.1 (commit 0000000), not from this build"},
        {"a shared object without the entry points",
         {noEntries.string()},
         "is not a picture module of zentrova-cli"},
        {"past a folder without it", {none.string(), good.string()}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        IPictureRenderer* renderer = LoadPictureModule(c.folders, &error);
        if (*c.error == '\0') {
            EXPECT_NE(renderer, nullptr) << error;
            continue;
        }
        EXPECT_EQ(renderer, nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(kPictureModuleFile), std::string::npos) << error;
        for (const std::string& f : c.folders) {
            if (!f.empty() && f[0] == '/' && f != good.string()) {
                EXPECT_NE(error.find(f), std::string::npos) << error;
            }
        }
    }
}

TEST_F(PictureModule, AProgramWithoutItsModuleDrawsNoPictureButDoesTheRest) {
    if (fs::exists(fs::path(ZENTROVA_PICTURES_DIR) / kPictureModuleFile)) {
        GTEST_SKIP() << "a module is installed in " << ZENTROVA_PICTURES_DIR;
    }
    const std::string exe = CopyProgram(m_dir / "alone");
    for (const char* out : {"a.png", "a.svg", "a.pdf"}) {
        SCOPED_TRACE(out);
        const RunResult r = Run(exe, {"render", kExample8, "-o", Path(out)});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("zentrova-cli render: the picture could not be drawn: the picture "
                             "module zentrova-pictures.so is not installed (looked in " +
                             (m_dir / "alone" / "bin").string()),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(Path(out)));
    }
    EXPECT_EQ(Run(exe, {"render", kExample8, "-o", Path("a.wmf")}).status, 0);
    EXPECT_EQ(Run(exe, {"info", kExample1}).status, 0);
}

TEST_F(PictureModule, AnInstalledTreeFindsItsModuleFromTheProgramsPath) {
    // The build tree's picture, then the same from a copy laid out as an
    // install (bin/ and the module folder below the same prefix), run from
    // another folder.
    const RunResult built = Run(ZENTROVA_CLI_PATH, {"render", kExample8, "-o", Path("built.png")});
    ASSERT_EQ(built.status, 0) << built.err;
    const fs::path prefix = m_dir / "prefix";
    const std::string exe = CopyProgram(prefix);
    CopyModule((prefix / "bin" / ZENTROVA_PICTURES_FROM_BINDIR).lexically_normal());
    fs::create_directories(m_dir / "elsewhere");
    const RunResult installed = Run(exe, {"render", kExample8, "-o", Path("installed.png")},
                                    "cd " + ShellQuote((m_dir / "elsewhere").string()) + " &&");
    ASSERT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.out, Path("installed.png") + "\n");
    EXPECT_EQ(ReadWhole(Path("installed.png")), ReadWhole(Path("built.png")));
}

TEST_F(PictureModule, QtIsLoadedOnlyToDrawAPicture) {
    // The dynamic loader names every library it loads; a command that draws
    // no picture must load none of Qt's.
    const struct {
        std::vector<std::string> args;
        bool qt;
    } cases[] = {
        {{"--help"}, false},
        {{"info", kExample1}, false},
        {{"--version"}, false},
        {{"render", kExample8, "-o", Path("a.wmf")}, false},
        {{"render", kExample8, "-o", Path("a.png")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const RunResult r = Run(ZENTROVA_CLI_PATH, c.args, "LD_DEBUG=libs");
        EXPECT_NE(r.err.find("calling init: "), std::string::npos) << "no loader trace";
        EXPECT_EQ(r.err.find("libQt6Gui.so") != std::string::npos, c.qt) << r.err;
    }
}

} // namespace

#endif
