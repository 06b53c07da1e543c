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

size_t PieceCopies::BytesFor(int64_t first, int64_t last) const {
    const auto n = static_cast<size_t>(std::max<int64_t>(last - first, 0));
    return n * (m_mass.stride + m_intensity.stride) +
           static_cast<size_t>(m_massBytes + m_intensityBytes);
}

void PieceCopies::Prepare(const std::vector<Piece>& pieces, const std::vector<Slice>& slices) {
    if (m_inMemory) {
        return;
    }
    size_t largest = 0;
    for (const Piece& piece : pieces) {
        const auto [first, last] = PointsOf(piece, slices);
        const size_t bytes = BytesFor(first, last);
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

bool PieceCopies::Read(int64_t first, int64_t last, unsigned worker, Column& mass,
                       Column& intensity, int64_t& shift, bool& mapped) const {
    mass = m_mass;
    intensity = m_intensity;
    shift = 0;
    mapped = false;
    if (m_inMemory || last <= first) {
        return true;
    }
    if (BytesFor(first, last) > kLargestCopy) {
        mapped = true;
        return true;
    }
    struct Span {
        int64_t begin;
        int64_t end;
    };
    const auto spanOf = [&](const Column& c, int valueBytes) {
        const int64_t at = c.begin - m_base;
        const auto stride = static_cast<int64_t>(c.stride);
        return Span{at + first * stride, at + (last - 1) * stride + valueBytes};
    };
    const Span m = spanOf(m_mass, m_massBytes);
    const Span a = spanOf(m_intensity, m_intensityBytes);
    const Span both{std::min(m.begin, a.begin), std::max(m.end, a.end)};
    const auto copy = [this](const Span& span, uint8_t* to) {
        const auto n = static_cast<size_t>(span.end - span.begin);
        return m_content.ReadAt(span.begin, to, n) == n;
    };
    uint8_t* const at = m_buffers[worker].get();
    // One block where the two lie together (a record of each point), else a
    // block of each.
    if (both.end - both.begin <= (m.end - m.begin) + (a.end - a.begin)) {
        if (!copy(both, at)) {
            return false;
        }
        mass.begin = at + (m.begin - both.begin);
        intensity.begin = at + (a.begin - both.begin);
    } else {
        uint8_t* const second = at + (m.end - m.begin);
        if (!copy(m, at) || !copy(a, second)) {
            return false;
        }
        mass.begin = at;
        intensity.begin = second;
    }
    shift = first;
    return true;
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

} // namespace direct
