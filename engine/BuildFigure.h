#pragma once

#include "FigureSettings.h"
#include "Generator.h"
#include "Initiator.h"
#include "Polyline.h"

#include <cstdint>

namespace kelvoran {

// Builds the whole figure into line, side after side: the first side is exactly BuildCurve's
// curve on the chord, each further side the same expansion on its own side of the starting
// figure. A complete figure of more than one side holds sides x segments + 1 points and its
// last point is set exactly equal to its first. Like BuildCurve it stops at the buffer's
// capacity (Perror set); a truncated figure is left open.
// Every side goes through the fast BuildCurve's expansion, placed on that side and written in
// place after the side before.
void BuildFigure(const Generator& g, const FigureSettings& figure, std::int32_t depth,
                 Tpolyline& line);

// The same figure through the plain recursion on every further side: BuildFigure must give
// these points bit for bit; tests and benchmarks compare against it.
void BuildFigureReference(const Generator& g, const FigureSettings& figure, std::int32_t depth,
                          Tpolyline& line);

} // namespace kelvoran
