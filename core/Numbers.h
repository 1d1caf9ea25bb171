#pragma once

#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "Kelvoran's geometry needs the 80-bit extended long double of x86-64");

namespace kelvoran {

// Nearest integer, ties to even, as a 64-bit integer. Infinities, NaN and values beyond the
// 64-bit range give 0 (the low half of the processor's "integer indefinite" is 0 as well, so
// the 32-bit form below agrees).
std::int64_t RoundHalfEven64(long double x);

// The same rounding for a 32-bit target: the low half of the 64-bit result, so values beyond
// the 32-bit range wrap around.
std::int32_t RoundToInt32(long double x);

} // namespace kelvoran
