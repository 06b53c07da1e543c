// Files mapped into memory give what positioned reads and bytes held in
// memory give: the document, its ion table, the chromatogram of a mass
// window and the spectrum of a scan, for every example and real GC/MS file.
// A file cut short while it is mapped is read as far as its bytes go, with
// the reader's message, and does not bring the process down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fixtures/DiskFolders.h"
#include "fixtures/Sessions.h"
#include "readers/scans/ScanAccess.h"
#include "tools/cli/DocumentDump.h"
#include "tools/cli/DocumentSession.h"
#include "tools/cli/IonWindow.h"
#include "views/ion/MSIonView.h"

namespace {

namespace fs = std::filesystem;

using fixtures::AddFolder;
using fixtures::FileBytes;
using fixtures::FilesUnder;

// Everything a GC/MS file is read for, as text: the document with its ion
// table, the chromatograms of a few mass windows (their times, abundances
// and messages), one of them with a second window added as Sum Ions adds
// it, and the spectra of the first, a middle and the last scan.
std::string ReadingsOf(IFileSystem& files, const std::string& path) {
    auto session = fixtures::OpenedSession(files, path);
    if (!session) {
        return {};
    }
    std::ostringstream out;
    fixtures::WriteDumpWithIons(out, *session);
    if (!session->HasDocument() || !session->Document().m_bMassSpec) {
        return out.str();
    }
    for (const float mass : {57.0f, 69.0f, 91.0f, 131.0f, 300.4f}) {
        IonChoice choice;
        choice.mass = mass;
        IonWindow window(*session, choice);
        const CMSIonView& v = window.View();
        out << "mass " << mass << ": " << v.m_lPoints << " scans, top " << v.m_lMaxAbund << "\n";
        for (int32_t s = 1; s <= v.m_lPoints; ++s) {
            const size_t i = static_cast<size_t>(s);
            char line[64];
            std::snprintf(line, sizeof line, "%d %.9g %d\n", s, static_cast<double>(v.m_pfTime[i]),
                          v.m_plAbund[i]);
            out << line;
        }
    }
    const CKelvorinDoc& doc = session->Document();
    for (const int32_t scan : {1, std::max(doc.m_lPoints / 2, 1), doc.m_lPoints}) {
        const auto spectrum = ReadScanSpectrum(doc, scan);
        out << "spectrum " << scan << ": " << (spectrum ? spectrum->pairs.size() : 0) << " pairs\n";
        for (const ScanPair& p : spectrum ? spectrum->pairs : std::vector<ScanPair>{}) {
            out << p.mass << " " << p.abundance << "\n";
        }
    }
    for (const ShownMessage& m : session->Messages()) {
        out << "message: " << m.text << "\n";
    }
    return out.str();
}

// Every example and real GC/MS data file.
std::vector<std::string> GcMsFiles() {
    std::vector<std::string> files = FilesUnder(std::string(ZENTROVA_SOURCE_DIR) + "/examples");
    const auto real = FilesUnder(ZENTROVA_REALDATA);
    files.insert(files.end(), real.begin(), real.end());
    std::vector<std::string> kept;
    for (const std::string& f : files) {
        const std::string ext = paths::ToUpper(fs::path(f).extension().string());
        if (ext == ".CDF" || ext == ".MS") {
            kept.push_back(f);
        }
    }
    return kept;
}

TEST(MappedFiles, ReadAsPositionedReadsAndBytesInMemoryDo) {
    const std::vector<std::string> files = GcMsFiles();
    ASSERT_FALSE(files.empty());
    // Every file is left on the disk, however small: mapped, or read by
    // positioned reads.
    DiskFileSystem mapped(0, DiskFileSystem::Access::Map);
    DiskFileSystem positioned(0, DiskFileSystem::Access::PositionedReads);
    int massSpec = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        ASSERT_NE(mapped.Open(path)->Direct(), nullptr) << "not mapped";
        ASSERT_EQ(positioned.Open(path)->Direct(), nullptr);
        MemoryFileSystem memory;
        AddFolder(memory, path);
        const std::string fromMap = ReadingsOf(mapped, path);
        const std::string fromReads = ReadingsOf(positioned, path);
        const std::string fromMemory = ReadingsOf(memory, path);
        EXPECT_FALSE(fromMap.empty());
        EXPECT_TRUE(fromMap == fromReads) << "mapped and positioned reads differ";
        EXPECT_TRUE(fromMap == fromMemory) << "mapped and in memory differ";
        massSpec += fromMap.find("\nmass 91:") != std::string::npos;
    }
    // The examples hold two GC/MS runs; the real data, where it is beside
    // the project, several more.
    EXPECT_GE(massSpec, fs::exists(ZENTROVA_REALDATA) ? 5 : 2) << "too few GC/MS files were read";
}

