#include "CurvePicture.h"
#include "GuardBand.h"
#include "Numbers.h"
#include "PictureFit.h"
#include "PictureTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

std::vector<std::vector<QPoint>> Polylines(const CurvePicture& pic) {
    std::vector<std::vector<QPoint>> out;
    for (int i = 0; i < pic.polylineCount(); ++i) {
        const auto line = pic.polyline(i);
        out.emplace_back(line.begin(), line.end());
    }
    return out;
}

// In the reset view of an 800 x 600 image a world x of i/4000 becomes picture x 2000 + i.
std::unique_ptr<Tpolyline> Numbered(int lastPOintNo) {
    auto line = std::make_unique<Tpolyline>();
    line->Init();
    for (int i = 0; i <= lastPOintNo; ++i) {
        line->add(PointE(static_cast<long double>(i) / 4000, 0));
    }
    return line;
}

} // namespace

TEST(CurvePicture, PolylinesOfAtMostFiftyPointsShareTheirJoiningPoints) {
    struct Case {
        int lastPOintNo;
        std::vector<std::pair<int, int>> polylines; // first and last point index
    };
    const Case cases[] = {
        {-1, {}},
        {0, {}},
        {1, {{0, 1}}},
        {49, {{0, 49}}},
        {50, {{0, 49}, {49, 50}}},
        {98, {{0, 49}, {49, 98}}},
        {99, {{0, 49}, {49, 98}, {98, 99}}},
    };
    const ViewState view = ResetView(800, 600);
    ASSERT_EQ(view.Mscale, 10);
    for (const Case& c : cases) {
        const auto line = Numbered(c.lastPOintNo);
        ASSERT_EQ(line->lastPOintNo, c.lastPOintNo);
        const CurvePicture pic = CurvePicture::Build(*line, view, PictureStyle{});
        ASSERT_EQ(pic.polylineCount(), static_cast<int>(c.polylines.size())) << c.lastPOintNo;
        for (int k = 0; k < pic.polylineCount(); ++k) {
            const auto poly = pic.polyline(k);
            const auto [first, last] = c.polylines[k];
            ASSERT_EQ(poly.size(), static_cast<std::size_t>(last - first + 1));
            for (std::size_t j = 0; j < poly.size(); ++j) {
                EXPECT_EQ(poly[j], QPoint(2000 + first + static_cast<int>(j), 4000))
                    << c.lastPOintNo << " polyline " << k;
            }
        }
    }
}

TEST(CurvePicture, ViewOf630x624PutsTheUnitChordAt2000And6000) {
    const auto line = Line({PointE(0, 0), PointE(1, 0)});
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(630, 624), PictureStyle{});
    EXPECT_EQ(pic.width(), 8000);
    EXPECT_EQ(pic.height(), 7924);
    EXPECT_EQ(Polylines(pic), (std::vector<std::vector<QPoint>>{{{2000, 5283}, {6000, 5283}}}));
}

TEST(CurvePicture, HalvesRoundToTheEvenNeighbour) {
    // A view that maps world (x, y) to picture (x, -y).
    ViewState view;
    view.Scale = 1;
    view.Mscale = 1;
    view.MetaHeight = 100;
    const auto line = Line({PointE(2.5L, -3.5L), PointE(-2.5L, 0.5L), PointE(157.5L, -472.5L)});
    const CurvePicture pic = CurvePicture::Build(*line, view, PictureStyle{});
    EXPECT_EQ(Polylines(pic), (std::vector<std::vector<QPoint>>{{{2, 4}, {-2, 0}, {158, 472}}}));
}

TEST(CurvePicture, EveryPointIsTheRoundedViewPoint) {
    // The conversion must give, bit for bit, what rounding WorldToMeta gives.
    const auto line = Curve(7);
    const ViewState views[] = {ResetView(630, 624), ResetView(1200, 1000), ResetView(631, 625)};
    for (const ViewState& view : views) {
        const CurvePicture pic = CurvePicture::Build(*line, view, PictureStyle{});
        ASSERT_EQ(pic.polylineCount(), (line->lastPOintNo + 48) / 49);
        for (int k = 0; k < pic.polylineCount(); ++k) {
            const auto poly = pic.polyline(k);
            for (std::size_t j = 0; j < poly.size(); ++j) {
                const TPointE m = WorldToMeta(view, line->LinePoints[k * 49 + static_cast<int>(j)]);
                ASSERT_EQ(poly[j], QPoint(static_cast<int>(RoundHalfEven64(m.x)),
                                          static_cast<int>(RoundHalfEven64(m.y))));
            }
        }
    }
}

