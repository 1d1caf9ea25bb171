#pragma once

#include "Generator.h"

#include <string>

namespace kelvoran {

// Why generator a cannot turn into b, or empty when it can: both need the same number of
// segments and the same rule on every segment.
std::string MorphRefusal(const Generator& a, const Generator& b);

// The generator t of the way (0..1) from a to b: the first point moves in a straight line, and
// each segment's length goes geometrically (a zero length linearly) and its direction turns the
// shorter way round (half a turn: anticlockwise), so that a shape keeps its proportions on the
// way rather than folding through its chord. t = 0 is a and t = 1 is b exactly; the rules are
// a's. The result is normalized.
Generator MorphGenerator(const Generator& a, const Generator& b, long double t);

} // namespace kelvoran
