// The colour along the curve and the fill of a closed figure in the picture the screen and the
// PNG show: colours worked out by hand, the polylines cut where the colour changes, and with
// both options off the picture of one colour, unchanged.
#include "Colors.h"
#include "ColourRuns.h"
#include "CurvePicture.h"
#include "PictureTestSupport.h"
#include "ScreenPainter.h"
#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

PictureStyle Gradient(std::uint32_t from, std::uint32_t to) {
    PictureStyle style;
    style.PenColor = from;
    style.gradient = true;
    style.penEndColor = to;
    return style;
}

// The polylines joined, each joining point once.
std::vector<QPoint> Joined(const CurvePicture& pic) {
    std::vector<QPoint> out;
    for (int k = 0; k < pic.polylineCount(); ++k) {
        const auto line = pic.polyline(k);
        const std::size_t from = out.empty() ? 0 : 1;
        if (from == 1) {
            EXPECT_EQ(line[0], out.back()) << "polyline " << k << " starts where the last ended";
        }
        out.insert(out.end(), line.begin() + static_cast<std::ptrdiff_t>(from), line.end());
    }
    return out;
}

} // namespace

// Each segment takes the colour at its middle, by length between the first middle and the
// last: four segments of lengths 1, 1, 2, 4 have their middles at 0.5, 1.5, 3 and 6, that is
// at 0, 1/5.5, 2.5/5.5 and 1 of the way.
TEST(ColourAlongCurve, SegmentsTakeTheColourAtTheirMiddleByLength) {
    const auto line = Line({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {6, 2}});
    const std::vector<std::uint32_t> colours =
        SegmentColours(*line, Gradient(Rgb(0, 0, 0), Rgb(255, 128, 16)));
    // Red 255 * (0, 0.1818, 0.4545, 1) = 0, 46.36, 115.91, 255; green 128 times the same = 0,
    // 23.27, 58.18, 128; blue 16 times = 0, 2.91, 7.27, 16.
    const std::vector<std::uint32_t> expected = {Rgb(0, 0, 0), Rgb(46, 23, 3), Rgb(116, 58, 7),
                                                 Rgb(255, 128, 16)};
    EXPECT_EQ(colours, expected);
    // Without a gradient every segment has the pen colour.
    PictureStyle plain;
    plain.penEndColor = Rgb(255, 128, 16);
    EXPECT_EQ(SegmentColours(*line, plain), std::vector<std::uint32_t>(4, plain.PenColor));
}

// Equal colours still give 64 runs: 128 equal segments lie at i / 127 of the way, in step
// floor(64 i / 127) of 64 (the last one, at 1, in the last step), so run r starts at segment
// ceil(127 r / 64).
TEST(ColourAlongCurve, RunsCutAtEveryStepAndEveryColourChange) {
    auto line = std::make_unique<Tpolyline>();
    line->Init();
    for (int i = 0; i <= 128; ++i) {
        line->add(TPointE{static_cast<long double>(i), 0});
    }
    const std::vector<ColourRun> same =
        ColourRunsAlong(*line, Gradient(Rgb(9, 9, 9), Rgb(9, 9, 9)));
    ASSERT_EQ(same.size(), 64u);
    for (int r = 0; r < 64; ++r) {
        EXPECT_EQ(same[r].first, (127 * r + 63) / 64);
        EXPECT_EQ(same[r].last, r == 63 ? 128 : (127 * (r + 1) + 63) / 64);
        EXPECT_EQ(same[r].color, Rgb(9, 9, 9));
    }
    // Red from 0 to 255 over 128 segments climbs 255 / 127 = 2.008 levels a segment: every
    // segment a run of its own.
    const std::vector<ColourRun> steep =
        ColourRunsAlong(*line, Gradient(Rgb(0, 0, 0), Rgb(255, 0, 0)));
    ASSERT_EQ(steep.size(), 128u);
    EXPECT_EQ(steep.front().color, Rgb(0, 0, 0));
    EXPECT_EQ(steep[1].color, Rgb(2, 0, 0));
    EXPECT_EQ(steep.back().color, Rgb(255, 0, 0));
    // Without a gradient, one run.
    const std::vector<ColourRun> one = ColourRunsAlong(*line, PictureStyle{});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].first, 0);
    EXPECT_EQ(one[0].last, 128);
}

