#include "ExactCurve.h"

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
    return c;
}

} // namespace kelvoran
