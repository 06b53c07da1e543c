#include "readers/scans/ScanAccess.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "document/PackedAbundance.h"
#include "platform/Parallel.h"
#include "readers/BinaryReader.h"
#include "readers/IonsByMass.h"
#include "readers/netcdf/NetcdfClassic.h"
#include "readers/scans/DirectValues.h"
#include "readers/scans/PieceCopies.h"

namespace {

// The whole number (NominalMasses::WholeNumber) of each mass word's mass:
// at most that of 65,535 x 0.05.
const std::vector<uint16_t>& WholeNumbersOfMassWords() {
    static const std::vector<uint16_t> table = [] {
        std::vector<uint16_t> wholes(0x10000);
        for (size_t w = 0; w < wholes.size(); ++w) {
            wholes[w] = static_cast<uint16_t>(
                NominalMasses::WholeNumber(static_cast<float>(w) * scans::kMassStep));
        }
        return wholes;
    }();
    return table;
}

// A GC/MS scan file: one record per scan from the document's ion data
// offset on. A record holds its length, the retention time in
// milliseconds, six bytes not used here, the pair count, four more bytes,
// the pairs (mass word, packed abundance word) and a trailer whose first
// word is its own length in words.
class ScanFileCursor final : public IScanCursor {
public:
    static constexpr int64_t kRecordHeaderBytes = 18;

    // directory: where the file's directory of scans lies (an entry of 12
    // bytes a scan, from the first), or -1.
    ScanFileCursor(std::unique_ptr<CFile> file, int32_t scans, int64_t directory)
        : m_file(std::move(file)), m_scans(scans), m_directory(directory) {}

    bool Next(std::vector<ScanPair>& pairs, float* minutes) override {
        pairs.clear();
        int count = 0;
        if (!BeginRecord(count, minutes)) {
            return false;
        }
        m_bytes.resize(4 * static_cast<size_t>(count));
        bin::ReadExact(*m_file, m_bytes.data(), m_bytes.size());
        pairs.reserve(static_cast<size_t>(count));
        for (int j = 0; j < count; ++j) {
            const uint8_t* p = m_bytes.data() + 4 * j;
            const float mass = static_cast<float>(bin::U16BE(p)) * scans::kMassStep;
            pairs.push_back({mass, static_cast<double>(DecodePackedAbundance(bin::U16BE(p + 2)))});
        }
        EndRecord();
        return true;
    }

    // The record's pairs are passed over by position, not read.
    bool Skip() override {
        int count = 0;
        if (!BeginRecord(count, nullptr) || !m_file->SeekRelative(4 * int64_t{count})) {
            m_done = true;
            return false;
        }
        EndRecord();
        return true;
    }

    bool SkipScans(int32_t n) override {
        const uint8_t* const base = m_file->Direct();
        if (!base || n <= 0) {
            return IScanCursor::SkipScans(n);
        }
        // The record headers walked where they lie; the cursor moves on only
        // when the walk was not cut short by a file that shrank.
        Walk walk = Start();
        int32_t skipped = 0;
        auto pass = [&] {
            while (skipped < n && BeginWalk(walk, base, nullptr)) {
                EndWalk(walk, base);
                ++skipped;
            }
        };
        if (!files::Guarded(pass) || !m_file->StillWhole()) {
            return IScanCursor::SkipScans(n);
        }
        walk.done = walk.done || skipped < n;
        Finish(walk);
        return skipped == n;
    }

