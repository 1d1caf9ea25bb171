#pragma once

#include "PictureFit.h"
#include "PictureMapping.h"
#include "PointE.h"

#include <cstdint>
#include <vector>

namespace kelvoran {

// The curve's points with its corners rounded (CornerRounding.h) for a picture, which draws
// straight lines: flattened in the curve's own coordinates, so that the picture maps them as it
// maps every other point, with chords within a fifth of an image pixel of the curves (and no
// closer than a quarter of a picture unit, the picture's points being whole units). A corner
// that small stays the point it was. Pieces of curves that lie off the picture are drawn as
// their chords. Replaces what out held; false, and out left empty, when the curve is to be
// drawn as it is: no corner strays that far, or the mapping gives no scale to measure by.
bool RoundCornersForPicture(const TPointE* points, int last, double fraction,
                            const PictureMapping& mapping, const PictureFit& fit,
                            std::int32_t metaHeight, std::vector<TPointE>& out);

} // namespace kelvoran
