// Files as the readers see them: text-mode line reads, bounded reads and
// seeks, and companion files found whatever their case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "platform/Files.h"

namespace {

CFile FileOf(const std::string& text) {
    return CFile(std::make_shared<const Bytes>(text.begin(), text.end()));
}

std::vector<std::string> Lines(const std::string& text, size_t maxChars) {
    CFile f = FileOf(text);
    std::vector<std::string> lines;
    while (auto line = f.ReadString(maxChars)) {
        lines.push_back(*line);
        if (lines.size() > text.size() + 1) {
            ADD_FAILURE() << "ReadString does not advance";
            break;
        }
    }
    return lines;
}

using LineList = std::vector<std::string>;

TEST(CFileReadString, ReadsTextModeLines) {
    struct Case {
        std::string text;
        size_t maxChars;
        LineList lines;
    };
    const Case cases[] = {
        {"ab\ncd\n", 80, {"ab\n", "cd\n"}},
        {"", 80, {}},
        {"last line without end", 80, {"last line without end"}},
        // CR LF reads as LF; a lone CR is kept.
        {"a\r\nb\r\n", 80, {"a\n", "b\n"}},
        {"a\rb\n", 80, {"a\rb\n"}},
        {"end\r", 80, {"end\r"}},
        {"\r\n\r\n", 80, {"\n", "\n"}},
        // At most maxChars - 1 characters: a long line comes in pieces.
        {"abcdefg\nh\n", 4, {"abc", "def", "g\n", "h\n"}},
        {"abc\n", 4, {"abc", "\n"}},
        {"abc\r\n", 4, {"abc", "\n"}}, // the CR LF pair split at the limit
        {"ab\r\n", 4, {"ab\n"}},
        {"xy", 2, {"x", "y"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(c.text, c.maxChars), c.lines) << '"' << c.text << "\" by " << c.maxChars;
    }
}

TEST(CFile, ReadsAndSeeksStayInsideTheFile) {
    CFile f = FileOf("0123456789");
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_TRUE(f.Seek(8));
    EXPECT_EQ(f.Read(buf, 8), 2u); // a short read at the end
    EXPECT_TRUE(f.AtEnd());
    EXPECT_EQ(f.Read(buf, 8), 0u);
    EXPECT_TRUE(f.Seek(10));  // the end itself
    EXPECT_FALSE(f.Seek(11)); // beyond it: refused, position kept
    EXPECT_EQ(f.GetPosition(), 10);
    EXPECT_FALSE(f.Seek(-1));
    EXPECT_TRUE(f.Seek(5));
    EXPECT_FALSE(f.SeekRelative(INT64_MAX));
    EXPECT_FALSE(f.SeekRelative(-6));
    EXPECT_TRUE(f.SeekRelative(-5));
    EXPECT_EQ(f.GetPosition(), 0);
    EXPECT_EQ(f.Remaining(), 10);
}

// A file left on the disk reads as the same bytes in memory do, through
// the read window and around it: small reads, reads across the window's
// edges, large reads past it, positioned reads and lines. Once the file is
// cut short on the disk, reads end where its bytes end and the file's
// length says so.
void ReadsAsItsBytesInMemory(DiskFileSystem::Access access) {
    namespace fs = std::filesystem;
    const fs::path path =
        fs::temp_directory_path() / ("zentrova-on-disk-" + std::to_string(::getpid()));
    Bytes bytes(300000);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i % 251 == 0 ? '\n' : 'a' + (i * 7) % 26);
    }
    ASSERT_TRUE(DiskFileSystem().WriteFile(path.string(), bytes));
    auto onDisk = DiskFileSystem(1024, access).Open(path.string());
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->Direct() != nullptr, access == DiskFileSystem::Access::Map);
    EXPECT_EQ(onDisk->GetLength(), 300000);
    CFile inMemory(std::make_shared<const Bytes>(bytes));

    struct Step {
        int64_t seek; // -1: read on from where the last read ended
        size_t count;
    };
    const Step steps[] = {{0, 4},      {-1, 70000}, {65530, 12},  {-1, 1},     {131070, 200000},
                          {299990, 4}, {-1, 100},   {100, 65536}, {299999, 1}, {300000, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "at " << step.seek << ", " << step.count << " bytes");
        if (step.seek >= 0) {
            ASSERT_TRUE(onDisk->Seek(step.seek));
            ASSERT_TRUE(inMemory.Seek(step.seek));
        }
        Bytes a(step.count), b(step.count);
        ASSERT_EQ(onDisk->Read(a.data(), a.size()), inMemory.Read(b.data(), b.size()));
        EXPECT_TRUE(a == b);
        EXPECT_EQ(onDisk->GetPosition(), inMemory.GetPosition());
    }
    Bytes a(5000), b(5000);
    EXPECT_EQ(onDisk->ReadAt(64000, a.data(), a.size()), 5000u);
    inMemory.Seek(64000);
    inMemory.Read(b.data(), b.size());
    EXPECT_TRUE(a == b);
    onDisk->Seek(65000);
    inMemory.Seek(65000);
    for (int line = 0; line < 600; ++line) {
        ASSERT_EQ(onDisk->ReadString(300), inMemory.ReadString(300)) << "line " << line;
    }

    // Cut short on the disk after the open.
    fs::resize_file(path, 100000);
    ASSERT_TRUE(onDisk->Seek(99990));
    Bytes tail(50000);
    EXPECT_EQ(onDisk->Read(tail.data(), tail.size()), 10u);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 10, bytes.begin() + 99990));
    EXPECT_EQ(onDisk->GetLength(), 100000);
    EXPECT_TRUE(onDisk->AtEnd());
    EXPECT_EQ(onDisk->ReadAt(200000, tail.data(), 10), 0u);
    EXPECT_FALSE(onDisk->Seek(100001));
    std::error_code ec;
    fs::remove(path, ec);
}