    // One mass window over the scans from the cursor's on, in one pass over
    // the records where they lie; nullopt when their bytes are not at hand or
    // the file changed under the pass.
    std::optional<int32_t> SumWindowDirect(float lo, float hi, int32_t scans, double* sums,
                                           float* minutes) override {
        const uint8_t* const base = m_file->Direct();
        if (!base) {
            return std::nullopt;
        }
        // The mass words in the window: an unbroken run, as word x 1/20 in
        // single precision grows with the word.
        int32_t first = -1;
        int32_t matches = 0;
        for (int32_t w = 0; w <= 0xFFFF; ++w) {
            const float x = static_cast<float>(w) * scans::kMassStep;
            if (lo <= x && x < hi) {
                first = first < 0 ? w : first;
                ++matches;
            }
        }
        const auto from = static_cast<uint16_t>(std::max(first, 0));
        const auto span = static_cast<uint32_t>(matches);
        std::vector<double> out(sums, sums + scans + 1);
        std::vector<float> times(static_cast<size_t>(scans) + 1, 0.0f);
        Walk walk = Start();
        // As far as the directory tells where the records lie, on the
        // machine's cores; the rest one record after the other.
        int32_t read = SumAtDirectory(walk, from, span, scans, out.data() + 1, times.data() + 1);
        walk.letGo = walk.pos;
        auto pass = [&] {
            while (read < scans && BeginWalk(walk, base, &times[static_cast<size_t>(read) + 1])) {
                const uint8_t* p = base + walk.pos;
                double sum = out[static_cast<size_t>(read) + 1];
                for (int j = 0; j < walk.count; ++j) {
                    const uint16_t word = bin::U16BE(p + 4 * j);
                    if (static_cast<uint32_t>(static_cast<uint16_t>(word - from)) < span) {
                        sum +=
                            static_cast<double>(DecodePackedAbundance(bin::U16BE(p + 4 * j + 2)));
                    }
                }
                out[static_cast<size_t>(read) + 1] = sum;
                EndWalk(walk, base);
                ++read;
            }
        };
        if (!files::Guarded(pass) || !m_file->StillWhole()) {
            return std::nullopt;
        }
        Finish(walk);
        std::copy(out.begin() + 1, out.begin() + read + 1, sums + 1);
        if (minutes) {
            std::copy(times.begin() + 1, times.begin() + read + 1, minutes + 1);
        }
        return read;
    }

    // The whole-number masses of the scans from the cursor's on, in one walk
    // over the records where they lie, as the pairs of Next give them.
    // nullopt, with the cursor and found as they were, when the records'
    // bytes are not at hand or the file changed under the walk.
    std::optional<int32_t> NominalMassesDirect(int32_t scans, NominalMasses& found) override {
        const uint8_t* const base = m_file->Direct();
        if (!base) {
            return std::nullopt;
        }
        // The walk allocates nothing: the distinct masses have their room
        // (AddDistinct keeps no more than one over the table's ions), and
        // every whole number of a mass word (at most 65,535 x 0.05) has its
        // count and the last scan that counted it.
        NominalMasses counted; // its distinct masses; the counts are below
        counted.distinct.reserve(
            std::max(found.distinct.size(), static_cast<size_t>(CKelvorinDoc::kMaxIons) + 1));
        counted.distinct.assign(found.distinct.begin(), found.distinct.end());
        constexpr size_t kWholes = 4096;
        std::vector<int32_t> scansOf(kWholes, 0);
        std::vector<int32_t> lastScan(kWholes, 0);
        const std::vector<uint16_t>& wholeOf = WholeNumbersOfMassWords();
        Walk walk = Start();
        const int32_t first = walk.read;
        auto pass = [&] {
            while (walk.read - first < scans && BeginWalk(walk, base, nullptr)) {
                const uint8_t* p = base + walk.pos;
                const int32_t scan = walk.read + 1;
                const bool full = counted.DistinctFull();
                for (int j = 0; j < walk.count; ++j) {
                    const uint16_t word = bin::U16BE(p + 4 * j);
                    if (!full) {
                        counted.AddDistinct(static_cast<float>(word) * scans::kMassStep);
                    }
                    // Counted once in a scan, without a branch on whether
                    // the scan had it already.
                    const size_t whole = wholeOf[word];
                    scansOf[whole] += lastScan[whole] != scan ? 1 : 0;
                    lastScan[whole] = scan;
                }
                EndWalk(walk, base);
            }
        };
        if (!files::Guarded(pass) || !m_file->StillWhole()) {
            return std::nullopt;
        }
        Finish(walk);
        found.distinct = std::move(counted.distinct);
        for (size_t whole = 0; whole < kWholes; ++whole) {
            if (scansOf[whole] > 0) {
                found.scansOf[static_cast<int32_t>(whole)] += scansOf[whole];
            }
        }
        return walk.read - first;
    }

private:
    // The cursor's state during a walk over the records' bytes, as Next and
    // Skip keep it through the file.
    struct Walk {
        int64_t pos = 0;
        int64_t length = 0;
        int32_t read = 0;
        bool done = false;
        int count = 0;
        int64_t letGo = 0; // the bytes before it have been let go
    };
    Walk Start() const {
        return {m_file->GetPosition(), m_file->GetLength(), m_read, m_done, 0,
                m_file->GetPosition()};
    }
    // Lets the records walked over go a few megabytes at a time, so that a
    // walk over the file does not end up holding all of it.
    void LetGoBehind(Walk& w) const {
        constexpr int64_t kLetGoBytes = int64_t{4} << 20;
        if (w.pos - w.letGo >= kLetGoBytes) {
            m_file->HaveRead(w.letGo, w.pos - w.letGo);
            w.letGo = w.pos;
        }
    }
    // The cursor moved to where the walk stands. What the walk read since it
    // last let go goes too: the passes come a block of scans at a time, and
    // each would leave its last few megabytes behind.
    void Finish(const Walk& walk) {
        if (walk.pos > walk.letGo) {
            m_file->HaveRead(walk.letGo, walk.pos - walk.letGo);
        }
        m_file->Seek(walk.pos);
        m_read = walk.read;
        m_done = walk.done;
    }
    // BeginRecord over the bytes.
    bool BeginWalk(Walk& w, const uint8_t* base, float* minutes) const {
        if (w.done || w.read >= m_scans) {
            return false;
        }
        if (w.length - w.pos < kRecordHeaderBytes) {
            w.pos = w.length;
            w.done = true;
            return false;
        }
        const uint8_t* head = base + w.pos;
        w.pos += kRecordHeaderBytes;
        w.count = bin::U16BE(head + 12);
        if (w.length - w.pos < 4 * int64_t{w.count}) {
            w.done = true;
            return false;
        }
        if (minutes) {
            *minutes = static_cast<float>(bin::I32BE(head + 2)) * scans::kMillisecondsToMinutes;
        }
        return true;
    }
    // The rest of the record over the bytes: its pairs passed over, then
    // its trailer as EndRecord reads it; what lies behind is let go a few
    // megabytes at a time.
    void EndWalk(Walk& w, const uint8_t* base) const {
        w.pos += 4 * int64_t{w.count};
        PassTrailer(w, base);
        LetGoBehind(w);
    }
    void PassTrailer(Walk& w, const uint8_t* base) const {
        ++w.read;
        if (w.length - w.pos < 2) {
            w.pos = w.length;
            w.done = true;
            return;
        }
        const int64_t skip = std::max(2 * int64_t{bin::U16BE(base + w.pos)} - 2, int64_t{0});
        w.pos += 2;
        if (skip > w.length - w.pos) {
            w.done = true;
            return;
        }
        w.pos += skip;
    }

