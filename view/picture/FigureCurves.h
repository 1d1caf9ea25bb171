#pragma once

#include "BuiltCurve.h"
#include "CurveBuffer.h"
#include "FigureSettings.h"
#include "Generator.h"
#include "Polyline.h"

#include <array>
#include <cstdint>

namespace kelvoran {

// The fixed-depth figures pictures are drawn from, each built when a picture first needs it and
// kept while its generator, figure and depth stay the same: the expansion gives the same points
// bit for bit from the same inputs, so a zoom or a new colour builds nothing again. Holds the
// last two figures asked for (a depth and the one before it, for the faint underlay).
class FigureCurves {
public:
    // The figure at depth, from the buffer that holds it or built into the one used least
    // recently. The reference stays valid until the second next call that builds.
    const Tpolyline& At(const Generator& g, const FigureSettings& figure, std::int32_t depth);

private:
    struct Slot {
        BuiltCurve built;
        CurveBuffer line;
        unsigned lastUse = 0;
    };
    std::array<Slot, 2> slots_;
    unsigned uses_ = 0;
};

} // namespace kelvoran
