#include "readers/scans/PieceCopies.h"

#include <algorithm>

#include "platform/Parallel.h"

namespace direct {

std::vector<Piece> CutIntoPieces(const std::vector<Slice>& slices, size_t begin, size_t end) {
    std::vector<Piece> pieces;
    for (size_t from = begin; from < end;) {
        size_t to = from + 1;
        while (to < end && slices[to].second - slices[from].first < kPiecePoints) {
            ++to;
        }
        pieces.push_back({from, to});
        from = to;
    }
    return pieces;
}

std::pair<int64_t, int64_t> PointsOf(const Piece& piece, const std::vector<Slice>& slices) {
    const int64_t first = slices[piece.from].first;
    return {first, std::max(first, slices[piece.to - 1].second)};
}

PieceCopies::PieceCopies(const CFileContent& content, const uint8_t* base, const Column& mass,
                         int massBytes, const Column& intensity, int intensityBytes)
    : m_content(content), m_base(base), m_mass(mass), m_massBytes(massBytes),
      m_intensity(intensity), m_intensityBytes(intensityBytes),
      m_inMemory(content.InMemory() != nullptr) {}

PieceCopies::~PieceCopies() {
    LetGoOfPass();
}

std::pair<int64_t, int64_t> PieceCopies::SpanOf(const Column& c, int valueBytes, int64_t first,
                                                int64_t last) const {
    const int64_t at = c.begin - m_base;
    const auto stride = static_cast<int64_t>(c.stride);
    return {at + first * stride, at + (last - 1) * stride + valueBytes};
}

size_t PieceCopies::BytesFor(int64_t first, int64_t last) const {
    const auto n = static_cast<size_t>(std::max<int64_t>(last - first, 0));
    return n * (m_mass.stride + m_intensity.stride) +
           static_cast<size_t>(m_massBytes + m_intensityBytes);
}

void PieceCopies::Prepare(const std::vector<Piece>& pieces, const std::vector<Slice>& slices) {
    if (m_inMemory) {
        return;
    }
    LetGoOfPass();
    if (pieces.empty()) {
        return;
    }
    // The pass's points: the pieces follow each other.
    const int64_t first = PointsOf(pieces.front(), slices).first;
    const int64_t last = PointsOf(pieces.back(), slices).second;
    // A pass of less than a few blocks is copied: it is over before the
    // copy would cost much. The content is asked about the bytes from the
    // masses on, which hold the run's points (the header and the per-scan
    // tables come before them), once for the file: the first pass's own
    // blocks, near the start, say little of the rest.
    if (last > first) {
        const auto [from, to] = SpanOf(m_mass, m_massBytes, first, last);
        const int64_t masses = m_mass.begin - m_base;
        m_inPlace = to - from >= 2 * CFileContent::kLargeBlock &&
                    m_content.MapsLargeBlocks(masses, m_content.Length() - masses);
    }
    if (m_inPlace) {
        // The blocks of both columns' bytes, and the pieces that read each.
        const auto m = SpanOf(m_mass, m_massBytes, first, last);
        const auto a = SpanOf(m_intensity, m_intensityBytes, first, last);
        m_firstBlock = BlockOf(std::min(m.first, a.first));
        m_blocks =
            static_cast<size_t>(BlockOf(std::max(m.second, a.second) - 1) - m_firstBlock + 1);
        m_readers = std::make_unique<std::atomic<int32_t>[]>(m_blocks);
        m_kinds = std::make_unique<std::atomic<uint8_t>[]>(m_blocks);
        for (const Piece& piece : pieces) {
            const auto [from, to] = PointsOf(piece, slices);
            ForEachBlock(from, to, [this](size_t b) {
                m_readers[b].fetch_add(1, std::memory_order_relaxed);
            });
        }
    }
    size_t largest = 0;
    for (const Piece& piece : pieces) {
        const auto [from, to] = PointsOf(piece, slices);
        const size_t bytes = BytesFor(from, to);
        if (bytes <= kLargestCopy) {
            largest = std::max(largest, bytes);
        }
    }
    if (m_buffers.size() != parallel::Threads() || m_bufferBytes < largest) {
        // Not cleared: every byte that is read is copied in first.
        m_buffers.clear();
        m_bufferBytes = largest;
        for (unsigned t = 0; t < parallel::Threads(); ++t) {
            m_buffers.emplace_back(new uint8_t[largest]);
        }
    }
}

PieceCopies::Where PieceCopies::Read(int64_t first, int64_t last, unsigned worker, Column& mass,
                                     Column& intensity, int64_t& shift) const {
    mass = m_mass;
    intensity = m_intensity;
    shift = 0;
    if (m_inMemory || last <= first) {
        return Where::Copied;
    }
    if (m_inPlace && MappedAtOnce(first, last)) {
        return Where::InPlace;
    }
    if (BytesFor(first, last) > kLargestCopy) {
        return Where::Mapped;
    }
    using Span = std::pair<int64_t, int64_t>;
    const Span m = SpanOf(m_mass, m_massBytes, first, last);
    const Span a = SpanOf(m_intensity, m_intensityBytes, first, last);
    const Span both{std::min(m.first, a.first), std::max(m.second, a.second)};
    const auto copy = [this](const Span& span, uint8_t* to) {
        const auto n = static_cast<size_t>(span.second - span.first);
        return m_content.ReadAt(span.first, to, n) == n;
    };
    uint8_t* const at = m_buffers[worker].get();
    // One block where the two lie together (a record of each point), else a
    // block of each.
    if (both.second - both.first <= (m.second - m.first) + (a.second - a.first)) {
        if (!copy(both, at)) {
            return Where::Failed;
        }
        mass.begin = at + (m.first - both.first);
        intensity.begin = at + (a.first - both.first);
    } else {
        uint8_t* const second = at + (m.second - m.first);
        if (!copy(m, at) || !copy(a, second)) {
            return Where::Failed;
        }
        mass.begin = at;
        intensity.begin = second;
    }
    shift = first;
    return Where::Copied;
}

} // namespace direct

