#pragma once

#include <optional>

namespace kelvoran {

// The display factors of one program run. Sizes in the form are pixels at 96 pixels per inch;
// CtrlScale multiplies control sizes, positions and font heights, GlyphScale the button
// pictures. Both are at least 1, CtrlScale a multiple of 1/16 and GlyphScale of 1/8.
struct ScaleFactors {
    long double x = 1.0L; // the raw factor they were derived from
    long double GlyphScale = 1.0L;
    long double CtrlScale = 1.0L;
};

// The factors for a monitor of pixelsPerInch (0 when unknown), or for the keyboard override:
// Alt held with digit n (the highest digit held) forces x = 1 + n/8 whatever the monitor.
// A digit without Alt, or Alt without a digit, overrides nothing.
ScaleFactors ComputeScale(long double pixelsPerInch, bool altDown,
                          std::optional<int> highestDigitHeld);

} // namespace kelvoran
