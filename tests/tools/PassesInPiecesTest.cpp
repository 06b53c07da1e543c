// Passes over every point of a GC/MS run large enough that they are cut
// into many pieces, read on several threads (with a scan larger than a
// piece). The chromatogram of a mass window: every scan's abundance is the
// sum worked out here from the run's own pairs, whether the file is mapped,
// read by positioned reads or held in memory, and whether its points lie on
// records or in arrays of a fixed length. The ion table: that of a pass
// point by point (the one positioned reads take), for runs whose ions appear
// late, that hold more ions than the table, and that are cut short. The
// list of whole-number masses: that of a pass scan by scan. A scan file's
// window, in pieces at the positions of its directory, and its whole-number
// masses, in a walk over the records where they lie: those of a walk from
// record to record, and the walk lets go of what it read. A scan too large
// to copy: read where it lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "fixtures/Sessions.h"
#include "tools/cli/IonWindow.h"
#include "tools/writers/NetcdfAia.h"
#include "tools/writers/ScanFileWriter.h"
#include "views/ion/IonSelection.h"
#include "views/ion/MSIonView.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own under the test's temporary folder, removed
// with it.
struct WorkFolder {
    explicit WorkFolder(const std::string& name)
        : path(fs::path(testing::TempDir()) /
               ("zentrova-" + name + "-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    fs::path path;
};

// 700 scans of 0 to 620 pairs, and scan 350 of 90,000 (about 290,000 pairs
// in all). The masses step through 30 to 330 by 0.1, with the edges of the
// windows of 57 and 91 as floats, NaN, negative, large (5000) and too large
// (2e6) masses among them; a few
// intensities are not finite.
ncwrite::AiaMassSpec ManyPieceRun() {
    ncwrite::AiaMassSpec run;
    run.experimentTitle = "Pieces";
    run.scanFunction = "Mass Scan";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double edges[] = {
        56.7, 57.7, 90.7, 91.7, std::nextafter(56.7f, 0.0f), std::nextafter(57.7f, 0.0f)};
    uint32_t k = 1;
    for (int s = 1; s <= 700; ++s) {
        ncwrite::AiaScan scan;
        scan.seconds = 0.5 * s;
        const int pairs = s == 350 ? 90000 : (s * 37) % 621;
        for (int p = 0; p < pairs; ++p) {
            k = k * 1103515245u + 12345u;
            double mass = 30.0 + 0.1 * static_cast<double>((k >> 8) % 3001);
            double intensity = static_cast<double>((k >> 4) % 5000);
            switch ((k >> 20) % 97) {
            case 0:
                mass = edges[(k >> 12) % 6];
                break;
            case 1:
                mass = nan;
                break;
            case 2:
                mass = -57.0;
                break;
            case 3:
                intensity = nan;
                break;
            case 4:
                intensity = std::numeric_limits<double>::infinity();
                break;
            case 5:
                mass = 5000.25 + static_cast<double>((k >> 12) % 3);
                break;
            case 6:
                mass = 2.0e6;
                break;
            default:
                break;
            }
            scan.points.emplace_back(mass, intensity);
        }
        run.scans.push_back(std::move(scan));
    }
    return run;
}

// The abundance of every scan in the window of mass, from the pairs as the
// file stores them: masses and intensities of the file's types, a mass x in
// single precision counted when M - 0.3 <= x < M + 0.7, intensities that
// are not finite numbers left out.
std::vector<int32_t> WindowSums(const ncwrite::AiaMassSpec& run, float mass) {
    const auto stored = [](double v, int32_t type) {
        return type == ncwrite::kFloat ? static_cast<double>(static_cast<float>(v)) : v;
    };
    const auto lo = static_cast<float>(mass - 0.3);
    const auto hi = static_cast<float>(mass + 0.7);
    std::vector<int32_t> sums;
    for (const ncwrite::AiaScan& scan : run.scans) {
        double sum = 0.0;
        for (const auto& [m, a] : scan.points) {
            const auto x = static_cast<float>(stored(m, run.massType));
            const double intensity = stored(a, run.intensityType);
            if (lo <= x && x < hi && std::isfinite(intensity)) {
                sum += intensity;
            }
        }
        sums.push_back(static_cast<int32_t>(sum));
    }
    return sums;
}

// What the ion window of a mass shows of every scan, and the messages.
struct WindowShown {
    std::vector<int32_t> abundances; // scans 1 .. m_lPoints
    std::vector<float> times;
    std::vector<std::string> messages;
    bool operator==(const WindowShown&) const = default;
};

WindowShown WindowOf(IFileSystem& files, const std::string& path, float mass) {
    auto session = fixtures::OpenedSession(files, path);
    if (!session) {
        return {};
    }
    IonChoice choice;
    choice.mass = mass;
    IonWindow window(*session, choice);
    const CMSIonView& v = window.View();
    WindowShown shown;
    for (int32_t s = 1; s <= v.m_lPoints; ++s) {
        shown.abundances.push_back(v.m_plAbund[static_cast<size_t>(s)]);
        shown.times.push_back(v.m_pfTime[static_cast<size_t>(s)]);
    }
    for (const ShownMessage& m : session->Messages()) {
        shown.messages.push_back(m.text);
    }
    return shown;
}

TEST(PassesInPieces, EveryScanOfAMassWindowIsSummedAsItsPairsSay) {
    const WorkFolder folder("mass-window-pass");
    const fs::path& work = folder.path;
    struct Layout {
        const char* name;
        bool onRecords;
        bool timeValues;
        int32_t massType;
        int32_t intensityType;
    };
    const Layout layouts[] = {
        {"records of mass, time and intensity", true, true, ncwrite::kFloat, ncwrite::kFloat},
        {"records of mass and intensity", true, false, ncwrite::kFloat, ncwrite::kFloat},
        {"records of double masses", true, true, ncwrite::kDouble, ncwrite::kFloat},
        {"arrays of a fixed length", false, true, ncwrite::kFloat, ncwrite::kFloat},
        {"arrays of doubles", false, false, ncwrite::kDouble, ncwrite::kDouble},
    };
    ncwrite::AiaMassSpec run = ManyPieceRun();
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        run.pointsOnRecords = layout.onRecords;
        run.writeTimeValues = layout.timeValues;
        run.massType = layout.massType;
        run.intensityType = layout.intensityType;
        const std::string path = (work / "PIECES.CDF").string();
        const Bytes bytes = ncwrite::AiaMassSpecWriter(run).Write();
        ASSERT_TRUE(DiskFileSystem().WriteFile(path, bytes));
        DiskFileSystem mapped(0, DiskFileSystem::Access::Map);
        DiskFileSystem positioned(0, DiskFileSystem::Access::PositionedReads);
        MemoryFileSystem memory;
        memory.Add(path, bytes);
        for (const float mass : {57.0f, 91.0f, 0.0f}) {
            SCOPED_TRACE(testing::Message() << "mass " << mass);
            const std::vector<int32_t> expected = WindowSums(run, mass);
            ASSERT_EQ(expected.size(), 700u);
            EXPECT_EQ(WindowOf(mapped, path, mass).abundances, expected) << "mapped";
            EXPECT_EQ(WindowOf(positioned, path, mass).abundances, expected) << "positioned reads";
            EXPECT_EQ(WindowOf(memory, path, mass).abundances, expected) << "in memory";
        }
    }
}

// 3000 scans of about 100 pairs (one of 50,000), a dozen pieces, whose
// masses come from a set that grows as the run goes on: a few ions at
// first, more at scans 1000 and 2200 (pieces after the first), and, where
// many, more than the table holds; two NaN masses among them.
ncwrite::AiaMassSpec LateIonRun(int lastIons) {
    ncwrite::AiaMassSpec run;
    run.experimentTitle = "Late ions";
    uint32_t k = 7;
    for (int s = 1; s <= 3000; ++s) {
        ncwrite::AiaScan scan;
        scan.seconds = 0.2 * s;
        const int ions = s < 1000 ? 8 : s < 2200 ? 20 : lastIons;
        const int pairs = s == 1500 ? 50000 : 80 + s % 41;
        for (int p = 0; p < pairs; ++p) {
            k = k * 1103515245u + 12345u;
            double mass = 40.0 + 1.5 * static_cast<double>((k >> 9) % static_cast<uint32_t>(ions));
            if ((s == 1200 || s == 2500) && p == 7) {
                mass = std::numeric_limits<double>::quiet_NaN(); // an ion of its own
            }
            scan.points.emplace_back(mass, static_cast<double>((k >> 3) % 90000));
        }
        run.scans.push_back(std::move(scan));
    }
    return run;
}

TEST(PassesInPieces, TheIonTableIsThatOfAPassPointByPoint) {
    const WorkFolder folder("ion-table-pass");
    const fs::path& work = folder.path;
    struct Case {
        const char* name;
        ncwrite::AiaMassSpec run;
        double kept; // the part of the file's bytes left on the disk
    };
    const Case cases[] = {
        {"ions that appear late", LateIonRun(40), 1.0},
        {"more ions than the table holds", LateIonRun(90), 1.0},
        {"a full-scan run", ManyPieceRun(), 1.0},
        {"a run cut short in its points", LateIonRun(90), 0.6},
    };
    int leftOut = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (work / "IONS.CDF").string();
        Bytes bytes = ncwrite::AiaMassSpecWriter(c.run).Write();
        bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * c.kept));
        ASSERT_TRUE(DiskFileSystem().WriteFile(path, bytes));
        DiskFileSystem mapped(0, DiskFileSystem::Access::Map);
        DiskFileSystem positioned(0, DiskFileSystem::Access::PositionedReads);
        MemoryFileSystem memory;
        memory.Add(path, bytes);
        const std::string pointByPoint = fixtures::DumpWithIons(positioned, path);
        ASSERT_NE(pointByPoint.find("\"ions\""), std::string::npos) << pointByPoint.substr(0, 400);
        EXPECT_TRUE(fixtures::DumpWithIons(mapped, path) == pointByPoint) << "mapped";
        EXPECT_TRUE(fixtures::DumpWithIons(memory, path) == pointByPoint) << "in memory";
        leftOut += pointByPoint.find("left out") != std::string::npos;
    }
    EXPECT_GE(leftOut, 2) << "the table was never full";
}

