#include "SnapLattice.h"

#include <cmath>

namespace kelvoran {

namespace {

long double RowHeight(int n) {
    return std::sqrt(3.0L) / (2 * static_cast<long double>(n));
}

long double SquaredDistance(TPointE a, TPointE b) {
    const long double dx = a.x - b.x;
    const long double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

TPointE LatticeNode(const SnapLattice& lattice, long double k, long double j) {
    const long double n = lattice.n;
    if (lattice.kind == SnapLattice::Kind::Square) {
        return PointE(k / n, j / n);
    }
    return PointE(k / (2 * n), j * std::sqrt(3.0L) / (2 * n));
}

TPointE NearestLatticeNode(const SnapLattice& lattice, TPointE p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || lattice.n <= 0) {
        return p;
    }
    const long double n = lattice.n;
    if (lattice.kind == SnapLattice::Kind::Square) {
        return LatticeNode(lattice, std::nearbyint(p.x * n), std::nearbyint(p.y * n));
    }
    // The nearest node lies in one of the two rows around p; the rows beside those are looked
    // at as well, which costs little and needs no argument about rounding at a row's edge.
    const long double below = std::floor(p.y / RowHeight(lattice.n));
    TPointE best = p;
    long double bestDistance = INFINITY;
    for (long double j = below - 1; j <= below + 2; ++j) {
        // Columns of this row: k with the parity of j, nearest to 2n*x.
        const long double parity = std::fmod(std::fabs(j), 2);
        const long double k = 2 * std::nearbyint((2 * n * p.x - parity) / 2) + parity;
        for (long double dk = -2; dk <= 2; dk += 2) {
            const TPointE node = LatticeNode(lattice, k + dk, j);
            const long double d = SquaredDistance(node, p);
            if (d < bestDistance) {
                bestDistance = d;
                best = node;
            }
        }
    }
    return best;
}

} // namespace kelvoran
