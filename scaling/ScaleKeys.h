#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace kelvoran {

// The keys of the start-up override of the display scale that are held down.
struct ScaleKeys {
    bool altDown = false;            // either Alt key
    std::optional<int> highestDigit; // the highest digit 0..9 of the main keyboard held
};

// Picks the override keys out of an X11 keyboard state: pressed holds one bit per keycode (the
// core protocol's 32-byte key vector), keysyms the keyboard mapping from firstKeycode on with
// keysymsPerKeycode entries per keycode. A key counts when any of its keysyms is Alt_L or
// Alt_R, or a digit 0..9; the keypad's digits have keysyms of their own and do not count.
ScaleKeys DecodeScaleKeys(const std::array<std::uint8_t, 32>& pressed, int firstKeycode,
                          int keysymsPerKeycode, std::span<const std::uint32_t> keysyms);

// The override keys held at this moment, read from the X server when the application runs on
// the xcb platform; nothing held on any other platform.
ScaleKeys ReadScaleKeys();

} // namespace kelvoran