// On the screen every segment is drawn in its own colour: the picture's polylines, each of one
// colour, hold the same points as the one-colour picture, and each segment's colour is its own.
TEST(ColourAlongCurve, PictureCutsItsPolylinesWhereTheColourChanges) {
    const auto line = Curve(7);
    const PictureStyle style = Gradient(Rgb(200, 0, 10), Rgb(0, 100, 250));
    const std::vector<std::uint32_t> colours = SegmentColours(*line, style);
    struct Case {
        const char* name;
        ViewState view;
    };
    const Case cases[] = {{"whole", ResetView(630, 624)},
                          {"cut to the guard band", ZoomedView(630, 624, 20, 315, 416)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CurvePicture plain = CurvePicture::Build(*line, c.view, PictureStyle{});
        const CurvePicture pic = CurvePicture::Build(*line, c.view, style);
        ASSERT_GT(plain.polylineCount(), 0);
        ASSERT_TRUE(pic.hasGradient());
        if (std::string(c.name) == "whole") {
            // Point i of the joined polylines is curve point i.
            EXPECT_EQ(Joined(pic), Joined(plain));
            int point = 0;
            for (int k = 0; k < pic.polylineCount(); ++k) {
                const int segments = static_cast<int>(pic.polyline(k).size()) - 1;
                for (int s = 0; s < segments; ++s) {
                    ASSERT_EQ(pic.polylineColor(k), colours[point + s]) << k;
                }
                point += segments;
                EXPECT_LE(pic.polyline(k).size(), 50u);
            }
            EXPECT_EQ(point, line->lastPOintNo);
        } else {
            ASSERT_LT(plain.points().size(), static_cast<std::size_t>(line->lastPOintNo))
                << "some of the curve lies beyond the band";
            // The same pieces, cut further where the colour changes, red falling all along.
            std::vector<QPoint> a, b;
            for (int k = 0; k < plain.polylineCount(); ++k) {
                a.insert(a.end(), plain.polyline(k).begin(), plain.polyline(k).end());
            }
            for (int k = 0; k < pic.polylineCount(); ++k) {
                b.insert(b.end(), pic.polyline(k).begin(), pic.polyline(k).end());
                if (k > 0) {
                    EXPECT_LE(pic.polylineColor(k) & 0xFF, pic.polylineColor(k - 1) & 0xFF);
                }
            }
            b.erase(std::unique(b.begin(), b.end()), b.end());
            a.erase(std::unique(a.begin(), a.end()), a.end());
            EXPECT_EQ(a, b);
        }
    }
}

// The screen shows the gradient: near the start the pen colour, near the end the end colour.
TEST(ColourAlongCurve, ScreenShowsTheGradient) {
    const auto line = Line({{0, 0}, {0.5L, 0}, {1, 0}});
    PictureStyle style = Gradient(Rgb(255, 0, 0), Rgb(0, 0, 255));
    style.penWidthItem = 10;
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(400, 300), style);
    const QImage image = pic.toImage(QSize(400, 300));
    // The chord runs from pixel (100, 200) to (300, 200); the first half in the pen colour, the
    // second in the end colour.
    EXPECT_EQ(image.pixel(150, 200) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(image.pixel(250, 200) & 0xFFFFFFu, 0x0000FFu);
}

// The fill lies under the line inside a closed figure, with either rule; an open curve is not
// filled.
TEST(ColourAlongCurve, ScreenFillsAClosedFigure) {
    const auto square = Square(4);
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
        PictureStyle style;
        style.fill = true;
        style.fillRule = rule;
        style.fillColor = Rgb(10, 200, 30);
        style.penWidthItem = 10;
        const CurvePicture pic = CurvePicture::Build(*square, ResetView(400, 300), style);
        ASSERT_TRUE(pic.filled());
        EXPECT_EQ(pic.fillRule(), rule);
        EXPECT_EQ(pic.fillPolygon().size(), 17u);
        const QImage image = pic.toImage(QSize(400, 300));
        // The square spans pixels 150..250 across and 150..250 down.
        EXPECT_EQ(image.pixel(200, 200), ToQColor(Rgb(10, 200, 30)).rgb());
        EXPECT_EQ(image.pixel(120, 200), ToQColor(style.bgColor).rgb());
        EXPECT_EQ(image.pixel(150, 200), ToQColor(style.PenColor).rgb()) << "the line on top";
    }
    PictureStyle style;
    style.fill = true;
    EXPECT_FALSE(CurvePicture::Build(*Curve(3), ResetView(400, 300), style).filled());
}

