/*
 * Checks the guard band around an 8000 x 6000 picture and the clipping of segments to it.
 * MakeGuardBand widens the picture by GuardMargin on every side. ClipToBand rewrites a segment's
 * ends in place, moving the ends that lie outside onto the band's edges along the segment's own
 * line, and returns false when the segment misses the band.
 */
#include "GuardBand.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvoran;

namespace {

const GuardBand band = MakeGuardBand(8000, 6000);

} // namespace

TEST(GuardBand, SurroundsThePictureByTheMargin) {
    EXPECT_EQ(band.left, -GuardMargin);
    EXPECT_EQ(band.top, -GuardMargin);
    EXPECT_EQ(band.right, 8000 + GuardMargin);
    EXPECT_EQ(band.bottom, 6000 + GuardMargin);
    // Far inside the 32-bit range, far outside the picture and any pen.
    EXPECT_LT(band.right, 2147483647.0L / 1000);
    EXPECT_GT(GuardMargin, 100 * 8000.0L);
}

// Both ends lie outside the picture but inside the margin, so nothing is moved.
TEST(GuardBand, SegmentsInsideStayAsTheyAre) {
    TPointE p = PointE(-5, 7);
    TPointE q = PointE(9000, 6100);
    ASSERT_TRUE(ClipToBand(band, p, q));
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 7);
    EXPECT_EQ(q.x, 9000);
    EXPECT_EQ(q.y, 6100);
}

TEST(GuardBand, CutPointLiesOnTheLineThroughTheNearEnd) {
    // From the picture's centre towards a point 1e30 away at slope 1/3.
    TPointE p = PointE(4000, 3000);
    TPointE q = PointE(4000 + 3e30L, 3000 + 1e30L);
    ASSERT_TRUE(ClipToBand(band, p, q));
    EXPECT_EQ(p.x, 4000);
    EXPECT_EQ(p.y, 3000);
    EXPECT_EQ(q.x, band.right);
    // The cut keeps the slope 1/3: from x = 4000 to band.right, y rises by a third of that
    // distance.
    EXPECT_NEAR(static_cast<double>(q.y), 3000 + (band.right - 4000) / 3, 1e-6);
}

TEST(GuardBand, BothEndsFarAwayStillCrossOnTheirLine) {
    TPointE p = PointE(-1e20L, 3000);
    TPointE q = PointE(1e20L, 3000);
    ASSERT_TRUE(ClipToBand(band, p, q));
    EXPECT_EQ(p.x, band.left);
    EXPECT_EQ(q.x, band.right);
    EXPECT_EQ(p.y, 3000);
    EXPECT_EQ(q.y, 3000);
}

TEST(GuardBand, SegmentsThatMissTheBandAreDropped) {
    struct Case {
        TPointE p, q;
    };
    const Case cases[] = {
        {PointE(-3e6L, 0), PointE(-2e6L, 5000)},      // left of it
        {PointE(-3e6L, -1e6L), PointE(1e6L, -3e6L)},  // past the top left corner
        {PointE(1e40L, 1e40L), PointE(2e40L, 1e40L)}, // far away, below right
        {PointE(0, 1e4000L), PointE(1, 1.1e4000L)},   // beyond double's range
    };
    // Each case is copied first, because ClipToBand writes to the ends it is given.
    for (const Case& c : cases) {
        TPointE p = c.p;
        TPointE q = c.q;
        EXPECT_FALSE(ClipToBand(band, p, q));
    }
}

TEST(GuardBand, HugeCoordinatesDoNotOverflowTheSlope) {
    // A horizontal segment whose ends are near the top of long double's range must still come back
    // cut to the band's left and right edges at y = 3000.
    TPointE p = PointE(-1e4930L, 3000);
    TPointE q = PointE(1e4930L, 3000);
    ASSERT_TRUE(ClipToBand(band, p, q));
    EXPECT_EQ(p.x, band.left);
    EXPECT_EQ(q.x, band.right);
    EXPECT_EQ(p.y, 3000);
    EXPECT_EQ(q.y, 3000);
}
