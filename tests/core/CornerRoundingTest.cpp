#include "CornerRounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace kelvoran;

namespace {

// The quadratic Bézier curve from e through control c to x at parameter t, from its Bernstein
// form: (1 - t)^2 e + 2 t (1 - t) c + t^2 x.
TPointE Bezier(TPointE e, TPointE c, TPointE x, long double t) {
    const long double a = (1 - t) * (1 - t);
    const long double b = 2 * t * (1 - t);
    const long double d = t * t;
    return TPointE{a * e.x + b * c.x + d * x.x, a * e.y + b * c.y + d * x.y};
}

void ExpectPoint(TPointE p, long double x, long double y, const char* what,
                 long double within = 0) {
    EXPECT_NEAR(p.x, x, within) << what << " x";
    EXPECT_NEAR(p.y, y, within) << what << " y";
}

std::vector<TPointE> Flatten(const std::vector<TPointE>& points, long double fraction,
                             long double tolerance) {
    std::vector<TPointE> out;
    CornerFlattening how;
    how.tolerance = tolerance;
    // Where no corner needs rounding the polyline is drawn as it is.
    if (!RoundAndFlatten(points.data(), static_cast<int>(points.size()) - 1, fraction, how, out)) {
        EXPECT_TRUE(out.empty());
        return points;
    }
    return out;
}

void ExpectPoints(const std::vector<TPointE>& got, const std::vector<TPointE>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << "point " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "point " << i;
    }
}

struct CornerCase {
    const char* name;
    TPointE before, corner, after;
    long double fraction;
    long double entryX, entryY, exitX, exitY; // worked out by hand
};

} // namespace

TEST(CornerRoundingTest, CutsBothSegmentsAtTheFractionOfTheShorterOne) {
    const CornerCase cases[] = {
        // A right angle between a segment of 4 and one of 2: both cut 0.25 * 2 from the corner.
        {"right angle", {-4, 0}, {0, 0}, {0, 2}, 0.25L, -0.5L, 0, 0, 0.5L},
        // The shorter segment first this time.
        {"shorter segment before", {0, 2}, {0, 0}, {-4, 0}, 0.25L, 0, 0.5L, -0.5L, 0},
        // Equal segments at the largest fraction: the curve starts and ends at their middles.
        {"half of equal segments", {-2, 0}, {0, 0}, {0, 2}, 0.5L, -1, 0, 0, 1},
        // An obtuse corner: the 3-4-5 segment is cut at 0.2 * 5 = 1, at (0.6, 0.8).
        {"obtuse", {-8, 0}, {0, 0}, {3, 4}, 0.2L, -1, 0, 0.6L, 0.8L},
        // An acute corner away from the origin.
        {"acute, shifted", {11, 1}, {1, 1}, {4, 5}, 0.5L, 3.5L, 1, 2.5L, 3},
        // More than the largest fraction is the largest fraction.
        {"beyond a half", {-2, 0}, {0, 0}, {0, 2}, 0.9L, -1, 0, 0, 1},
    };
    for (const CornerCase& c : cases) {
        const auto r = RoundCorner(c.before, c.corner, c.after, c.fraction);
        ASSERT_TRUE(r.has_value()) << c.name;
        ExpectPoint(r->entry, c.entryX, c.entryY, c.name, 1e-18L);
        ExpectPoint(r->exit, c.exitX, c.exitY, c.name, 1e-18L);
        ExpectPoint(r->corner, c.corner.x, c.corner.y, c.name);
    }
}

TEST(CornerRoundingTest, TheCurveOfARightAngle) {
    const RoundedCorner r = *RoundCorner({-4, 0}, {0, 0}, {0, 2}, 0.25L);
    // At its middle the curve is a quarter of the way from the corner to the chord's middle
    // times two: (entry + 2 corner + exit) / 4.
    ExpectPoint(MiddleOf(r), -0.125L, 0.125L, "middle");
    EXPECT_NEAR(CornerDepth(r), std::sqrt(0.5L) / 4, 1e-18L);
    // The halves are the same curve: each at t is the whole at t / 2 and (1 + t) / 2.
    const RoundedCorner first = FirstHalf(r);
    const RoundedCorner second = SecondHalf(r);
    for (const long double t : {0.0L, 0.125L, 0.25L, 0.5L, 0.75L, 1.0L}) {
        const TPointE whole1 = Bezier(r.entry, r.corner, r.exit, t / 2);
        const TPointE whole2 = Bezier(r.entry, r.corner, r.exit, (1 + t) / 2);
        ExpectPoint(Bezier(first.entry, first.corner, first.exit, t), whole1.x, whole1.y, "first");
        ExpectPoint(Bezier(second.entry, second.corner, second.exit, t), whole2.x, whole2.y,
                    "second");
    }
}

