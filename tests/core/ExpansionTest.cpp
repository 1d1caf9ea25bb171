/*
 * Exercises the expansion of a generator into a polyline: BuildCurve fills a Tpolyline with the
 * curve at a given depth, while CountSegments and DepthEnabled report how many segments a depth
 * gives and whether it is offered. The Tpolyline keeps points at indices 0 to 200000 only; adding
 * beyond that sets Perror and drops the point without touching the bounds. One heap-allocated
 * buffer is reused across the builds in a test, so each build must reset the point count, while
 * Perror stays set. A local recursive expansion with no early stop serves as the reference that
 * the stopping build must match point for point.
 */
#include "Expansion.h"
#include "BuildCurve.h"
#include "TentCurves.h"
#include "TestGenerators.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kelvoran;
using kelvoran::testgen::MakeGenerator;
using kelvoran::testgen::ZigZag;

namespace {

struct Pt {
    long double x, y;
};

class ExpansionTest : public ::testing::Test {
protected:
    // Reused by every ExpectCurve call within one test.
    std::unique_ptr<Tpolyline> line = std::make_unique<Tpolyline>();

    // lastPOintNo is the index of the last point, so the point count is one more. The expected
    // coordinates are exact binary fractions, so exact equality is used.
    void ExpectCurve(const Generator& g, int depth, const std::vector<Pt>& want) {
        BuildCurve(g, depth, *line);
        ASSERT_EQ(line->lastPOintNo + 1, static_cast<int>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(line->LinePoints[i].x, want[i].x) << "point " << i;
            EXPECT_EQ(line->LinePoints[i].y, want[i].y) << "point " << i;
        }
        EXPECT_FALSE(line->Perror);
    }
};

// kTent peaks at (0.5, 0.5), and both its segments are replaced forwards on the left.
constexpr TLineAttr Left = TLineAttr::Forwards(SideLeft);
const Generator kTent = MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {Left, Left});

} // namespace

TEST_F(ExpansionTest, DefaultGeneratorIsTwoPointsAtEveryDepth) {
    const Generator g = DefaultGenerator();
    for (int d = 0; d <= 16; ++d) {
        ExpectCurve(g, d, {{0, 0}, {1, 0}});
        EXPECT_TRUE(DepthEnabled(g, d));
    }
}

// Depth 2 gives 5 points and depth 3 gives 9, with points 1 and 7 reaching outside x in [0, 1].
TEST_F(ExpansionTest, TentGeneratorForwardsLeft) {
    ExpectCurve(kTent, 2, {{0, 0}, {0, 0.5L}, {0.5L, 0.5L}, {1, 0.5L}, {1, 0}});
    BuildCurve(kTent, 3, *line);
    ASSERT_EQ(line->lastPOintNo, 8);
    EXPECT_EQ(line->LinePoints[1].x, -0.25L);
    EXPECT_EQ(line->LinePoints[1].y, 0.25L);
    EXPECT_EQ(line->LinePoints[7].x, 1.25L);
    EXPECT_EQ(line->LinePoints[7].y, 0.25L);
}

// Depths 0 and 1 both give the generator's own three points.
TEST_F(ExpansionTest, DepthZeroIsTheGeneratorItself) {
    ExpectCurve(kTent, 0, {{0, 0}, {0.5L, 0.5L}, {1, 0}});
    ExpectCurve(kTent, 1, {{0, 0}, {0.5L, 0.5L}, {1, 0}});
}

// The first segment is always {1, 1}; only the second segment's order and side come from the
// table.
TEST_F(ExpansionTest, TentCurvesAtDepthThree) {
    for (const testdata::TentCurve& c : testdata::TentCurves()) {
        SCOPED_TRACE(c.name);
        const Generator g =
            MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {{1, 1}, {c.order, c.side}});
        std::vector<Pt> want;
        for (auto [x, y] : c.depth3) {
            want.push_back({x, y});
        }
        ExpectCurve(g, 3, want);
    }
}

TEST_F(ExpansionTest, MirroredAndBackwardsAgreeAtDepthTwo) {
    const Generator mirrored =
        MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {Left, TLineAttr::Forwards(SideRight)});
    const Generator backwards =
        MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {Left, TLineAttr::Backwards(SideLeft)});
    const std::vector<Pt> depth2 = {{0, 0}, {0, 0.5L}, {0.5L, 0.5L}, {0.5L, 0}, {1, 0}};
    ExpectCurve(mirrored, 2, depth2);
    ExpectCurve(backwards, 2, depth2);
}

// A straight segment is never replaced, so each depth adds one segment: 2 at depth 1, 3 at depth
// 2, 4 at depth 3, which makes 5 points.
TEST_F(ExpansionTest, StraightSegmentStaysSingle) {
    const Generator g =
        MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {Left, TLineAttr::Straight()});
    ExpectCurve(g, 3, {{0, 0}, {-0.25L, 0.25L}, {0, 0.5L}, {0.5L, 0.5L}, {1, 0}});
    EXPECT_EQ(CountSegments(g, 3), 4);
}