TEST(CurvePicture, FittedPointsFollowTheFitFormula) {
    const auto line = Curve(6);
    const ViewState view = ResetView(700, 500);
    const PictureFit fit = ComputePictureFit(*line, view, true);
    PictureStyle style;
    style.fit = true;
    const CurvePicture pic = CurvePicture::Build(*line, view, style);
    for (int k = 0; k < pic.polylineCount(); ++k) {
        const auto poly = pic.polyline(k);
        for (std::size_t j = 0; j < poly.size(); ++j) {
            const TPointE m = WorldToMeta(view, line->LinePoints[k * 49 + static_cast<int>(j)]);
            ASSERT_EQ(poly[j], QPoint(static_cast<int>(RoundHalfEven64(fit.f * m.x + fit.ox)),
                                      static_cast<int>(RoundHalfEven64(fit.f * m.y + fit.oy))));
        }
    }
}

TEST(CurvePicture, FittingABoxOfTwoByOneFillsNinetyFivePercentOfTheWidth) {
    // View of 630 x 624: Mscale 800/63, Center (315, 416), Scale 315. The box (0,0)-(2,1) maps
    // to picture x 2000..10000 and y 332800/63..80800/63, so fx = 8000/8000 = 1 and
    // fy = 7924/4000 = 1.981; f = 0.95, ox = -1700, oy = 53146/63.
    const auto line = Line({PointE(0, 0), PointE(2, 1)});
    const ViewState view = ResetView(630, 624);
    const PictureFit fit = ComputePictureFit(*line, view, true);
    EXPECT_NEAR(static_cast<double>(fit.f), 0.95, 1e-15);
    EXPECT_NEAR(static_cast<double>(fit.ox), -1700, 1e-9);
    EXPECT_NEAR(static_cast<double>(fit.oy), 53146.0 / 63, 1e-9);
    PictureStyle style;
    style.fit = true;
    const CurvePicture pic = CurvePicture::Build(*line, view, style);
    // (0,0): 0.95 * 2000 - 1700 = 200, (316160 + 53146)/63 = 5862; (2,1): 7800, 129906/63 = 2062.
    EXPECT_EQ(Polylines(pic), (std::vector<std::vector<QPoint>>{{{200, 5862}, {7800, 2062}}}));
}

TEST(CurvePicture, FittingAStraightLineKeepsNinetyFivePercentOfItsLength) {
    // Ly = Hy gives fy = 1, which is smaller than fx = 8000/4000 = 2: f = 0.95, ox = 200, and the
    // line lies on the middle row 7924/2.
    const auto line = Line({PointE(0, 0), PointE(1, 0)});
    const ViewState view = ResetView(630, 624);
    EXPECT_NEAR(static_cast<double>(ComputePictureFit(*line, view, true).f), 0.95, 1e-15);
    PictureStyle style;
    style.fit = true;
    const CurvePicture pic = CurvePicture::Build(*line, view, style);
    EXPECT_EQ(Polylines(pic), (std::vector<std::vector<QPoint>>{{{2100, 3962}, {5900, 3962}}}));
}

TEST(CurvePicture, FitCases) {
    const ViewState view = ResetView(630, 624);
    struct Case {
        const char* name;
        std::initializer_list<TPointE> points;
        long double f;
    };
    const Case cases[] = {
        // Vertical line: fx = 1 (Lx = Hx), fy = 7924/4000 > 1, so f = 0.95.
        {"vertical", {PointE(0.5L, 0), PointE(0.5L, 1)}, 0.95L},
        // A single point: both factors 1.
        {"one point", {PointE(0.25L, 0.25L)}, 0.95L},
        // Box 0.5 x 0.25: fx = 8000/2000 = 4, fy = 7924/1000; f = 4 * 0.95.
        {"small box", {PointE(0, 0), PointE(0.5L, 0.25L)}, 3.8L},
    };
    for (const Case& c : cases) {
        const auto line = Line(c.points);
        EXPECT_NEAR(static_cast<double>(ComputePictureFit(*line, view, true).f),
                    static_cast<double>(c.f), 1e-12)
            << c.name;
    }
    const auto line = Line({PointE(0, 0), PointE(1, 0)});
    const PictureFit none = ComputePictureFit(*line, view, false);
    EXPECT_EQ(none.f, 1);
    EXPECT_EQ(none.ox, 0);
    EXPECT_EQ(none.oy, 0);
}

