#include "ExactCurve.h"

#include "PictureFit.h"

#include <cmath>

namespace kelvoran {

ExactCurve ExactCurve::Build(const Tpolyline& line, const ViewState& view,
                             const PictureStyle& style) {
    ExactCurve c;
    c.metaHeight_ = view.MetaHeight;
    c.style_ = style;
    const int last = line.lastPOintNo;
    if (last < 1) {
        return c;
    }
    const std::vector<ColourRun> runs = ColourRunsAlong(line, style);
    const PictureFit fit = ComputePictureFit(line, view, style.fit);
    const bool fitted = fit.f != 1 || fit.ox != 0 || fit.oy != 0;

    // The same operations in the same order as the picture's own conversion, so the files and
    // the picture agree before the picture rounds.
    const long double cx = view.CenterE.x;
    const long double cy = view.CenterE.y;
    const long double scale = view.Scale;
    const long double negScale = -view.Scale;
    const long double centerX = view.Center.X;
    const long double centerY = view.Center.Y;
    const long double mscale = view.Mscale;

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
