#pragma once

#include <algorithm>

namespace kelvoran {

// Cuts the segment a-b to the rectangle [left, right] x [top, bottom] by its parameter along
// the segment (Liang-Barsky); false when nothing of it is inside. aCut and bCut tell which ends
// moved; an end that did not move keeps its bits.
inline bool CutSegmentToRect(double left, double top, double right, double bottom, double& ax,
                             double& ay, double& bx, double& by, bool& aCut, bool& bCut) {
    double t0 = 0;
    double t1 = 1;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - left, right - ax, ay - top, bottom - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    if (!(t0 <= t1)) {
        return false;
    }
    const double sx = ax;
    const double sy = ay;
    aCut = t0 > 0;
    bCut = t1 < 1;
    if (aCut) {
        ax = sx + t0 * dx;
        ay = sy + t0 * dy;
    }
    if (bCut) {
        bx = sx + t1 * dx;
        by = sy + t1 * dy;
    }
    return true;
}

} // namespace kelvoran
