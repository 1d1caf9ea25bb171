#pragma once

#include "Generator.h"
#include "Polyline.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvoran {

// How many points each segment of the curve at `depth` (one side of the figure, in order) turns
// into at depth + 1: the generator's count for a segment the next level replaces, 1 for a
// straight one. Empty for depth 0 (whose curve is already the generator's).
std::vector<int> NextLevelCounts(const Generator& g, std::int32_t depth);

// The curve growing from one depth into the next: every point of the deeper curve starts on
// the segment of the shallower one it replaces, at its share of the arc length along its
// replacement, and moves straight to its own place; points the two curves share move from the
// one's place to the other's.
class DepthInBetween {
public:
    // From the curve `from` at some depth to `to` at the next, of a figure of `sides` sides with
    // the counts of NextLevelCounts; none when the curves do not correspond (a buffer cut
    // short, above all).
    static std::optional<DepthInBetween> Make(const Tpolyline& from, const Tpolyline& to,
                                              const std::vector<int>& countsPerSide, int sides);

    // The curve t of the way (0..1) into `out`: each point (1 - t) * start + t * end, so that
    // t = 0 puts every point exactly at its start and t = 1 is exactly the deeper curve.
    void At(long double t, Tpolyline& out) const;

    // Where each point starts and ends.
    const std::vector<TPointE>& starts() const { return starts_; }
    const std::vector<TPointE>& ends() const { return ends_; }

private:
    std::vector<TPointE> starts_, ends_;
};

} // namespace kelvoran
