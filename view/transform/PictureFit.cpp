#include "PictureFit.h"

#include <cmath>
#include <limits>

namespace kelvoran {

CurveExtent CurveExtentOf(const Tpolyline& line) {
    CurveExtent box{line.Lx, line.Hx, line.Ly, line.Hy};
    const bool lowXAtStart = box.Lx == BoxStart;
    const bool highXAtStart = box.Hx == -BoxStart;
    const bool lowYAtStart = box.Ly == BoxStart;
    const bool highYAtStart = box.Hy == -BoxStart;
    if (!(lowXAtStart || highXAtStart || lowYAtStart || highYAtStart)) {
        return box; // every bound is a point of the curve
    }
    // Those bounds again from an open start, so that any point replaces it; a point exactly at
    // the start gives the same bound.
    constexpr long double Open = std::numeric_limits<long double>::infinity();
    CurveExtent found{Open, -Open, Open, -Open};
    for (int i = 0; i <= line.lastPOintNo; ++i) {
        const TPointE& p = line.LinePoints[i];
        if (p.x < found.Lx) {
            found.Lx = p.x;
        }
        if (p.x > found.Hx) {
            found.Hx = p.x;
        }
        if (p.y < found.Ly) {
            found.Ly = p.y;
        }
        if (p.y > found.Hy) {
            found.Hy = p.y;
        }
    }
    // A bound that no point reached (no points, or only NaN) stays at the box's start.
    auto take = [](bool atStart, long double& bound, long double point) {
        if (atStart && std::isfinite(point)) {
            bound = point;
        }
    };
    take(lowXAtStart, box.Lx, found.Lx);
    take(highXAtStart, box.Hx, found.Hx);
    take(lowYAtStart, box.Ly, found.Ly);
    take(highYAtStart, box.Hy, found.Hy);
    return box;
}

PictureFit ComputePictureFit(const Tpolyline& line, const ViewState& view, bool fit) {
    if (!fit) {
        return PictureFit{};
    }
    const CurveExtent box = CurveExtentOf(line);
    const TPointE A = WorldToMeta(view, PointE(box.Lx, box.Ly));
    const TPointE B = WorldToMeta(view, PointE(box.Hx, box.Hy));
    // The equality tests look at the world bounds, the factors at the metafile extents.
    const long double fx =
        box.Lx == box.Hx ? 1.0L : static_cast<long double>(MetaWidth) / std::fabs(B.x - A.x);
    const long double fy =
        box.Ly == box.Hy ? 1.0L : static_cast<long double>(view.MetaHeight) / std::fabs(B.y - A.y);
    long double f = fx > fy ? fy : fx;
    f = f * 0.95L;
    PictureFit r;
    r.f = f;
    r.ox = (static_cast<long double>(MetaWidth) - f * (A.x + B.x)) / 2;
    r.oy = (static_cast<long double>(view.MetaHeight) - f * (A.y + B.y)) / 2;
    return r;
}

} // namespace kelvoran
