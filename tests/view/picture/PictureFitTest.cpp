#include "PictureFit.h"
#include "CurvePicture.h"
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();

} // namespace

// The extent of the curve's own points, wherever they lie: the buffer's box starts at
// +-100000 and a curve entirely beyond that leaves a bound there. Expected boxes are the
// listed points' own minima and maxima.
TEST(PictureFit, CurveExtentIsThatOfThePointsWhereverTheyLie) {
    struct Case {
        const char* name;
        std::vector<TPointE> points;
        CurveExtent expected;
    };
    const std::vector<Case> cases = {
        {"inside", {PointE(0, 0), PointE(1, 0.5L)}, {0, 1, 0, 0.5L}},
        {"right of +100000", {PointE(200000, 3), PointE(200001, 4)}, {200000, 200001, 3, 4}},
        {"left of -100000", {PointE(-300001, 3), PointE(-300000, 4)}, {-300001, -300000, 3, 4}},
        {"above +100000", {PointE(0, 1e6L), PointE(1, 1e6L + 0.5L)}, {0, 1, 1e6L, 1e6L + 0.5L}},
        {"below -100000", {PointE(0, -1e9L), PointE(1, -1e9L + 2)}, {0, 1, -1e9L, -1e9L + 2}},
        {"far on both axes",
         {PointE(5e14L, -5e14L), PointE(5e14L + 1, -5e14L + 1), PointE(5e14L + 0.5L, -5e14L)},
         {5e14L, 5e14L + 1, -5e14L, -5e14L + 1}},
        {"exactly at the start", {PointE(100000, 0), PointE(100002, 1)}, {100000, 100002, 0, 1}},
        {"one point far away", {PointE(250000, -250000)}, {250000, 250000, -250000, -250000}},
        {"a NaN changes nothing",
         {PointE(200000, 1), PointE(NaN, NaN), PointE(200003, 2)},
         {200000, 200003, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = Line({});
        for (const TPointE& p : c.points) {
            line->add(p);
        }
        const CurveExtent box = CurveExtentOf(*line);
        EXPECT_EQ(box.Lx, c.expected.Lx);
        EXPECT_EQ(box.Hx, c.expected.Hx);
        EXPECT_EQ(box.Ly, c.expected.Ly);
        EXPECT_EQ(box.Hy, c.expected.Hy);
    }
    // An empty buffer keeps the box it has: nothing to fit.
    const auto empty = Line({});
    const CurveExtent box = CurveExtentOf(*empty);
    EXPECT_EQ(box.Lx, 100000);
    EXPECT_EQ(box.Hx, -100000);
}

// A curve far beyond +-100000 is fitted like the same curve near the origin: the fitted
// picture is the same to a unit. The curve is the test generator's, moved by whole numbers; the
// move costs bits of the 80-bit coordinates far below a picture unit.
TEST(PictureFit, FarCurveIsFittedLikeTheSameCurveNearTheOrigin) {
    const auto near = Curve(4);
    const ViewState view = ResetView(630, 624);
    PictureStyle style;
    style.fit = true;
    const CurvePicture expected = CurvePicture::Build(*near, view, style);
    struct Shift {
        long double dx, dy;
    };
    for (const Shift s :
         {Shift{300000, 0}, Shift{-1000000, 0}, Shift{0, 400000}, Shift{-250000, -250000}}) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<double>(s.dx) << "," << static_cast<double>(s.dy));
        auto far = Line({});
        for (int i = 0; i <= near->lastPOintNo; ++i) {
            far->add(PointE(near->LinePoints[i].x + s.dx, near->LinePoints[i].y + s.dy));
        }
        const CurvePicture pic = CurvePicture::Build(*far, view, style);
        ASSERT_EQ(pic.points().size(), expected.points().size());
        int largest = 0;
        for (std::size_t k = 0; k < pic.points().size(); ++k) {
            const QPoint d = pic.points()[k] - expected.points()[k];
            largest = std::max({largest, std::abs(d.x()), std::abs(d.y())});
        }
        // The far curve's coordinates carry the shift's rounding, so a unit either way.
        EXPECT_LE(largest, 1);
        // The fitted curve spans 95 % of the width: from 200 to 7800.
        int left = 8000, right = 0;
        for (const QPoint& p : pic.points()) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
        }
        EXPECT_NEAR(left, 200, 1);
        EXPECT_NEAR(right, 7800, 1);
    }
}
