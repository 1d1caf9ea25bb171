#pragma once

#include "Generator.h"

#include <vector>

namespace kelvoran {

// Why a generator has no finite similarity dimension.
enum class DimensionProblem {
    None,
    NoChord,        // the chord has no usable length (or a point is not finite)
    CopyNotSmaller, // a replaced segment is at least as long as the chord
};

// The similarity dimension of the curve a generator makes.
struct DimensionResult {
    bool finite = true;
    long double value = 1; // meaningful when finite
    DimensionProblem problem = DimensionProblem::None;
};

// The D with sum(r^D) = 1 over the given ratios, each in (0, 1); 0 for one ratio or none
// (a single smaller copy adds no dimension). Found by bisection in long double until the
// bracket stops shrinking, so the result is as exact as the type allows.
long double SolveSimilarityDimension(const std::vector<long double>& ratios);

// The ratios |segment i| / |chord| of the replaced segments (rule side != 0) give D.
// - Nothing replaced: the curve is the generator itself, dimension 1.
// - A replaced segment of length 0 is a copy shrunk to a point: it adds nothing to the sum
//   and is left out (with all of them left out the dimension is 1).
// - A replaced segment at least as long as the chord never shrinks: no finite value.
// - Straight segments present: max(1, D), since they are pieces of line themselves.
DimensionResult SimilarityDimension(const Generator& g);

} // namespace kelvoran