// The list of whole-number masses of a run (and whether it is a full scan),
// as text.
std::string NominalMassesOf(IFileSystem& files, const std::string& path) {
    auto session = fixtures::OpenedSession(files, path);
    if (!session) {
        return {};
    }
    CKelvorinDoc& doc = session->Document();
    EXPECT_TRUE(ReadNominalMasses(doc, nullptr));
    std::ostringstream out;
    out << "full scan " << doc.m_bFullScan << "\n";
    for (size_t k = 0; k < doc.m_alNominalMass.size(); ++k) {
        out << doc.m_alNominalMass[k] << " in " << doc.m_alNominalScans[k] << " scans\n";
    }
    return out.str();
}

TEST(PassesInPieces, TheWholeNumberMassesAreThoseOfAPassScanByScan) {
    const WorkFolder folder("nominal-pass");
    const fs::path& work = folder.path;
    int fullScans = 0;
    for (const ncwrite::AiaMassSpec& run : {ManyPieceRun(), LateIonRun(90)}) {
        SCOPED_TRACE(run.experimentTitle);
        const std::string path = (work / "MASSES.CDF").string();
        const Bytes bytes = ncwrite::AiaMassSpecWriter(run).Write();
        ASSERT_TRUE(DiskFileSystem().WriteFile(path, bytes));
        DiskFileSystem mapped(0, DiskFileSystem::Access::Map);
        DiskFileSystem positioned(0, DiskFileSystem::Access::PositionedReads);
        MemoryFileSystem memory;
        memory.Add(path, bytes);
        const std::string scanByScan = NominalMassesOf(positioned, path);
        EXPECT_TRUE(NominalMassesOf(mapped, path) == scanByScan) << "mapped";
        EXPECT_TRUE(NominalMassesOf(memory, path) == scanByScan) << "in memory";
        fullScans += scanByScan.find("full scan 1") == 0;
        if (run.experimentTitle == "Pieces") {
            EXPECT_NE(scanByScan.find("\n5001 in "), std::string::npos) << scanByScan;
            EXPECT_EQ(scanByScan.find("\n2000000 in "), std::string::npos);
        }
    }
    EXPECT_EQ(fullScans, 2);
}

