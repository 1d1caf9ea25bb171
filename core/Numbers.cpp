#include "Numbers.h"

#include "Int32Math.h"

#include <cmath>

namespace kelvoran {

std::int64_t RoundHalfEven64(long double x) {
    // The default rounding mode is round-to-nearest-even and nothing in the program changes it.
    const long double r = std::nearbyintl(x);
    constexpr long double limit = 9223372036854775808.0L; // 2^63
    if (!(r >= -limit && r < limit)) {
        return 0; // NaN, infinities, out of range
    }
    return static_cast<std::int64_t>(r);
}

std::int32_t RoundToInt32(long double x) {
    return Wrap32(RoundHalfEven64(x));
}

} // namespace kelvoran