TEST(CornerRoundingTest, LeavesStraightAndDegenerateCornersAlone) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct Sharp {
        const char* name;
        TPointE before, corner, after;
        long double fraction;
    };
    const Sharp cases[] = {
        {"straight on", {-1, 0}, {0, 0}, {3, 0}, 0.25L},
        {"turning back", {1, 1}, {0, 0}, {2, 2}, 0.25L},
        {"zero-length segment before", {0, 0}, {0, 0}, {1, 1}, 0.25L},
        {"zero-length segment after", {1, 0}, {0, 0}, {0, 0}, 0.25L},
        {"fraction 0", {-1, 0}, {0, 0}, {0, 1}, 0},
        {"negative fraction", {-1, 0}, {0, 0}, {0, 1}, -0.25L},
        {"NaN fraction", {-1, 0}, {0, 0}, {0, 1}, nan},
        {"infinite point", {-inf, 0}, {0, 0}, {0, 1}, 0.25L},
        {"NaN point", {-1, 0}, {0, 0}, {nan, 1}, 0.25L},
    };
    for (const Sharp& c : cases) {
        EXPECT_FALSE(RoundCorner(c.before, c.corner, c.after, c.fraction).has_value()) << c.name;
    }
}

TEST(CornerRoundingTest, FlattensWithinTheTolerance) {
    const std::vector<TPointE> line = {{-4, 0}, {0, 0}, {0, 2}};
    const TPointE e{-0.5L, 0};
    const TPointE c{0, 0};
    const TPointE x{0, 0.5L};
    // The curve strays sqrt(1/2) / 4 = 0.177 from its chord; n chords of equal parameter
    // steps stray 0.177 / n^2: five are within 0.01 (0.0071), four are not (0.011).
    std::vector<TPointE> want = {line[0]};
    for (int j = 0; j <= 5; ++j) {
        want.push_back(Bezier(e, c, x, j / 5.0L));
    }
    want.push_back(line[2]);
    const std::vector<TPointE> flat = Flatten(line, 0.25L, 0.01L);
    ASSERT_EQ(flat.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        ExpectPoint(flat[i], want[i].x, want[i].y, "chord end", 1e-18L);
    }
    // A corner whose curve stays within the tolerance of the corner is the corner itself.
    ExpectPoints(Flatten(line, 0.25L, 0.18L), line);
    // Rounding off, and straight corners, leave the line as it is.
    ExpectPoints(Flatten(line, 0, 0.01L), line);
    const std::vector<TPointE> straight = {{0, 0}, {1, 0}, {3, 0}, {2, 0}};
    ExpectPoints(Flatten(straight, 0.5L, 0.01L), straight);
}

TEST(CornerRoundingTest, ADenseLineOfSmallCornersIsLeftUntouched) {
    // A staircase of unit steps: at the largest fraction the cut points lie 0.5 from the
    // corners, and each corner's curve strays |(0.5, 0.5)| / 4 = 0.177 from it.
    std::vector<TPointE> stairs;
    for (int i = 0; i <= 40; ++i) {
        stairs.push_back({static_cast<long double>((i + 1) / 2), static_cast<long double>(i / 2)});
    }
    CornerFlattening how;
    how.tolerance = 0.25L; // at least half the cut distance: no corner can stray beyond it
    std::vector<TPointE> out{{7, 7}};
    EXPECT_FALSE(RoundAndFlatten(stairs.data(), 40, 0.5L, how, out));
    EXPECT_TRUE(out.empty());
    // Below half the cut distance each corner is measured: still none strays beyond 0.18.
    how.tolerance = 0.18L;
    ASSERT_TRUE(RoundAndFlatten(stairs.data(), 40, 0.5L, how, out));
    ExpectPoints(out, stairs);
    how.tolerance = 0.17L;
    ASSERT_TRUE(RoundAndFlatten(stairs.data(), 40, 0.5L, how, out));
    EXPECT_GT(out.size(), stairs.size());
    // Looked for in two parts, a corner to round is found by one of them wherever they meet:
    // the corner at (20, 30), between segments of 10 and 20 (its curve strays at most
    // 0.5 * 10 / 2 = 2.5), the only one beyond a tolerance of 0.25, none beyond 3.
    stairs.push_back({20, 30});
    stairs.push_back({40, 30});
    for (const long double tolerance : {0.25L, 3.0L}) {
        const bool whole = AnyCornerToRound(stairs.data(), 42, 0.5L, tolerance);
        EXPECT_EQ(whole, tolerance < 1) << tolerance;
        for (int middle = 0; middle <= 43; ++middle) {
            const bool first = AnyCornerToRoundIn(stairs.data(), 42, 0.5L, tolerance, 0, middle);
            const bool second = AnyCornerToRoundIn(stairs.data(), 42, 0.5L, tolerance, middle, 43);
            EXPECT_EQ(first || second, whole) << middle;
            if (whole) {
                EXPECT_EQ(first, middle > 41) << middle;
            }
        }
    }
}

TEST(CornerRoundingTest, RepeatedPointsAddNoCorner) {
    const std::vector<TPointE> plain = {{-4, 0}, {0, 0}, {0, 2}, {3, 2}};
    const std::vector<TPointE> repeated = {{-4, 0}, {-4, 0}, {0, 0}, {0, 0},
                                           {0, 0},  {0, 2},  {3, 2}, {3, 2}};
    ExpectPoints(Flatten(repeated, 0.4L, 0.001L), Flatten(plain, 0.4L, 0.001L));
}

