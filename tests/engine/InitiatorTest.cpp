#include "Initiator.h"
#include "BuildCurve.h"
#include "BuildFigure.h"
#include "Expansion.h"
#include "TestGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

using namespace kelvoran;
using kelvoran::testgen::MakeGenerator;
using kelvoran::testgen::ThreeSegments;

namespace {

struct Pt {
    long double x, y;
};

const Generator kTent = MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {{1, 1}, {1, 1}});

FigureSettings Sides(int n, bool inward = false) {
    FigureSettings f;
    f.initiatorSides = n;
    f.initiatorInward = inward;
    return f;
}

// Twice the signed area of the closed polygon through the points (positive anticlockwise).
long double TwiceSignedArea(const std::vector<Pt>& p) {
    long double sum = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        sum += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    }
    return sum;
}

class InitiatorTest : public ::testing::Test {
protected:
    std::unique_ptr<Tpolyline> figure = std::make_unique<Tpolyline>();
    std::unique_ptr<Tpolyline> single = std::make_unique<Tpolyline>();
};

} // namespace

TEST(InitiatorCornersTest, SquareCornersAreExactOnBothSides) {
    const auto out = MakeInitiatorCorners(PointE(0, 0), PointE(1, 0), 4, false);
    const auto in = MakeInitiatorCorners(PointE(0, 0), PointE(1, 0), 4, true);
    const std::vector<Pt> wantOut = {{0, 0}, {1, 0}, {1, -1}, {0, -1}, {0, 0}};
    const std::vector<Pt> wantIn = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int k = 0; k <= 4; ++k) {
        EXPECT_EQ(out[k].x, wantOut[k].x) << k;
        EXPECT_EQ(out[k].y, wantOut[k].y) << k;
        EXPECT_EQ(in[k].x, wantIn[k].x) << k;
        EXPECT_EQ(in[k].y, wantIn[k].y) << k;
    }
}

TEST(InitiatorCornersTest, ChordThereAndBack) {
    const auto c = MakeInitiatorCorners(PointE(2, 1), PointE(4, 3), 2, false);
    EXPECT_EQ(c[1].x, 4.0L);
    EXPECT_EQ(c[1].y, 3.0L);
    EXPECT_EQ(c[2].x, 2.0L);
    EXPECT_EQ(c[2].y, 1.0L);
}

// Every regular polygon: sides of the chord's length, closed exactly, clockwise (on the chord's
// right) unless inward, with the area n / (4 tan(pi / n)) of a unit-sided regular n-gon.
TEST(InitiatorCornersTest, RegularPolygonsLieOnTheChordsRight) {
    for (int n = 3; n <= MaxInitiatorSides; ++n) {
        for (bool inward : {false, true}) {
            const auto c = MakeInitiatorCorners(PointE(0, 0), PointE(1, 0), n, inward);
            std::vector<Pt> pts;
            for (int k = 0; k <= n; ++k) {
                pts.push_back({c[k].x, c[k].y});
            }
            EXPECT_EQ(c[n].x, 0.0L);
            EXPECT_EQ(c[n].y, 0.0L);
            for (int k = 0; k < n; ++k) {
                const long double len = std::hypot(c[k + 1].x - c[k].x, c[k + 1].y - c[k].y);
                EXPECT_NEAR(static_cast<double>(len), 1.0, 1e-15) << n << " side " << k;
            }
            const long double area = n / (4 * std::tan(std::numbers::pi_v<long double> / n));
            const long double signedArea = TwiceSignedArea(pts) / 2;
            EXPECT_NEAR(static_cast<double>(signedArea), inward ? area : -area, 1e-15)
                << n << (inward ? " inward" : " outward");
        }
    }
}

// The tent on a square: each side's bump lies outside the square, on the left of its travel.
TEST_F(InitiatorTest, TentOnSquareHandWorked) {
    BuildFigure(kTent, Sides(4), 1, *figure);
    const std::vector<Pt> want = {{0, 0},        {0.5L, 0.5L},   {1, 0},
                                  {1.5L, -0.5L}, {1, -1},        {0.5L, -1.5L},
                                  {0, -1},       {-0.5L, -0.5L}, {0, 0}};
    ASSERT_EQ(figure->lastPOintNo + 1, static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(figure->LinePoints[i].x, want[i].x) << i;
        EXPECT_EQ(figure->LinePoints[i].y, want[i].y) << i;
    }
    EXPECT_EQ(figure->Lx, -0.5L);
    EXPECT_EQ(figure->Hx, 1.5L);
    EXPECT_EQ(figure->Ly, -1.5L);
    EXPECT_EQ(figure->Hy, 0.5L);
}