// Opens files from the disk (mapped or by positioned reads) and cuts the
// target file on the disk to length bytes right after its open number n,
// while the file is open: a mapped file is then cut short under its map.
class CutWhileOpen : public IFileSystem {
public:
    CutWhileOpen(DiskFileSystem::Access access, std::string target, uintmax_t length, int n)
        : m_disk(0, access), m_target(std::move(target)), m_length(length), m_cutAt(n) {}
    std::unique_ptr<CFile> Open(const std::string& path) const override {
        auto file = m_disk.Open(path);
        if (file && path == m_target && ++m_opens == m_cutAt) {
            fs::resize_file(path, m_length);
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
    bool Cut() const { return m_opens >= m_cutAt; }

private:
    DiskFileSystem m_disk;
    std::string m_target;
    uintmax_t m_length;
    int m_cutAt;
    mutable int m_opens = 0;
};

TEST(MappedFiles, AFileCutShortUnderItsMapIsReadAsFarAsItsBytesGo) {
    const fs::path work =
        fs::path(testing::TempDir()) / ("zentrova-cut-under-map-" + std::to_string(::getpid()));
    fs::remove_all(work);
    std::vector<std::string> sources = {
        std::string(ZENTROVA_SOURCE_DIR) + "/examples/EXAMPLE_SIM.CDF",
        std::string(ZENTROVA_SOURCE_DIR) + "/examples/EXAMPLE2.D/DATA.MS"};
    for (const char* real : {"/aia-ms/gcms-fullscan-6401scans.cdf", "/type2/yellow.D/data.ms"}) {
        if (fs::exists(std::string(ZENTROVA_REALDATA) + real)) {
            sources.push_back(std::string(ZENTROVA_REALDATA) + real);
        }
    }
    int messages = 0;
    int cuts = 0;
    for (size_t f = 0; f < sources.size(); ++f) {
        const fs::path folder = work / std::to_string(f);
        fs::create_directories(folder);
        const std::string path = (folder / fs::path(sources[f]).filename()).string();
        const Bytes whole = FileBytes(sources[f]);
        ASSERT_FALSE(whole.empty()) << sources[f];
        // Cuts inside the last page of what is left and far before it; after
        // the open of the load (1), and after the opens of the ion table,
        // the mass windows and the spectra.
        for (const size_t cut : {whole.size() / 2 + 1, whole.size() * 9 / 10, whole.size() - 1}) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(testing::Message()
                             << path << " cut to " << cut << " bytes after open " << n);
                ASSERT_TRUE(DiskFileSystem().WriteFile(path, whole));
                CutWhileOpen mapped(DiskFileSystem::Access::Map, path, cut, n);
                const std::string fromMap = ReadingsOf(mapped, path);
                if (!mapped.Cut()) {
                    break; // no open left to cut after
                }
                ++cuts;
                ASSERT_TRUE(DiskFileSystem().WriteFile(path, whole));
                CutWhileOpen positioned(DiskFileSystem::Access::PositionedReads, path, cut, n);
                const std::string fromReads = ReadingsOf(positioned, path);
                EXPECT_TRUE(fromMap == fromReads) << "mapped and positioned reads differ";
                messages += fromMap.find("end") != std::string::npos &&
                            fromMap.find("message: ") != std::string::npos;
                if (n >= 12) {
                    break;
                }
            }
        }
    }
    EXPECT_GT(cuts, 12);
    EXPECT_GT(messages, 0) << "no cut was reported";
    fs::remove_all(work);
}

} // namespace
