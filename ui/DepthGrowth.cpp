/*
 * Builds the figure one depth deeper into a reused buffer and prepares the in-between toward it.
 * At then writes each part-way curve into the second buffer.
 */
#include "DepthGrowth.h"

#include "BuildFigure.h"
#include "Initiator.h"

namespace kelvoran {

DepthGrowth::DepthGrowth() : deeper_(NewCurveBuffer()), between_(NewCurveBuffer()) {}

bool DepthGrowth::Prepare(const Generator& g, const FigureSettings& figure, std::int32_t depth,
                          const Tpolyline& atDepth) {
    // Cleared first, so that after a failed Prepare, At leaves between_ untouched and returns its
    // last contents.
    inBetween_.reset();
    if (!FigureDepthEnabled(g, figure, depth + 1)) {
        return false;
    }
    BuildFigure(g, figure, depth + 1, *deeper_);
    inBetween_ = DepthInBetween::Make(atDepth, *deeper_, NextLevelCounts(g, depth),
                                      InitiatorSideCount(figure));
    return inBetween_.has_value();
}

const Tpolyline& DepthGrowth::At(long double t) {
    if (inBetween_) {
        inBetween_->At(t, *between_);
    }
    return *between_;
}

} // namespace kelvoran