    // The mass window over the next scans (up to scans of them) at the
    // positions of their records that the file's directory gives, into
    // out[i] and times[i] for the walk's i-th scan from here. The scans are
    // cut into pieces of about a quarter of a megabyte of records, each
    // copied into a buffer of its thread and walked there, on the machine's
    // cores. A piece counts when its records fill it exactly, up to where the
    // directory puts the next piece, and it starts where the one before it
    // ended (the first where the walk stands): the sums are then those of a
    // walk from record to record. Returns how many scans were taken, a run
    // of pieces from the first; the walk stands after them.
    int32_t SumAtDirectory(Walk& walk, uint16_t from, uint32_t span, int32_t scans, double* out,
                           float* times) {
        const int32_t n = std::min(scans, m_scans - walk.read);
        // One thread walks the mapped records faster than it copies them.
        if (m_directory < 0 || walk.done || n < 2 || parallel::Threads() < 2) {
            return 0;
        }
        // Where the records of the scans and of the one after them start.
        constexpr int64_t kEntryBytes = 12;
        const CFileContent& content = *m_file->SharedContent();
        std::vector<uint8_t> entries(static_cast<size_t>(n + 1) * kEntryBytes);
        const size_t got = content.ReadAt(m_directory + int64_t{walk.read} * kEntryBytes,
                                          entries.data(), entries.size());
        const auto known = static_cast<int32_t>(got / kEntryBytes); // entries read
        std::vector<int64_t> at;
        for (int32_t i = 0; i < known; ++i) {
            const int64_t pos = 2 * int64_t{bin::I32BE(entries.data() + i * kEntryBytes)} - 2;
            if (pos < walk.pos || pos > walk.length || (!at.empty() && pos < at.back())) {
                break; // the positions that follow no longer describe a walk
            }
            at.push_back(pos);
        }
        if (at.size() < 2 || at[0] != walk.pos) {
            return 0;
        }
        // Pieces of whole scans, each ending where the directory puts the
        // next scan's record.
        constexpr int64_t kPieceBytes = int64_t{1} << 18;
        constexpr int64_t kLargestPiece = int64_t{4} << 20;
        struct Piece {
            int32_t first = 0;
            int32_t last = 0; // the scans [first, last)
            bool counts = false;
            // The scans' sums and times, kept only when the piece counts.
            std::vector<double> sums;
            std::vector<float> times;
        };
        std::vector<Piece> pieces;
        const auto scansKnown = static_cast<int32_t>(at.size()) - 1;
        for (int32_t a = 0; a < scansKnown;) {
            int32_t b = a + 1;
            while (b < scansKnown &&
                   at[static_cast<size_t>(b) + 1] - at[static_cast<size_t>(a)] < kPieceBytes) {
                ++b;
            }
            if (at[static_cast<size_t>(b)] - at[static_cast<size_t>(a)] > kLargestPiece) {
                break;
            }
            pieces.push_back({a, b, false, {}, {}});
            a = b;
        }
        if (pieces.size() < 2) {
            return 0;
        }
        if (m_buffers.size() != parallel::Threads()) {
            m_buffers.assign(parallel::Threads(), Bytes{});
        }
        auto walkPiece = [&](size_t p, unsigned worker) {
            Piece& piece = pieces[p];
            const int64_t start = at[static_cast<size_t>(piece.first)];
            const auto size = static_cast<size_t>(at[static_cast<size_t>(piece.last)] - start);
            Bytes& buffer = m_buffers[worker];
            if (buffer.size() < size) {
                buffer.resize(size);
            }
            if (content.ReadAt(start, buffer.data(), size) != size) {
                return; // the file has shrunk: the walk finds out
            }
            const uint8_t* const bytes = buffer.data();
            piece.sums.assign(out + piece.first, out + piece.last);
            piece.times.assign(static_cast<size_t>(piece.last - piece.first), 0.0f);
            size_t pos = 0;
            for (int32_t s = piece.first; s < piece.last; ++s) {
                if (size - pos < static_cast<size_t>(kRecordHeaderBytes)) {
                    return;
                }
                const uint8_t* head = bytes + pos;
                const size_t count = bin::U16BE(head + 12);
                pos += kRecordHeaderBytes;
                if (size - pos < 4 * count + 2) {
                    return;
                }
                const auto i = static_cast<size_t>(s - piece.first);
                double sum = piece.sums[i];
                const uint8_t* pair = bytes + pos;
                for (size_t j = 0; j < count; ++j, pair += 4) {
                    const uint16_t word = bin::U16BE(pair);
                    if (static_cast<uint32_t>(static_cast<uint16_t>(word - from)) < span) {
                        sum += static_cast<double>(DecodePackedAbundance(bin::U16BE(pair + 2)));
                    }
                }
                piece.sums[i] = sum;
                piece.times[i] =
                    static_cast<float>(bin::I32BE(head + 2)) * scans::kMillisecondsToMinutes;
                pos += 4 * count;
                const auto skip = static_cast<size_t>(
                    std::max(2 * int64_t{bin::U16BE(bytes + pos)} - 2, int64_t{0}));
                pos += 2;
                if (skip > size - pos) {
                    return;
                }
                pos += skip;
            }
            piece.counts = pos == size;
        };
        parallel::ForEach(pieces.size(), walkPiece);
        int32_t taken = 0;
        for (const Piece& piece : pieces) {
            if (!piece.counts) {
                break;
            }
            std::copy(piece.sums.begin(), piece.sums.end(), out + piece.first);
            std::copy(piece.times.begin(), piece.times.end(), times + piece.first);
            taken = piece.last;
        }
        walk.pos = at[static_cast<size_t>(taken)];
        walk.read += taken;
        return taken;
    }

