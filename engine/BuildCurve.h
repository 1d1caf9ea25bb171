#pragma once

#include "Generator.h"
#include "Polyline.h"

#include <cstdint>

namespace kelvoran {

// The expansion part of MakeCurve: Init, the first point, then the chord expanded at depth.
// Built without recursion and on two threads for large curves, bit for bit what
// BuildCurveReference builds.
void BuildCurve(const Generator& g, std::int32_t depth, Tpolyline& line);

// The straightforward recursion, one placement per replaced segment, one add per point. The fast
// BuildCurve must produce bit-identical points; tests and benchmarks compare against this.
void BuildCurveReference(const Generator& g, std::int32_t depth, Tpolyline& line);

} // namespace kelvoran
