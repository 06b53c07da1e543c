// Files left on the disk and read where their bytes lie load exactly as the
// same bytes held in memory, for every example and real file; and a file
// that is cut short after it was opened is read as far as its bytes go.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/DiskFolders.h"
#include "fixtures/Sessions.h"
#include "tools/cli/DocumentDump.h"
#include "tools/cli/DocumentSession.h"

namespace {

namespace fs = std::filesystem;

using fixtures::AddFolder;
using fixtures::DumpWithIons;
using fixtures::FileBytes;
using fixtures::FilesUnder;

TEST(FilesOnTheDisk, LoadAsTheSameBytesInMemory) {
    std::vector<std::string> files = FilesUnder(std::string(ZENTROVA_SOURCE_DIR) + "/examples");
    const auto real = FilesUnder(ZENTROVA_REALDATA);
    files.insert(files.end(), real.begin(), real.end());
    if (real.empty()) {
        std::cerr << "No real-data files at " << ZENTROVA_REALDATA << ": the examples only\n";
    }
    ASSERT_FALSE(files.empty());
    // Every file is left on the disk, however small, and read by positioned reads.
    DiskFileSystem onDisk(0);
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        MemoryFileSystem memory;
        AddFolder(memory, path);
        const std::string fromDisk = DumpWithIons(onDisk, path);
        const std::string fromMemory = DumpWithIons(memory, path);
        EXPECT_FALSE(fromDisk.empty());
        EXPECT_TRUE(fromDisk == fromMemory) << "the documents differ";
    }
}

// Opens files from the disk and then cuts the target file on the disk to
// length bytes, before anything of it has been read.
class CutAfterOpen : public IFileSystem {
public:
    CutAfterOpen(std::string target, uintmax_t length)
        : m_target(std::move(target)), m_length(length) {}
    std::unique_ptr<CFile> Open(const std::string& path) const override {
        auto file = m_disk.Open(path);
        if (file && path == m_target && !m_cut) {
            fs::resize_file(path, m_length);
            m_cut = true;
        }
        return file;
    }
    bool Exists(const std::string& path) const override { return m_disk.Exists(path); }
    std::vector<std::string> ListDirectory(const std::string& dir) const override {
        return m_disk.ListDirectory(dir);
    }
    bool WriteFile(const std::string& path, const Bytes& bytes) override {
        return m_disk.WriteFile(path, bytes);
    }
    bool Cut() const { return m_cut; }

private:
    DiskFileSystem m_disk{0};
    std::string m_target;
    uintmax_t m_length;
    mutable bool m_cut = false;
};

TEST(FilesOnTheDisk, AFileCutShortAfterTheOpenIsReadAsFarAsItsBytesGo) {
    const fs::path work = fs::path(testing::TempDir()) / "zentrova-cut-after-open";
    fs::remove_all(work);
    fs::copy(std::string(ZENTROVA_SOURCE_DIR) + "/examples", work, fs::copy_options::recursive);
    // The larger examples span several read windows; the cuts fall before,
    // inside and after the first.
    int cutShortReported = 0;
    for (const char* name :
         {"EXAMPLE_SIM.CDF", "EXAMPLE2.CDF", "EXAMPLE1.CDF", "EXAMPLE2.D/DATA.MS", "EXAMPLE8.CH"}) {
        const std::string path = (work / name).string();
        const Bytes whole = FileBytes(path);
        ASSERT_FALSE(whole.empty()) << path;
        for (const size_t cut : {size_t{0}, size_t{5}, size_t{200}, size_t{70000}, whole.size() / 2,
                                 whole.size() - 1}) {
            if (cut >= whole.size()) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << name << " cut to " << cut << " bytes");
            ASSERT_TRUE(DiskFileSystem().WriteFile(path, whole));
            CutAfterOpen cutting(path, cut);
            const std::string fromDisk = DumpWithIons(cutting, path);
            EXPECT_TRUE(cutting.Cut());
            // What the reader made of it: what it makes of the bytes that
            // were left, held in memory from the start.
            MemoryFileSystem memory;
            AddFolder(memory, path);
            EXPECT_EQ(memory.Get(path)->size(), cut);
            EXPECT_TRUE(fromDisk == DumpWithIons(memory, path)) << fromDisk.substr(0, 2000);
            cutShortReported += fromDisk.find("ends before") != std::string::npos;
        }
        ASSERT_TRUE(DiskFileSystem().WriteFile(path, whole));
    }
    EXPECT_GT(cutShortReported, 0) << "no cut reached the data that a header describes";
    fs::remove_all(work);
}

} // namespace
