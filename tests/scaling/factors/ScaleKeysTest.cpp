#include "ScaleKeys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

using namespace kelvoran;

namespace {

// A small keyboard mapping from keycode 8 on, two keysyms per keycode, laid out like a PC
// keyboard under X: 10..18 the digits 1..9, 19 the digit 0, 20 a key with a digit on its
// second level only, 64 Alt_L, 108 Alt_R, 87 the keypad's 1, 50 Shift_L, 38 the letter a.
constexpr int firstKeycode = 8;
constexpr int perKeycode = 2;

std::vector<std::uint32_t> Mapping() {
    std::vector<std::uint32_t> syms(perKeycode * (120 - firstKeycode), 0);
    auto set = [&](int keycode, std::uint32_t a, std::uint32_t b) {
        syms[perKeycode * (keycode - firstKeycode)] = a;
        syms[perKeycode * (keycode - firstKeycode) + 1] = b;
    };
    for (int d = 1; d <= 9; ++d) {
        set(9 + d, 0x30 + d, 0x20 + d);
    }
    set(19, 0x30, 0x29);      // 0 parenright
    set(20, 0x26, 0x31);      // ampersand 1
    set(64, 0xffe9, 0xffe7);  // Alt_L Meta_L
    set(108, 0xffea, 0xffe8); // Alt_R Meta_R
    set(87, 0xff9c, 0xffb1);  // KP_End KP_1
    set(50, 0xffe1, 0);       // Shift_L
    set(38, 0x61, 0x41);      // a A
    return syms;
}

std::array<std::uint8_t, 32> Pressed(std::initializer_list<int> keycodes) {
    std::array<std::uint8_t, 32> bits{};
    for (int k : keycodes) {
        bits[k / 8] |= static_cast<std::uint8_t>(1u << (k % 8));
    }
    return bits;
}

struct KeyCase {
    const char* what;
    std::initializer_list<int> keycodes;
    bool alt;
    std::optional<int> digit;
};

TEST(ScaleKeys, DecodesHeldKeys) {
    const std::vector<std::uint32_t> syms = Mapping();
    const KeyCase cases[] = {
        {"nothing", {}, false, {}},
        {"Alt_L alone", {64}, true, {}},
        {"Alt_R and 3", {108, 12}, true, 3},
        {"Alt, 3 and 7", {64, 12, 16}, true, 7},
        {"Alt, 7 and 3 the other way round", {16, 64, 12}, true, 7},
        {"Alt and 0", {64, 19}, true, 0},
        {"Alt and 9 and 0", {64, 19, 18}, true, 9},
        {"digit without Alt", {14}, false, 5},
        {"Alt and the keypad's 1", {64, 87}, true, {}},
        {"Alt and a digit on the second level", {64, 20}, true, 1},
        {"Shift and a letter", {50, 38}, false, {}},
    };
    for (const KeyCase& c : cases) {
        const ScaleKeys keys = DecodeScaleKeys(Pressed(c.keycodes), firstKeycode, perKeycode, syms);
        EXPECT_EQ(keys.altDown, c.alt) << c.what;
        EXPECT_EQ(keys.highestDigit, c.digit) << c.what;
    }
}

TEST(ScaleKeys, KeysOutsideTheMappingDoNotCount) {
    // Keycode 200 is pressed but the mapping ends at 119.
    const ScaleKeys keys = DecodeScaleKeys(Pressed({200}), firstKeycode, perKeycode, Mapping());
    EXPECT_FALSE(keys.altDown);
    EXPECT_FALSE(keys.highestDigit);
    const ScaleKeys none = DecodeScaleKeys(Pressed({64, 12}), firstKeycode, 0, Mapping());
    EXPECT_FALSE(none.altDown);
}

} // namespace
