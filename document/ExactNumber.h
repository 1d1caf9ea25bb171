#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvoran {

// An extended value written exactly, as a hexadecimal significand and a power of two:
//   [-]0x1[.hhhh…]p±d   the value 1.hhhh… (hexadecimal) times 2 to the power d;
//   [-]0x0p+0           zero, its sign kept.
// At most 16 hexadecimal digits follow the point (the 63 bits after the leading one, the last
// digit's low bit always 0), lower case, trailing zeros left out; the exponent is decimal with
// its sign. Subnormal values are written the same way, with exponents below -16382 down to
// -16445. The form is read back by ParseExactNumber without the C library or the locale, and
// any C99 strtold reads it to the same value.
// x must be finite; infinities and NaN give an empty text.
std::string FormatExactNumber(long double x);

// The value of a text in the form above, or nothing when the text is not of that form or
// names a value the extended type cannot hold exactly (beyond its range, or bits below the
// smallest subnormal). Hexadecimal digits may be of either case; nothing else is lenient.
std::optional<long double> ParseExactNumber(std::string_view text);

} // namespace kelvoran