TEST_F(InitiatorTest, TwinTentHandWorked) {
    BuildFigure(kTent, Sides(2), 1, *figure);
    const std::vector<Pt> want = {{0, 0}, {0.5L, 0.5L}, {1, 0}, {0.5L, -0.5L}, {0, 0}};
    ASSERT_EQ(figure->lastPOintNo + 1, static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(figure->LinePoints[i].x, want[i].x) << i;
        EXPECT_EQ(figure->LinePoints[i].y, want[i].y) << i;
    }
}

// For every initiator: N x segments + 1 points, the first side bit-identical to the single
// curve, the last point exactly the first.
TEST_F(InitiatorTest, PointCountsClosureAndFirstSide) {
    const Generator g = ThreeSegments();
    for (int n = 1; n <= MaxInitiatorSides; ++n) {
        for (int depth : {1, 3, 6}) {
            for (bool inward : {false, true}) {
                BuildFigure(g, Sides(n, inward), depth, *figure);
                BuildCurve(g, depth, *single);
                const int segments = CountSegments(g, depth);
                ASSERT_EQ(figure->lastPOintNo, n * segments) << n << " depth " << depth;
                for (int i = 0; i <= single->lastPOintNo; ++i) {
                    ASSERT_EQ(figure->LinePoints[i].x, single->LinePoints[i].x) << n << " " << i;
                    ASSERT_EQ(figure->LinePoints[i].y, single->LinePoints[i].y) << n << " " << i;
                }
                const TPointE& last = figure->LinePoints[figure->lastPOintNo];
                if (n >= 2) {
                    EXPECT_EQ(last.x, figure->LinePoints[0].x) << n;
                    EXPECT_EQ(last.y, figure->LinePoints[0].y) << n;
                }
            }
        }
    }
}

// The fast figure against the plain recursion, bit for bit, on both sides of the chord, for a
// generator with backwards, mirrored and straight segments.
TEST_F(InitiatorTest, FastFigureEqualsTheReference) {
    const Generator g =
        MakeGenerator({{0.1L, 0.2L}, {0.3L, 0.5L}, {0.6L, 0.1L}, {0.7L, 0.4L}, {1.3L, -0.2L}},
                      {{1, 1}, {-1, 1}, {1, -1}, {1, 0}});
    for (int n = 1; n <= MaxInitiatorSides; ++n) {
        for (int depth : {0, 1, 4, 7}) {
            for (bool inward : {false, true}) {
                BuildFigure(g, Sides(n, inward), depth, *figure);
                BuildFigureReference(g, Sides(n, inward), depth, *single);
                ASSERT_EQ(figure->lastPOintNo, single->lastPOintNo) << n << " depth " << depth;
                int differing = 0;
                for (int i = 0; i <= single->lastPOintNo; ++i) {
                    differing += figure->LinePoints[i].x != single->LinePoints[i].x ||
                                 figure->LinePoints[i].y != single->LinePoints[i].y;
                }
                EXPECT_EQ(differing, 0) << n << " sides, depth " << depth;
                EXPECT_EQ(figure->Lx, single->Lx);
                EXPECT_EQ(figure->Hy, single->Hy);
            }
        }
    }
}

// Large sides, which the fast expansion splits between threads, and a figure cut at capacity.
TEST_F(InitiatorTest, FastFigureEqualsTheReferenceNearCapacity) {
    const Generator g = testgen::ZigZag(4);
    for (int n : {2, 3, 4}) {
        BuildFigure(g, Sides(n), 8, *figure);
        BuildFigureReference(g, Sides(n), 8, *single);
        ASSERT_EQ(figure->lastPOintNo, single->lastPOintNo) << n;
        int differing = 0;
        for (int i = 0; i <= single->lastPOintNo; ++i) {
            differing += figure->LinePoints[i].x != single->LinePoints[i].x ||
                         figure->LinePoints[i].y != single->LinePoints[i].y;
        }
        EXPECT_EQ(differing, 0) << n;
    }
}