TEST(CurvePicture, StyleGivesColoursAndPenWidth) {
    const auto line = Line({PointE(0, 0), PointE(1, 0)});
    for (int item = 0; item <= 10; ++item) {
        PictureStyle style;
        style.penWidthItem = item;
        style.bgColor = 0x00123456;
        style.PenColor = 0x00ABCDEF;
        const CurvePicture pic = CurvePicture::Build(*line, ResetView(400, 300), style);
        EXPECT_EQ(pic.penWidth(), item * 10);
        EXPECT_EQ(pic.bgColor(), 0x00123456u);
        EXPECT_EQ(pic.PenColor(), 0x00ABCDEFu);
        const QPen pen = pic.pen();
        EXPECT_EQ(pen.color(), QColor(0xEF, 0xCD, 0xAB));
        EXPECT_EQ(pen.width(), item * 10);
        EXPECT_EQ(pen.isCosmetic(), item == 0) << "width 0 is the thinnest line";
        EXPECT_EQ(pen.style(), Qt::SolidLine);
        EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
        EXPECT_EQ(pen.joinStyle(), Qt::RoundJoin);
    }
    EXPECT_EQ(PictureStyle{}.bgColor, 11587839u);
    EXPECT_EQ(PictureStyle{}.PenColor, 160u);
    EXPECT_EQ(PictureStyle{}.penWidthItem, 2);
    EXPECT_FALSE(PictureStyle{}.fit);
}

TEST(CurvePicture, BackgroundReachesFiveHundredUnitsPastRightAndBottom) {
    for (auto [w, h] : {std::pair{630, 624}, std::pair{800, 600}, std::pair{1200, 1000}}) {
        const ViewState view = ResetView(w, h);
        const auto line = Line({});
        const CurvePicture pic = CurvePicture::Build(*line, view, PictureStyle{});
        EXPECT_EQ(pic.backgroundRect(), QRect(0, 0, 8500, view.MetaHeight + 500));
        EXPECT_EQ(pic.size(), QSize(8000, view.MetaHeight));
    }
}

TEST(CurvePicture, EmptyAndOnePointBuffersGiveTheBackgroundAlone) {
    PictureStyle style;
    style.bgColor = 0x00204080;
    for (bool fit : {false, true}) {
        style.fit = fit;
        for (int points : {0, 1}) {
            const auto line = points == 0 ? Line({}) : Line({PointE(0.5L, 0)});
            const CurvePicture pic = CurvePicture::Build(*line, ResetView(300, 200), style);
            EXPECT_EQ(pic.polylineCount(), 0);
            EXPECT_TRUE(pic.points().empty());
            const QImage image = pic.toImage(QSize(30, 20));
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0x804020u);
                }
            }
        }
    }
}

TEST(CurvePicture, NotANumberBecomesZeroAsAConversionMakesIt) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const auto line = Line({PointE(0, 0), PointE(nan, nan), PointE(1, 0)});
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(630, 624), PictureStyle{});
    EXPECT_EQ(Polylines(pic),
              (std::vector<std::vector<QPoint>>{{{2000, 5283}, {0, 0}, {6000, 5283}}}));
}

TEST(CurvePicture, DeepZoomKeepsWhatIsVisibleAndWrapsNothing) {
    // Zoomed in 1e30 times about the curve's middle vertex: its two segments leave the picture
    // in their own directions, and the segment beyond, far off to one side, is dropped.
    ViewState view = ResetView(630, 624);
    const TPointE middle = PointE(0.5L, 0.25L);
    view.CenterE = middle;
    view.Center = TPoint{315, 312};
    view.Scale = 1e30L;
    const auto line = Line({PointE(0, 0), middle, PointE(1, 0), PointE(1, 1)});
    const CurvePicture pic = CurvePicture::Build(*line, view, PictureStyle{});
    const GuardBand band = MakeGuardBand(MetaWidth, view.MetaHeight);
    ASSERT_EQ(pic.polylineCount(), 1);
    const auto poly = pic.polyline(0);
    ASSERT_EQ(poly.size(), 3u);
    // The vertex itself is exact: Center * Mscale = (4000, 3961.90...).
    EXPECT_EQ(poly[1], QPoint(4000, 3962));
    for (const QPoint& p : poly) {
        EXPECT_GE(p.x(), band.left);
        EXPECT_LE(p.x(), band.right);
        EXPECT_GE(p.y(), band.top);
        EXPECT_LE(p.y(), band.bottom);
    }
    // Both segments keep their slopes of one half: towards the lower left and the lower right
    // (y grows downwards), and they end on the band.
    const QPoint in = poly[0] - poly[1];
    const QPoint out = poly[2] - poly[1];
    EXPECT_LT(in.x(), -100000);
    EXPECT_NEAR(in.y(), -in.x() / 2.0, 1.0);
    EXPECT_GT(out.x(), 100000);
    EXPECT_NEAR(out.y(), out.x() / 2.0, 1.0);
    EXPECT_EQ(poly[0].x(), band.left);
    EXPECT_EQ(poly[2].x(), band.right);
}

