// A pass read where the bytes lie, in a file the system maps a large block
// at a time: every piece sees the columns themselves, with the sums of the
// copies, but for pieces on blocks held in small pages, which are copied
// (each block asked about once); no block is let go while a piece that
// reads it is still to run;
// and by the end of the pass (or of the pieces, when the pass stops early)
// every block it read has been let go, so that the process does not come to
// hold the file. The content here holds its bytes in memory but passes for
// a mapped file, and notes what is let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/Parallel.h"
#include "readers/netcdf/NetcdfClassic.h"
#include "readers/scans/PieceCopies.h"

namespace {

constexpr int64_t kBlock = CFileContent::kLargeBlock;

class LargeBlockContent final : public CFileContent {
public:
    // length bytes at a block's start plus shift, so that the blocks of the
    // content's addresses fall where the test says.
    LargeBlockContent(int64_t length, int64_t shift)
        : m_storage(static_cast<uint8_t*>(std::aligned_alloc(
              static_cast<size_t>(kBlock),
              static_cast<size_t>((length + shift) / kBlock + 1) * static_cast<size_t>(kBlock)))),
          m_bytes(m_storage + shift), m_length(length) {
        std::memset(m_bytes, 0, static_cast<size_t>(length));
    }
    ~LargeBlockContent() override { std::free(m_storage); }
    LargeBlockContent(const LargeBlockContent&) = delete;
    LargeBlockContent& operator=(const LargeBlockContent&) = delete;

    int64_t Length() const override { return m_length; }
    size_t ReadAt(int64_t offset, void* buffer, size_t n) const override {
        if (offset < 0 || offset >= m_length) {
            return 0;
        }
        n = std::min<size_t>(n, static_cast<size_t>(m_length - offset));
        std::memcpy(buffer, m_bytes + offset, n);
        return n;
    }
    const uint8_t* Direct() const override { return m_bytes; }
    bool MapsLargeBlocks(int64_t, int64_t) const override { return true; }
    bool MapsBlockAtOnce(int64_t offset) const override {
        const std::lock_guard lock(m_mutex);
        ++m_asked[BlockOf(offset)];
        return m_small.count(BlockOf(offset)) == 0;
    }
    void HaveRead(int64_t offset, int64_t n) const override {
        const std::lock_guard lock(m_mutex);
        for (int64_t b = BlockOf(offset); n > 0 && b <= BlockOf(offset + n - 1); ++b) {
            m_letGo.insert(b);
        }
    }

