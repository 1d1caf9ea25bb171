#pragma once

#include "Polyline.h"
#include "ViewTransform.h"

namespace kelvoran {

// The affine step between the view's metafile coordinates and the picture: a point m is drawn
// at (f * m.x + ox, f * m.y + oy).
struct PictureFit {
    long double f = 1;
    long double ox = 0;
    long double oy = 0;
};

// Without fitting the view is drawn as it is. With fitting the curve's bounding box is centred
// and fills 95 % of the picture's width or height, whichever it reaches first; an axis of zero
// world extent takes the factor 1, which still competes for the smaller factor.
PictureFit ComputePictureFit(const Tpolyline& line, const ViewState& view, bool fit);

} // namespace kelvoran
