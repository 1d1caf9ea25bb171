/*
 * Tests the Generator model: rule values from MakeAttr and MulAttr, the default generator,
 * normalization of GenPoints into UnitPoints relative to the chord from first to last point, and
 * MapGenerator, which lays the unit shape onto a chord A-B under a rule. Normalization puts the
 * ends at (0,0) and (1,0) with y measured to the left of the chord; mapping turns this back, order
 * -1 reversing the shape and side scaling its offsets.
 */
#include "Generator.h"
#include "TestGenerators.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvoran;
using kelvoran::testgen::MakeGenerator;

namespace {

void ExpectPoint(TPointE p, long double x, long double y) {
    EXPECT_EQ(p.x, x) << "x";
    EXPECT_EQ(p.y, y) << "y";
}

} // namespace

TEST(Attr, MakeAttrTakesSideFirst) {
    const TLineAttr a = MakeAttr(-1, 1);
    EXPECT_EQ(a.side, -1);
    EXPECT_EQ(a.order, 1);
}

TEST(Attr, MulAttrIsTheComponentwiseProduct) {
    // Each field is multiplied on its own with no clamping, as 7*-2 and 3*5 show.
    EXPECT_EQ(MulAttr(TLineAttr{-1, 1}, TLineAttr{1, -1}), (TLineAttr{-1, -1}));
    EXPECT_EQ(MulAttr(TLineAttr{-1, -1}, TLineAttr{1, 0}).side, 0);
    EXPECT_EQ(MulAttr(TLineAttr{7, 3}, TLineAttr{-2, 5}), (TLineAttr{-14, 15}));
}

TEST(Generator, DefaultIsTheUnitSegmentWithEveryRuleForwardsLeft) {
    const Generator g = DefaultGenerator();
    EXPECT_EQ(g.GenNo, 1);
    ExpectPoint(g.GenPoints[0], 0, 0);
    ExpectPoint(g.GenPoints[1], 1, 0);
    for (int k = 1; k <= 21; ++k) {
        EXPECT_EQ(g.LineAttr[k], MakeAttr(1, 1)) << k;
    }
    ExpectPoint(g.UnitPoints[0], 0, 0);
    ExpectPoint(g.UnitPoints[1], 1, 0);
}

TEST(Generator, InitTouchesNeitherHigherPointsNorUnitPoints) {
    Generator g;
    // Points beyond the default's two, and the unit points, must survive InitGenerator.
    g.GenPoints[2] = PointE(5, 6);
    g.UnitPoints[0] = PointE(7, 8);
    InitGenerator(g);
    ExpectPoint(g.GenPoints[2], 5, 6);
    ExpectPoint(g.UnitPoints[0], 7, 8);
}

TEST(Generator, NormalizesRelativeToTheChord) {
    // (0,0),(1,1),(0,2): the chord points up, so a bend to its right has negative y.
    Generator up = MakeGenerator({{0, 0}, {1, 1}, {0, 2}}, {{1, 1}, {1, 1}});
    ExpectPoint(up.UnitPoints[0], 0, 0);
    ExpectPoint(up.UnitPoints[1], 0.5L, -0.5L);
    ExpectPoint(up.UnitPoints[2], 1, 0);
    Generator bent = MakeGenerator({{3, 1}, {4, 3}, {7, 1}}, {{1, 1}, {1, 1}});
    // Chord (4,0), offset (1,2): 4/16 = 0.25 along and 8/16 = 0.5 to the left.
    ExpectPoint(bent.UnitPoints[1], 0.25L, 0.5L);
    ExpectPoint(bent.UnitPoints[2], 1, 0);
}

TEST(Generator, LastUnitPointIsExactlyOneZero) {
    const TPointE ends[][2] = {{{0.1L, 0.2L}, {0.7L, -0.3L}},
                               {{-1e-7L, 3.3L}, {1e5L / 3, 2.0L / 7}},
                               {{1.0L / 3, 1.0L / 9}, {-2.0L / 3, 5.0L / 11}}};
    // Awkward ends, yet the last unit point must equal (1,0) exactly, not just nearly.
    for (const auto& e : ends) {
        Generator g = MakeGenerator({e[0], {0.3L, 0.9L}, e[1]}, {{1, 1}, {1, 1}});
        ExpectPoint(g.UnitPoints[0], 0, 0);
        ExpectPoint(g.UnitPoints[2], 1, 0);
    }
}

TEST(Generator, ZeroLengthChordLeavesUnitPointsAsTheyWere) {
    Generator g = MakeGenerator({{3, 1}, {4, 3}, {7, 1}}, {{1, 1}, {1, 1}});
    EXPECT_TRUE(HasUsableChord(g));
    g.GenPoints[2] = g.GenPoints[0];
    EXPECT_FALSE(HasUsableChord(g));
    // With no usable chord NormalizeGenerator returns false and keeps the previous unit points.
    EXPECT_FALSE(NormalizeGenerator(g));
    ExpectPoint(g.UnitPoints[1], 0.25L, 0.5L);
    ExpectPoint(g.UnitPoints[2], 1, 0);
}