TEST(CornerRoundingTest, AClosedSquareRoundsItsClosingCornerToo) {
    const std::vector<TPointE> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    // Each corner's curve strays 0.177 from its chord; one split (0.044) is within 0.1. The
    // curves of neighbouring corners meet at the sides' middles, and the line starts and ends
    // at the middle of the closing corner's curve, (entry + 2 corner + exit) / 4.
    const std::vector<TPointE> want = {
        {0.125L, 0.125L}, {0.5L, 0},        {0.875L, 0.125L}, {1, 0.5L},        {0.875L, 0.875L},
        {0.5L, 1},        {0.125L, 0.875L}, {0, 0.5L},        {0.125L, 0.125L},
    };
    ExpectPoints(Flatten(square, 0.5L, 0.1L), want);
}

TEST(CornerRoundingTest, PiecesOutOfSightAreDrawnAsChords) {
    const std::vector<TPointE> line = {{-4, 0}, {0, 0}, {0, 2}};
    std::vector<TPointE> out;
    CornerFlattening how;
    how.tolerance = 0.01L;
    // The whole corner out of sight: its chord.
    how.seen = PointBox{1, 2, 1, 2};
    ASSERT_TRUE(RoundAndFlatten(line.data(), 2, 0.25L, how, out));
    ExpectPoints(out, {{-4, 0}, {-0.5L, 0}, {0, 0.5L}, {0, 2}});
    // Wholly in sight: as without a box.
    how.seen = PointBox{-1, 1, -1, 1};
    ASSERT_TRUE(RoundAndFlatten(line.data(), 2, 0.25L, how, out));
    ExpectPoints(out, Flatten(line, 0.25L, 0.01L));
    // Partly in sight: the curve B(t) = ((1 - t)^2 (-1/2), t^2 / 2) is cut where it can be
    // seen (x >= -0.2, t >= 0.37) into chords within the tolerance, which stray |e - 2c + x| / 4
    // times the square of their parameter step; the rest is cut more coarsely.
    how.seen = PointBox{-0.2L, 1, -1, 1};
    ASSERT_TRUE(RoundAndFlatten(line.data(), 2, 0.25L, how, out));
    ASSERT_GT(out.size(), 4u);
    EXPECT_LT(out.size(), Flatten(line, 0.25L, 0.01L).size() + 2);
    ExpectPoint(out.front(), -4, 0, "start");
    ExpectPoint(out[1], -0.5L, 0, "entry");
    ExpectPoint(out[out.size() - 2], 0, 0.5L, "exit");
    std::vector<long double> params;
    for (std::size_t i = 1; i + 1 < out.size(); ++i) {
        const long double s = std::sqrt(-2 * out[i].x); // 1 - t
        const long double t = std::sqrt(2 * out[i].y);
        EXPECT_NEAR(s + t, 1, 1e-15L) << "point " << i << " lies on the curve";
        params.push_back(t);
    }
    const long double spread = std::sqrt(0.5L) / 4;
    for (std::size_t k = 0; k + 1 < params.size(); ++k) {
        EXPECT_LT(params[k], params[k + 1]);
        const long double xFrom = -0.5L * (1 - params[k]) * (1 - params[k]);
        if (xFrom >= -0.2L) {
            const long double step = params[k + 1] - params[k];
            EXPECT_LE(spread * step * step, how.tolerance) << "chord " << k;
        }
    }
}

TEST(CornerRoundingTest, PartsPutTogetherGiveTheWholeLine) {
    // A closed zigzag with repeated points and straight stretches, cut anywhere.
    std::vector<TPointE> line = {{0, 0}};
    for (int i = 1; i <= 30; ++i) {
        const long double x = i;
        const long double y = (i % 3 == 0) ? 0 : (i % 3 == 1 ? 2 : -1);
        line.push_back({x, y});
        if (i % 7 == 0) {
            line.push_back({x, y}); // repeated
        }
    }
    line.push_back({15, -20});
    line.push_back({0, 0});
    const int last = static_cast<int>(line.size()) - 1;
    CornerFlattening how;
    how.tolerance = 0.01L;
    for (const long double fraction : {0.1L, 0.5L}) {
        std::vector<TPointE> whole;
        ASSERT_TRUE(RoundAndFlatten(line.data(), last, fraction, how, whole));
        for (int middle = 0; middle <= last + 1; ++middle) {
            std::vector<TPointE> first;
            std::vector<TPointE> second;
            RoundAndFlattenPart(line.data(), last, fraction, how, 0, middle, first);
            RoundAndFlattenPart(line.data(), last, fraction, how, middle, last + 1, second);
            std::vector<TPointE> joined = first;
            for (const TPointE& p : second) {
                if (joined.empty() || joined.back().x != p.x || joined.back().y != p.y) {
                    joined.push_back(p);
                }
            }
            SCOPED_TRACE(middle);
            ExpectPoints(joined, whole);
        }
    }
}
