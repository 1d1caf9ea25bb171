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

// The bounding box of the curve's own points, in world coordinates.
struct CurveExtent {
    long double Lx = 0;
    long double Hx = 0;
    long double Ly = 0;
    long double Hy = 0;
};

// The buffer's box where it holds points; a bound still at the box's start (BoxStart), as a
// curve lying entirely beyond it leaves it, is taken from the points themselves by the same
// comparisons (a NaN coordinate changes no bound). An empty buffer keeps its box.
CurveExtent CurveExtentOf(const Tpolyline& line);

// Without fitting the view is drawn as it is. With fitting the curve's extent is centred and
// fills 95 % of the picture's width or height, whichever it reaches first; an axis of zero
// world extent takes the factor 1, which still competes for the smaller factor.
PictureFit ComputePictureFit(const Tpolyline& line, const ViewState& view, bool fit);

} // namespace kelvoran
