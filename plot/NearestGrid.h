#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kelvoran {

struct PlotPoint {
    double x, y;
};

inline double Distance(PlotPoint a, PlotPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Points on a grid of about two points per cell, so that the nearest one still free is found by
// looking at the rings of cells round a point until no nearer point can lie further out. Points
// found taken are dropped from their cells as they are met.
class NearestGrid {
public:
    explicit NearestGrid(const std::vector<PlotPoint>& points) : points_(points) {
        double lx = std::numeric_limits<double>::infinity(), ly = lx, hx = -lx, hy = -lx;
        for (const PlotPoint& p : points) {
            lx = std::min(lx, p.x);
            ly = std::min(ly, p.y);
            hx = std::max(hx, p.x);
            hy = std::max(hy, p.y);
        }
        side_ = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(points.size()) / 2)), 1,
                           1024);
        lx_ = lx;
        ly_ = ly;
        cellW_ = std::max((hx - lx) / side_, std::numeric_limits<double>::min());
        cellH_ = std::max((hy - ly) / side_, std::numeric_limits<double>::min());
        cells_.resize(static_cast<std::size_t>(side_) * side_);
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            cells_[cellOf(points[i])].push_back(i);
        }
    }

    // The index of the nearest point p for which isFree(index) holds (the lowest index among
    // equally near ones), or -1 when none is.
    template <class IsFree> int nearest(PlotPoint p, IsFree isFree) {
        const int cx = column(p.x), cy = row(p.y);
        int best = -1;
        double bestDistance = std::numeric_limits<double>::infinity();
        const double cell = std::min(cellW_, cellH_);
        for (int r = 0; r <= side_; ++r) {
            // Every point in ring r or beyond lies at least r - 1 cells away.
            if (best >= 0 && bestDistance <= (r - 1) * cell) {
                break;
            }
            for (int y = cy - r; y <= cy + r; ++y) {
                if (y < 0 || y >= side_) {
                    continue;
                }
                const bool wholeRow = y == cy - r || y == cy + r;
                for (int x = cx - r; x <= cx + r; x += wholeRow ? 1 : 2 * r) {
                    if (x >= 0 && x < side_) {
                        visit(cells_[static_cast<std::size_t>(y) * side_ + x], p, isFree, best,
                              bestDistance);
                    }
                    if (r == 0) {
                        break;
                    }
                }
            }
        }
        return best;
    }

private:
    int column(double x) const {
        return std::clamp(static_cast<int>((x - lx_) / cellW_), 0, side_ - 1);
    }
    int row(double y) const {
        return std::clamp(static_cast<int>((y - ly_) / cellH_), 0, side_ - 1);
    }
    std::size_t cellOf(PlotPoint p) const {
        return static_cast<std::size_t>(row(p.y)) * side_ + column(p.x);
    }
    template <class IsFree>
    void visit(std::vector<int>& cell, PlotPoint p, IsFree& isFree, int& best,
               double& bestDistance) {
        for (std::size_t k = 0; k < cell.size();) {
            const int i = cell[k];
            if (!isFree(i)) {
                cell[k] = cell.back();
                cell.pop_back();
                continue;
            }
            const double d = Distance(p, points_[i]);
            if (d < bestDistance || (d == bestDistance && i < best)) {
                bestDistance = d;
                best = i;
            }
            ++k;
        }
    }

    const std::vector<PlotPoint>& points_;
    std::vector<std::vector<int>> cells_;
    int side_ = 1;
    double lx_ = 0, ly_ = 0, cellW_ = 1, cellH_ = 1;
};

} // namespace kelvoran
