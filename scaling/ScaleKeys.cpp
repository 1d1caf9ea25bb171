/*
 * Finds held Alt and digit keys in an X11 keyboard state. The keysym table is walked one keycode
 * row at a time. A row is looked at only when its keycode's bit is set. Each keysym in the row
 * sets altDown or raises highestDigit.
 */
#include "ScaleKeys.h"

#include <cstddef>

namespace kelvoran {

namespace {
constexpr std::uint32_t keysymAltL = 0xffe9;
constexpr std::uint32_t keysymAltR = 0xffea;
constexpr std::uint32_t keysym0 = 0x30;
constexpr std::uint32_t keysym9 = 0x39;
} // namespace

ScaleKeys DecodeScaleKeys(const std::array<std::uint8_t, 32>& pressed, int firstKeycode,
                          int keysymsPerKeycode, std::span<const std::uint32_t> keysyms) {
    ScaleKeys keys;
    if (keysymsPerKeycode <= 0 || firstKeycode < 0) {
        return keys;
    }
    const std::size_t per = static_cast<std::size_t>(keysymsPerKeycode);
    for (std::size_t i = 0; i * per < keysyms.size(); ++i) {
        const std::size_t keycode = static_cast<std::size_t>(firstKeycode) + i;
        // Keycode k is bit k % 8 of byte k / 8, so keycode 10 is bit 2 of byte 1; keycodes from
        // 256 on have no bit and are skipped.
        if (keycode >= pressed.size() * 8 || !((pressed[keycode / 8] >> (keycode % 8)) & 1)) {
            continue;
        }
        // The last row may be short when the table size is not a multiple of per, hence the second
        // bound.
        for (std::size_t j = i * per; j < (i + 1) * per && j < keysyms.size(); ++j) {
            const std::uint32_t sym = keysyms[j];
            if (sym == keysymAltL || sym == keysymAltR) {
                keys.altDown = true;
            } else if (sym >= keysym0 && sym <= keysym9) {
                const int digit = static_cast<int>(sym - keysym0);
                if (!keys.highestDigit || digit > *keys.highestDigit) {
                    keys.highestDigit = digit;
                }
            }
        }
    }
    return keys;
}

} // namespace kelvoran