TEST_F(InitiatorTest, DepthsAreOfferedForTheWholeFigure) {
    // Four replaced segments: 65536 at depth 8, 262144 at depth 9.
    const Generator koch = MakeGenerator({{0, 0}, {0.25L, 0}, {0.5L, 0.25L}, {0.75L, 0}, {1, 0}},
                                         {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    struct Case {
        int sides, depth;
        bool enabled;
    } cases[] = {{1, 8, true}, {3, 8, true},  {4, 8, false}, {1, 9, false},
                 {2, 7, true}, {12, 7, true}, {12, 8, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(FigureDepthEnabled(koch, Sides(c.sides), c.depth), c.enabled)
            << c.sides << " sides, depth " << c.depth;
    }
    for (int d = 1; d <= MaxDepth; ++d) {
        EXPECT_EQ(FigureDepthEnabled(koch, Sides(1), d), DepthEnabled(koch, d)) << d;
    }
}

TEST_F(InitiatorTest, FigureBeyondCapacityKeepsTheFirstPoints) {
    const Generator g = ThreeSegments();
    // 3^11 = 177147 segments per side: the second side runs out of room.
    BuildFigure(g, Sides(2), 11, *figure);
    EXPECT_EQ(figure->lastPOintNo, CurveCapacity - 1);
    EXPECT_TRUE(figure->Perror);
    BuildCurve(g, 11, *single);
    EXPECT_EQ(figure->LinePoints[177147].x, single->LinePoints[177147].x);
}

namespace {

bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

} // namespace

// Sides written in place, each after the one before, and the closing point left out of the box
// and set afterwards: every bit of every point, the count, the error flag and all four bounds
// are the plain recursion's, whether the figure closes, is cut at the capacity or ends exactly
// at it - and whatever the buffer held before.
TEST_F(InitiatorTest, FigureInPlaceKeepsEveryBitOfTheReference) {
    struct Case {
        const char* name;
        Generator g;
        int sides;
        int depth;
        bool inward;
    };
    const Generator zigzag = testgen::ZigZag(4);
    // Two sides of 10^5 segments: 200 001 points, the buffer's capacity exactly.
    const Generator ten = testgen::ZigZag(10);
    // Its corners are the box's extremes: the closing point is one of them.
    const Generator square = MakeGenerator({{0, 0}, {1, 0}}, {{1, 0}});
    const Generator lopsided =
        MakeGenerator({{0.1L, 0.2L}, {0.3L, 0.5L}, {0.6L, 0.1L}, {0.7L, 0.4L}, {1.3L, -0.2L}},
                      {{1, 1}, {-1, 1}, {1, -1}, {1, 0}});
    const Case cases[] = {
        {"square", square, 4, 3, false},        {"square inward", square, 4, 5, true},
        {"tent", kTent, 3, 10, false},          {"tent inward", kTent, 5, 12, true},
        {"zigzag", zigzag, 3, 8, false},        {"zigzag cut", zigzag, 4, 8, false},
        {"zigzag twelve", zigzag, 12, 6, true}, {"lopsided", lopsided, 7, 6, false},
        {"lopsided cut", lopsided, 3, 9, true}, {"three", ThreeSegments(), 6, 8, false},
        {"exactly full", ten, 2, 5, false},     {"ten cut", ten, 3, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool stale : {false, true}) {
            figure->Perror = stale;
            single->Perror = stale;
            BuildFigure(c.g, Sides(c.sides, c.inward), c.depth, *figure);
            BuildFigureReference(c.g, Sides(c.sides, c.inward), c.depth, *single);
            ASSERT_EQ(figure->lastPOintNo, single->lastPOintNo);
            EXPECT_EQ(figure->Perror, single->Perror);
            int differing = 0;
            for (int i = 0; i <= single->lastPOintNo; ++i) {
                differing += !SameBits(figure->LinePoints[i].x, single->LinePoints[i].x) ||
                             !SameBits(figure->LinePoints[i].y, single->LinePoints[i].y);
            }
            EXPECT_EQ(differing, 0);
            EXPECT_TRUE(SameBits(figure->Lx, single->Lx));
            EXPECT_TRUE(SameBits(figure->Hx, single->Hx));
            EXPECT_TRUE(SameBits(figure->Ly, single->Ly));
            EXPECT_TRUE(SameBits(figure->Hy, single->Hy));
        }
    }
}
