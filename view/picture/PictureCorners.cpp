#include "PictureCorners.h"

#include "CornerRounding.h"
#include "ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace kelvoran {

namespace {

// The chords' distance from the curves, in image pixels and, at least, in picture units.
constexpr long double TolerancePixels = 0.2L;
constexpr long double MinToleranceUnits = 0.25L;
// Room around the picture for the widest pen (ten items of ten units, half of it on each side),
// within which a curve counts as seen.
constexpr long double SeenMargin = 128;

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
    const PointMapper map(mapping, fit);
    const long double right = MetaWidth + SeenMargin;
    const long double bottom = metaHeight + SeenMargin;
    CornerFlattening how;
    how.tolerance = toleranceUnits / unitsPerPoint;
    how.visible = [&](const RoundedCorner& piece) {
        // A curve lies within the triangle of its three points.
        const TPointE a = map(piece.entry);
        const TPointE b = map(piece.corner);
        const TPointE c = map(piece.exit);
        const long double lowX = std::min({a.x, b.x, c.x});
        const long double highX = std::max({a.x, b.x, c.x});
        const long double lowY = std::min({a.y, b.y, c.y});
        const long double highY = std::max({a.y, b.y, c.y});
        return highX >= -SeenMargin && lowX <= right && highY >= -SeenMargin && lowY <= bottom;
    };
    return RoundAndFlatten(points, last, fraction, how, out);
}

} // namespace kelvoran
