#include "ExactCurve.h"

#include "PictureFit.h"

#include <cmath>

namespace kelvoran {

ExactCurve ExactCurve::Build(const Tpolyline& line, const ViewState& view,
                             const PictureStyle& style) {
    const ExactMapping mapping{view.CenterE.x,
                               view.CenterE.y,
                               view.Scale,
                               static_cast<long double>(view.Center.X),
                               static_cast<long double>(view.Center.Y),
                               view.Mscale};
    return FromPoints(CurvePoints{line.LinePoints.data(), line.lastPOintNo}, mapping,
                      ComputePictureFit(line, view, style.fit), view.MetaHeight, style);
}

ExactCurve ExactCurve::BuildDetail(const DetailCurve& curve, const DetailView& detail,
                                   const ViewState& view, const PictureStyle& style) {
    // The detail curve's points are offsets from the view's centre, and the fit is already in
    // the detail view, as the detail picture takes them.
    const ExactMapping mapping{0, 0, detail.scale, detail.centreX, detail.centreY, view.Mscale};
    return FromPoints(CurvePoints{curve.offsets.data(), static_cast<int>(curve.offsets.size()) - 1},
                      mapping, PictureFit{}, view.MetaHeight, style);
}

ExactCurve ExactCurve::FromPoints(CurvePoints line, const ExactMapping& mapping,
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
    const bool fitted = fit.f != 1 || fit.ox != 0 || fit.oy != 0;

    // The same operations in the same order as the picture's own conversion, so the files and
    // the picture agree before the picture rounds.
    const long double cx = mapping.cx;
    const long double cy = mapping.cy;
    const long double scale = mapping.scale;
    const long double negScale = -mapping.scale;
    const long double centerX = mapping.centerX;
    const long double centerY = mapping.centerY;
    const long double mscale = mapping.mscale;

    c.xy_.reserve(static_cast<std::size_t>(last + 1) * 2);
    std::size_t runNo = 0;
    ColourRun kept{0, 0, runs.empty() ? 0u : runs[0].color};
    for (int i = 0; i <= last; ++i) {
        const TPointE& P = line.LinePoints[i];
        long double lx = ((P.x - cx) * scale + centerX) * mscale;
        long double ly = ((P.y - cy) * negScale + centerY) * mscale;
        if (fitted) {
            lx = fit.f * lx + fit.ox;
            ly = fit.f * ly + fit.oy;
        }
        // Infinities and NaN become 0, as the picture's conversion to integers makes them.
        const double x = std::isfinite(lx) ? static_cast<double>(lx) : 0.0;
        const double y = std::isfinite(ly) ? static_cast<double>(ly) : 0.0;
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
