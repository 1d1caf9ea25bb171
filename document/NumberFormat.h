#pragma once

#include <string>

namespace kelvoran {

// The 23-character form of a coordinate in a document: a sign position ("-" or blank), 15
// significant digits as d.dddddddddddddd, "E", the exponent's sign and four exponent digits.
// Infinities and NaN get their own right-aligned forms ("+Inf", "-Inf", "Nan").
std::string FormatNumber(long double x);

// The same form with the digits after the 15th dropped instead of rounded, so that the value
// written is never further from zero than x. Used only where the rounded form would not read
// back (see WriteDocument).
std::string FormatNumberTowardZero(long double x);

} // namespace kelvoran
