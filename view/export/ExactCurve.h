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
// With rounded corners (CornerRounding.h) the kept points stay as they are, and each corner
// between them carries the curve that replaces it; the writers draw the line through
// tracePath, which the plotter's drawings do not (they keep the corners sharp).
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

    // Some corner is rounded: the writers draw the path by tracePath then.
    bool rounded() const { return !corners_.empty(); }
    // The path through kept points first..last (first < last) as the writers draw it: a move to
    // its start, then lines to a point and quadratic curves (control point, end point). A
    // rounded corner at either end is cut at the middle of its curve, where the run before or
    // after it takes over, and a closed curve starts and ends at the middle of its closing
    // corner's curve. Without rounded corners, a move to the first point and lines to the
    // others.
    template <typename Move, typename Line, typename Quad>
    void tracePath(int first, int last, Move move, Line line, Quad quad) const;

private:
    static ExactCurve FromPoints(CurvePoints line, const PictureMapping& mapping,
                                 const PictureFit& fit, std::int32_t metaHeight,
                                 const PictureStyle& style);

    // A corner's curve in picture units: from entry, the kept point as its control, to exit.
    struct CornerCut {
        bool rounded = false;
        double entryX = 0, entryY = 0, exitX = 0, exitY = 0;
        double middleX = 0, middleY = 0;
    };
    void roundCorners(double fraction, const TPointE* points, const std::vector<int>& origins,
                      const PointMapper& map);
    // Kept point i's corner when the path through it is rounded there: an interior point, or
    // either end of a closed curve.
    const CornerCut* cornerAt(int i) const {
        return corners_.empty() || !corners_[i].rounded ? nullptr : &corners_[i];
    }

    std::int32_t metaHeight_ = 0;
    PictureStyle style_;
    std::vector<double> xy_;
    std::vector<ColourRun> runs_;
    bool filled_ = false;
    bool finite_ = true;
    std::vector<CornerCut> corners_; // one per kept point, with rounded corners only
};

template <typename Move, typename Line, typename Quad>
void ExactCurve::tracePath(int first, int last, Move move, Line line, Quad quad) const {
    const auto x = [this](int i) { return xy_[2 * static_cast<std::size_t>(i)]; };
    const auto y = [this](int i) { return xy_[2 * static_cast<std::size_t>(i) + 1]; };
    double atX = 0;
    double atY = 0;
    const auto moveTo = [&](double px, double py) {
        move(px, py);
        atX = px;
        atY = py;
    };
    const auto lineTo = [&](double px, double py) {
        line(px, py);
        atX = px;
        atY = py;
    };
    const auto quadTo = [&](double cx, double cy, double px, double py) {
        quad(cx, cy, px, py);
        atX = px;
        atY = py;
    };
    // A rounded corner starts with a line to its entry, left out where the path is there.
    const auto toEntry = [&](const CornerCut& c) {
        if (c.entryX != atX || c.entryY != atY) {
            lineTo(c.entryX, c.entryY);
        }
    };
    if (const CornerCut* c = cornerAt(first)) {
        moveTo(c->middleX, c->middleY);
        quadTo((x(first) + c->exitX) / 2, (y(first) + c->exitY) / 2, c->exitX, c->exitY);
    } else {
        moveTo(x(first), y(first));
    }
    for (int i = first + 1; i < last; ++i) {
        if (const CornerCut* c = cornerAt(i)) {
            toEntry(*c);
            quadTo(x(i), y(i), c->exitX, c->exitY);
        } else {
            lineTo(x(i), y(i));
        }
    }
    if (const CornerCut* c = cornerAt(last)) {
        toEntry(*c);
        quad((c->entryX + x(last)) / 2, (c->entryY + y(last)) / 2, c->middleX, c->middleY);
    } else {
        line(x(last), y(last));
    }
}

// Why a writer refused a curve that is not finite(), as the renderer reports it.
inline constexpr const char* NonFiniteCurveReason =
    "the view puts the curve beyond the range of the file's numbers";

} // namespace kelvoran