TEST(Generator, MapGeneratorLaysTheShapeByRule) {
    const Generator g = MakeGenerator({{3, 1}, {4, 3}, {7, 1}}, {{1, 1}, {1, 1}});
    struct Case {
        int order, side;
        TPointE mid;
    };
    // Unit midpoint (0.25, 0.5) on chord (0,0)-(4,0): forward gives (1,2), side -1 flips the
    // offset; order -1 takes 1 - 0.25 = 0.75 along and flips the offset, giving (3,-2), and side
    // -1 flips it back to (3,2).
    const Case cases[] = {{1, 1, {1, 2}}, {1, -1, {1, -2}}, {-1, 1, {3, -2}}, {-1, -1, {3, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.order << "," << c.side);
        PointArray out;
        MapGenerator(g, PointE(0, 0), PointE(4, 0), MakeAttr(c.side, c.order), out.data());
        ExpectPoint(out[0], 0, 0);
        ExpectPoint(out[1], c.mid.x, c.mid.y);
        ExpectPoint(out[2], 4, 0);
    }
    PointArray out;
    // The offset turns with a vertical chord: (1,1) + 0.25*(0,2) + 0.5*(-2,0) = (0, 1.5).
    MapGenerator(g, PointE(1, 1), PointE(1, 3), MakeAttr(1, 1), out.data());
    ExpectPoint(out[0], 1, 1);
    ExpectPoint(out[1], 0, 1.5L);
    ExpectPoint(out[2], 1, 3);
}

TEST(Generator, OrdersOtherThanMinusOneRunForwards) {
    const Generator g = MakeGenerator({{3, 1}, {4, 3}, {7, 1}}, {{1, 1}, {1, 1}});
    // Only -1 reverses; every other order, 0 included, maps as order 1 does.
    for (int order : {0, 2, -2, 7}) {
        PointArray out;
        MapGenerator(g, PointE(0, 0), PointE(4, 0), MakeAttr(1, order), out.data());
        ExpectPoint(out[0], 0, 0);
        ExpectPoint(out[1], 1, 2);
        ExpectPoint(out[2], 4, 0);
    }
}

TEST(Generator, SideScalesThePerpendicularOffsets) {
    const Generator g = MakeGenerator({{3, 1}, {4, 3}, {7, 1}}, {{1, 1}, {1, 1}});
    PointArray out;
    // Side 3 triples the offset, 3 * 0.5 * 4 = 6, while the along coordinate stays 1.
    MapGenerator(g, PointE(0, 0), PointE(4, 0), MakeAttr(3, 1), out.data());
    ExpectPoint(out[1], 1, 6);
}

TEST(Generator, MapOntoOwnChordReproducesThePoints) {
    Generator g = MakeGenerator({{0.1L, 0.2L}, {0.35L, 0.9L}, {-0.4L, 1.7L}, {0.7L, -0.3L}},
                                {{1, 1}, {1, 1}, {1, 1}});
    PointArray out;
    MapGenerator(g, g.GenPoints[0], g.GenPoints[3], MakeAttr(1, 1), out.data());
    for (int i = 0; i <= 3; ++i) {
        // The round trip is compared as doubles within 1e-15, not exactly.
        EXPECT_NEAR(static_cast<double>(out[i].x), static_cast<double>(g.GenPoints[i].x), 1e-15);
        EXPECT_NEAR(static_cast<double>(out[i].y), static_cast<double>(g.GenPoints[i].y), 1e-15);
    }
}

TEST(Generator, MapWithEqualEndsGivesCopiesOfA) {
    const Generator g = MakeGenerator({{3, 1}, {4, 3}, {7, 1}}, {{1, 1}, {1, 1}});
    PointArray out;
    // A chord of no length scales everything to zero, so each point is A.
    MapGenerator(g, PointE(2, 5), PointE(2, 5), MakeAttr(1, -1), out.data());
    for (int i = 0; i <= 2; ++i) {
        ExpectPoint(out[i], 2, 5);
    }
}

TEST(Generator, MapOntoItsOwnPointsWritesNothingBeyondGenNo) {
    Generator g = MakeGenerator({{3, 1}, {4, 3}, {7, 1}}, {{1, 1}, {1, 1}});
    g.GenPoints[3] = PointE(99, 98);
    // A and B come from the array that is written: they are copied first.
    MapGenerator(g, g.GenPoints[0], PointE(7, 5), MakeAttr(1, 1), g.GenPoints.data());
    ExpectPoint(g.GenPoints[0], 3, 1);
    ExpectPoint(g.GenPoints[2], 7, 5);
    // Index 3 lies past GenNo 2 and must keep its marker.
    ExpectPoint(g.GenPoints[3], 99, 98);
}
