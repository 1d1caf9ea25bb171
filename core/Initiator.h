#pragma once

#include "FigureSettings.h"
#include "Generator.h"
#include "Polyline.h"

#include <array>
#include <cstdint>

namespace kelvoran {

using InitiatorCorners = std::array<TPointE, MaxInitiatorSides + 1>;

// The corners of the starting figure whose sides the generator replaces: corners[0..sides],
// corners[0] = A, corners[1] = B and corners[sides] = A exactly. One side is the chord A->B;
// two are the chord there and back; three to twelve make the regular polygon with the chord as
// its first side, lying on the chord's right (clockwise, so the generator's left side faces
// outward) or, when inward, on its left. Computed in extended precision; quarter turns are
// exact.
InitiatorCorners MakeInitiatorCorners(TPointE A, TPointE B, int sides, bool inward);

// The number of sides the settings ask for, kept to 1..MaxInitiatorSides.
int InitiatorSideCount(const FigureSettings& figure);

// Segments of the whole figure at depth: sides times the segments of one side (saturated), in
// 64 bits so that it cannot overflow.
std::int64_t FigureSegmentCount(const Generator& g, const FigureSettings& figure,
                                std::int32_t depth);

// A depth is offered when the whole figure fits the buffer. With one side this is exactly
// DepthEnabled.
bool FigureDepthEnabled(const Generator& g, const FigureSettings& figure, std::int32_t depth);

} // namespace kelvoran
