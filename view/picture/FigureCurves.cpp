/*
 * Caches the last two figures asked for, each tagged with its generator, figure settings and
 * depth, and replaces the least recently used slot on a miss.
 */
#include "FigureCurves.h"

#include "BuildFigure.h"

namespace kelvoran {

const Tpolyline& FigureCurves::At(const Generator& g, const FigureSettings& figure,
                                  std::int32_t depth) {
    // An empty slot has lastUse 0, so it is chosen before any slot that was used.
    ++uses_;
    Slot* oldest = &slots_[0];
    for (Slot& slot : slots_) {
        if (slot.line && slot.built.holds(g, figure, depth)) {
            slot.lastUse = uses_;
            return *slot.line;
        }
        if (slot.lastUse < oldest->lastUse) {
            oldest = &slot;
        }
    }
    if (!oldest->line) {
        oldest->line = NewCurveBuffer();
    }
    // Forgetting first keeps a slot from claiming to hold the old inputs if the build fails.
    oldest->built.forget();
    BuildFigure(g, figure, depth, *oldest->line);
    oldest->built.record(g, figure, depth);
    oldest->lastUse = uses_;
    return *oldest->line;
}

} // namespace kelvoran
