#include "document/SignalStorage.h"

#include <sys/mman.h>

#include <cstdint>

namespace signal_storage {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t MappedBytes(size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

void* Allocate(size_t bytes) {
    if (bytes < kLargeBytes) {
        return ::operator new(bytes);
    }
    // One huge page more than needed, then the unaligned ends given back, so
    // that every 2 MiB of the array can be one huge page.
    const size_t length = MappedBytes(bytes);
    void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) {
        munmap(raw, aligned - start);
    }
    const uintptr_t end = start + length + kHugePage;
    if (end > aligned + length) {
        munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    }
    void* p = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Advice only: without it, ordinary pages. The part of the last 2 MiB
    // that the array leaves unused stays in ordinary pages, so that it is
    // not made resident.
    madvise(p, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
    return p;
}

void Release(void* p, size_t bytes) noexcept {
    if (bytes < kLargeBytes) {
        ::operator delete(p);
        return;
    }
    munmap(p, MappedBytes(bytes));
}

} // namespace signal_storage
