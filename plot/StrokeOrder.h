#pragma once

#include "EulerStrokes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kelvoran {

// The pen-up travel of drawing the strokes in their order: the straight distances from each
// stroke's last vertex to the next one's first. vertexXY holds x, y of each vertex.
double PenUpTravel(std::span<const Stroke> strokes, std::span<const double> vertexXY);

// The strokes in the order the curve draws them: by their first edge along the curve.
void SortAlongCurve(std::vector<Stroke>& strokes);

// The most 2-opt move evaluations OrderForTravel spends: about a second of work on any input.
inline constexpr std::int64_t DefaultTwoOptBudget = 40'000'000;

// Reorders and reverses the strokes to shorten the pen-up travel: from the first stroke, the
// nearest free end of any stroke next (found through a grid of the ends), reversing the stroke
// when its last vertex is the nearer end; then, from that order or the order given, whichever
// travels less, 2-opt, which reverses a run of strokes (each one drawn backwards) while that
// shortens the travel. With many strokes 2-opt looks only at runs of
// limited length, and it stops after `budget` evaluated moves, so the work stays bounded. The
// travel never grows beyond the nearest-neighbour order's, nor beyond the order given.
void OrderForTravel(std::vector<Stroke>& strokes, std::span<const double> vertexXY,
                    std::int64_t budget = DefaultTwoOptBudget);

} // namespace kelvoran
