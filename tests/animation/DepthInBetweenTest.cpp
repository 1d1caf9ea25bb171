// The curve growing from one depth into the next.
#include "DepthInBetween.h"
#include "BuildFigure.h"
#include "CurveBuffer.h"
#include "Expansion.h"
#include "Initiator.h"
#include "TestGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kelvoran;
using kelvoran::testgen::MakeGenerator;

namespace {

struct GrowthCase {
    std::string name;
    Generator g;
    int sides;
};

std::vector<GrowthCase> Cases() {
    const long double h = std::sqrt(3.0L) / 6;
    return {
        {"Koch", MakeGenerator({{0, 0}, {1.0L / 3, 0}, {0.5L, h}, {2.0L / 3, 0}, {1, 0}}, {}), 1},
        {"Koch snowflake",
         MakeGenerator({{0, 0}, {1.0L / 3, 0}, {0.5L, h}, {2.0L / 3, 0}, {1, 0}}, {}), 3},
        // A straight segment, a backwards mirrored one and a forwards one.
        {"mixed rules",
         MakeGenerator({{0, 0}, {0.3L, 0}, {0.5L, 0.3L}, {1, 0}},
                       {TLineAttr::Straight(), TLineAttr::Backwards(SideRight),
                        TLineAttr::Forwards(SideLeft)}),
         1},
        {"dragon there and back",
         MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}},
                       {TLineAttr::Forwards(SideLeft), TLineAttr::Forwards(SideRight)}),
         2},
    };
}

bool SameBits(TPointE a, TPointE b) {
    return a.x == b.x && a.y == b.y;
}

// How far p lies from the segment a-b, and whether its foot lies between a and b.
long double OffSegment(TPointE p, TPointE a, TPointE b) {
    const long double dx = b.x - a.x, dy = b.y - a.y;
    const long double length2 = dx * dx + dy * dy;
    const long double u = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    if (u < -1e-15L || u > 1 + 1e-15L) {
        return INFINITY;
    }
    return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

} // namespace

TEST(DepthInBetween, StartsOnTheOldCurveAndEndsAsTheNewOne) {
    auto from = NewCurveBuffer(), to = NewCurveBuffer(), at = NewCurveBuffer();
    for (const GrowthCase& c : Cases()) {
        FigureSettings figure;
        figure.initiatorSides = c.sides;
        for (int depth = 1; depth <= 4; ++depth) {
            SCOPED_TRACE(c.name + " at depth " + std::to_string(depth));
            BuildFigureReference(c.g, figure, depth, *from);
            BuildFigureReference(c.g, figure, depth + 1, *to);
            const std::vector<int> counts = NextLevelCounts(c.g, depth);
            // Counted independently of the rules' walk: segments at this depth and the next.
            ASSERT_EQ(static_cast<int>(counts.size()), CountSegments(c.g, depth));
            int deeper = 0;
            for (int n : counts) {
                deeper += n;
            }
            ASSERT_EQ(deeper, CountSegments(c.g, depth + 1));
            const auto growth = DepthInBetween::Make(*from, *to, counts, c.sides);
            ASSERT_TRUE(growth.has_value());

            // t = 1 is the deeper curve bit for bit.
            growth->At(1, *at);
            ASSERT_EQ(at->lastPOintNo, to->lastPOintNo);
            for (int i = 0; i <= to->lastPOintNo; ++i) {
                ASSERT_TRUE(SameBits(at->LinePoints[i], to->LinePoints[i])) << i;
            }
            // t = 0: every point where it starts; the points where a replacement begins are the
            // shallower curve's own points, the others lie on the segment they replace.
            growth->At(0, *at);
            int j = 0;
            for (int i = 0; i < from->lastPOintNo; ++i) {
                const int count = counts[static_cast<std::size_t>(i) % counts.size()];
                const TPointE a = from->LinePoints[i], b = from->LinePoints[i + 1];
                ASSERT_TRUE(SameBits(at->LinePoints[j], a)) << j;
                for (int k = 1; k < count; ++k) {
                    ASSERT_LT(OffSegment(at->LinePoints[j + k], a, b), 1e-15L) << j + k;
                }
                j += count;
            }
            ASSERT_TRUE(SameBits(at->LinePoints[j], from->LinePoints[from->lastPOintNo]));
            // Half way, every point lies half way along the straight path between its ends.
            growth->At(0.5L, *at);
            for (int i = 0; i <= to->lastPOintNo; ++i) {
                const TPointE s = growth->starts()[i], e = growth->ends()[i];
                const TPointE p = at->LinePoints[i];
                ASSERT_LT(OffSegment(p, s, e), 1e-15L) << i;
                ASSERT_NEAR(static_cast<double>(std::hypot(p.x - s.x, p.y - s.y)),
                            static_cast<double>(std::hypot(e.x - p.x, e.y - p.y)), 1e-15)
                    << i;
            }
        }
    }
}

TEST(DepthInBetween, RefusesCurvesThatDoNotCorrespond) {
    const Generator g = Cases()[0].g;
    FigureSettings figure;
    auto from = NewCurveBuffer(), to = NewCurveBuffer();
    BuildFigureReference(g, figure, 2, *from);
    BuildFigureReference(g, figure, 4, *to);
    EXPECT_FALSE(DepthInBetween::Make(*from, *to, NextLevelCounts(g, 2), 1));
    BuildFigureReference(g, figure, 3, *to);
    EXPECT_FALSE(DepthInBetween::Make(*from, *to, NextLevelCounts(g, 2), 2));
    EXPECT_TRUE(DepthInBetween::Make(*from, *to, NextLevelCounts(g, 2), 1));
    EXPECT_TRUE(NextLevelCounts(g, 0).empty());
}