    // Reads the next record's header: its pair count, which the file must
    // hold, and its time.
    bool BeginRecord(int& count, float* minutes) {
        if (m_done || m_read >= m_scans) {
            return false;
        }
        uint8_t head[kRecordHeaderBytes];
        if (!bin::ReadExact(*m_file, head, sizeof head)) {
            m_done = true;
            return false;
        }
        count = bin::U16BE(head + 12);
        if (m_file->Remaining() < 4 * int64_t{count}) {
            m_done = true;
            return false;
        }
        if (minutes) {
            *minutes = static_cast<float>(bin::I32BE(head + 2)) * scans::kMillisecondsToMinutes;
        }
        return true;
    }

    // The trailer; a file that ends inside it has no further scan.
    void EndRecord() {
        ++m_read;
        const auto trailer = bin::ReadU16BE(*m_file);
        if (!trailer || !m_file->SeekRelative(std::max(2 * int64_t{*trailer} - 2, int64_t{0}))) {
            m_done = true;
        }
    }

    std::unique_ptr<CFile> m_file;
    int32_t m_scans;
    int64_t m_directory;
    int32_t m_read = 0;
    bool m_done = false;
    std::vector<uint8_t> m_bytes;
    std::vector<Bytes> m_buffers; // a thread's each, for the pieces of a pass
};

// An AIA mass-spectrometry file: the mass and intensity values of every
// scan one after the other, scan s from entry s - 1 of scan_index up to the
// next scan's index (the last scan up to the end of the values). Without a
// scan index every scan holds the same number of values. A scan never
// starts before the end of the one before, so a damaged index cannot make
// values be read twice.
class AiaScanCursor final : public IScanCursor {
public:
    AiaScanCursor(std::unique_ptr<CFile> file, netcdf::NcHeader header, int32_t scans,
                  int32_t valuesPerScan)
        : m_file(std::move(file)), m_header(std::move(header)), m_data(*m_file, m_header),
          m_scans(scans), m_valuesPerScan(valuesPerScan) {
        m_mass = m_header.FindVariable("mass_values");
        m_intensity = m_header.FindVariable("intensity_values");
        m_index = m_header.FindVariable("scan_index");
        if (m_index && (!netcdf::NcData::IsNumeric(*m_index) || m_index->count < 1)) {
            m_index = nullptr;
        }
        m_points = std::min(m_mass->count, m_intensity->count);
        if (m_index) {
            m_data.Numbers(*m_index, 0, m_index->count, m_indexValues);
        }
    }

