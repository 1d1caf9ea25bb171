#pragma once

#include <cstdint>

namespace kelvoran {

// x (a size at scale 1) times CtrlScale, rounded to the nearest integer, ties to even. Negative
// values keep their sign. A result outside the 32-bit range throws std::range_error.
std::int32_t ScaleCtrl(long double x);

// The same with GlyphScale.
std::int32_t ScaleGlyph(long double x);

// v rounded to the nearest integer, ties to even; std::range_error when the result (or v
// itself: infinity, NaN) lies outside the 32-bit range. Display scaling checks every
// conversion this way instead of letting it wrap.
std::int32_t CheckedRound32(long double v);

} // namespace kelvoran
