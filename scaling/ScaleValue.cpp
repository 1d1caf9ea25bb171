/*
 * Rounds scaled sizes to 32-bit integers, throwing std::range_error instead of wrapping; ScaleCtrl
 * and ScaleGlyph multiply by the current factor first.
 */
#include "ScaleValue.h"

#include "Numbers.h"
#include "ScaleState.h"

#include <limits>
#include <stdexcept>

namespace kelvoran {

std::int32_t CheckedRound32(long double v) {
    // Checked on the value first: beyond the 64-bit range the rounding would report 0.
    if (!(v > -4294967296.0L && v < 4294967296.0L)) {
        throw std::range_error("scaled value out of range");
    }
    const std::int64_t r = RoundHalfEven64(v);
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max()) {
        throw std::range_error("scaled value out of range");
    }
    return static_cast<std::int32_t>(r);
}

std::int32_t ScaleCtrl(long double x) {
    return CheckedRound32(x * CtrlScale());
}

std::int32_t ScaleGlyph(long double x) {
    return CheckedRound32(x * GlyphScale());
}

} // namespace kelvoran
