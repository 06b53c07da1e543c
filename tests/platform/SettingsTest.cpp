// The settings file: reading and writing [section] key=value files, the
// value encodings of the two files, the rule that chooses between them, and
// the private file's path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Settings.h"

namespace fs = std::filesystem;

namespace {

std::string TextOf(const MemoryFileSystem& files, const std::string& path) {
    const Bytes* b = files.Get(path);
    return b ? std::string(b->begin(), b->end()) : std::string();
}

TEST(Ini, LeadingIntegerOfAValue) {
    const std::pair<const char*, int> cases[] = {
        {"4", 4},
        {"255.", 255},
        {"0.", 0},
        {"-5", -5},
        {"+7", 7},
        {"  12", 12},
        {"\t3", 3},
        {"12abc", 12},
        {"1 2", 1},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".5", 0},
        {"007", 7},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ini::ParseLeadingInt(text), value) << '"' << text << '"';
    }
}

TEST(Ini, ReadsIntegersWithDefaults) {
    MemoryFileSystem files;
    const std::string file = "/c/zentrova.ini";
    EXPECT_EQ(ini::GetPrivateProfileInt(files, "Display", "Scale", 1, file), 1); // no file
    files.Add(file, std::string("; settings\r\n[Display]\r\nScale = 0\r\nBorder=255.\r\n"
                                "[Peak Label]\r\nFont=14\r\nEmpty=\r\n"));
    EXPECT_EQ(ini::GetPrivateProfileInt(files, "Display", "Scale", 1, file), 0);
    EXPECT_EQ(ini::GetPrivateProfileInt(files, "Display", "Border", 0, file), 255);
    EXPECT_EQ(ini::GetPrivateProfileInt(files, "Peak Label", "Font", 12, file), 14);
    // Section and key names compare without regard to case.
    EXPECT_EQ(ini::GetPrivateProfileInt(files, "DISPLAY", "scale", 1, file), 0);
    EXPECT_EQ(ini::GetPrivateProfileInt(files, "peak label", "FONT", 12, file), 14);
    // A key of another section, a missing key or section: the default.
    EXPECT_EQ(ini::GetPrivateProfileInt(files, "Display", "Font", 12, file), 12);
    EXPECT_EQ(ini::GetPrivateProfileInt(files, "Display", "Baseline", 0, file), 0);
    EXPECT_EQ(ini::GetPrivateProfileInt(files, "Metafile", "Line Width", 2, file), 2);
    // A key that is present but empty reads as 0, not as the default.
    EXPECT_EQ(ini::GetPrivateProfileInt(files, "Peak Label", "Empty", 9, file), 0);
}

TEST(Ini, WritesKeepEverythingElse) {
    MemoryFileSystem files;
    const std::string file = "/c/zentrova.ini";
    files.Add(file, std::string("; kept\n[Recent File List]\nFile1=/data/a.cdf\n\n"
                                "[Display]\nScale=1\nBaseline=0\n\n[Other]\nx=y\n"));
    // An existing key, named in another case, is replaced where it stands.
    ASSERT_TRUE(ini::WritePrivateProfileString(files, "display", "SCALE", "0", file));
    // A new key goes at the end of its section, before the blank line.
    ASSERT_TRUE(ini::WritePrivateProfileString(files, "Display", "Border", "255.", file));
    // A new section is added at the end.
    ASSERT_TRUE(ini::WritePrivateProfileString(files, "Metafile", "Line Width", "4", file));
    EXPECT_EQ(TextOf(files, file), "; kept\n[Recent File List]\nFile1=/data/a.cdf\n\n"
                                   "[Display]\nSCALE=0\nBaseline=0\nBorder=255.\n\n[Other]\nx=y\n\n"
                                   "[Metafile]\nLine Width=4\n");
    EXPECT_EQ(ini::ReadValue(files, file, "Metafile", "Line Width"), "4");
    EXPECT_EQ(ini::ReadValue(files, file, "Display", "Border"), "255.");

    // A missing file is created with the section.
    ASSERT_TRUE(ini::WritePrivateProfileString(files, "Metafile", "Line Width", "3", "/c/new.ini"));
    EXPECT_EQ(TextOf(files, "/c/new.ini"), "[Metafile]\nLine Width=3\n");
}

TEST(Ini, GeneralFormatOfWholeNumbers) {
    EXPECT_EQ(ini::GeneralFormat(255), "255.");
    EXPECT_EQ(ini::GeneralFormat(0), "0.");
    EXPECT_EQ(ini::GeneralFormat(12), "12.");
    EXPECT_EQ(ini::GeneralFormat(-3), "-3.");
    EXPECT_EQ(ini::GeneralFormat(575), "575.");
}