TEST_F(ExpansionTest, ThreeSegmentsWithAStraightOne) {
    const Generator g =
        MakeGenerator({{0, 0}, {0.25L, 0.5L}, {0.5L, 0}, {1, 0}},
                      {Left, TLineAttr::Backwards(SideLeft), TLineAttr::Straight()});
    // Two replaced segments and one straight one give s(d) = 2 s(d - 1) + 1 segments: 3, 7, 15,
    // which is 4, 8 and 16 points.
    for (auto [depth, points] : {std::pair{1, 4}, {2, 8}, {3, 16}}) {
        BuildCurve(g, depth, *line);
        EXPECT_EQ(line->lastPOintNo + 1, points) << depth;
    }
    ExpectCurve(g, 2,
                {{0, 0},
                 {-3.0L / 16, 0.25L},
                 {0.125L, 0.25L},
                 {0.25L, 0.5L},
                 {0.375L, 0.25L},
                 {3.0L / 16, 0},
                 {0.5L, 0},
                 {1, 0}});
}

// With r replaced segments out of n, the counts grow as powers of r and are capped at 2147483647.
// With 19 straight segments each depth adds 19: 20 + 19 * 3 = 77 at depth 4. In every row the
// first disabled depth is the first whose count passes 200000, e.g. 4^8 = 65536 is enabled and 4^9
// = 262144 is not.
TEST(CountSegments, TableOfGenerators) {
    struct Case {
        int segments, straight;
        int at1, at4, at8, at16, firstDisabled; // 0: never disabled
    };
    const Case cases[] = {
        {1, 0, 1, 1, 1, 1, 0},
        {2, 0, 2, 16, 256, 65536, 0},
        {3, 0, 3, 81, 6561, 43046721, 12},
        {4, 0, 4, 256, 65536, 2147483647, 9},
        {20, 0, 20, 160000, 2147483647, 2147483647, 5},
        {20, 1, 20, 137561, 2147483647, 2147483647, 5},
        {20, 19, 20, 77, 153, 305, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.segments << " segments, " << c.straight);
        const Generator g = ZigZag(c.segments, c.straight);
        EXPECT_EQ(CountSegments(g, 0), 1);
        EXPECT_EQ(CountSegments(g, 1), c.at1);
        EXPECT_EQ(CountSegments(g, 4), c.at4);
        EXPECT_EQ(CountSegments(g, 8), c.at8);
        EXPECT_EQ(CountSegments(g, 16), c.at16);
        int firstDisabled = 0;
        // Stops at the first disabled depth; 0 means none of 1 to 16 is disabled.
        for (int d = 1; d <= 16 && firstDisabled == 0; ++d) {
            if (!DepthEnabled(g, d)) {
                firstDisabled = d;
            }
        }
        EXPECT_EQ(firstDisabled, c.firstDisabled);
    }
}

TEST(CountSegments, ThreeSegmentsOfferDepthsOneToEleven) {
    const Generator g = ZigZag(3);
    EXPECT_EQ(CountSegments(g, 11), 177147);
    EXPECT_EQ(CountSegments(g, 12), 531441);
    for (int d = 1; d <= 16; ++d) {
        EXPECT_EQ(DepthEnabled(g, d), d <= 11) << d;
    }
}

// The expansion without any early stop, one placement per replaced segment: every
// point of the curve is computed and the buffer drops what does not fit.
void ExpandWithoutStop(const Generator& g, Tpolyline& line, int depth, TPointE A, TPointE B,
                       TLineAttr rule) {
    // Side 0 is straight: only its end point is added, because the start is already in the line.
    if (rule.side == 0) {
        line.add(B);
        return;
    }
    PointArray out;
    MapGenerator(g, A, B, rule, out.data());
    if (depth < 2) {
        AddMapped(g, line, out.data());
        return;
    }
    for (int i = 0; i < g.GenNo; ++i) {
        // When a rule runs backwards (order other than 1), the sub-segment attributes are read
        // from the end of LineAttr, whose entries are used from index 1 to GenNo here. MulAttr
        // combines the parent rule with each sub-segment's attribute.
        const TLineAttr s = rule.order == 1 ? g.LineAttr[i + 1] : g.LineAttr[g.GenNo - i];
        ExpandWithoutStop(g, line, depth - 1, out[i], out[i + 1], MulAttr(rule, s));
    }
}

