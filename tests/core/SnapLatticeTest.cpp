/*
 * Checks NearestLatticeNode on square and triangular lattices in three ways: table cases compare
 * both coordinates bit for bit with nodes written from the lattice formula, a seeded random sweep
 * compares the triangular snap with a brute-force search over every node of a patch, and an
 * infinite coordinate is checked to pass through. For a triangular lattice of n divisions the
 * tests place row j at height j·sqrt(3)/(2n) and column k at x = k/(2n), where j and k have the
 * same parity.
 */
#include "SnapLattice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

using namespace kelvoran;

namespace {

// Exact equality rather than a tolerance, so the snap must produce the very long double that the
// formula gives.
void ExpectBitEqual(TPointE p, long double x, long double y, const char* what) {
    EXPECT_EQ(p.x, x) << what << " x";
    EXPECT_EQ(p.y, y) << what << " y";
}

struct SnapCase {
    const char* name;
    SnapLattice lattice;
    TPointE from;
    long double x, y; // the node, written from the lattice's formula here
};

TEST(SnapLatticeTest, SnapsToTheNodeFromTheLatticesFormula) {
    using K = SnapLattice::Kind;
    const long double s3 = std::sqrt(3.0L);
    // Odd row below zero: n = 2 gives h = sqrt3/4, so row -1 is at y = -sqrt3/4, and the odd
    // column -1 of quarters is at x = -1/4.
    const SnapCase cases[] = {
        {"eighths, the default", SnapLattice{}, {0.49L, 0.07L}, 4.0L / 8, 1.0L / 8},
        {"eighths, negative", SnapLattice{}, {-0.2L, -0.3L}, -2.0L / 8, -2.0L / 8},
        {"square thirds", {K::Square, 3}, {0.3L, 0.7L}, 1.0L / 3, 2.0L / 3},
        {"square twelfths", {K::Square, 12}, {0.55L, -0.01L}, 7.0L / 12, 0},
        // The Koch apex: row 2 of n = 6, column 6 of 12.
        {"Koch apex, triangular sixths", {K::Triangular, 6}, {0.51L, 0.3L}, 0.5L, s3 / 6},
        // Row 1 of n = 3 holds the apex too (odd row, half-step columns).
        {"Koch apex, triangular thirds", {K::Triangular, 3}, {0.45L, 0.25L}, 3.0L / 6, s3 / 6},
        {"triangular sixths, a third on the axis",
         {K::Triangular, 6},
         {0.34L, 0.02L},
         4.0L / 12,
         0},
        {"triangular halves, odd row below zero",
         {K::Triangular, 2},
         {-0.3L, -0.4L},
         -1.0L / 4,
         -s3 / 4},
    };
    for (const SnapCase& c : cases) {
        ExpectBitEqual(NearestLatticeNode(c.lattice, c.from), c.x, c.y, c.name);
    }
}

TEST(SnapLatticeTest, TheTriangularSnapIsTheTrueNearestNode) {
    // Against every node of a wide patch, for points spread over it with a fixed seed.
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> coordinate(-1.3, 1.3);
    // The sample points lie in [-1.3, 1.3]. Rows ±4n reach about ±3.46 and columns ±6n reach x =
    // ±3, so the patch holds every sample's nearest node.
    for (int n = SnapLattice::MinDivisions; n <= SnapLattice::MaxDivisions; ++n) {
        const SnapLattice lattice{SnapLattice::Kind::Triangular, n};
        const long double h = std::sqrt(3.0L) / (2 * n);
        for (int trial = 0; trial < 300; ++trial) {
            const TPointE p = PointE(coordinate(random), coordinate(random));
            const TPointE snapped = NearestLatticeNode(lattice, p);
            const long double snappedD =
                (snapped.x - p.x) * (snapped.x - p.x) + (snapped.y - p.y) * (snapped.y - p.y);
            long double bestD = INFINITY;
            for (int j = -4 * n; j <= 4 * n; ++j) {
                for (int k = -6 * n; k <= 6 * n; ++k) {
                    // Skips a column whose parity differs from the row's. Since % can be negative
                    // here, the test is != 0 rather than == 1.
                    if ((k - j) % 2 != 0) {
                        continue;
                    }
                    const long double dx = k / (2.0L * n) - p.x;
                    const long double dy = j * h - p.y;
                    bestD = std::min(bestD, dx * dx + dy * dy);
                }
            }
            // The relative margin allows for rounding in the snap's own arithmetic. ASSERT ends
            // the test at the first failing point.
            ASSERT_LE(snappedD, bestD * (1 + 1e-15L)) << "n " << n << " trial " << trial;
            // And the snapped point is a node: an integer row, a column of the row's parity.
            const long double j = snapped.y / h;
            const long double k = snapped.x * 2 * n;
            ASSERT_NEAR(j, std::nearbyint(j), 1e-12L);
            ASSERT_NEAR(k, std::nearbyint(k), 1e-12L);
            ASSERT_EQ(std::fmod(std::fabs(std::nearbyint(j) - std::nearbyint(k)), 2.0L), 0);
        }
    }
}

// The infinite x comes back unchanged, and y keeps 0.3 rather than moving to the nearest eighth.
TEST(SnapLatticeTest, LeavesPointsThatAreNotFinite) {
    const TPointE p = NearestLatticeNode(SnapLattice{}, PointE(INFINITY, 0.3L));
    EXPECT_TRUE(std::isinf(p.x));
    EXPECT_EQ(p.y, 0.3L);
}

} // namespace
