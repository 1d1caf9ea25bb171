#pragma once

#include "PointE.h"

namespace kelvoran {

// The nodes a dragged point snaps to. Square: (i/n, j/n). Triangular (equilateral triangles,
// one side along the x axis): rows y = j*sqrt(3)/(2n), and in row j the nodes
// x = k/(2n) with k of the same parity as j, that is i/n on even rows and (i + 1/2)/n on odd
// ones. Every coordinate comes from that formula in long double, so a snapped point equals the
// same point typed as an expression (the Koch point (1/2, sqrt(3)/6) is row 2 of n = 6).
struct SnapLattice {
    enum class Kind { Square, Triangular };

    static constexpr int MinDivisions = 2;
    static constexpr int MaxDivisions = 12;
    static constexpr int DefaultDivisions = 8; // the eighths the editor draws as its grid

    Kind kind = Kind::Square;
    int n = DefaultDivisions;

    bool isDefault() const { return kind == Kind::Square && n == DefaultDivisions; }
    friend bool operator==(const SnapLattice&, const SnapLattice&) = default;
};

// The node at (column k, row j) in the lattice's own numbering: square k/n, j/n; triangular
// k/(2n), j*sqrt(3)/(2n) (k and j of the same parity).
TPointE LatticeNode(const SnapLattice& lattice, long double k, long double j);

// The node nearest to p; of equally near ones always the same one for the same p. A point that
// is not finite is returned as it is.
TPointE NearestLatticeNode(const SnapLattice& lattice, TPointE p);

} // namespace kelvoran
