#include "ScreenPainter.h"
#include "Colors.h"
#include "CurvePicture.h"
#include "DetailPicture.h"
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

QImage Plain(const CurvePicture& pic, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    PaintStretchedPlain(pic, image, true);
    return image;
}

// What the fast picture of a dense curve keeps of the painter's: edge pixels may differ, but
// few by much, and the same pixels are inked, give or take one.
void ExpectDenseCurveCloseToThePainter(const QImage& plain, const QImage& fast,
                                       const PictureStyle& style, int minCurvePixels,
                                       double over32OfAllPixels) {
    const ImageDifference d = Compare(plain, fast, ToQColor(style.bgColor).rgb());
    ASSERT_GT(d.curvePixels, minCurvePixels);
    EXPECT_LT(d.meanOnCurve, 8.0);
    EXPECT_LT(static_cast<double>(d.over64) / d.curvePixels, 0.03);
    EXPECT_LT(static_cast<double>(d.over32) / d.pixels, over32OfAllPixels);
    const QRgb pen = ToQColor(style.PenColor).rgb();
    const QRgb bg = ToQColor(style.bgColor).rgb();
    EXPECT_GT(InkCoveredBy(InkMask(plain, pen, bg), InkMask(fast, pen, bg), 1), 0.999);
    EXPECT_GT(InkCoveredBy(InkMask(fast, pen, bg), InkMask(plain, pen, bg), 1), 0.999);
}

} // namespace

// The fast screen path against the painter stroking every polyline with the stretched pen. Both
// compute how much of each pixel the stroke's outline covers, traced the way the painter's
// stroker traces it; arcs are flattened a little differently, so edge pixels may differ by a few
// levels. What must not happen is a visible change.
TEST(ScreenPainter, LooksLikeThePainterStrokingThePolylines) {
    // clicks: zoom-in clicks at a third of the width, half the height, where part of the curve
    // leaves the image and its segments grow against the pen; steep: the generator's middle
    // points at height 1/3 instead of 1/4, a curve that folds much closer on itself.
    struct Case {
        int depth;
        int width, height;
        int penItem;
        bool fit;
        int clicks = 0;
        bool steep = false;
    };
    const Case cases[] = {
        {5, 600, 500, 2, false},          {6, 600, 500, 2, true},
        {7, 800, 600, 2, false},          {5, 600, 500, 5, false},
        {4, 500, 400, 10, false},         {6, 600, 500, 2, false, 1},
        {6, 600, 500, 2, false, 2},       {6, 600, 500, 2, false, 3},
        {6, 600, 500, 2, false, 3, true}, {7, 600, 500, 2, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " pen " << c.penItem << " clicks "
                                        << c.clicks << " steep " << c.steep);
        const auto line = Curve(c.depth, c.steep ? 1.0L / 3 : 0.25L);
        PictureStyle style;
        style.penWidthItem = c.penItem;
        style.fit = c.fit;
        const CurvePicture pic = CurvePicture::Build(
            *line, ZoomedView(c.width, c.height, c.clicks, c.width / 3, c.height / 2), style);
        const QSize size(c.width, c.height);
        const ImageDifference d =
            Compare(Plain(pic, size), pic.toImage(size), ToQColor(style.bgColor).rgb());
        ASSERT_GT(d.curvePixels, 2000);
        EXPECT_LT(d.meanOnCurve, 3.0);
        EXPECT_LT(static_cast<double>(d.over32) / d.curvePixels, 0.005);
        EXPECT_LT(static_cast<double>(d.over64) / d.curvePixels, 0.001);
    }
}