    static bool Usable(const netcdf::NcHeader& header) {
        const netcdf::NcVariable* mass = header.FindVariable("mass_values");
        const netcdf::NcVariable* intensity = header.FindVariable("intensity_values");
        return mass && intensity && netcdf::NcData::IsNumeric(*mass) &&
               netcdf::NcData::IsNumeric(*intensity);
    }

    bool Next(std::vector<ScanPair>& pairs, float* /*minutes*/) override {
        pairs.clear();
        int64_t start = 0;
        int64_t end = 0;
        if (!NextSlice(start, end)) {
            return false;
        }
        if (end <= start) {
            return true;
        }
        m_data.Numbers(*m_mass, start, end - start, m_masses);
        m_data.Numbers(*m_intensity, start, end - start, m_intensities);
        const size_t n = std::min(m_masses.size(), m_intensities.size());
        pairs.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const double a = m_intensities[i];
            pairs.push_back({m_masses[i], std::isfinite(a) ? a : 0.0});
        }
        return true;
    }

    // The scan index says where every scan lies: nothing is read.
    bool Skip() override {
        int64_t start = 0;
        int64_t end = 0;
        return NextSlice(start, end);
    }

    // One mass window over the scans from the cursor's on, in one pass over
    // the mass values where they lie, each scan's sum as Next's pairs would
    // give it; nullopt when the values' bytes are not at hand, are of a type
    // not read this way, or the file changed under the pass. The pieces of
    // the scans are summed on the machine's cores: every scan's sum is its
    // own, added in the file's order, whichever thread takes it.
    std::optional<int32_t> SumWindowDirect(float lo, float hi, int32_t scans, double* sums,
                                           float* /*minutes*/) override {
        std::optional<Block> block = TakeBlock(scans);
        if (!block) {
            return std::nullopt;
        }
        const std::vector<direct::Slice>& slices = block->slices;
        std::vector<double> out(sums + 1, sums + 1 + slices.size());
        std::atomic<bool> cut{false};
        auto sumPiece = [&](size_t p, unsigned worker) {
            const direct::Piece& piece = block->pieces[p];
            const auto sum = [&](const direct::Column& m, const direct::Column& a, int64_t shift) {
                for (size_t s = piece.from; s < piece.to; ++s) {
                    direct::SumWindowOf(m, a, slices[s].first - shift, slices[s].second - shift, lo,
                                        hi, out[s]);
                }
            };
            if (!m_copies->Run(piece, slices, worker, sum)) {
                cut = true;
            }
        };
        parallel::ForEach(block->pieces.size(), sumPiece);
        if (cut || !m_file->StillWhole()) {
            Restore(*block);
            return std::nullopt;
        }
        std::copy(out.begin(), out.end(), sums + 1);
        return static_cast<int32_t>(slices.size());
    }

