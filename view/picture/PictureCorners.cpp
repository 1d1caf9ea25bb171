#include "PictureCorners.h"

#include "CornerRounding.h"
#include "ParallelSplit.h"
#include "ViewTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvoran {

namespace {

// The chords' distance from the curves, in image pixels and, at least, in picture units.
constexpr long double TolerancePixels = 0.2L;
constexpr long double MinToleranceUnits = 0.25L;
// Room around the picture for the widest pen (ten items of ten units, half of it on each side),
// within which a curve counts as seen.
constexpr long double SeenMargin = 128;
// A corner costs some roots and divisions where a point's conversion costs a few products.
constexpr std::size_t CornerWork = 4;

} // namespace

bool RoundCornersForPicture(const TPointE* points, int last, double fraction,
                            const PictureMapping& mapping, const PictureFit& fit,
                            std::int32_t metaHeight, std::vector<TPointE>& out) {
    out.clear();
    // Picture units per unit of the points: the mapping is a similarity.
    const long double unitsPerPoint = std::fabs(mapping.scale * mapping.mscale * fit.f);
    if (!(unitsPerPoint > 0) || !std::isfinite(unitsPerPoint)) {
        return false;
    }
    const long double toleranceUnits =
        std::max(MinToleranceUnits, TolerancePixels * std::fabs(mapping.mscale));
    CornerFlattening how;
    how.tolerance = toleranceUnits / unitsPerPoint;
    // The picture and the margin around it, back in the points' units: the mapping scales and
    // shifts each axis (mirroring y), so a box stays a box.
    auto back = [&](long double u, long double v) {
        const long double mx = (u - fit.ox) / fit.f / mapping.mscale;
        const long double my = (v - fit.oy) / fit.f / mapping.mscale;
        return TPointE{(mx - mapping.centerX) / mapping.scale + mapping.cx,
                       (my - mapping.centerY) / -mapping.scale + mapping.cy};
    };
    const TPointE a = back(-SeenMargin, -SeenMargin);
    const TPointE b = back(MetaWidth + SeenMargin, metaHeight + SeenMargin);
    if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)) {
        how.seen = PointBox{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                            std::max(a.y, b.y)};
    }
    // Two halves of the corners, one on each processor where the curve is long enough: first
    // each half looks for a corner to round, then, if either found one, each flattens its own.
    // The second half's points are kept from one picture to the next, as the caller keeps out.
    thread_local std::vector<TPointE> keptSecondHalf;
    std::vector<TPointE>& secondHalf = keptSecondHalf; // this thread's, for the helper to fill
    const int parts = PartsFor(static_cast<std::size_t>(last) * CornerWork);
    const int middle = parts > 1 ? last / 2 : last + 1;
    std::array<bool, 2> found{false, false};
    RunParts(parts, {[&](int part, int) {
                         found[part] = AnyCornerToRoundIn(points, last, fraction, how.tolerance,
                                                          part == 0 ? 0 : middle,
                                                          part == 0 ? middle : last + 1);
                     },
                     [&](int part, int) {
                         if (!found[0] && !found[1]) {
                             return;
                         }
                         RoundAndFlattenPart(points, last, fraction, how, part == 0 ? 0 : middle,
                                             part == 0 ? middle : last + 1,
                                             part == 0 ? out : secondHalf);
                     }});
    if (!found[0] && !found[1]) {
        out.clear();
        return false;
    }
    if (parts > 1) {
        const bool seam = !out.empty() && !secondHalf.empty() &&
                          out.back().x == secondHalf.front().x &&
                          out.back().y == secondHalf.front().y;
        out.insert(out.end(), secondHalf.begin() + (seam ? 1 : 0), secondHalf.end());
    }
    return true;
}

} // namespace kelvoran