TEST(Settings, TheUserNameChoosesTheFile) {
    MemoryFileSystem files;
    const std::string profile = "/c/zentrova.ini";
    const std::string bobs = "/u/bob/zentrova.ini";
    const CSettings app(&files, profile, "", "");
    const CSettings bob(&files, profile, "bob", bobs);

    // Integers through the profile; texts in the private file: plain for
    // WriteInt ("4"), the general format for WriteNumber ("255.").
    ASSERT_TRUE(app.WriteInt("Metafile", "Line Width", 4));
    ASSERT_TRUE(app.WriteNumber("Display", "Border", 255));
    ASSERT_TRUE(bob.WriteInt("Metafile", "Line Width", 4));
    ASSERT_TRUE(bob.WriteNumber("Display", "Border", 255));
    EXPECT_EQ(ini::ReadValue(files, profile, "Metafile", "Line Width"), "4");
    EXPECT_EQ(ini::ReadValue(files, profile, "Display", "Border"), "255");
    EXPECT_EQ(ini::ReadValue(files, bobs, "Metafile", "Line Width"), "4");
    EXPECT_EQ(ini::ReadValue(files, bobs, "Display", "Border"), "255.");
    EXPECT_EQ(bob.ReadInt("Display", "Border", 0), 255);

    // Each reads its own file only.
    ASSERT_TRUE(app.WriteInt("Display", "Scale", 0));
    EXPECT_EQ(app.ReadInt("Display", "Scale", 1), 0);
    EXPECT_EQ(bob.ReadInt("Display", "Scale", 1), 1);

    // The recent-file list stays in the profile whatever the user name.
    ASSERT_TRUE(bob.WriteProfileString("Recent File List", "File1", "/data/a.cdf"));
    EXPECT_EQ(app.ReadProfileString("Recent File List", "File1"), "/data/a.cdf");
    EXPECT_FALSE(ini::ReadValue(files, bobs, "Recent File List", "File1"));

    // Nothing is cached: a change on disk is read at the next access.
    files.Add(bobs, std::string("[Metafile]\nLine Width=1\n"));
    EXPECT_EQ(bob.ReadInt("Metafile", "Line Width", 2), 1);

    // Without a file system every read gives its default and writes fail.
    const CSettings none;
    EXPECT_EQ(none.ReadInt("Display", "Scale", 1), 1);
    EXPECT_FALSE(none.WriteInt("Display", "Scale", 0));
}

TEST(Settings, PrivateFileOfAUser) {
    EXPECT_EQ(PrivateSettingsPath("/u", "bob"), "/u/bob/zentrova.ini");
    EXPECT_EQ(PrivateSettingsPath("/u/", "Ann Lee"), "/u/Ann Lee/zentrova.ini");
    EXPECT_EQ(PrivateSettingsPath("/u", "a.b"), "/u/a.b/zentrova.ini");
    const std::string refused[] = {
        "",        "  ",   "\t",   "a/b",       "/etc",   "..",
        "../x",    "a..b", "a\\b", "tab\there", "bell\a", std::string("nul\0x", 5),
        "del\x7f",
    };
    for (const std::string& name : refused) {
        EXPECT_FALSE(PrivateSettingsPath("/u", name)) << '"' << name << '"';
    }
}

TEST(Settings, DefaultLocationsFollowTheEnvironment) {
    const char* keep[] = {"ZENTROVA_CONFIG_DIR", "ZENTROVA_USERS_DIR", "XDG_CONFIG_HOME",
                          "XDG_DATA_HOME", "HOME"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : keep) {
        const char* v = getenv(name);
        saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    setenv("HOME", "/home/ann", 1);
    unsetenv("ZENTROVA_CONFIG_DIR");
    unsetenv("ZENTROVA_USERS_DIR");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    SettingsLocations loc = DefaultSettingsLocations();
    EXPECT_EQ(loc.profilePath, "/home/ann/.config/zentrova.ini");
    EXPECT_EQ(loc.usersDir, "/home/ann/.local/share/kelvorin");
    setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    loc = DefaultSettingsLocations();
    EXPECT_EQ(loc.profilePath, "/xdg/config/zentrova.ini");
    EXPECT_EQ(loc.usersDir, "/xdg/data/kelvorin");
    setenv("ZENTROVA_CONFIG_DIR", "/z/config", 1);
    setenv("ZENTROVA_USERS_DIR", "/z/users", 1);
    loc = DefaultSettingsLocations();
    EXPECT_EQ(loc.profilePath, "/z/config/zentrova.ini");
    EXPECT_EQ(loc.usersDir, "/z/users");
    for (const auto& [name, value] : saved) {
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
}

// --- On the real disk ------------------------------------------------------------

class DiskSettings : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/zentrova-settings-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_dir = name;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path m_dir;
};

TEST_F(DiskSettings, AnInterruptedWriteLeavesTheOldFileWhole) {
    DiskFileSystem disk;
    const fs::path file = m_dir / "zentrova.ini";
    const std::string old = "[Metafile]\nLine Width=2\n[Display]\nScale=1\n";
    std::ofstream(file, std::ios::binary) << old;

    // The write goes to a temporary beside the file first; when that cannot
    // be made (here a directory stands in its place) the write fails and the
    // file is as it was.
    const fs::path blocker = file.string() + ".tmp-" + std::to_string(getpid());
    fs::create_directory(blocker);
    EXPECT_FALSE(
        ini::WritePrivateProfileString(disk, "Metafile", "Line Width", "4", file.string()));
    EXPECT_EQ(Read(file), old);
    fs::remove(blocker);

    // A write that succeeds replaces the file at once and leaves nothing beside it.
    ASSERT_TRUE(ini::WritePrivateProfileString(disk, "Metafile", "Line Width", "4", file.string()));
    EXPECT_EQ(Read(file), "[Metafile]\nLine Width=4\n[Display]\nScale=1\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"zentrova.ini"});
    EXPECT_EQ(ini::GetPrivateProfileInt(disk, "Metafile", "Line Width", 2, file.string()), 4);
}

TEST_F(DiskSettings, AMissingDirectoryIsNotCreated) {
    DiskFileSystem disk;
    const fs::path file = m_dir / "bob" / "zentrova.ini";
    EXPECT_FALSE(
        ini::WritePrivateProfileString(disk, "Metafile", "Line Width", "4", file.string()));
    EXPECT_FALSE(fs::exists(m_dir / "bob"));
    EXPECT_EQ(ini::GetPrivateProfileInt(disk, "Metafile", "Line Width", 2, file.string()), 2);
}

} // namespace