// Where segments are much shorter than the pen is wide, tracing every arc of every join would
// cost too much; there each piece's share of a pixel is estimated instead. The painter's
// stroker draws such curves a little bolder at some edges (its arcs at joins overlap), so more
// edge pixels differ, but few by much, and the curve keeps its shape.
TEST(ScreenPainter, DenseCurvesStayCloseToThePainter) {
    struct Case {
        int depth;
        int width, height;
        int penItem;
        int clicks = 0;
        bool steep = false;
    };
    const Case cases[] = {
        {8, 700, 500, 3},    {9, 600, 500, 2},          {9, 600, 500, 2, 1},
        {9, 600, 500, 2, 3}, {8, 600, 500, 2, 0, true}, {8, 600, 500, 2, 2, true},
        {9, 600, 500, 10},   {8, 600, 500, 6, 0, true}, {9, 600, 500, 10, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " pen " << c.penItem << " clicks "
                                        << c.clicks << " steep " << c.steep);
        const auto line = Curve(c.depth, c.steep ? 1.0L / 3 : 0.25L);
        PictureStyle style;
        style.penWidthItem = c.penItem;
        const CurvePicture pic = CurvePicture::Build(
            *line, ZoomedView(c.width, c.height, c.clicks, c.width / 3, c.height / 2), style);
        const QSize size(c.width, c.height);
        ExpectDenseCurveCloseToThePainter(Plain(pic, size), pic.toImage(size), style, 5000, 0.005);
    }
}

// Pens of at most one pixel - item 0, and thin items on small images - are drawn by the
// painter as antialiased lines one pixel wide, whose ink each pixel along the line's major axis
// splits between the two pixels nearest it across (at the opacity of the pen's width in pixels,
// where it has one). The renderer draws the same lines through its kernel, on both cores. Where
// a line keeps apart from the others the pixels are the painter's, but for a few levels at its
// ends and corners. Where a dense curve's lines cross or run within a pixel of each other the
// picture is a little bolder: the painter lays each line over the last, the kernel adds their
// shares (a pixel half covered by two lines is three quarters inked by the painter, wholly
// here); the same pixels are inked, give or take one.
TEST(ScreenPainter, ThinPensLookLikeThePaintersThinLines) {
    struct Case {
        int depth;
        int width, height;
        int penItem;
        int clicks;
        bool steep;
        double meanOnCurve; // at most
        double over64;      // share of the curve's pixels, at most
    };
    const Case cases[] = {
        // Lines apart from each other: item 0, item 1 at 0.625 pixels, item 2 at one pixel.
        {4, 500, 401, 0, 0, false, 6.0, 0.03},
        {4, 500, 401, 1, 0, false, 6.0, 0.03},
        {5, 400, 300, 2, 0, false, 6.0, 0.03},
        {5, 600, 500, 0, 0, true, 6.0, 0.03},
        {6, 600, 500, 0, 2, false, 8.0, 0.03},
        {6, 600, 500, 1, 3, true, 16.0, 0.03},
        // Dense curves, whose lines cross within pixels all over.
        {7, 500, 401, 0, 0, false, 12.0, 0.02},
        {8, 500, 401, 1, 0, false, 8.0, 0.02},
        {9, 600, 500, 0, 0, false, 17.0, 0.02},
        {9, 600, 500, 0, 2, true, 8.0, 0.02},
        {11, 1200, 1000, 0, 0, false, 12.0, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " pen " << c.penItem << " clicks "
                                        << c.clicks << " steep " << c.steep);
        const auto line = Curve(c.depth, c.steep ? 1.0L / 3 : 0.25L);
        PictureStyle style;
        style.penWidthItem = c.penItem;
        const CurvePicture pic = CurvePicture::Build(
            *line, ZoomedView(c.width, c.height, c.clicks, c.width / 3, c.height / 2), style);
        const QSize size(c.width, c.height);
        const QImage plain = Plain(pic, size);
        const QImage fast = pic.toImage(size);
        const ImageDifference d = Compare(plain, fast, ToQColor(style.bgColor).rgb());
        ASSERT_GT(d.curvePixels, 1000);
        EXPECT_LT(d.meanOnCurve, c.meanOnCurve);
        EXPECT_LT(static_cast<double>(d.over64) / d.curvePixels, c.over64);
        const QRgb pen = ToQColor(style.PenColor).rgb();
        const QRgb bg = ToQColor(style.bgColor).rgb();
        EXPECT_GT(InkCoveredBy(InkMask(plain, pen, bg), InkMask(fast, pen, bg), 1), 0.95);
        EXPECT_GT(InkCoveredBy(InkMask(fast, pen, bg), InkMask(plain, pen, bg), 1), 0.95);
    }
}