namespace direct {

void PieceCopies::Advise(int64_t first, int64_t last, bool before) const {
    for (const Column* c : {&m_mass, &m_intensity}) {
        const int64_t at = (c->begin - m_base) + first * static_cast<int64_t>(c->stride);
        const int64_t n = (last - first) * static_cast<int64_t>(c->stride);
        before ? m_content.WillRead(at, n) : m_content.HaveRead(at, n);
    }
}

int64_t PieceCopies::BlockOf(int64_t offset) const {
    return static_cast<int64_t>(
        (reinterpret_cast<uintptr_t>(m_base) + static_cast<uintptr_t>(offset)) /
        static_cast<uintptr_t>(CFileContent::kLargeBlock));
}

int64_t PieceCopies::StartOfBlock(int64_t block) const {
    return block * CFileContent::kLargeBlock -
           static_cast<int64_t>(reinterpret_cast<uintptr_t>(m_base));
}

template <class F> void PieceCopies::ForEachBlock(int64_t first, int64_t last, F&& f) const {
    if (last <= first) {
        return;
    }
    for (const auto& [c, bytes] :
         {std::pair{&m_mass, m_massBytes}, std::pair{&m_intensity, m_intensityBytes}}) {
        const auto [from, to] = SpanOf(*c, bytes, first, last);
        const int64_t low = BlockOf(from);
        const int64_t high = BlockOf(to - 1);
        // Points outside those of the pass's pieces count for no block.
        for (int64_t b = std::max(low, m_firstBlock);
             b <= high && b - m_firstBlock < static_cast<int64_t>(m_blocks); ++b) {
            f(static_cast<size_t>(b - m_firstBlock));
        }
    }
}

bool PieceCopies::MappedAtOnce(int64_t first, int64_t last) const {
    bool all = true;
    ForEachBlock(first, last, [&](size_t b) {
        uint8_t kind = m_kinds[b].load(std::memory_order_acquire);
        if (kind == kUnasked &&
            m_kinds[b].compare_exchange_strong(kind, kCopied, std::memory_order_acq_rel)) {
            // This thread asks; the others copy their pieces of the block
            // meanwhile.
            const int64_t at = StartOfBlock(m_firstBlock + static_cast<int64_t>(b));
            kind = m_content.MapsBlockAtOnce(at) ? kAtOnce : kCopied;
            m_kinds[b].store(kind, std::memory_order_release);
        }
        all = all && kind == kAtOnce;
    });
    return all;
}

void PieceCopies::Done(int64_t first, int64_t last) const {
    ForEachBlock(first, last, [this](size_t b) {
        // At 0 or below (a piece read again), nothing reads the block now:
        // what is read of it later is mapped in again.
        if (m_readers[b].fetch_sub(1, std::memory_order_acq_rel) <= 1) {
            LetGo(m_firstBlock + static_cast<int64_t>(b), 1);
        }
    });
}

void PieceCopies::LetGo(int64_t block, int64_t blocks) const {
    // The blocks' bytes of the file: the first may start before it.
    const int64_t from = StartOfBlock(block);
    const int64_t to = from + blocks * CFileContent::kLargeBlock;
    m_content.HaveRead(std::max<int64_t>(from, 0), to - std::max<int64_t>(from, 0));
}

void PieceCopies::LetGoOfPass() {
    if (m_inPlace && m_blocks > 0) {
        LetGo(m_firstBlock, static_cast<int64_t>(m_blocks));
    }
    m_inPlace = false;
    m_blocks = 0;
    m_readers.reset();
    m_kinds.reset();
}

} // namespace direct
