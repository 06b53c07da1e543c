// A load reads its data file from the disk once: the open sequence looks at
// the first bytes and the reader then works on the same bytes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "document/KelvorinDoc.h"
#include "platform/RecordingUserInterface.h"

namespace {

class CountingFileSystem : public IFileSystem {
public:
    std::unique_ptr<CFile> Open(const std::string& path) const override {
        ++m_opens[path];
        return m_disk.Open(path);
    }
    bool Exists(const std::string& path) const override { return m_disk.Exists(path); }
    std::vector<std::string> ListDirectory(const std::string& dir) const override {
        return m_disk.ListDirectory(dir);
    }
    bool WriteFile(const std::string& path, const Bytes& bytes) override {
        return m_disk.WriteFile(path, bytes);
    }
    int Opens(const std::string& path) const {
        auto it = m_opens.find(path);
        return it == m_opens.end() ? 0 : it->second;
    }

private:
    DiskFileSystem m_disk;
    mutable std::map<std::string, int> m_opens;
};

TEST(Load, ReadsTheDataFileFromTheDiskOnce) {
    const std::string examples = std::string(ZENTROVA_SOURCE_DIR) + "/examples/";
    for (const char* name : {"EXAMPLE1.CDF", "EXAMPLE_SIM.CDF", "EXAMPLE8.CH", "EXAMPLE2.D/DATA.MS",
                             "aa55/HCMIX001.DAT", "text/BTEX12.TXT"}) {
        SCOPED_TRACE(name);
        CountingFileSystem files;
        RecordingUserInterface ui;
        DocumentContext context;
        context.files = &files;
        context.ui = &ui;
        CKelvorinDoc doc(context);
        const std::string path = examples + name;
        doc.SetPathName(path);
        ASSERT_TRUE(doc.OpenDataFile());
        EXPECT_GT(doc.m_lPoints, 0);
        EXPECT_EQ(files.Opens(path), 1);
        // Once loaded, the file is let go: a later read (the ion table) opens it anew.
        EXPECT_NE(doc.Files().Open(path), nullptr);
        EXPECT_EQ(files.Opens(path), 2);
    }
}

TEST(HeldFileSystem, ServesHeldFilesAndPassesTheRestOn) {
    MemoryFileSystem disk;
    disk.Add("/data/A.CDF", std::string("disk"));
    disk.Add("/data/B.CDF", std::string("other"));
    HeldFileSystem held(&disk);
    auto a = disk.Open("/data/A.CDF");
    held.Hold(*a);
    disk.Add("/data/A.CDF", std::string("changed on disk"));
    EXPECT_EQ(held.Open("/data/A.CDF")->GetLength(), 4); // the held bytes
    EXPECT_EQ(held.Open("/data/B.CDF")->GetLength(), 5);
    EXPECT_TRUE(held.Exists("/data/A.CDF"));
    EXPECT_FALSE(held.Exists("/data/C.CDF"));
    held.ReleaseAll();
    EXPECT_EQ(held.Open("/data/A.CDF")->GetLength(), 15);
}

} // namespace
