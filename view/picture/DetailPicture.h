#pragma once

#include "CurvePicture.h"
#include "DetailExpansion.h"
#include "FigureSettings.h"
#include "Generator.h"
#include "Polyline.h"
#include "ViewTransform.h"

#include <cstdint>
#include <functional>

namespace kelvoran {

// The detail view of an image: the view, with the fit of the picture folded in.
DetailView DetailViewFor(const ViewState& view, const PictureFit& fit, int width, int height);

// The limits of a detail picture width x height pixels: the pen's reach as the margin, the
// image's point and drawing budgets, and depth for generators whose copies cannot be bounded.
DetailLimits DetailLimitsFor(const ViewState& view, const PictureStyle& style, std::int32_t depth,
                             int width, int height);

struct DetailPicture {
    CurvePicture picture;
    DetailCurve curve;
    DetailView view; // how the curve's offsets map onto the picture
};

// The picture of the curve expanded for what the image shows, width x height pixels. The
// fixed-depth curve gives the fit (when style.fit is set); depth is used for generators whose
// copies cannot be bounded.
// A starting figure of more than one side is drawn from the fixed-depth figure, as a generator
// without a bound is.
DetailPicture BuildDetailPicture(const Generator& g, const FigureSettings& figure,
                                 std::int32_t depth, const Tpolyline& fixed, const ViewState& view,
                                 const PictureStyle& style, int width, int height);
// The same with the fixed-depth figure built only when it is needed: for the fit, or for a
// starting figure of more than one side.
DetailPicture BuildDetailPicture(const Generator& g, const FigureSettings& figure,
                                 std::int32_t depth,
                                 const std::function<const Tpolyline&()>& fixedWhenNeeded,
                                 const ViewState& view, const PictureStyle& style, int width,
                                 int height);

} // namespace kelvoran