// 20^5 is 3.2 million segments, far past the buffer. Both lines are capped at the same 200000
// index, so the early-stopping build must keep exactly the reference's prefix and bounding box.
TEST_F(ExpansionTest, FullBufferKeepsTheFirstPointsOfTheWholeCurve) {
    const Generator g = ZigZag(20);
    auto whole = std::make_unique<Tpolyline>();
    whole->Init();
    whole->add(g.GenPoints[0]);
    ExpandWithoutStop(g, *whole, 5, g.GenPoints[0], g.GenPoints[20], MakeAttr(1, 1));
    BuildCurve(g, 5, *line); // 3.2 million segments
    EXPECT_TRUE(line->Perror);
    EXPECT_EQ(line->lastPOintNo, 200000);
    for (int i = 0; i <= 200000; ++i) {
        ASSERT_EQ(line->LinePoints[i].x, whole->LinePoints[i].x) << i;
        ASSERT_EQ(line->LinePoints[i].y, whole->LinePoints[i].y) << i;
    }
    EXPECT_EQ(line->Lx, whole->Lx);
    EXPECT_EQ(line->Hx, whole->Hx);
    EXPECT_EQ(line->Ly, whole->Ly);
    EXPECT_EQ(line->Hy, whole->Hy);
}

// Without the early stop, 20^16 segments would never finish; the kept prefix must match
// BuildCurveReference.
TEST_F(ExpansionTest, DepthFarBeyondCapacityStopsWhenFull) {
    // 20^16 segments: this returns only because the expansion stops once the buffer is full.
    const Generator g = ZigZag(20);
    BuildCurve(g, 16, *line);
    EXPECT_TRUE(line->Perror);
    EXPECT_EQ(line->lastPOintNo, 200000);
    auto reference = std::make_unique<Tpolyline>();
    BuildCurveReference(g, 16, *reference);
    for (int i = 0; i <= 200000; ++i) {
        ASSERT_EQ(line->LinePoints[i].x, reference->LinePoints[i].x) << i;
        ASSERT_EQ(line->LinePoints[i].y, reference->LinePoints[i].y) << i;
    }
}

// 20^4 = 160000 segments need 160001 points, which fit within indices 0 to 200000.
TEST_F(ExpansionTest, LargestEnabledCurveFitsWithoutError) {
    // 20 replaced segments at depth 4: 160000 segments, 160001 points.
    BuildCurve(ZigZag(20), 4, *line);
    EXPECT_EQ(line->lastPOintNo, 160000);
    EXPECT_FALSE(line->Perror);
}

// A later build resets the count (lastPOintNo 1, two points) but leaves Perror set from the
// overflowing depth-6 build.
TEST_F(ExpansionTest, PerrorSurvivesInit) {
    BuildCurve(ZigZag(20), 6, *line);
    ASSERT_TRUE(line->Perror);
    BuildCurve(DefaultGenerator(), 3, *line);
    EXPECT_TRUE(line->Perror);
    EXPECT_EQ(line->lastPOintNo, 1);
}

TEST(Polyline, InitAndBox) {
    auto line = std::make_unique<Tpolyline>();
    EXPECT_EQ(line->lastPOintNo, 0);
    EXPECT_FALSE(line->Perror);
    // Init marks the line empty with -1 and inverts the bounds (Lx 100000, Hx -100000), so the
    // first add sets both bounds of each axis to that point.
    line->Init();
    EXPECT_EQ(line->lastPOintNo, -1);
    EXPECT_EQ(line->Lx, 100000);
    EXPECT_EQ(line->Hx, -100000);
    line->add(PointE(2, -3));
    EXPECT_EQ(line->Lx, 2);
    EXPECT_EQ(line->Hx, 2);
    EXPECT_EQ(line->Ly, -3);
    EXPECT_EQ(line->Hy, -3);
}

TEST(Polyline, AddBeyondCapacitySetsPerrorAndDropsThePoint) {
    auto line = std::make_unique<Tpolyline>();
    line->Init();
    for (int i = 0; i <= 200000; ++i) {
        line->add(PointE(i, 0));
    }
    EXPECT_FALSE(line->Perror);
    // 200001 points fill indices 0 to 200000 with no error; this one is dropped, so Hx stays
    // 200000 instead of 1e9.
    line->add(PointE(1e9L, 0));
    EXPECT_TRUE(line->Perror);
    EXPECT_EQ(line->lastPOintNo, 200000);
    EXPECT_EQ(line->Hx, 200000);
}

// The curve runs towards x = -1, so Hx keeps the first point's 0.
TEST_F(ExpansionTest, DecreasingCurveKeepsFirstPointAsHighX) {
    const Generator g = MakeGenerator({{0, 0}, {-1, 0}}, {{1, 1}});
    BuildCurve(g, 3, *line);
    EXPECT_EQ(line->Hx, 0);
    EXPECT_EQ(line->Lx, -1);
}

TEST_F(ExpansionTest, NanCoordinatesChangeNoBound) {
    line->Init();
    line->add(PointE(1, 1));
    // A NaN x changes neither Lx nor Hx, while y = 5 from the same point still raises Hy.
    line->add(PointE(std::numeric_limits<long double>::quiet_NaN(), 5));
    EXPECT_EQ(line->Lx, 1);
    EXPECT_EQ(line->Hx, 1);
    EXPECT_EQ(line->Hy, 5);
}
