/*
 * Tests the editing layer behind the generator editor: hit geometry in screen pixels, hit testing
 * over a point list, the InsertPoint, DeletePoint and DragPoint edits on a Generator, and the
 * mapping between menu tags and segment rules. Rules sit in LineAttr from index 1, one per
 * segment, plus a spare rule at GenNo + 1 that each edit carries along. A refused edit is checked
 * against a copy taken before it, so a refusal must leave the count, the points and every rule up
 * to the spare unchanged.
 */
#include "GeneratorEditing.h"
#include "TestGenerators.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvoran;
using kelvoran::testgen::MakeGenerator;
using kelvoran::testgen::ZigZag;

namespace {

// Hit radius in pixels for the geometry cases; their boundaries sit at exactly 12, a hit, and 13,
// a miss.
constexpr int Range = 12;

// Exact comparison is meant: every expected coordinate below is a binary fraction such as 0.25 or
// 7.5.
void ExpectPoint(TPointE p, long double x, long double y) {
    EXPECT_EQ(p.x, x) << "x";
    EXPECT_EQ(p.y, y) << "y";
}

// Live points, segment rules and the spare rule.
void ExpectSameGenerator(const Generator& a, const Generator& b) {
    // Stops at a count mismatch, since both loops index by a's count.
    ASSERT_EQ(a.GenNo, b.GenNo);
    for (int i = 0; i <= a.GenNo; ++i) {
        ExpectPoint(a.GenPoints[i], b.GenPoints[i].x, b.GenPoints[i].y);
    }
    // Runs to GenNo + 1 so the spare rule is compared too.
    for (int k = 1; k <= a.GenNo + 1; ++k) {
        EXPECT_EQ(a.LineAttr[k], b.LineAttr[k]) << "rule " << k;
    }
}

// (0,0)-(1,0)-(2,0)-(3,0) with three different rules and a fourth, different spare rule.
Generator ThreeSegments() {
    // Rule k belongs to the segment from point k - 1 to point k, so these three rules fill slots 1
    // to 3 and slot 4 is the spare.
    Generator g = MakeGenerator({{0, 0}, {1, 0}, {2, 0.5L}, {3, 0}}, {{1, 1}, {-1, -1}, {1, -1}});
    // A spare unlike every live rule, so its shift on insert or delete can be seen.
    g.LineAttr[4] = MakeAttr(1, -1);
    return g;
}

} // namespace