// A scan file of 1,500 records of 0 to 200 pairs and trailers of 1 to 6
// words, cut into pieces at the positions its directory gives: its windows
// are those of a walk from record to record, where the directory is right
// and where it is not (entries two bytes off, the first among them, one that
// goes back, one past the end of the file), and in a file cut short. Its
// whole-number masses, read where the records lie, are those of the reading
// record by record.
TEST(PassesInPieces, AScanFileIsSummedAsItsRecordsSay) {
    const WorkFolder folder("scan-file-pass");
    const fs::path& work = folder.path;
    fs::create_directories(work / "RUN.D");
    writers::ScanRun run;
    uint32_t k = 3;
    for (int s = 1; s <= 1500; ++s) {
        writers::ScanRecord scan;
        scan.timeMs = 60000 + 350 * s;
        const int pairs = (s * 53) % 201;
        for (int p = 0; p < pairs; ++p) {
            k = k * 1103515245u + 12345u;
            scan.pairs.push_back({static_cast<uint16_t>(600 + (k >> 8) % 4000),
                                  static_cast<uint16_t>((k >> 3) & 0xFFFF)});
        }
        scan.trailerWords = static_cast<uint16_t>(1 + s % 6);
        run.scans.push_back(std::move(scan));
    }
    writers::ScanFileLayout layout;
    const Bytes whole = writers::ScanFileBytes(run, &layout);
    const auto entry = [&](Bytes& bytes, int scan, int32_t delta) {
        uint8_t* p = bytes.data() + layout.directoryOffset + 12 * static_cast<size_t>(scan - 1);
        const int32_t word = (p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]) + delta;
        p[0] = static_cast<uint8_t>(word >> 24);
        p[1] = static_cast<uint8_t>(word >> 16);
        p[2] = static_cast<uint8_t>(word >> 8);
        p[3] = static_cast<uint8_t>(word);
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases = {{"as written", whole}};
    cases.push_back({"entries two bytes off", whole});
    for (int scan = 200; scan <= 1400; ++scan) {
        entry(cases.back().bytes, scan, 1);
    }
    cases.push_back({"the first entry two bytes off", whole});
    entry(cases.back().bytes, 1, 1);
    cases.push_back({"an entry that goes back", whole});
    entry(cases.back().bytes, 300, -5000);
    cases.push_back({"an entry past the end", whole});
    entry(cases.back().bytes, 1100, 1 << 30);
    cases.push_back({"cut short", Bytes(whole.begin(), whole.begin() + whole.size() * 6 / 10)});
    const std::string path = (work / "RUN.D" / "DATA.MS").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DiskFileSystem().WriteFile(path, c.bytes));
        DiskFileSystem mapped(0, DiskFileSystem::Access::Map);
        DiskFileSystem positioned(0, DiskFileSystem::Access::PositionedReads);
        MemoryFileSystem memory;
        memory.Add(path, c.bytes);
        for (const float mass : {91.0f, 150.0f}) {
            const WindowShown recordByRecord = WindowOf(positioned, path, mass);
            ASSERT_EQ(recordByRecord.abundances.size(), 1500u);
            EXPECT_TRUE(WindowOf(mapped, path, mass) == recordByRecord) << "mapped";
            EXPECT_TRUE(WindowOf(memory, path, mass) == recordByRecord) << "in memory";
        }
        const std::string scanByScan = NominalMassesOf(positioned, path);
        EXPECT_EQ(scanByScan.find("full scan 1\n"), 0u) << scanByScan.substr(0, 200);
        EXPECT_TRUE(NominalMassesOf(mapped, path) == scanByScan) << "mapped";
        EXPECT_TRUE(NominalMassesOf(memory, path) == scanByScan) << "in memory";
    }
}

