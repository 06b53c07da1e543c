// The storage of the detector signal.
//
// A long run's samples are decoded straight into the signal array, one
// write per element, so the array is not filled with zeros first: resize()
// leaves new elements unwritten, and whoever grows the array writes them
// (AllocateSignal still fills with zeros for the readers that add to
// elements). A large array is taken from the system in huge pages where the
// kernel offers them, which cuts the page faults of a 1e7-point run (80 MB)
// from about 20,000 to 40.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace signal_storage {
// Arrays of at least this many bytes come from their own mapping, aligned to
// and advised for huge pages. Smaller ones come from the C library's heap,
// which reuses memory that an earlier document gave back; from 32 MiB up
// (its largest threshold) the C library maps every allocation afresh too.
constexpr size_t kLargeBytes = size_t{32} << 20;
void* Allocate(size_t bytes);
void Release(void* p, size_t bytes) noexcept;
} // namespace signal_storage

template <class T> class SignalAllocator {
public:
    using value_type = T;
    SignalAllocator() = default;
    template <class U> SignalAllocator(const SignalAllocator<U>&) noexcept {} // NOLINT: rebinding

    T* allocate(size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        if (n > static_cast<size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(signal_storage::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { signal_storage::Release(p, n * sizeof(T)); }

    // Default-initialises: a double added by resize() is not written here.
    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const SignalAllocator&, const SignalAllocator&) { return true; }
};

using SignalValues = std::vector<double, SignalAllocator<double>>;
