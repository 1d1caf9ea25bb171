#pragma once

#include "Generator.h"
#include "Polyline.h"

#include <cstdint>

namespace kelvoran {

inline constexpr int MaxDepth = 16;
inline constexpr std::int32_t SegmentCountLimit = 2147483647;

// Appends the points of the copy that replaces the segment A->B under rule, depth levels
// deep, without its start point. Stops at once when the buffer is full (Perror is set).
void Expand(const Generator& g, Tpolyline& line, std::int32_t depth, TPointE A, TPointE B,
            TLineAttr rule);

// Appends out[1..GenNo].
void AddMapped(const Generator& g, Tpolyline& line, const TPointE* out);

// Segments of the curve at depth, saturating at 2147483647.
std::int32_t CountSegments(const Generator& g, std::int32_t depth);

// Depth button d is offered exactly when its curve fits the buffer.
bool DepthEnabled(const Generator& g, std::int32_t depth);

} // namespace kelvoran
