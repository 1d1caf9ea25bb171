#pragma once

#include "CurveBuffer.h"
#include "DepthInBetween.h"
#include "FigureSettings.h"
#include "Generator.h"
#include "Polyline.h"

#include <cstdint>
#include <optional>

namespace kelvoran {

// One step of the depth player's smooth growth: the figure at a depth turning into the figure
// one level deeper, point by point, by the same in-betweens kelvoran-render --animate draws.
// Its two buffers are made once and serve every step.
class DepthGrowth {
public:
    DepthGrowth();

    // Prepares the growth from `atDepth`, the figure of g at depth as built, into depth + 1.
    // False when there is none: the deeper figure does not fit the buffer, or the curves do
    // not correspond.
    bool Prepare(const Generator& g, const FigureSettings& figure, std::int32_t depth,
                 const Tpolyline& atDepth);
    // The curve t of the way (0..1) from the figure at depth to the one deeper; valid until the
    // next call.
    const Tpolyline& At(long double t);

private:
    CurveBuffer deeper_;
    CurveBuffer between_;
    std::optional<DepthInBetween> inBetween_;
};

} // namespace kelvoran