    uint8_t* Bytes() { return m_bytes; }
    // The block (over the addresses) of the byte at offset.
    int64_t BlockOf(int64_t offset) const {
        return static_cast<int64_t>(reinterpret_cast<uintptr_t>(m_bytes + offset) /
                                    static_cast<uintptr_t>(kBlock));
    }
    std::set<int64_t> LetGo() const {
        const std::lock_guard lock(m_mutex);
        return m_letGo;
    }
    void Forget() {
        const std::lock_guard lock(m_mutex);
        m_letGo.clear();
        m_asked.clear();
    }
    // Blocks held in small pages, not mapped at once.
    void HoldInSmallPages(std::set<int64_t> blocks) { m_small = std::move(blocks); }
    std::map<int64_t, int> Asked() const {
        const std::lock_guard lock(m_mutex);
        return m_asked;
    }

private:
    uint8_t* m_storage;
    uint8_t* m_bytes;
    int64_t m_length;
    std::set<int64_t> m_small;
    mutable std::mutex m_mutex;
    mutable std::set<int64_t> m_letGo;
    mutable std::map<int64_t, int> m_asked;
};

void StoreFloatBE(uint8_t* p, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    for (int k = 0; k < 4; ++k) {
        p[k] = static_cast<uint8_t>(bits >> (24 - 8 * k));
    }
}

// A run of scans of 0 to 1,300 points, its float masses and intensities on
// 12-byte records (mass, time, intensity) or in two arrays, the intensity
// array some blocks after the masses. The window [90.5, 91.5) holds every
// seventh point and a few others.
struct ScanRun {
    bool records = true;
    int64_t points = 0;
    int64_t massAt = 0;
    int64_t intensityAt = 0;
    std::vector<direct::Slice> slices;
    std::vector<double> sums; // each scan's, from the values as stored
};

ScanRun MakeRun(LargeBlockContent& content, bool records, int64_t points, int64_t headerBytes) {
    ScanRun run;
    run.records = records;
    run.points = points;
    run.massAt = headerBytes;
    run.intensityAt = records ? headerBytes + 8 : headerBytes + points * 4 + 3 * kBlock;
    const int64_t massStride = records ? 12 : 4;
    const int64_t intensityStride = records ? 12 : 4;
    uint8_t* const bytes = content.Bytes();
    const auto massOf = [](int64_t r) {
        return r % 7 == 0 ? 91.0f : 40.0f + static_cast<float>(r % 300);
    };
    for (int64_t r = 0; r < points; ++r) {
        const float mass = massOf(r);
        StoreFloatBE(bytes + run.massAt + r * massStride, mass);
        StoreFloatBE(bytes + run.intensityAt + r * intensityStride, static_cast<float>(r % 1000));
    }
    for (int64_t first = 0, s = 0; first < points; ++s) {
        const int64_t last = std::min(points, first + (s * 331) % 1301);
        run.slices.emplace_back(first, last);
        double sum = 0.0;
        for (int64_t r = first; r < last; ++r) {
            if (90.5f <= massOf(r) && massOf(r) < 91.5f) {
                sum += static_cast<double>(static_cast<float>(r % 1000));
            }
        }
        run.sums.push_back(sum);
        first = last;
    }
    return run;
}

// The blocks of the bytes of the points [first, last) of both columns.
std::set<int64_t> BlocksOf(const LargeBlockContent& content, const ScanRun& run, int64_t first,
                           int64_t last) {
    std::set<int64_t> blocks;
    const int64_t stride = run.records ? 12 : 4;
    for (const int64_t at : {run.massAt, run.intensityAt}) {
        for (int64_t b = content.BlockOf(at + first * stride);
             last > first && b <= content.BlockOf(at + (last - 1) * stride + 3); ++b) {
            blocks.insert(b);
        }
    }
    return blocks;
}

TEST(PiecesInPlace, EveryPieceReadsTheColumnsAndEveryBlockIsLetGoOnceNothingReadsIt) {
    struct Case {
        const char* what;
        bool records;
        int64_t points;
        int64_t shift;    // of the content within its first block
        bool someInSmall; // the third and fifth blocks held in small pages
    };
    const Case cases[] = {
        {"12-byte records, the file at a block's start", true, 1'500'000, 0, false},
        {"12-byte records, the file within a block", true, 1'500'000, 1'000'000, false},
        {"two arrays, several blocks apart", false, 1'200'000, 4096, false},
        {"12-byte records, two blocks in small pages", true, 1'500'000, 0, true},
        {"two arrays, two blocks in small pages", false, 1'200'000, 4096, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t length = 1000 + c.points * 12 + 4 * kBlock;
        LargeBlockContent content(length, c.shift);
        const ScanRun run = MakeRun(content, c.records, c.points, 1000);
        const uint8_t* const base = content.Direct();
        std::set<int64_t> small;
        if (c.someInSmall) {
            small = {content.BlockOf(0) + 2, content.BlockOf(0) + 4};
            content.HoldInSmallPages(small);
        }
        const size_t stride = c.records ? 12 : 4;
        const direct::Column mass{base + run.massAt, stride, netcdf::NC_FLOAT};
        const direct::Column intensity{base + run.intensityAt, stride, netcdf::NC_FLOAT};
        const std::vector<direct::Piece> pieces =
            direct::CutIntoPieces(run.slices, 0, run.slices.size());
        ASSERT_GT(pieces.size(), 20u);
        {
            direct::PieceCopies copies(content, base, mass, 4, intensity, 4);
            copies.Prepare(pieces, run.slices);
            ASSERT_TRUE(copies.InPlace());
            std::vector<double> sums(run.slices.size(), 0.0);
            std::atomic<int> early{0};
            std::atomic<int> moved{0};
            std::atomic<int> copied{0};
            auto sumPiece = [&](size_t p, unsigned worker) {
                const direct::Piece& piece = pieces[p];
                const auto [first, last] = direct::PointsOf(piece, run.slices);
                const std::set<int64_t> letGo = content.LetGo();
                bool inSmall = false;
                for (const int64_t b : BlocksOf(content, run, first, last)) {
                    early += letGo.count(b) != 0 && small.count(b) == 0 ? 1 : 0;
                    inSmall = inSmall || small.count(b) != 0;
                }
                const auto sum = [&](const direct::Column& m, const direct::Column& a,
                                     int64_t shift) {
                    // Never in place on a block in small pages (a piece may
                    // be copied while another thread asks about its block).
                    const bool inPlace =
                        m.begin == mass.begin && a.begin == intensity.begin && shift == 0;
                    moved += inPlace && inSmall;
                    copied += inPlace ? 0 : 1;
                    for (size_t s = piece.from; s < piece.to; ++s) {
                        direct::SumWindowOf(m, a, run.slices[s].first - shift,
                                            run.slices[s].second - shift, 90.5f, 91.5f, sums[s]);
                    }
                };
                ASSERT_TRUE(copies.Run(piece, run.slices, worker, sum));
            };
            parallel::ForEach(pieces.size(), sumPiece);
            EXPECT_EQ(early.load(), 0) << "a block let go before a piece that reads it";
            EXPECT_EQ(moved.load(), 0) << "a piece read in place on small pages";
            // How many pieces were copied depends, on several threads, on
            // the timing too: a piece that reaches a block while another
            // thread asks about it is copied. The count is checked on one
            // thread below.
            if (c.someInSmall) {
                EXPECT_GT(copied.load(), 0);
            }
            EXPECT_EQ(sums, run.sums);
            // Each block asked about once.
            for (const auto& [block, times] : content.Asked()) {
                EXPECT_EQ(times, 1) << "block " << block;
            }
            // Every block of the pass, before the next pass or the end.
            const std::set<int64_t> all = BlocksOf(content, run, 0, run.points);
            const std::set<int64_t> letGo = content.LetGo();
            EXPECT_TRUE(std::includes(letGo.begin(), letGo.end(), all.begin(), all.end()));

            // One piece after another on this thread, where no block is
            // being asked about when a piece reaches it: the pieces copied
            // are exactly those on blocks held in small pages.
            copies.Prepare(pieces, run.slices);
            int copiedAlone = 0;
            int onSmall = 0;
            for (const direct::Piece& piece : pieces) {
                const auto [first, last] = direct::PointsOf(piece, run.slices);
                bool inSmall = false;
                for (const int64_t b : BlocksOf(content, run, first, last)) {
                    inSmall = inSmall || small.count(b) != 0;
                }
                onSmall += inSmall ? 1 : 0;
                const auto look = [&](const direct::Column& m, const direct::Column& a,
                                      int64_t shift) {
                    const bool inPlace =
                        m.begin == mass.begin && a.begin == intensity.begin && shift == 0;
                    copiedAlone += inPlace ? 0 : 1;
                };
                ASSERT_TRUE(copies.Run(piece, run.slices, 0, look));
            }
            EXPECT_EQ(copiedAlone, onSmall);

            // A piece read again after the pass is let go after it, too.
            content.Forget();
            const auto [first, last] = direct::PointsOf(pieces[3], run.slices);
            const auto nothing = [](const direct::Column&, const direct::Column&, int64_t) {};
            ASSERT_TRUE(copies.Run(pieces[3], run.slices, 0, nothing));
            const std::set<int64_t> again = content.LetGo();
            const std::set<int64_t> its = BlocksOf(content, run, first, last);
            EXPECT_TRUE(std::includes(again.begin(), again.end(), its.begin(), its.end()));

            // A pass that stops after its first pieces: what the others
            // would have read goes when the copies do.
            copies.Prepare(pieces, run.slices);
            content.Forget();
            for (size_t p = 0; p < 3; ++p) {
                ASSERT_TRUE(copies.Run(pieces[p], run.slices, 0, nothing));
            }
            const int64_t lastMass = run.massAt + (run.points - 1) * static_cast<int64_t>(stride);
            EXPECT_EQ(content.LetGo().count(content.BlockOf(lastMass)), 0u);
        }
        const std::set<int64_t> all = BlocksOf(content, run, 0, run.points);
        const std::set<int64_t> letGo = content.LetGo();
        EXPECT_TRUE(std::includes(letGo.begin(), letGo.end(), all.begin(), all.end()));
    }
}

} // namespace
