#include "PictureFit.h"

#include <cmath>

namespace kelvoran {

PictureFit ComputePictureFit(const Tpolyline& line, const ViewState& view, bool fit) {
    if (!fit) {
        return PictureFit{};
    }
    const TPointE A = WorldToMeta(view, PointE(line.Lx, line.Ly));
    const TPointE B = WorldToMeta(view, PointE(line.Hx, line.Hy));
    // The equality tests look at the world bounds, the factors at the metafile extents.
    const long double fx =
        line.Lx == line.Hx ? 1.0L : static_cast<long double>(MetaWidth) / std::fabs(B.x - A.x);
    const long double fy = line.Ly == line.Hy
                               ? 1.0L
                               : static_cast<long double>(view.MetaHeight) / std::fabs(B.y - A.y);
    long double f = fx > fy ? fy : fx;
    f = f * 0.95L;
    PictureFit r;
    r.f = f;
    r.ox = (static_cast<long double>(MetaWidth) - f * (A.x + B.x)) / 2;
    r.oy = (static_cast<long double>(view.MetaHeight) - f * (A.y + B.y)) / 2;
    return r;
}

} // namespace kelvoran
