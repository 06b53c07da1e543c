// A table of a fixed number of entries, each its fill value until it is
// written, as the document's and the views' tables of peak names, labels
// and marks are: thousands of slots, of which a run uses a few. Its storage
// is made a block of entries at a time, as entries are reached, so that an
// unused table costs nothing to make, copy or destroy. An entry does not
// move once made: a reference to it stays good while others are reached.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

template <class T> class FixedTable {
public:
    static constexpr size_t kBlock = 256;

    FixedTable() = default;
    FixedTable(const FixedTable& other) { *this = other; }
    FixedTable& operator=(const FixedTable& other) {
        if (this != &other) {
            m_size = other.m_size;
            m_fill = other.m_fill;
            m_blocks.clear();
            m_blocks.resize(other.m_blocks.size());
            for (size_t b = 0; b < other.m_blocks.size(); ++b) {
                if (other.m_blocks[b]) {
                    m_blocks[b] = std::make_unique<T[]>(kBlock);
                    std::copy_n(other.m_blocks[b].get(), kBlock, m_blocks[b].get());
                }
            }
        }
        return *this;
    }
    FixedTable(FixedTable&&) noexcept = default;
    FixedTable& operator=(FixedTable&&) noexcept = default;
    ~FixedTable() = default;

    // n entries, every one fill (what was written before is let go).
    void assign(size_t n, const T& fill) {
        m_blocks.clear();
        m_size = n;
        m_fill = fill;
    }
    size_t size() const { return m_size; }

    // Entry i, made with its block when it is first reached. As with a
    // vector, i must be below size().
    T& operator[](size_t i) {
        const size_t b = i / kBlock;
        if (b >= m_blocks.size()) {
            m_blocks.resize(b + 1);
        }
        if (!m_blocks[b]) {
            m_blocks[b] = std::make_unique<T[]>(kBlock);
            std::fill_n(m_blocks[b].get(), kBlock, m_fill);
        }
        return m_blocks[b][i % kBlock];
    }
    // Entry i; the fill value where it was never reached.
    const T& operator[](size_t i) const {
        const size_t b = i / kBlock;
        return b < m_blocks.size() && m_blocks[b] ? m_blocks[b][i % kBlock] : m_fill;
    }

private:
    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_size = 0;
    T m_fill{};
};
