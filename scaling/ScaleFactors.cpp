#include "ScaleFactors.h"

#include "Numbers.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace kelvoran {

namespace {

// (Round(steps * x + 0.5) - 1) / steps, at least 1. The +0.5 and -1 pick the step just below
// x when x falls on an even step, so that 1.25 becomes 1.1875 in sixteenths, not 1.25.
long double SnapDown(long double x, int steps) {
    const std::int64_t r = RoundHalfEven64(steps * x + 0.5L);
    if (r == std::numeric_limits<std::int64_t>::min()) {
        throw std::overflow_error("scale factor out of range");
    }
    const long double snapped = static_cast<long double>(r - 1) / steps;
    return snapped < 1.0L ? 1.0L : snapped;
}

} // namespace

ScaleFactors ComputeScale(long double pixelsPerInch, bool altDown,
                          std::optional<int> highestDigitHeld) {
    ScaleFactors f;
    f.x = pixelsPerInch / 96.0L;
    if (f.x < 1.0L) {
        f.x = 1.0L;
    }
    if (altDown && highestDigitHeld) {
        f.x = 1.0L + *highestDigitHeld / 8.0L;
    }
    f.GlyphScale = SnapDown(f.x, 8);
    f.CtrlScale = SnapDown(f.x, 16);
    return f;
}

} // namespace kelvoran
