/*
 * Resets the line, adds the generator's first point, then expands the whole chord from first to
 * last point to the given depth.
 */
#include "BuildCurve.h"

#include "Expansion.h"

namespace kelvoran {

void BuildCurveReference(const Generator& g, std::int32_t depth, Tpolyline& line) {
    line.Init();
    line.add(g.GenPoints[0]);
    Expand(g, line, depth, g.GenPoints[0], g.GenPoints[g.GenNo], MakeAttr(1, 1));
}

} // namespace kelvoran
