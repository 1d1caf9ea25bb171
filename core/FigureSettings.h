#pragma once

#include <cstdint>

namespace kelvoran {

// How the generator is laid out as a whole figure, and how that figure is filled and coloured.
// A document carries these only in its optional extension section; the defaults describe a
// document without one, and with them the program draws exactly the single curve on the chord.
inline constexpr int MaxInitiatorSides = 12;

enum class FillRule { EvenOdd, NonZero };

struct FigureSettings {
    // 1: the chord alone; 2: the chord there and back; 3..12: the regular polygon whose first
    // side is the chord, on the chord's right (outward for the generator's left side).
    int initiatorSides = 1;
    bool initiatorInward = false; // the polygon on the chord's left instead
    bool fill = false;            // fill the closed figure
    FillRule fillRule = FillRule::EvenOdd;
    std::uint32_t fillColor = 0x00C0E0F0; // 0x00BBGGRR
    bool gradient = false;                // the line runs from the pen colour to penEndColor
    std::uint32_t penEndColor = 0x00A00000;
    // Rounded corners (CornerRounding.h): the fraction of the shorter neighbouring segment at
    // which a corner's curve starts and ends, 0..MaxCornerRounding; 0 keeps corners sharp.
    double cornerRounding = 0;

    friend bool operator==(const FigureSettings&, const FigureSettings&) = default;
};

} // namespace kelvoran