// A content that hands its bytes over where they lie, as a mapped file's
// are, and notes the bytes let go.
class LetGoContent final : public CFileContent {
public:
    explicit LetGoContent(Bytes bytes) : m_bytes(std::move(bytes)) {}
    int64_t Length() const override { return static_cast<int64_t>(m_bytes.size()); }
    size_t ReadAt(int64_t offset, void* buffer, size_t n) const override {
        if (offset < 0 || offset >= Length()) {
            return 0;
        }
        n = std::min(n, m_bytes.size() - static_cast<size_t>(offset));
        std::memcpy(buffer, m_bytes.data() + offset, n);
        return n;
    }
    const uint8_t* Direct() const override { return m_bytes.data(); }
    void HaveRead(int64_t offset, int64_t n) const override {
        const std::lock_guard lock(m_mutex);
        m_letGo.emplace_back(offset, offset + n);
    }
    // The bytes let go, as ranges [first, second) joined where they meet.
    std::vector<std::pair<int64_t, int64_t>> LetGo() const {
        const std::lock_guard lock(m_mutex);
        std::vector<std::pair<int64_t, int64_t>> ranges = m_letGo;
        std::sort(ranges.begin(), ranges.end());
        std::vector<std::pair<int64_t, int64_t>> joined;
        for (const auto& r : ranges) {
            if (!joined.empty() && r.first <= joined.back().second) {
                joined.back().second = std::max(joined.back().second, r.second);
            } else {
                joined.push_back(r);
            }
        }
        return joined;
    }

private:
    Bytes m_bytes;
    mutable std::mutex m_mutex;
    mutable std::vector<std::pair<int64_t, int64_t>> m_letGo;
};

