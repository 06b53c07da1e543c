// A pass over every point of a GC/MS run cut into pieces of a few thousand
// points, which the machine's cores take at once. The bytes of a file held
// in memory are read where they lie. Those of a mapped file are read where
// they lie too when the system maps its pages a large block at a time (a
// fault for every 2 MiB): that saves the copy, and the blocks are let go as
// soon as every piece that reads them is done, so that the process does
// not come to hold the file. Otherwise they are copied, a piece at a time,
// into a buffer of the thread's, which stays in its caches: the system
// copies from the page cache without mapping a page into the process, where
// faults page by page, on several cores, would queue for the process's
// page tables.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "readers/scans/DirectValues.h"

namespace direct {

// A scan's points: [first, second) of the point dimension.
using Slice = std::pair<int64_t, int64_t>;

// The scans [from, to) of a list of slices.
struct Piece {
    size_t from = 0;
    size_t to = 0;
};

// About this many points make a piece: with their records, a few hundred
// kilobytes, which the caches of a core hold.
constexpr int64_t kPiecePoints = int64_t{1} << 15;

// The slices [begin, end) in pieces of whole scans of fewer than
// kPiecePoints points each, but for a scan that has more, which is a piece
// of its own.
std::vector<Piece> CutIntoPieces(const std::vector<Slice>& slices, size_t begin, size_t end);

// The points [first, last) of a piece: slices[from].first up to
// slices[to - 1].second (no points when that is before its start).
std::pair<int64_t, int64_t> PointsOf(const Piece& piece, const std::vector<Slice>& slices);

// The mass and intensity columns of a run, read a piece at a time.
class PieceCopies {
public:
    // The columns lie in the bytes from base (the content's Direct());
    // their values are massBytes and intensityBytes long.
    PieceCopies(const CFileContent& content, const uint8_t* base, const Column& mass, int massBytes,
                const Column& intensity, int intensityBytes);
    // Lets go of what the last pass left mapped.
    ~PieceCopies();
    PieceCopies(const PieceCopies&) = delete;
    PieceCopies& operator=(const PieceCopies&) = delete;

    // Sets up a pass over these pieces: a buffer for each thread, as large
    // as the largest of the pieces needs (kept for later pieces that fit),
    // and where the file is mapped a large block at a time, the count of the
    // pieces that read each block. A piece is then read in place when every
    // block of its bytes is mapped at once (each block is asked the first
    // time a piece reaches it), else copied: a page cache can hold parts of
    // a file in large blocks and parts in small pages.
    void Prepare(const std::vector<Piece>& pieces, const std::vector<Slice>& slices);
    // Whether the pass Prepare set up reads the pieces where they lie in a
    // mapped file.
    bool InPlace() const { return m_inPlace; }

    // Calls pass(mass, intensity, shift) with the columns of the values of
    // the points [first, last), for the thread worker of the pass: point r
    // at index r - shift. A piece too large to copy (more than 2 MiB: a
    // scan of a hundred thousand points) is read where it lies in the
    // mapped file, mapped in at once and let go after. The pass runs
    // guarded (files::Guarded), so the rules of a guarded body hold for it.
    // False when the file ends before the points (it shrank since it was
    // opened). A pass read in place (InPlace()) asks the content's
    // StillWhole() once its pieces are done: a file cut short within the
    // last page of a piece's bytes reads there as zeros, not as a fault.
    template <class Pass>
    bool Run(int64_t first, int64_t last, unsigned worker, Pass&& pass) const {
        Column mass;
        Column intensity;
        int64_t shift = 0;
        const Where where = Read(first, last, worker, mass, intensity, shift);
        bool whole = where != Where::Failed;
        if (where == Where::Mapped) {
            Advise(first, last, true);
        }
        auto body = [&] {
            pass(static_cast<const Column&>(mass), static_cast<const Column&>(intensity), shift);
        };
        if (whole) {
            whole = files::Guarded(body);
        }
        if (where == Where::Mapped) {
            Advise(first, last, false);
        }
        // However the piece was read, its blocks have one reader less.
        if (m_inPlace) {
            Done(first, last);
        }
        return whole && (where != Where::Mapped || m_content.StillWhole());
    }
    // The same for the points of a piece of the slices.
    template <class Pass>
    bool Run(const Piece& piece, const std::vector<Slice>& slices, unsigned worker,
             Pass&& pass) const {
        const auto points = PointsOf(piece, slices);
        return Run(points.first, points.second, worker, std::forward<Pass>(pass));
    }

private:
    // A piece of more bytes than this is read where it lies.
    static constexpr size_t kLargestCopy = size_t{2} << 20;

    // Where a piece's columns are read: in memory, or copied (Copied); where
    // they lie in a mapped file, mapped in and let go for the piece
    // (Mapped) or by the blocks the pass counts (InPlace); nowhere, the
    // file having ended before them (Failed).
    enum class Where { Copied, Mapped, InPlace, Failed };
    // The bytes of a column's values for the points [first, last), from the
    // start of the file: [first, second).
    std::pair<int64_t, int64_t> SpanOf(const Column& c, int valueBytes, int64_t first,
                                       int64_t last) const;

    size_t BytesFor(int64_t first, int64_t last) const;
    // The columns of the points [first, last): copies in worker's buffer, or
    // the bytes where they lie.
    Where Read(int64_t first, int64_t last, unsigned worker, Column& mass, Column& intensity,
               int64_t& shift) const;
    // Maps the pages of the points [first, last) in at once (before) or lets
    // them go (after the pass over them).
    void Advise(int64_t first, int64_t last, bool before) const;
    // The large block (numbered over the address space) of the byte at
    // offset of the file, and the offset of a block's start (before the
    // file's start for a block the file starts within).
    int64_t BlockOf(int64_t offset) const;
    int64_t StartOfBlock(int64_t block) const;
    // Calls f(block) for the large blocks (from m_firstBlock) that hold the
    // bytes of the points [first, last), once for each column.
    template <class F> void ForEachBlock(int64_t first, int64_t last, F&& f) const;
    // Whether every block of the bytes of the points [first, last) is
    // mapped at once (asking the content for those not asked yet).
    bool MappedAtOnce(int64_t first, int64_t last) const;
    // A piece of a pass read in place is done: the blocks no other piece
    // still reads are let go.
    void Done(int64_t first, int64_t last) const;
    // Lets go of blocks [block, block + blocks) (numbered over the address
    // space).
    void LetGo(int64_t block, int64_t blocks) const;
    // Lets go of every block of the pass read in place (those that pieces
    // read again, or that were counted for points no piece was run for).
    void LetGoOfPass();

    const CFileContent& m_content;
    const uint8_t* m_base;
    Column m_mass;
    int m_massBytes;
    Column m_intensity;
    int m_intensityBytes;
    bool m_inMemory;
    std::vector<std::unique_ptr<uint8_t[]>> m_buffers;
    size_t m_bufferBytes = 0; // the size of each
    // A pass read in place: the blocks from m_firstBlock, how many of the
    // pass's pieces still read each (a block is let go at 0), and what is
    // known of each (kUnasked, kAtOnce or kCopied: not mapped at once, or
    // being asked about by another thread).
    bool m_inPlace = false;
    int64_t m_firstBlock = 0;
    size_t m_blocks = 0;
    std::unique_ptr<std::atomic<int32_t>[]> m_readers;
    static constexpr uint8_t kUnasked = 0;
    static constexpr uint8_t kAtOnce = 1;
    static constexpr uint8_t kCopied = 2;
    std::unique_ptr<std::atomic<uint8_t>[]> m_kinds;
};

} // namespace direct
