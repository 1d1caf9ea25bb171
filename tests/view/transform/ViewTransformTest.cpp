/*
 * Checks the view transform on concrete image sizes: the reset view's centre, scale and picture
 * height, the mapping between world, screen and picture units, and how mouse releases zoom or
 * recentre. ResetFor sets the picture size before resetting the view. Other tests require finite
 * values for empty or negative sizes and after tens of thousands of zoom steps.
 */
#include "ViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvoran;

namespace {

ViewState ResetFor(int w, int h) {
    ViewState v;
    SetPictureSize(v, w, h);
    ResetViewState(v, w, h);
    return v;
}

} // namespace

TEST(ViewTransform, ResetViewOf630x624) {
    const ViewState v = ResetFor(630, 624);
    // For 630 by 624 the scale is half the width, and world (0.5, 0) sits at screen (315, 416).
    EXPECT_EQ(v.Center, (TPoint{315, 416}));
    EXPECT_EQ(v.Scale, 315);
    EXPECT_EQ(v.CenterE.x, 0.5L);
    EXPECT_EQ(v.CenterE.y, 0);
    // 624 * 8000 / 630 = 7923.8, which the code rounds to 7924; the other cases give 7923.9 to
    // 7924 and 6666.7 to 6667.
    EXPECT_EQ(v.MetaHeight, 7924);
    EXPECT_EQ(v.Mscale, 8000.0L / 630);
    // World x 0 lies half a unit left of the centre: 315 - 157.5 = 157.5 lands on 158, and world x
    // 1 gives 472.5, which lands on 472.
    EXPECT_EQ(WorldToScreen(v, PointE(0, 0)), (TPoint{158, 416}));
    EXPECT_EQ(WorldToScreen(v, PointE(1, 0)), (TPoint{472, 416}));
    // World y grows upward: 416 - 0.5 * 315 = 258.5 lands on 258.
    EXPECT_EQ(WorldToScreen(v, PointE(0.5L, 0.5L)), (TPoint{315, 258}));
    const TPointE m = WorldToMeta(v, PointE(0, 0));
    // Picture units are the unrounded screen values times 8000 / 630: 157.5 gives 2000 and 416
    // gives 5282.54.
    EXPECT_NEAR(static_cast<double>(m.x), 2000, 1e-12);
    EXPECT_NEAR(static_cast<double>(m.y), 5282.5396825396825, 1e-9);
}

TEST(ViewTransform, PictureSizes) {
    struct Case {
        int w, h;
        long double mscale;
        int metaHeight;
    };
    const Case cases[] = {{630, 624, 8000.0L / 630, 7924},
                          {800, 600, 10, 6000},
                          {631, 625, 8000.0L / 631, 7924},
                          {1200, 1000, 8000.0L / 1200, 6667}};
    for (const Case& c : cases) {
        ViewState v;
        SetPictureSize(v, c.w, c.h);
        EXPECT_EQ(v.Mscale, c.mscale) << c.w;
        EXPECT_EQ(v.MetaHeight, c.metaHeight) << c.w;
    }
}

TEST(ViewTransform, OddWidthGivesHalfIntegerScale) {
    const ViewState v = ResetFor(631, 625);
    EXPECT_EQ(v.Center, (TPoint{315, 416}));
    // At 631 wide the scale keeps the half, 315.5, while the centre pixel stays at 315.
    EXPECT_EQ(v.Scale, 315.5L);
}

TEST(ViewTransform, ScreenToWorldOfCenterIsCenterE) {
    ViewState v = ResetFor(631, 625);
    v.CenterE = PointE(0.123L, -7.5L);
    v.Scale = 1234.5678L;
    // The screen centre must map back to CenterE exactly, whatever the scale.
    const TPointE w = ScreenToWorld(v, v.Center);
    EXPECT_EQ(w.x, v.CenterE.x);
    EXPECT_EQ(w.y, v.CenterE.y);
}

