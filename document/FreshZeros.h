// An allocator for a long table of numbers cleared when it is made, as the
// document's scan times are (150,000 of them, of which a run uses its
// scans): its storage comes cleared from the system (calloc, which takes
// fresh pages for a large block), and an element made without a value is
// left as it came, so that the pages nobody writes or reads cost nothing.
//
// Only for types whose zero bytes are their zero value, and only where the
// table's elements are made by its size constructor or get their values
// otherwise (assign, a copy): an element made again without a value in
// storage the table holds already (resize after a shrink, or after clear)
// would keep what was there before, so a table of this kind is never made
// shorter.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

template <class T> struct FreshZeros {
    static_assert(std::is_trivially_copyable_v<T> && std::is_arithmetic_v<T>);
    using value_type = T;

    FreshZeros() = default;
    template <class U> FreshZeros(const FreshZeros<U>&) noexcept {}

    T* allocate(size_t n) {
        void* const p = std::calloc(n, sizeof(T));
        if (!p) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }

    // Made without a value: the zero the storage came with.
    template <class U> void construct(U*) noexcept {}
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U> bool operator==(const FreshZeros<U>&) const noexcept { return true; }
};

// A table of n zeros whose pages are taken as they are reached.
template <class T> using ZeroedTable = std::vector<T, FreshZeros<T>>;
