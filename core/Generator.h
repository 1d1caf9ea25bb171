#pragma once

#include "LineAttr.h"
#include "PointE.h"

#include <array>
#include <cstdint>

namespace kelvoran {

inline constexpr int MaxSegments = 20;

// The one generator of the program. Arrays are numbered from 1 where the rules are:
// LineAttr[k] is the rule of the segment from GenPoints[k-1] to GenPoints[k]; LineAttr[0] is
// unused and LineAttr[GenNo+1] is the spare rule.
struct Generator {
    std::int32_t GenNo = 1;
    std::array<TPointE, MaxSegments + 1> GenPoints{};
    std::array<TLineAttr, MaxSegments + 2> LineAttr{};
    std::array<TPointE, MaxSegments + 1> UnitPoints{};
};

using PointArray = std::array<TPointE, MaxSegments + 1>;

// The generator part of InitData: the unit segment (0,0)-(1,0), every rule (+1,+1).
// GenPoints[2..20] and UnitPoints are left as they are.
void InitGenerator(Generator& g);

// A freshly reset generator with its normalized points computed.
Generator DefaultGenerator();

// UnitPoints := (GenPoints - GenPoints[0]) / (GenPoints[GenNo] - GenPoints[0]) as complex
// numbers. When that quotient is not finite (a zero-length chord above all) UnitPoints keep
// their previous values and the function returns false.
bool NormalizeGenerator(Generator& g);

// True when the chord from GenPoints[0] to GenPoints[GenNo] has a length that normalizes.
bool HasUsableChord(const Generator& g);

// Lays the normalized generator onto A->B under rule and writes out[0..GenNo]. A and B are
// taken by value, so out may be g.GenPoints.
void MapGenerator(const Generator& g, TPointE A, TPointE B, TLineAttr rule, TPointE* out);

} // namespace kelvoran