    // The whole-number masses of the scans from the cursor's on, in one pass
    // over the mass values where they lie, its pieces on the machine's
    // cores: each piece counts the scans of its own that hold a mass, and
    // the counts are added up (in any order: the sums are the same).
    std::optional<int32_t> NominalMassesDirect(int32_t scans, NominalMasses& found) override {
        std::optional<Block> block = TakeBlock(scans);
        if (!block) {
            return std::nullopt;
        }
        const std::vector<direct::Slice>& slices = block->slices;
        std::vector<NominalMasses> pieces(block->pieces.size());
        // Each thread's count of the small whole numbers, and the scan (from 1
        // within the block) that last counted each; the others in a map.
        constexpr int32_t kSmall = 4096;
        struct Counts {
            std::vector<int32_t> scans = std::vector<int32_t>(kSmall, 0);
            std::vector<size_t> lastScan = std::vector<size_t>(kSmall, 0);
            std::vector<int32_t> touched;
            std::map<int32_t, std::pair<size_t, int32_t>> large; // last scan, scans
        };
        std::vector<std::unique_ptr<Counts>> counts(parallel::Threads());
        std::atomic<bool> cut{false};
        auto countPiece = [&](size_t p, unsigned worker) {
            const direct::Piece& piece = block->pieces[p];
            if (!counts[worker]) {
                counts[worker] = std::make_unique<Counts>();
            }
            Counts& c = *counts[worker];
            NominalMasses& out = pieces[p];
            // The piece's distinct masses, told apart as the ion table tells
            // its ions apart, up to one more than it holds.
            ions::IonsByMass masses;
            int distinct = 0;
            const auto count = [&](const direct::Column& m, const direct::Column&, int64_t shift) {
                direct::WithType(m.type, [&](auto type) {
                    using M = decltype(type);
                    for (size_t s = piece.from; s < piece.to; ++s) {
                        for (int64_t r = slices[s].first; r < slices[s].second; ++r) {
                            const auto mass = static_cast<double>(bin::LoadBE<M>(
                                m.begin + static_cast<size_t>(r - shift) * m.stride));
                            if (!NominalMasses::Counts(mass)) {
                                continue;
                            }
                            const auto single = static_cast<float>(mass);
                            if (distinct <= CKelvorinDoc::kMaxIons && masses.Find(single) == 0) {
                                masses.Add(single, ++distinct);
                                out.distinct.push_back(single);
                            }
                            const int32_t whole = NominalMasses::WholeNumber(mass);
                            if (whole < kSmall) {
                                const auto w = static_cast<size_t>(whole);
                                if (c.lastScan[w] != s + 1) {
                                    c.lastScan[w] = s + 1;
                                    if (c.scans[w]++ == 0) {
                                        c.touched.push_back(whole);
                                    }
                                }
                            } else {
                                auto& [lastScan, n] = c.large[whole];
                                if (lastScan != s + 1) {
                                    lastScan = s + 1;
                                    ++n;
                                }
                            }
                        }
                    }
                });
            };
            if (!m_copies->Run(piece, slices, worker, count)) {
                cut = true;
            }
            for (const int32_t whole : c.touched) {
                const auto w = static_cast<size_t>(whole);
                out.scansOf[whole] += c.scans[w];
                c.scans[w] = 0;
                c.lastScan[w] = 0;
            }
            c.touched.clear();
            for (const auto& [whole, seen] : c.large) {
                out.scansOf[whole] += seen.second;
            }
            c.large.clear();
        };
        parallel::ForEach(block->pieces.size(), countPiece);
        if (cut || !m_file->StillWhole()) {
            Restore(*block);
            return std::nullopt;
        }
        for (const NominalMasses& piece : pieces) {
            for (const float mass : piece.distinct) {
                found.AddDistinct(mass);
            }
            for (const auto& [whole, n] : piece.scansOf) {
                found.scansOf[whole] += n;
            }
        }
        return static_cast<int32_t>(slices.size());
    }

private:
    // The next scans of a pass in pieces: where their points lie, cut into
    // pieces, and where the cursor was before them.
    struct Block {
        std::vector<direct::Slice> slices;
        std::vector<direct::Piece> pieces;
        int32_t scan = 0;
        int64_t previousEnd = 0;
    };