// One file served through a LetGoContent, nothing else.
class LetGoFiles final : public IFileSystem {
public:
    LetGoFiles(std::string path, std::shared_ptr<const LetGoContent> content)
        : m_path(std::move(path)), m_content(std::move(content)) {}
    std::unique_ptr<CFile> Open(const std::string& path) const override {
        return path == m_path ? std::make_unique<CFile>(m_content, path) : nullptr;
    }
    std::vector<std::string> ListDirectory(const std::string&) const override { return {}; }
    bool WriteFile(const std::string&, const Bytes&) override { return false; }

private:
    std::string m_path;
    std::shared_ptr<const LetGoContent> m_content;
};

// The whole-number masses of a scan file are read in one walk over its
// records where they lie, a block of scans at a time. By the end every byte
// of the records has been let go, the last of each block too (the walk let
// go four megabytes at a time, and each block kept what it read since, so
// that a walk over a large file came to hold a good part of it).
TEST(PassesInPieces, AWalkOverAScanFileLetsGoOfEverythingItRead) {
    writers::ScanRun run;
    uint32_t k = 7;
    for (int s = 1; s <= 9000; ++s) {
        writers::ScanRecord scan;
        scan.timeMs = 60000 + 200 * s;
        for (int p = 0; p < 100; ++p) {
            k = k * 1103515245u + 12345u;
            scan.pairs.push_back({static_cast<uint16_t>(600 + (k >> 8) % 4000),
                                  static_cast<uint16_t>((k >> 3) & 0xFFFF)});
        }
        run.scans.push_back(std::move(scan));
    }
    writers::ScanFileLayout layout;
    const Bytes bytes = writers::ScanFileBytes(run, &layout);
    const std::string path = "/data/RUN.D/DATA.MS";
    const auto content = std::make_shared<const LetGoContent>(bytes);
    LetGoFiles files(path, content);
    MemoryFileSystem memory;
    memory.Add(path, bytes);
    const std::string inMemory = NominalMassesOf(memory, path);
    ASSERT_EQ(inMemory.find("full scan 1\n"), 0u) << inMemory.substr(0, 200);
    EXPECT_TRUE(NominalMassesOf(files, path) == inMemory);
    const auto letGo = content->LetGo();
    const auto records = std::make_pair(static_cast<int64_t>(layout.recordOffset),
                                        static_cast<int64_t>(layout.textOffset));
    EXPECT_TRUE(std::any_of(
        letGo.begin(), letGo.end(),
        [&](const auto& r) { return r.first <= records.first && records.second <= r.second; }))
        << "the records [" << records.first << ", " << records.second << ") in " << letGo.size()
        << " ranges let go, the first [" << (letGo.empty() ? 0 : letGo[0].first) << ", "
        << (letGo.empty() ? 0 : letGo[0].second) << ")";
}

// A scan of more points than a piece copies (800,000, about 9.6 MB of
// records, all in the window of 91) is read where it lies in the mapped
// file: its window, the ion
// table and the whole-number masses are those of the reading scan by scan.
TEST(PassesInPieces, AScanTooLargeToCopyIsReadWhereItLies) {
    const WorkFolder folder("large-scan-pass");
    ncwrite::AiaMassSpec run;
    run.experimentTitle = "One large scan";
    uint32_t k = 11;
    for (int s = 1; s <= 3; ++s) {
        ncwrite::AiaScan scan;
        scan.seconds = 10.0 * s;
        const int pairs = s == 2 ? 800000 : 500;
        for (int p = 0; p < pairs; ++p) {
            k = k * 1103515245u + 12345u;
            // The large scan's masses all in the window of 91.
            const double mass = s == 2 ? 90.7 + 0.1 * static_cast<double>((k >> 8) % 9)
                                       : 30.0 + 0.1 * static_cast<double>((k >> 8) % 3001);
            scan.points.emplace_back(mass, static_cast<double>((k >> 4) % 5000));
        }
        run.scans.push_back(std::move(scan));
    }
    const std::string path = (folder.path / "LARGE.CDF").string();
    const Bytes bytes = ncwrite::AiaMassSpecWriter(run).Write();
    ASSERT_GT(bytes.size(), size_t{9} << 20);
    ASSERT_TRUE(DiskFileSystem().WriteFile(path, bytes));
    DiskFileSystem mapped(0, DiskFileSystem::Access::Map);
    DiskFileSystem positioned(0, DiskFileSystem::Access::PositionedReads);
    EXPECT_EQ(WindowOf(mapped, path, 91.0f).abundances, WindowSums(run, 91.0f));
    EXPECT_TRUE(fixtures::DumpWithIons(mapped, path) == fixtures::DumpWithIons(positioned, path));
    EXPECT_EQ(NominalMassesOf(mapped, path), NominalMassesOf(positioned, path));
}

} // namespace