// With both options off their colours change nothing: the same polylines in the pen colour,
// and the image the screen painter gives the one-colour picture.
TEST(ColourAlongCurve, OptionsOffLeaveTheOneColourPicture) {
    const auto line = Curve(6);
    PictureStyle other;
    other.penEndColor = Rgb(1, 2, 3);
    other.fillColor = Rgb(4, 5, 6);
    other.fillRule = FillRule::NonZero;
    for (int item : {0, 2, 10}) {
        SCOPED_TRACE(item);
        other.penWidthItem = item;
        PictureStyle style;
        style.penWidthItem = item;
        const CurvePicture a = CurvePicture::Build(*line, ResetView(500, 400), other);
        const CurvePicture b = CurvePicture::Build(*line, ResetView(500, 400), style);
        EXPECT_FALSE(a.hasGradient());
        EXPECT_FALSE(a.filled());
        EXPECT_EQ(a.points(), b.points());
        EXPECT_EQ(a.starts(), b.starts());
        QImage direct(500, 400, QImage::Format_RGB32);
        PaintStretched(b, direct);
        EXPECT_EQ(a.toImage(QSize(500, 400)), direct);
    }
}

// The decorated screen path beside its simple twin, the painter stroking every polyline in its
// colour over the fill: the same picture up to the edges and the seams between colours (the
// bounds of the one-colour fast path, a little wider: where the line crosses itself, a pixel
// takes the colour of the nearest stretch, not of the one drawn last).
TEST(ColourAlongCurve, ScreenPathMatchesThePaintersOwn) {
    const auto curve = Curve(7);
    const auto square = Square(40);
    struct Case {
        const char* name;
        const Tpolyline* line;
        bool gradient;
        bool fill;
        int item;
    };
    const Case cases[] = {
        {"gradient, default pen", curve.get(), true, false, 2},
        {"gradient, thinnest pen", curve.get(), true, false, 0},
        {"gradient, widest pen", curve.get(), true, false, 10},
        {"fill", square.get(), false, true, 4},
        {"fill and gradient", square.get(), true, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureStyle style = Gradient(Rgb(200, 0, 10), Rgb(0, 100, 250));
        style.gradient = c.gradient;
        style.fill = c.fill;
        style.fillColor = Rgb(250, 250, 200);
        style.penWidthItem = c.item;
        const CurvePicture pic = CurvePicture::Build(*c.line, ResetView(500, 400), style);
        const QImage fast = pic.toImage(QSize(500, 400));
        QImage plain(500, 400, QImage::Format_RGB32);
        PaintStretchedPlain(pic, plain, true);
        const ImageDifference d = Compare(fast, plain, ToQColor(style.bgColor).rgb());
        ASSERT_GT(d.curvePixels, 0);
        EXPECT_LT(d.over64, d.curvePixels / 20) << d.over64 << " of " << d.curvePixels;
        // The thinnest pen's lines are the kernel's (ScreenPainterTest's thin-pen cases).
        EXPECT_LT(d.meanOnCurve, c.item == 0 ? 16.0 : 12.0);
    }
}