TEST(HitGeometry, NearPointIsAManhattanDiamond) {
    struct Case {
        int X, Y;
        bool hit;
    };
    // Around (200,100), |dx| + |dy| decides: (206,106) gives 12 and hits, (207,106) and (194,93)
    // give 13 and miss, so the bound is inclusive.
    const Case cases[] = {{212, 100, true},  {200, 112, true},  {206, 106, true},
                          {207, 106, false}, {213, 100, false}, {194, 93, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(NearPoint(c.X, c.Y, TPoint{200, 100}, Range), c.hit) << c.X << "," << c.Y;
    }
}

TEST(HitGeometry, NearLineUsesTheManhattanLengthAndTheGrownBox) {
    struct Case {
        TPoint P1, P2;
        int X, Y;
        bool hit;
    };
    // The distance is the cross product over |dx| + |dy|: on the horizontal segment (150,110)
    // gives 100*10/100 = 10 and hits, (150,113) gives 13 and misses. The box is the segment's
    // bounds grown by Range, so x runs from 88 to 212.
    const Case cases[] = {
        {{100, 100}, {200, 100}, 150, 110, true},
        {{100, 100}, {200, 100}, 150, 113, false},
        {{100, 100}, {200, 100}, 150, 88, true},
        // On the line but beyond the grown box.
        {{100, 100}, {200, 100}, 215, 100, false},
        {{100, 100}, {200, 100}, 212, 100, true},
        {{100, 100}, {200, 100}, 87, 100, false},
        // Diagonal: 2400 / 200 is exactly 12, though the perpendicular distance is about 17.
        {{0, 0}, {100, 100}, 62, 38, true},
        {{0, 0}, {100, 100}, 63, 37, false},
        // The same segment given the other way round.
        {{100, 100}, {0, 0}, 62, 38, true},
        // A segment of no length falls back to the Manhattan distance.
        {{50, 50}, {50, 50}, 56, 56, true},
        {{50, 50}, {50, 50}, 57, 56, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearLine(c.X, c.Y, c.P1, c.P2, Range), c.hit)
            << "(" << c.P1.X << "," << c.P1.Y << ")-(" << c.P2.X << "," << c.P2.Y << ") from "
            << c.X << "," << c.Y;
    }
}

TEST(HitGeometry, OrderPairPutsTheLargerFirst) {
    int p = 3, q = 8;
    // The second call checks that an already ordered pair stays as it is.
    OrderPair(p, q);
    EXPECT_EQ(p, 8);
    EXPECT_EQ(q, 3);
    OrderPair(p, q);
    EXPECT_EQ(p, 8);
    EXPECT_EQ(q, 3);
    int r = -4, s = -4;
    OrderPair(r, s);
    EXPECT_EQ(r, -4);
    EXPECT_EQ(s, -4);
}

TEST(HitTest, PointsBeatSegmentsAndLowerIndexesWin) {
    struct Case {
        std::vector<TPoint> pts;
        int X, Y;
        int point, line;
    };
    // (112,101) is 13 from point 0 but 7 from point 1, so point 1 wins. On the vertical segment
    // (200,100)-(200,300), (203,250) gives 200*3/200 = 3 and hits segment 1, while (150,200) gives
    // 50 and misses both.
    const Case cases[] = {
        {{{100, 100}, {200, 100}}, 215, 100, -1, -1},
        {{{100, 100}, {200, 100}}, 212, 100, 1, -1},
        {{{100, 100}, {200, 100}}, 150, 105, -1, 0},
        // Within range of point 0 and of segment 0: only the point.
        {{{100, 100}, {200, 100}}, 110, 100, 0, -1},
        // Within range of two points: the lower index.
        {{{100, 100}, {106, 100}, {300, 100}}, 103, 100, 0, -1},
        {{{100, 100}, {106, 100}, {300, 100}}, 112, 101, 1, -1},
        // Two overlapping segments: the lower index.
        {{{100, 100}, {300, 100}, {150, 100}}, 200, 104, -1, 0},
        {{{100, 100}, {200, 100}, {200, 300}}, 203, 250, -1, 1},
        {{{100, 100}, {200, 100}, {200, 300}}, 150, 200, -1, -1},
    };
    for (const Case& c : cases) {
        // HitTest takes the index of the last point, not the number of points.
        const int genNo = static_cast<int>(c.pts.size()) - 1;
        const HitResult hit = HitTest(c.X, c.Y, c.pts.data(), genNo, Range);
        EXPECT_EQ(hit.OnPointNo, c.point) << c.X << "," << c.Y;
        EXPECT_EQ(hit.OnLineNo, c.line) << c.X << "," << c.Y;
    }
}

TEST(InsertPoint, SplitKeepsTheRuleAndMovesLaterRulesUp) {
    Generator g = ThreeSegments();
    // Segment 1 carries rule 2; the new point takes index 2, both halves get rule 2, and old rule
    // 3 and the spare move to slots 4 and 5.
    InsertPoint(g, 1, PointE(1.5L, 0.75L));
    ASSERT_EQ(g.GenNo, 4);
    ExpectPoint(g.GenPoints[0], 0, 0);
    ExpectPoint(g.GenPoints[1], 1, 0);
    ExpectPoint(g.GenPoints[2], 1.5L, 0.75L); // under the mouse, not on the segment
    ExpectPoint(g.GenPoints[3], 2, 0.5L);
    ExpectPoint(g.GenPoints[4], 3, 0);
    EXPECT_EQ(g.LineAttr[1], MakeAttr(1, 1));
    EXPECT_EQ(g.LineAttr[2], MakeAttr(-1, -1));
    EXPECT_EQ(g.LineAttr[3], MakeAttr(-1, -1));
    EXPECT_EQ(g.LineAttr[4], MakeAttr(-1, 1));
    EXPECT_EQ(g.LineAttr[5], MakeAttr(1, -1)); // the spare rule
}

TEST(InsertPoint, SplittingTheLastSegmentMovesOnlyTheEndAndTheSpareRule) {
    Generator g = ThreeSegments();
    // On the last segment only point 3 and rules from slot 3 up shift; rule 3 is copied into slot
    // 4.
    InsertPoint(g, 2, PointE(2.5L, -1));
    ASSERT_EQ(g.GenNo, 4);
    ExpectPoint(g.GenPoints[3], 2.5L, -1);
    ExpectPoint(g.GenPoints[4], 3, 0);
    EXPECT_EQ(g.LineAttr[3], MakeAttr(-1, 1));
    EXPECT_EQ(g.LineAttr[4], MakeAttr(-1, 1));
    EXPECT_EQ(g.LineAttr[5], MakeAttr(1, -1));
}

TEST(InsertPoint, NineteenSegmentsFillTheLastSlotsAndTwentyAreRefused) {
    Generator g = ZigZag(19);
    g.LineAttr[20] = MakeAttr(-1, -1);
    InsertPoint(g, 18, PointE(18.5L, 2));
    ASSERT_EQ(g.GenNo, 20);
    ExpectPoint(g.GenPoints[19], 18.5L, 2);
    ExpectPoint(g.GenPoints[20], 19, 0);
    EXPECT_EQ(g.LineAttr[21], MakeAttr(-1, -1));

    // At GenNo 20 the generator is full, so the next insert must change nothing.
    const Generator before = g;
    InsertPoint(g, 5, PointE(5.5L, 3));
    ExpectSameGenerator(g, before);
}

TEST(DeletePoint, MergesUnderTheFormerRuleAndMovesLaterRulesDown) {
    Generator g = ThreeSegments();
    // Point 2 joins segments 2 and 3; the merged segment keeps rule 2, rule 3 is dropped and the
    // spare moves from slot 4 to slot 3.
    DeletePoint(g, 2);
    ASSERT_EQ(g.GenNo, 2);
    ExpectPoint(g.GenPoints[0], 0, 0);
    ExpectPoint(g.GenPoints[1], 1, 0);
    ExpectPoint(g.GenPoints[2], 3, 0);
    EXPECT_EQ(g.LineAttr[1], MakeAttr(1, 1));
    EXPECT_EQ(g.LineAttr[2], MakeAttr(-1, -1));
    EXPECT_EQ(g.LineAttr[3], MakeAttr(1, -1)); // the spare rule

    // Inserting again gives the point count back, not the dropped rule.
    InsertPoint(g, 1, PointE(2, 0.5L));
    ASSERT_EQ(g.GenNo, 3);
    EXPECT_EQ(g.LineAttr[3], MakeAttr(-1, -1));
}

TEST(DeletePoint, FromTwentySegmentsAndNeverTheEnds) {
    Generator g = ZigZag(20);
    g.LineAttr[21] = MakeAttr(0, -1);
    // The end point (20,0) moves down to index 19 and the spare from slot 21 to slot 20.
    DeletePoint(g, 19);
    ASSERT_EQ(g.GenNo, 19);
    ExpectPoint(g.GenPoints[19], 20, 0);
    EXPECT_EQ(g.LineAttr[20], MakeAttr(0, -1));

    const Generator before = g;
    // Neither end (0, and 19 as the new GenNo) nor an index outside 0..GenNo may be deleted.
    for (int p : {0, 19, -1, 25}) {
        DeletePoint(g, p);
        ExpectSameGenerator(g, before);
    }
}

TEST(DragPoint, FirstPointTranslatesTheWholeGenerator) {
    Generator g = MakeGenerator({{3, 1}, {4, 3}, {7, 1}}, {{1, 1}, {1, 1}});
    // Dragging point 0 moves every point by the same offset, here (0.5, -1).
    EXPECT_TRUE(DragPoint(g, 0, PointE(3.5L, 0)));
    ExpectPoint(g.GenPoints[0], 3.5L, 0);
    ExpectPoint(g.GenPoints[1], 4.5L, 2);
    ExpectPoint(g.GenPoints[2], 7.5L, 0);
}

TEST(DragPoint, LastPointTurnsAndScalesAboutTheFirst) {
    struct Case {
        TPointE next, mid;
    };
    // (3,1),(4,3),(7,1) normalizes to (0,0),(0.25,0.5),(1,0).
    const Case cases[] = {
        {{11, 1}, {5, 5}}, // twice as far: the generator doubles
        {{3, 5}, {1, 2}},  // turned a quarter left
        {{5, 1}, {3.5L, 2}},
    };
    // The middle point lands at first + 0.25 * chord + 0.5 * chord turned left: for (3,5) the
    // chord is (0,4), so (3,1) + (0,1) + (-2,0) = (1,2).
    for (const Case& c : cases) {
        Generator g = MakeGenerator({{3, 1}, {4, 3}, {7, 1}}, {{1, 1}, {1, 1}});
        EXPECT_TRUE(DragPoint(g, 2, c.next));
        ExpectPoint(g.GenPoints[0], 3, 1);
        ExpectPoint(g.GenPoints[1], c.mid.x, c.mid.y);
        ExpectPoint(g.GenPoints[2], c.next.x, c.next.y);
    }
}

TEST(DragPoint, InteriorPointMovesAlone) {
    Generator g = ThreeSegments();
    EXPECT_TRUE(DragPoint(g, 2, PointE(0, 0)));
    ExpectPoint(g.GenPoints[0], 0, 0);
    ExpectPoint(g.GenPoints[1], 1, 0);
    ExpectPoint(g.GenPoints[2], 0, 0);
    ExpectPoint(g.GenPoints[3], 3, 0);
}

TEST(DragPoint, AMoveLeavingNoChordIsRefused) {
    for (int genNo : {1, 3}) {
        Generator g = genNo == 1 ? DefaultGenerator() : ThreeSegments();
        NormalizeGenerator(g);
        const Generator before = g;
        // The last point onto the first leaves a zero-length chord, so DragPoint returns false.
        EXPECT_FALSE(DragPoint(g, genNo, g.GenPoints[0]));
        ExpectSameGenerator(g, before);
        // The refused step leaves the drag going: the next move away works.
        EXPECT_TRUE(DragPoint(g, genNo, PointE(0, 2)));
        ExpectPoint(g.GenPoints[genNo], 0, 2);
    }
}

TEST(DragPoint, WithoutAChordTheOtherMovesStillWork) {
    // First and last point together, as a document can bring them.
    Generator g = MakeGenerator({{1, 1}, {2, 3}, {1, 1}}, {{1, 1}, {1, 1}});
    // The first and last points coincide, yet an interior point still moves.
    EXPECT_TRUE(DragPoint(g, 1, PointE(4, 4)));
    ExpectPoint(g.GenPoints[1], 4, 4);
}

TEST(DragPoint, APressOnASegmentOfTwentyDragsItsEndPoint) {
    Generator g = ZigZag(20);
    const int hovered = 7;
    // GenNo is already 20, so this insert is refused; the press then drags the segment's end point
    // hovered + 1, and point 7 keeps its place (7, 0.25).
    InsertPoint(g, hovered, PointE(7.5L, 1));
    ASSERT_EQ(g.GenNo, 20);
    EXPECT_TRUE(DragPoint(g, hovered + 1, PointE(8, 2)));
    ExpectPoint(g.GenPoints[8], 8, 2);
    ExpectPoint(g.GenPoints[7], 7, 0.25L);
}

TEST(DragPoint, NothingToDragChangesNothing) {
    Generator g = ThreeSegments();
    const Generator before = g;
    // Index -1 means no point was pressed.
    EXPECT_FALSE(DragPoint(g, -1, PointE(9, 9)));
    ExpectSameGenerator(g, before);
}

TEST(RuleMenu, TagsSetTheirRulesAndTheTickedItemFollowsTheRule) {
    struct Case {
        int tag;
        int order, side;
        int menuIndex;
    };
    // Menu order: 正順左, 正順右, 逆順左, 逆順右, 線分.
    const Case cases[] = {
        {1, 1, 1, 0}, {2, 1, -1, 1}, {3, -1, 1, 2}, {4, -1, -1, 3}, {0, 1, 0, 4},
    };
    for (const Case& c : cases) {
        // Tags 1 to 4 map to menu items 0 to 3 in order; tag 0 is the straight rule, side 0 with
        // order 1, at item 4.
        const auto rule = RuleForTag(c.tag);
        ASSERT_TRUE(rule.has_value()) << c.tag;
        EXPECT_EQ(rule->order, c.order) << c.tag;
        EXPECT_EQ(rule->side, c.side) << c.tag;
        EXPECT_EQ(MenuIndexForRule(*rule), c.menuIndex) << c.tag;
    }
    // Any tag outside 0..4 yields no rule.
    for (int tag : {5, -1, 100}) {
        EXPECT_FALSE(RuleForTag(tag).has_value()) << tag;
    }
    // Any straight segment ticks 線分, whatever its order.
    EXPECT_EQ(MenuIndexForRule(MakeAttr(0, -1)), 4);
}
