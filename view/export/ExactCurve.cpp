#include "ExactCurve.h"

#include "CornerRounding.h"
#include "PictureFit.h"

#include <cmath>

namespace kelvoran {

ExactCurve ExactCurve::Build(const Tpolyline& line, const ViewState& view,
                             const PictureStyle& style) {
    return FromPoints(CurvePoints{line.LinePoints.data(), line.lastPOintNo},
                      PictureMapping::Of(view), ComputePictureFit(line, view, style.fit),
                      view.MetaHeight, style);
}

ExactCurve ExactCurve::BuildDetail(const DetailCurve& curve, const DetailView& detail,
                                   const ViewState& view, const PictureStyle& style) {
    // Mapped as the detail picture maps them.
    const PictureMapping mapping = PictureMapping::OfDetail(detail, view);
    return FromPoints(CurvePoints{curve.offsets.data(), static_cast<int>(curve.offsets.size()) - 1},
                      mapping, PictureFit{}, view.MetaHeight, style);
}

ExactCurve ExactCurve::FromPoints(CurvePoints line, const PictureMapping& mapping,
                                  const PictureFit& fit, std::int32_t metaHeight,
                                  const PictureStyle& style) {
    ExactCurve c;
    c.metaHeight_ = metaHeight;
    c.style_ = style;
    const int last = line.lastPOintNo;
    if (last < 1) {
        return c;
    }
    const std::vector<ColourRun> runs = ColourRunsAlong(line, style);
    // The same mapping as the picture's own conversion, so the files and the picture agree
    // before the picture rounds.
    const PointMapper map(mapping, fit);

    c.xy_.reserve(static_cast<std::size_t>(last + 1) * 2);
    // Where each kept point comes from, for the corners' curves.
    const bool rounding = style.cornerRounding > 0;
    std::vector<int> origins;
    std::size_t runNo = 0;
    ColourRun kept{0, 0, runs.empty() ? 0u : runs[0].color};
    for (int i = 0; i <= last; ++i) {
        const TPointE p = map(line.LinePoints[i]);
        // A long double beyond the double range turns infinite here, so the check comes after
        // the conversion. Such points become 0, as the picture's conversion to integers makes
        // them, and the curve is marked.
        double x = static_cast<double>(p.x);
        double y = static_cast<double>(p.y);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            c.finite_ = false;
            x = std::isfinite(x) ? x : 0.0;
            y = std::isfinite(y) ? y : 0.0;
        }
        const std::size_t n = c.xy_.size();
        if (n == 0 || c.xy_[n - 2] != x || c.xy_[n - 1] != y) {
            c.xy_.push_back(x);
            c.xy_.push_back(y);
            if (rounding) {
                origins.push_back(i);
            }
        }
        // A run ends at its last point; what was kept of it becomes one run if it still has a
        // segment, and the next run starts from the same kept point.
        if (runNo < runs.size() && i == runs[runNo].last) {
            kept.last = static_cast<int>(c.xy_.size() / 2) - 1;
            if (kept.last > kept.first) {
                c.runs_.push_back(kept);
            }
            ++runNo;
            kept = ColourRun{kept.last, kept.last, runNo < runs.size() ? runs[runNo].color : 0u};
        }
    }
    c.filled_ = style.fill && IsClosedFigure(line) && c.pointCount() >= 3;
    if (rounding && c.finite_) {
        c.roundCorners(style.cornerRounding, line.LinePoints, origins, map);
    }
    return c;
}

void ExactCurve::roundCorners(double fraction, const TPointE* points,
                              const std::vector<int>& origins, const PointMapper& map) {
    const int n = pointCount() - 1;
    if (n < 2) {
        return;
    }
    // Each corner is rounded where the picture rounds it, in the curve's own coordinates, and
    // its curve mapped as the points are: both see the same corners, straight or not.
    auto cut = [&](int before, int at, int after) {
        CornerCut c;
        const auto r = RoundCorner(points[origins[before]], points[origins[at]],
                                   points[origins[after]], fraction);
        if (r) {
            const TPointE entry = map(r->entry);
            const TPointE exit = map(r->exit);
            const TPointE middle = map(MiddleOf(*r));
            c = CornerCut{true,
                          static_cast<double>(entry.x),
                          static_cast<double>(entry.y),
                          static_cast<double>(exit.x),
                          static_cast<double>(exit.y),
                          static_cast<double>(middle.x),
                          static_cast<double>(middle.y)};
        }
        return c;
    };
    corners_.assign(static_cast<std::size_t>(n) + 1, CornerCut{});
    bool any = false;
    for (int i = 1; i < n; ++i) {
        corners_[i] = cut(i - 1, i, i + 1);
        any = any || corners_[i].rounded;
    }
    // A closed curve turns at its first point too; both of its ends are that corner.
    const bool closed = n >= 3 && xy_[0] == xy_[2 * n] && xy_[1] == xy_[2 * n + 1];
    if (closed) {
        corners_[0] = cut(n - 1, 0, 1);
        corners_[n] = corners_[0];
        any = any || corners_[0].rounded;
    }
    if (!any) {
        corners_.clear();
    }
}

} // namespace kelvoran