TEST(DiskFileSystem, AFileLeftOnTheDiskReadsAsItsBytesInMemory) {
    ReadsAsItsBytesInMemory(DiskFileSystem::Access::PositionedReads);
}

// Mapped, the same; and once the file is cut short under its map, a pass
// over the mapped bytes beyond the new end is cut short too (a fault, not
// the end of the process), and the file says it is no longer whole.
TEST(DiskFileSystem, AMappedFileReadsAsItsBytesInMemory) {
    ReadsAsItsBytesInMemory(DiskFileSystem::Access::Map);

    namespace fs = std::filesystem;
    const fs::path path =
        fs::temp_directory_path() / ("zentrova-mapped-" + std::to_string(::getpid()));
    ASSERT_TRUE(DiskFileSystem().WriteFile(path.string(), Bytes(1 << 20, 7)));
    auto mapped = DiskFileSystem(0).Open(path.string());
    ASSERT_NE(mapped, nullptr);
    const uint8_t* bytes = mapped->Direct();
    ASSERT_NE(bytes, nullptr);
    int64_t sum = 0;
    auto pass = [bytes, &sum] {
        for (size_t i = 0; i < (1u << 20); i += 512) {
            sum += bytes[i];
        }
    };
    EXPECT_TRUE(files::Guarded(pass));
    EXPECT_EQ(sum, 2048 * 7);
    EXPECT_TRUE(mapped->StillWhole());
    fs::resize_file(path, 100000);
    sum = 0;
    EXPECT_FALSE(files::Guarded(pass));
    EXPECT_LT(sum, 2048 * 7);
    EXPECT_FALSE(mapped->StillWhole());
    Bytes copy(200000);
    EXPECT_EQ(files::GuardedCopy(copy.data(), bytes, copy.size()), 102400u) << "to the page's end";
    EXPECT_EQ(mapped->ReadAt(90000, copy.data(), copy.size()), 10000u);
    std::error_code ec;
    fs::remove(path, ec);
}

// Asking how the system holds a mapped file reads some of its bytes: once
// the file is cut short under its map, the blocks beyond the new end are
// not mapped at once (a fault, caught), and the file is not taken for one
// held in large blocks.
TEST(DiskFileSystem, AskingHowAMappedFileIsHeldIsSafeOnceItIsCutShort) {
    namespace fs = std::filesystem;
    const fs::path path =
        fs::temp_directory_path() / ("zentrova-blocks-" + std::to_string(::getpid()));
    constexpr int64_t kBlock = CFileContent::kLargeBlock;
    ASSERT_TRUE(DiskFileSystem().WriteFile(path.string(), Bytes(12 * kBlock / 2, 7)));
    auto mapped = DiskFileSystem(0).Open(path.string());
    ASSERT_NE(mapped, nullptr);
    const CFileContent& content = *mapped->SharedContent();
    const auto base = reinterpret_cast<uintptr_t>(content.Direct());
    ASSERT_NE(base, 0u);
    // The first whole block of the map.
    const auto first = static_cast<int64_t>((base + kBlock - 1) / kBlock * kBlock - base);
    fs::resize_file(path, 100000);
    for (int64_t at = first; at + kBlock <= content.Length(); at += kBlock) {
        EXPECT_FALSE(content.MapsBlockAtOnce(at)) << "block at " << at;
    }
    EXPECT_FALSE(content.MapsBlockAtOnce(first + 1)) << "not a block's start";
    EXPECT_FALSE(content.MapsLargeBlocks(0, content.Length()));
    Bytes copy(10);
    EXPECT_EQ(mapped->ReadAt(99995, copy.data(), copy.size()), 5u);
    std::error_code ec;
    fs::remove(path, ec);
}

