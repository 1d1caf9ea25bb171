#pragma once

#include "ColourRuns.h"
#include "CurvePicture.h"
#include "DetailExpansion.h"
#include "PictureFit.h"
#include "PictureMapping.h"
#include "Polyline.h"
#include "ViewTransform.h"

#include <cstdint>
#include <vector>

namespace kelvoran {

// The curve for the vector files, in picture units (MetaWidth x MetaHeight) but not rounded to
// the integer grid: every point of the buffer mapped through the same view and fitting as the
// picture, in long double, then kept as a double (ample for any file format's numbers). A point
// equal to the one kept before it is dropped, so no drawn point repeats its predecessor.
// A view can put points beyond the range of a double (a centre far out, a deep zoom there):
// such a point is kept as 0 and the curve is not finite(), which the writers refuse.
class ExactCurve {
public:
    static ExactCurve Build(const Tpolyline& line, const ViewState& view,
                            const PictureStyle& style);
    // The view's detail curve (points relative to the view's centre), as the detail picture
    // draws it; at most the buffer's capacity of points.
    static ExactCurve BuildDetail(const DetailCurve& curve, const DetailView& detail,
                                  const ViewState& view, const PictureStyle& style);

    int width() const { return MetaWidth; }
    int height() const { return metaHeight_; }
    const PictureStyle& style() const { return style_; }
    // In picture units; 0 is the thinnest line the reader draws.
    int penWidth() const { return style_.penWidthItem * 10; }

    // x0, y0, x1, y1, ... of the kept points.
    const std::vector<double>& xy() const { return xy_; }
    int pointCount() const { return static_cast<int>(xy_.size() / 2); }
    // The colour runs over the kept points; consecutive runs share their joining point. Every
    // run has at least two points.
    const std::vector<ColourRun>& runs() const { return runs_; }
    // The closed figure is filled under the line.
    bool filled() const { return filled_; }
    // Every mapped point is a finite double. A file of a curve that is not would hold infinities
    // or stand-ins for them, so no writer writes one.
    bool finite() const { return finite_; }

private:
    static ExactCurve FromPoints(CurvePoints line, const PictureMapping& mapping,
                                 const PictureFit& fit, std::int32_t metaHeight,
                                 const PictureStyle& style);

    std::int32_t metaHeight_ = 0;
    PictureStyle style_;
    std::vector<double> xy_;
    std::vector<ColourRun> runs_;
    bool filled_ = false;
    bool finite_ = true;
};

// Why a writer refused a curve that is not finite(), as the renderer reports it.
inline constexpr const char* NonFiniteCurveReason =
    "the view puts the curve beyond the range of the file's numbers";

} // namespace kelvoran
