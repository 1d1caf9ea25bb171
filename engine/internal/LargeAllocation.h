#pragma once

#include <cstddef>
#include <new>

namespace kelvoran {

// Memory for the few large buffers that live for the whole run (the curve buffer above all).
// Where the system offers it, the block is backed by huge pages: touching 6.4 MB page by
// page costs tens of milliseconds of page faults on some machines, a few huge pages cost
// about one.
void* AllocateLarge(std::size_t size);
void FreeLarge(void* block) noexcept;

// A standard allocator that puts blocks of a megabyte and more in such memory, for large
// scratch buffers kept in std::vector.
template <typename T> struct LargeAllocator {
    using value_type = T;
    static constexpr std::size_t Threshold = std::size_t{1} << 20;

    LargeAllocator() = default;
    template <typename U> LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(bytes >= Threshold ? AllocateLarge(bytes) : ::operator new(bytes));
    }
    void deallocate(T* block, std::size_t n) noexcept {
        if (n * sizeof(T) >= Threshold) {
            FreeLarge(block);
        } else {
            ::operator delete(block);
        }
    }
    template <typename U> bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
};

} // namespace kelvoran