TEST(CurvePicture, DeepZoomSegmentPassingFarPointsCrossesThePictureOnItsLine) {
    // Both ends far outside, on either side: the middle of the segment is the view's centre.
    ViewState view = ResetView(630, 624);
    view.CenterE = PointE(0.5L, 0);
    view.Center = TPoint{315, 312};
    view.Scale = 1e24L;
    const auto line = Line({PointE(0.5L - 1e-6L, 0), PointE(0.5L + 1e-6L, 0)});
    const CurvePicture pic = CurvePicture::Build(*line, view, PictureStyle{});
    ASSERT_EQ(pic.polylineCount(), 1);
    const auto poly = pic.polyline(0);
    ASSERT_EQ(poly.size(), 2u);
    const GuardBand band = MakeGuardBand(MetaWidth, view.MetaHeight);
    EXPECT_EQ(poly[0], QPoint(static_cast<int>(band.left), 3962));
    EXPECT_EQ(poly[1], QPoint(static_cast<int>(band.right), 3962));
}

TEST(CurvePicture, AFarPointCutsOnlyItsOwnPolyline) {
    // Points 0..199 numbered as above, in four polylines (0-49, 49-98, 98-147, 147-196) and a
    // short fifth; point k is moved far out. Polylines without it stay exactly as without the
    // far point; its own polyline is cut at the band into two pieces that end there.
    const ViewState view = ResetView(800, 600);
    const GuardBand band = MakeGuardBand(MetaWidth, view.MetaHeight);
    for (const int far : {1, 60, 98, 150, 199}) {
        const auto plainLine = Numbered(199);
        const auto line = Numbered(199);
        line->LinePoints[static_cast<std::size_t>(far)] = PointE(1e30L, 0);
        const auto plain = Polylines(CurvePicture::Build(*plainLine, view, PictureStyle{}));
        const auto cut = Polylines(CurvePicture::Build(*line, view, PictureStyle{}));
        std::vector<std::vector<QPoint>> expected;
        for (int k = 0; k < static_cast<int>(plain.size()); ++k) {
            const int first = 49 * k;
            const int last = first + static_cast<int>(plain[k].size()) - 1;
            if (far < first || far > last) {
                expected.push_back(plain[k]);
                continue;
            }
            // Before the far point: up to it, the last point pulled to the band's right edge
            // (the line runs along y = 4000); after it, from the band back.
            const auto split = static_cast<std::size_t>(far - first);
            std::vector<QPoint> before(plain[k].begin(), plain[k].begin() + split + 1);
            std::vector<QPoint> after(plain[k].begin() + split, plain[k].end());
            before.back() = QPoint(static_cast<int>(band.right), 4000);
            after.front() = QPoint(static_cast<int>(band.right), 4000);
            for (auto* piece : {&before, &after}) {
                if (piece->size() >= 2) {
                    expected.push_back(*piece);
                }
            }
        }
        EXPECT_EQ(cut, expected) << "far point " << far;
    }
}

TEST(CurvePicture, PaintDrawsInPictureUnits) {
    // Painted 1:1 into an image of the picture's own size (scaled down by 10 here), the line
    // lies where its points say.
    const auto line = Line({PointE(0, 0), PointE(1, 0)});
    PictureStyle style;
    style.penWidthItem = 10;
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(800, 600), style);
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.scale(0.1, 0.1);
    pic.paint(p);
    p.end();
    // Line from (2000, 4000) to (6000, 4000), 100 units wide: rows 395..404 at x 200..600.
    EXPECT_EQ(image.pixel(400, 400) & 0xFFFFFF, 0xA00000u);
    EXPECT_EQ(image.pixel(400, 390) & 0xFFFFFF, 0xFFD0B0u);
    EXPECT_EQ(image.pixel(100, 400) & 0xFFFFFF, 0xFFD0B0u);
}
