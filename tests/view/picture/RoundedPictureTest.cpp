// Rounded corners in the picture the screen, the PNG and the EMF are drawn from: the corners'
// curves become points of the picture, on both processors for a long curve, and sharp corners
// leave the picture exactly as it was.
#include "PictureTestSupport.h"

#include "CornerRounding.h"
#include "CurvePicture.h"
#include "Polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

// The unit square's corners, one loop after another, closed: every corner a right angle
// between sides of 0.5, a quarter of the chord's 4000 picture units.
std::unique_ptr<Tpolyline> Loops(int loops) {
    auto line = std::make_unique<Tpolyline>();
    line->Init();
    const TPointE corners[] = {{0, 0}, {0.5L, 0}, {0.5L, 0.5L}, {0, 0.5L}};
    for (int k = 0; k <= 4 * loops; ++k) {
        line->add(corners[k % 4]);
    }
    return line;
}

} // namespace

TEST(RoundedPicture, EveryCornerOfALongCurveBecomesItsCurve) {
    // 40 000 corners: long enough for the work to be shared out between two processors.
    const std::unique_ptr<Tpolyline> line = Loops(10000);
    ASSERT_EQ(line->lastPOintNo, 40000);
    const ViewState view = ResetView(630, 624);
    PictureStyle style;
    const CurvePicture sharp = CurvePicture::Build(*line, view, style);
    style.cornerRounding = 0.25;
    const CurvePicture rounded = CurvePicture::Build(*line, view, style);
    // The polylines share their joining points: count each point once.
    const std::size_t sharpPoints = sharp.points().size() - (sharp.polylineCount() - 1);
    const std::size_t roundedPoints = rounded.points().size() - (rounded.polylineCount() - 1);
    EXPECT_EQ(sharpPoints, 40001u);
    // Each corner's curve, 500 units across (1/8 of a world unit at 4000 units), strays
    // 500 sqrt(2) / 4 = 177 units from its chord: far beyond the tolerance, so every corner is
    // its two cut points and at least one point between them; the closing one is too.
    EXPECT_GE(roundedPoints, 3u * 40000);
    // The line ends where it starts, at the middle of the closing corner's curve:
    // (entry + 2 corner + exit) / 4, 500 / 4 units right of the corner and up.
    const QPoint start = rounded.points().front();
    EXPECT_EQ(rounded.points().back(), start);
    EXPECT_EQ(start - sharp.points().front(), QPoint(125, -125));
}

TEST(RoundedPicture, SharpCornersLeaveThePictureAsItWas) {
    const std::unique_ptr<Tpolyline> line = Curve(8);
    const ViewState view = ResetView(630, 624);
    PictureStyle style;
    const CurvePicture sharp = CurvePicture::Build(*line, view, style);
    // A dense curve whose corners are all far smaller than a pixel is drawn as it is.
    style.cornerRounding = 0.5;
    const CurvePicture tiny = CurvePicture::Build(*Curve(11), view, style);
    style.cornerRounding = 0;
    EXPECT_EQ(tiny.points(), CurvePicture::Build(*Curve(11), view, style).points());
    EXPECT_EQ(sharp.points(), CurvePicture::Build(*line, view, style).points());
}