TEST(ViewTransform, LeftClickZoomsInAboutThePointAndRightClickUndoes) {
    ViewState v = ResetFor(630, 624);
    const TPointE before = ScreenToWorld(v, TPoint{100, 200});
    const long double scale = v.Scale;
    ZoomAtRelease(v, TPoint{100, 200}, MouseButton::Left, 0, 630, 624);
    // A left click multiplies the scale by the square root of 2 and keeps the clicked world point
    // under the cursor. A right click divides it back, equal to within rounding.
    EXPECT_EQ(v.Scale, scale * std::sqrt(2.0L));
    const TPointE after = ScreenToWorld(v, TPoint{100, 200});
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(WorldToScreen(v, before), (TPoint{100, 200}));
    ZoomAtRelease(v, TPoint{100, 200}, MouseButton::Right, 0, 630, 624);
    EXPECT_NEAR(static_cast<double>(v.Scale / scale - 1), 0, 1e-18);
}

TEST(ViewTransform, RecentreKeepsScale) {
    struct Case {
        MouseButton button;
        ShiftState shift;
        bool recentres;
    };
    // Which buttons and modifiers recentre rather than zoom. Recentring puts the clicked point at
    // (315, 312), the middle of the image, with the scale unchanged.
    const Case cases[] = {
        {MouseButton::Left, ssShift, true},
        {MouseButton::Right, ssCtrl, true},
        {MouseButton::Middle, 0, true},
        {MouseButton::Middle, ssShift | ssAlt, true},
        {MouseButton::Left, ssShift | ssCtrl, false},
        {MouseButton::Left, ssShift | ssAlt, false},
        {MouseButton::Left, ssShift | ssRight, false},
        {MouseButton::Right, 0, false},
    };
    for (const Case& c : cases) {
        ViewState v = ResetFor(630, 624);
        const long double scale = v.Scale;
        const TPointE clicked = ScreenToWorld(v, TPoint{100, 200});
        ZoomAtRelease(v, TPoint{100, 200}, c.button, c.shift, 630, 624);
        if (c.recentres) {
            EXPECT_EQ(v.Scale, scale);
            EXPECT_EQ(v.Center, (TPoint{315, 312}));
            EXPECT_EQ(ScreenToWorld(v, TPoint{315, 312}).x, clicked.x);
        } else {
            EXPECT_NE(v.Scale, scale);
            // When the release zooms, the centre becomes the clicked pixel.
            EXPECT_EQ(v.Center, (TPoint{100, 200}));
        }
    }
}

TEST(ViewTransform, ZeroSizedImageGivesNoNaN) {
    // Empty and negative sizes must leave Mscale and Scale finite, keep Scale positive, and keep
    // the transforms and a zoom free of NaN and infinity.
    for (auto [w, h] : {std::pair{0, 0}, {0, 500}, {500, 0}, {-3, -3}}) {
        ViewState v = ResetFor(w, h);
        EXPECT_TRUE(std::isfinite(v.Mscale));
        EXPECT_TRUE(std::isfinite(v.Scale));
        EXPECT_GT(v.Scale, 0);
        const TPointE world = ScreenToWorld(v, TPoint{10, 10});
        EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
        const TPointE meta = WorldToMeta(v, PointE(1, 1));
        EXPECT_TRUE(std::isfinite(meta.x) && std::isfinite(meta.y));
        ZoomAtRelease(v, TPoint{0, 0}, MouseButton::Left, 0, w, h);
        EXPECT_TRUE(std::isfinite(v.Scale));
    }
}

TEST(ViewTransform, DeepZoomStaysFinite) {
    ViewState v = ResetFor(630, 624);
    // The scale must stay finite after 40 000 steps in, and stay positive after twice as many
    // steps out.
    for (int i = 0; i < 40000; ++i) {
        ZoomAtRelease(v, TPoint{100, 200}, MouseButton::Left, 0, 630, 624);
    }
    EXPECT_TRUE(std::isfinite(v.Scale));
    for (int i = 0; i < 80000; ++i) {
        ZoomAtRelease(v, TPoint{100, 200}, MouseButton::Right, 0, 630, 624);
    }
    EXPECT_GT(v.Scale, 0);
}