TEST(ScreenPainter, StretchesThePictureOverTheWholeImage) {
    // The chord at picture y 4000 of 6000 lands on two thirds of any image's height, and its
    // ends at a quarter and three quarters of the width.
    const auto line = Line({PointE(0, 0), PointE(1, 0)});
    PictureStyle style;
    style.penWidthItem = 10;
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(800, 600), style);
    for (QSize size : {QSize(800, 600), QSize(400, 300), QSize(1000, 450)}) {
        const QImage image = pic.toImage(size);
        const QRgb pen = ToQColor(style.PenColor).rgb();
        const QRgb bg = ToQColor(style.bgColor).rgb();
        const int row = size.height() * 2 / 3;
        EXPECT_EQ(image.pixel(size.width() / 2, row), pen) << size.width();
        EXPECT_EQ(image.pixel(size.width() / 2, size.height() / 4), bg);
        EXPECT_EQ(image.pixel(size.width() / 8, row), bg);
        EXPECT_EQ(image.pixel(size.width() * 7 / 8, row), bg);
        EXPECT_EQ(image.pixel(size.width() * 3 / 10, row), pen);
        EXPECT_EQ(image.pixel(size.width() * 7 / 10, row), pen);
    }
}

TEST(ScreenPainter, PaintsIntoOtherImageFormatsAsWell) {
    const auto line = Curve(5);
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(300, 200), PictureStyle{});
    const QImage reference = pic.toImage(QSize(300, 200));
    for (QImage::Format f :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32, QImage::Format_RGB888}) {
        QImage image(300, 200, f);
        pic.paintOnto(image);
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), reference) << f;
    }
}

TEST(ScreenPainter, DegenerateImagesAndPictures) {
    const auto line = Curve(3);
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(300, 200), PictureStyle{});
    QImage null;
    pic.paintOnto(null); // nothing to paint on
    EXPECT_TRUE(null.isNull());
    const QImage tiny = pic.toImage(QSize(3, 2));
    EXPECT_EQ(tiny.size(), QSize(3, 2));
    // An image area of no height gives a picture of no height: the background alone.
    const CurvePicture flat = CurvePicture::Build(*line, ResetView(300, 0), PictureStyle{});
    EXPECT_EQ(flat.height(), 0);
    const QImage image = flat.toImage(QSize(30, 10));
    EXPECT_EQ(image.pixel(15, 5), ToQColor(PictureStyle{}.bgColor).rgb());
}

TEST(ScreenPainter, LinesLeavingTheImageAreCutCleanly) {
    // Zoomed in, most of the curve lies outside the image.
    const auto line = Curve(6);
    ViewState view = ResetView(400, 300);
    view.Scale *= 8;
    const CurvePicture pic = CurvePicture::Build(*line, view, PictureStyle{});
    const QSize size(400, 300);
    const ImageDifference d =
        Compare(Plain(pic, size), pic.toImage(size), ToQColor(PictureStyle{}.bgColor).rgb());
    ASSERT_GT(d.curvePixels, 100);
    EXPECT_LT(static_cast<double>(d.over32) / d.curvePixels, 0.03);
}

TEST(ScreenPainter, StrokesAlongTheImageEdgesMatchThePainter) {
    // Vertical and horizontal lines just inside the right and bottom edges, where the kernel's
    // last group of a row is pulled back to the edge.
    ViewState view = ResetView(203, 150);
    view.Scale = 1; // so world coordinates are pixels off the centre
    const auto line = Line({PointE(-102, 70), PointE(99, 70), PointE(99, -74), PointE(96, -74),
                            PointE(96, 70), PointE(-98, 72)});
    // Item 3 is under a pixel wide here: a thin line, whose long nearly level stretch beside
    // the bottom line the painter draws a little bolder where the two overlap.
    struct Case {
        int item;
        int over32;
        double meanOnCurve;
    };
    for (const Case c : {Case{6, 0, 3.0}, Case{3, 120, 10.0}}) {
        PictureStyle style;
        style.penWidthItem = c.item;
        const CurvePicture pic = CurvePicture::Build(*line, view, style);
        const QSize size(203, 150);
        const ImageDifference d =
            Compare(Plain(pic, size), pic.toImage(size), ToQColor(style.bgColor).rgb());
        ASSERT_GT(d.curvePixels, 300);
        EXPECT_LE(d.over32, c.over32) << c.item;
        EXPECT_LT(d.meanOnCurve, c.meanOnCurve) << c.item;
    }
}