    // The next scans (up to scans of them), the cursor moved past them;
    // nullopt, the cursor as it was, when the values' bytes are not at hand
    // or are of a type not read this way.
    std::optional<Block> TakeBlock(int32_t scans) {
        const uint8_t* const base = m_file->Direct();
        const std::optional<direct::Column> mass = ColumnOf(base, *m_mass);
        const std::optional<direct::Column> intensity = ColumnOf(base, *m_intensity);
        if (!mass || !intensity || !direct::WithType(mass->type, [](auto) {})) {
            return std::nullopt;
        }
        // The values that lie in the file; a scan beyond them has none.
        const int64_t readable =
            std::min(m_data.ReadableCount(*m_mass, 0, m_mass->count),
                     m_data.ReadableCount(*m_intensity, 0, m_intensity->count));
        Block block;
        block.scan = m_scan;
        block.previousEnd = m_previousEnd;
        block.slices.reserve(static_cast<size_t>(std::max(scans, 0)));
        for (int32_t s = 0; s < scans; ++s) {
            int64_t start = 0;
            int64_t end = 0;
            if (!NextSlice(start, end)) {
                break;
            }
            end = std::min(end, readable);
            block.slices.emplace_back(std::min(start, end), end);
        }
        block.pieces = direct::CutIntoPieces(block.slices, 0, block.slices.size());
        if (!m_copies) {
            m_copies.emplace(*m_file->SharedContent(), base, *mass, m_mass->elementSize, *intensity,
                             m_intensity->elementSize);
        }
        m_copies->Prepare(block.pieces, block.slices);
        return block;
    }

    // Puts the cursor back where it was before the block.
    void Restore(const Block& block) {
        m_scan = block.scan;
        m_previousEnd = block.previousEnd;
    }

    std::optional<direct::Column> ColumnOf(const uint8_t* base, const netcdf::NcVariable& v) const {
        return direct::ColumnOf(base, m_file->GetLength(), v, m_header.recordSize);
    }

    // The values of the next scan: [start, end) of the point dimension.
    bool NextSlice(int64_t& start, int64_t& end) {
        if (m_scan >= m_scans) {
            return false;
        }
        const int32_t s = ++m_scan;
        if (m_index) {
            const std::optional<int64_t> first = IndexAt(s - 1);
            std::optional<int64_t> next;
            if (s < static_cast<int64_t>(m_indexValues.size())) {
                next = IndexAt(s);
            } else if (s == static_cast<int64_t>(m_indexValues.size())) {
                next = m_points;
            }
            if (!first || !next) {
                start = end = m_previousEnd; // no index for this scan: no values
                return true;
            }
            start = std::max(*first, m_previousEnd);
            end = std::max(start, *next);
        } else {
            start = std::min(m_points, int64_t{s - 1} * m_valuesPerScan);
            end = std::min(m_points, start + m_valuesPerScan);
        }
        m_previousEnd = end;
        return true;
    }

    std::optional<int64_t> IndexAt(int64_t i) const {
        if (i < 0 || i >= static_cast<int64_t>(m_indexValues.size())) {
            return std::nullopt;
        }
        const double v = m_indexValues[static_cast<size_t>(i)];
        if (!std::isfinite(v)) {
            return std::nullopt;
        }
        return static_cast<int64_t>(std::clamp(v, 0.0, static_cast<double>(m_points)));
    }

    std::unique_ptr<CFile> m_file;
    netcdf::NcHeader m_header;
    netcdf::NcData m_data;
    int32_t m_scans;
    int32_t m_valuesPerScan;
    const netcdf::NcVariable* m_mass = nullptr;
    const netcdf::NcVariable* m_intensity = nullptr;
    const netcdf::NcVariable* m_index = nullptr;
    int64_t m_points = 0;
    std::vector<double> m_indexValues;
    int32_t m_scan = 0;
    int64_t m_previousEnd = 0;
    std::vector<double> m_masses;
    std::vector<double> m_intensities;
    // The values of a pass in pieces, with their buffers kept from block to
    // block.
    std::optional<direct::PieceCopies> m_copies;
};

} // namespace