// A file beyond the largest the viewer opens is neither opened nor taken as
// there, so that opening a document on it fails at once, as it always has.
TEST(DiskFileSystem, AFileBeyondTheLimitIsNotThere) {
    namespace fs = std::filesystem;
    const fs::path path =
        fs::temp_directory_path() / ("zentrova-too-large-" + std::to_string(::getpid()));
    for (const auto& [length, there] :
         {std::pair{uintmax_t{DiskFileSystem::kMaxFileBytes}, true},
          std::pair{uintmax_t{DiskFileSystem::kMaxFileBytes} + 1, false}}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(DiskFileSystem().WriteFile(path.string(), Bytes{'C', 'D', 'F', 1}));
        fs::resize_file(path, length); // sparse: no bytes are written
        DiskFileSystem disk;
        EXPECT_EQ(disk.Exists(path.string()), there);
        auto file = disk.Open(path.string());
        EXPECT_EQ(file != nullptr, there);
        if (file) {
            EXPECT_EQ(file->GetLength(), static_cast<int64_t>(length)); // left on the disk
        }
    }
    std::error_code ec;
    fs::remove(path, ec);
}

TEST(IFileSystem, CompanionFilesWhateverTheirCase) {
    MemoryFileSystem files;
    files.Add("/data/RUN1.D/DATA.MS", std::string("x"));
    files.Add("/data/RUN1.D/run1.map", std::string("m"));
    files.Add("/data/RUN1.MAP", std::string("outside"));
    EXPECT_EQ(files.FindCompanion("/data/RUN1.D/DATA.MS"), "/data/RUN1.D/DATA.MS");
    EXPECT_EQ(files.FindCompanion("/data/RUN1.D/RUN1.MAP"), "/data/RUN1.D/run1.map");
    EXPECT_EQ(files.FindCompanion("/data/RUN1.D/data.ms"), "/data/RUN1.D/DATA.MS");
    EXPECT_FALSE(files.FindCompanion("/data/RUN1.D/DATA.MAP"));
    auto f = files.OpenCompanion("/data/run1.d/RUN1.MAP"); // only the name is matched
    EXPECT_EQ(f, nullptr);
}

TEST(Paths, RunFoldersAndTheDataFilesInThemAreKnownByTheirNamesInEitherCase) {
    const struct {
        const char* path;
        bool runFolder;
        bool dataFile;
    } cases[] = {
        {"/data/RUN7.D", true, false},
        {"/data/yellow.d/", true, false},
        {"RUN7.D//", true, false},
        {"/data/.D", false, false},
        {"/data/RUN7.DX", false, false},
        {"/data/RUN7.D/FID1A.CH", false, true},
        {"/data/RUN7.D/data.ms", false, true},
        {"dataSim.Ms", false, true},
        {"/data/gcms-fullscan-6401scans.cdf", false, true},
        {"/data/RUN7.D/RUN7.PRC", false, false},
        {"/data/RUN7.D/tic_front.csv", false, false},
        {"/data/.ch", false, false},
        {"/data/CH", false, false},
        {"/data/RUN.CDF/NOTES", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(paths::IsRunFolderName(c.path), c.runFolder);
        EXPECT_EQ(paths::IsRunDataFileName(c.path), c.dataFile);
    }
}

TEST(DiskFileSystem, MakesAMissingFolderSoThatAFileCanBeWrittenThere) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("zentrova-dirs-" + std::to_string(::getpid()));
    const std::string dir = (root / "config" / "nested").string();
    DiskFileSystem disk;
    ASSERT_FALSE(disk.WriteFile(dir + "/zentrova.ini", Bytes{'x'})); // no folder yet
    EXPECT_TRUE(disk.EnsureDirectory(dir));
    EXPECT_TRUE(disk.EnsureDirectory(dir)); // already there
    EXPECT_TRUE(disk.WriteFile(dir + "/zentrova.ini", Bytes{'x'}));
    ASSERT_NE(disk.Open(dir + "/zentrova.ini"), nullptr);
    // A folder cannot be made over a file.
    EXPECT_FALSE(disk.EnsureDirectory(dir + "/zentrova.ini"));
    std::error_code ec;
    fs::remove_all(root, ec);
}

} // namespace
