#pragma once

#include "PointE.h"

namespace kelvoran {

// Deep zooms push metafile coordinates far beyond the 32-bit range of a picture's points.
// Segments are clipped to this band around the picture before they become integers: points
// inside it keep their exact rounded values, and nothing is ever wrapped or saturated onto
// the picture. The margin is large against the picture (and against any pen) and small
// against the 32-bit range.
inline constexpr long double GuardMargin = 1048576.0L;

struct GuardBand {
    long double left = 0;
    long double top = 0;
    long double right = 0;
    long double bottom = 0;

    bool contains(TPointE p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
};

GuardBand MakeGuardBand(int metaWidth, int metaHeight);

// Cuts the segment p-q down to its part inside the band; false when nothing of it is inside.
// A cut point is computed from the other, nearer end of the segment, so a segment from a point
// near the picture to one far outside stays exactly on its line where it can be seen.
// Coordinates must be finite.
bool ClipToBand(const GuardBand& band, TPointE& p, TPointE& q);

} // namespace kelvoran