bool IScanCursor::SkipScans(int32_t n) {
    for (int32_t s = 0; s < n; ++s) {
        if (!Skip()) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<IScanCursor> OpenScanCursor(const CKelvorinDoc& doc) {
    const int32_t scans = std::max(doc.m_lPoints, 0);
    std::unique_ptr<CFile> file = doc.Files().Open(doc.m_strPathName);
    if (!file) {
        return nullptr;
    }
    if (doc.m_bAiaMS) {
        netcdf::NcReadResult header = netcdf::ReadNcHeader(*file);
        if (header.status != netcdf::NcStatus::Ok || !AiaScanCursor::Usable(header.header)) {
            return nullptr;
        }
        return std::make_unique<AiaScanCursor>(std::move(file), std::move(header.header), scans,
                                               std::max<int32_t>(doc.m_nIonsPerScan, 0));
    }
    if (!doc.m_bMassSpec || !file->Seek(int64_t{doc.m_lIonDataOffset} - 2)) {
        return nullptr;
    }
    const int64_t directory =
        doc.m_lScanDirectoryPos > 0 ? 2 * int64_t{doc.m_lScanDirectoryPos} - 2 : -1;
    return std::make_unique<ScanFileCursor>(std::move(file), scans, directory);
}

namespace {

// A mass beyond the whole numbers an int holds (only a damaged file has
// one) is held at the largest or the smallest, not converted out of range.
int32_t WholeMassOf(double mass) {
    const float whole = std::floor(static_cast<float>(mass) + 0.3f);
    if (!(whole < 2147483648.0f)) {
        return std::numeric_limits<int32_t>::max();
    }
    if (whole < -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(whole);
}

} // namespace

std::optional<ScanSpectrum> ReadScanSpectrum(const CKelvorinDoc& doc, int32_t scan) {
    const int32_t scans =
        std::min<int32_t>(doc.m_lPoints, static_cast<int32_t>(doc.m_pfTime.size()) - 1);
    if (scan < 1 || scan > scans) {
        return std::nullopt;
    }
    std::unique_ptr<IScanCursor> cursor = OpenScanCursor(doc);
    if (!cursor) {
        return std::nullopt;
    }
    ScanSpectrum spectrum;
    spectrum.scan = scan;
    spectrum.minutes = doc.m_pfTime[static_cast<size_t>(scan)];
    std::vector<ScanPair> pairs;
    if (!cursor->SkipScans(scan - 1)) {
        return std::nullopt;
    }
    if (!cursor->Next(pairs, &spectrum.minutes)) {
        return std::nullopt;
    }
    for (const ScanPair& p : pairs) {
        if (std::isfinite(p.mass) && p.mass >= 0.0 && std::isfinite(p.abundance)) {
            spectrum.pairs.push_back(p);
            spectrum.total += p.abundance;
        }
    }
    return spectrum;
}

int32_t NearestScan(const CKelvorinDoc& doc, double minutes) {
    const int32_t scans =
        std::min<int32_t>(doc.m_lPoints, static_cast<int32_t>(doc.m_pfTime.size()) - 1);
    int32_t best = 0;
    double bestDistance = 0.0;
    for (int32_t s = 1; s <= scans; ++s) {
        const double d = std::fabs(doc.m_pfTime[static_cast<size_t>(s)] - minutes);
        if (best == 0 || d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

void SubtractBackground(ScanSpectrum& spectrum, const ScanSpectrum& background) {
    std::vector<std::pair<int32_t, double>> left; // whole mass, abundance still to take off
    for (const ScanPair& p : background.pairs) {
        const int32_t m = WholeMassOf(p.mass);
        auto it =
            std::find_if(left.begin(), left.end(), [m](const auto& e) { return e.first == m; });
        if (it == left.end()) {
            left.emplace_back(m, p.abundance);
        } else {
            it->second += p.abundance;
        }
    }
    spectrum.total = 0.0;
    for (ScanPair& p : spectrum.pairs) {
        const int32_t m = WholeMassOf(p.mass);
        auto it =
            std::find_if(left.begin(), left.end(), [m](const auto& e) { return e.first == m; });
        if (it != left.end() && it->second > 0.0) {
            const double taken = std::min(it->second, p.abundance);
            p.abundance -= taken;
            it->second -= taken;
            if (p.abundance < 0.0) {
                p.abundance = 0.0;
            }
        }
        spectrum.total += p.abundance;
    }
}
