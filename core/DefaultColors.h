#pragma once

#include <cstdint>

namespace kelvoran {

// The colours every run starts with, as 0x00BBGGRR (red in the low byte). The editor's
// background and the picture's default background are the same pale orange.
inline constexpr std::uint32_t DefaultBackgroundColor = 0x00B0D0FF; // pale orange, 11587839
inline constexpr std::uint32_t DefaultPenColor = 0x000000A0;        // dark red, 160

} // namespace kelvoran