// Thin lines that reach far beyond the image are cut outside it, in double precision, before the
// kernel takes them in floats: zoomed in on the curve's start so far that the depth-2 curve's
// segments are thousands of pixels long, the lines lie where the painter puts them. Not to the
// level: the painter steps along a line in fixed point from its far end and drifts by a
// fraction of a pixel over thousands of pixels, which the cut line does not.
TEST(ScreenPainter, ThinLinesLeavingTheImageAreCutWithoutAVisibleChange) {
    for (int clicks : {16, 24}) {
        for (int item : {0, 1}) {
            SCOPED_TRACE(testing::Message() << clicks << " clicks, pen " << item);
            const auto line = Curve(2);
            PictureStyle style;
            style.penWidthItem = item;
            const QSize size(400, 300);
            const CurvePicture pic =
                CurvePicture::Build(*line, ZoomedView(400, 300, clicks, 100, 200), style);
            const QImage plain = Plain(pic, size);
            const QImage fast = pic.toImage(size);
            const QRgb pen = ToQColor(style.PenColor).rgb();
            const QRgb bg = ToQColor(style.bgColor).rgb();
            const ImageDifference d = Compare(plain, fast, bg);
            ASSERT_GT(d.curvePixels, 50);
            EXPECT_GT(InkCoveredBy(InkMask(plain, pen, bg), InkMask(fast, pen, bg), 1), 0.99);
            EXPECT_GT(InkCoveredBy(InkMask(fast, pen, bg), InkMask(plain, pen, bg), 1), 0.99);
        }
    }
}

// A document whose curve spans a box of 10^1199: its lines cross the image from far outside the
// guard band. Cut to the image, they give the painter's pixels but for a few levels.
TEST(ScreenPainter, EnormousThinLinesGiveThePaintersPixels) {
    const auto line = Line({PointE(0, 0), PointE(0.5L, 1e1199L), PointE(0.6L, -1e1199L),
                            PointE(0.7L, 1e1199L), PointE(1, 0)});
    PictureStyle style;
    style.penWidthItem = 0;
    const QSize size(300, 200);
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(300, 200), style);
    const ImageDifference d =
        Compare(Plain(pic, size), pic.toImage(size), ToQColor(style.bgColor).rgb());
    ASSERT_GT(d.curvePixels, 100);
    EXPECT_EQ(d.over32, 0);
    EXPECT_LT(d.meanOnCurve, 0.5);
}

// A deep zoom into a place the curve fills at every scale: the detail picture meets its point
// budget with segments of a few pixels that cross each other everywhere, and its ink covers the
// image more than once over. There the kernel takes segments longer than elsewhere, since it
// passes over what is covered already: the blob keeps its outline, pixel for pixel give or take
// one, but along that outline more pixels differ by a few dozen levels than on other dense
// curves (the painter integrates each small round join exactly).
TEST(ScreenPainter, DenseDetailPicturesStayCloseToThePainter) {
    struct Case {
        int log10magnify;
        int width, height;
        int penItem;
    };
    const Case cases[] = {{5, 600, 500, 2}, {10, 800, 600, 2}, {5, 600, 500, 6}, {0, 600, 500, 2}};
    const Generator g = ThreeSegments(1.0L / 3);
    const auto fixed = Curve(9, 1.0L / 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "magnify 1e" << c.log10magnify << " pen " << c.penItem);
        ViewState view = ResetView(c.width, c.height);
        view.CenterE = PointE(1.0L / 3, 1.0L / 3);
        view.Center = TPoint{c.width / 2, c.height / 2};
        for (int k = 0; k < c.log10magnify; ++k) {
            view.Scale *= 10;
        }
        PictureStyle style;
        style.penWidthItem = c.penItem;
        const DetailPicture detail =
            BuildDetailPicture(g, FigureSettings{}, 9, *fixed, view, style, c.width, c.height);
        const QSize size(c.width, c.height);
        ExpectDenseCurveCloseToThePainter(Plain(detail.picture, size), detail.picture.toImage(size),
                                          style, 20000, 0.012);
    }
}
