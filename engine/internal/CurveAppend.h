#pragma once

#include "Generator.h"
#include "Polyline.h"

#include <cstdint>

namespace kelvoran {

// BuildCurve's expansion of g's chord at depth written straight after the last stored point of
// line, which stands for the chord's start (the chord's own first point is not written): the
// further sides of a figure, with no copy. The box takes in the written points as add would,
// but for the very last one when lastOutOfBox (a figure's closing point, set to its first
// afterwards). Sets Perror and stops at the capacity as add would. False, with nothing done,
// for depths only the plain recursion takes.
bool AppendCurve(const Generator& g, std::int32_t depth, Tpolyline& line, bool lastOutOfBox);

} // namespace kelvoran
