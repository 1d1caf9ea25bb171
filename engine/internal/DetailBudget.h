#pragma once

#include "DetailExpansion.h"
#include "Generator.h"
#include "PointE.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelvoran {

// Deeper copies than this stay as their chords, whatever their size; it keeps the walks' stacks
// small (a generator whose segments are nearly as long as the chord shrinks slowly).
inline constexpr int MaxDetailLevels = 1000;

// One expansion of the curve for the view, copies bounded by discs of rho times their chords and
// expanded down to the pixel size: its number of points, the start point included, or nothing
// when they exceed the budget given, at most the limits' point budget. The points go to `out`
// (the start point first) when it is given; a probe that only counts them passes nullptr.
using ViewWalk = std::function<std::optional<std::size_t>(
    long double rho, long double pixelSize, std::size_t budget, std::vector<TPointE>* out)>;

// The curve for the view within the budget: a walk of a bounded generator at the pixel size
// asked for, or at the smallest size found that meets the budget; the fallback depth for any
// other generator. Both expansions, the fast one
// and its plain twin, choose the size here, so the same walks give the same curve.
DetailCurve ExpandWithinBudget(const Generator& g, const DetailView& view,
                               const DetailLimits& limits, const ViewWalk& walk);

} // namespace kelvoran
