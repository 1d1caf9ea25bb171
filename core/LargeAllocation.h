#pragma once

#include <cstddef>

namespace kelvoran {

// Memory for the few large buffers that live for the whole run (the curve buffer above all).
// Where the system offers it, the block is backed by huge pages: touching 6.4 MB page by
// page costs tens of milliseconds of page faults on some machines, a few huge pages cost
// about one.
void* AllocateLarge(std::size_t size);
void FreeLarge(void* block) noexcept;

} // namespace kelvoran
