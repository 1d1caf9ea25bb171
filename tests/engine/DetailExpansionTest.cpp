// The detail expansion: the disc that bounds every copy, the copies it expands for a view, the
// budget and the fallback.
#include "DetailExpansion.h"
#include "BuildCurve.h"
#include "Expansion.h"
#include "FixedSeedRandom.h"
#include "TestGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

using namespace kelvoran;
using kelvoran::testgen::Lcg;
using namespace kelvoran::testgen;

namespace {

const long double kRoot3 = std::sqrt(3.0L);
const long double kRoot2 = std::sqrt(2.0L);

Generator Koch() {
    return MakeGenerator({{0, 0}, {1.0L / 3, 0}, {0.5L, kRoot3 / 6}, {2.0L / 3, 0}, {1, 0}},
                         {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
}

// Nine thirds in a serpentine: each copy covers its square, so the curve fills the view at every
// depth.
Generator Serpentine() {
    return MakeGenerator({{0, 0},
                          {1.0L / 3, 0},
                          {1.0L / 3, 1.0L / 3},
                          {0, 1.0L / 3},
                          {0, 2.0L / 3},
                          {1.0L / 3, 2.0L / 3},
                          {2.0L / 3, 2.0L / 3},
                          {2.0L / 3, 1.0L / 3},
                          {2.0L / 3, 0},
                          {1, 0}},
                         {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
}

// The whole image around the chord: 600 pixels per unit, the chord in the middle.
// A view of width x height pixels with the world point `centre` in its middle, `scale` pixels
// to the world unit.
DetailView CentredView(TPointE centre, long double scale, int width, int height) {
    DetailView v;
    v.centre = centre;
    v.scale = scale;
    v.width = width;
    v.height = height;
    v.centreX = width / 2.0L;
    v.centreY = height / 2.0L;
    return v;
}

DetailView WholeView(long double scale = 600) {
    return CentredView(TPointE{0.5L, 0.2L}, scale, static_cast<int>(scale * 1.2L),
                       static_cast<int>(scale * 0.8L));
}

// Four segments with every kind of rule.
Generator MixedRules() {
    return MakeGenerator({{0, 0}, {0.3L, 0.2L}, {0.5L, -0.1L}, {0.8L, 0.15L}, {1, 0}},
                         {{1, -1}, {-1, 1}, {1, 0}, {-1, -1}});
}

// A case of the streamed walks: the view's centre and magnification on a 600 x 500 image, the
// chord size in pixels and the points a piece is meant to hold.
struct StreamCase {
    std::string name;
    Generator g;
    long double centreX, centreY, magnify, pixelSize;
    std::size_t piecePoints;
};

DetailView StreamView(const StreamCase& c) {
    return CentredView(TPointE{c.centreX, c.centreY}, 250 * c.magnify, 600, 500);
}

bool Visible(const DetailView& v, TPointE offset) {
    const long double x = offset.x * v.scale + v.centreX;
    const long double y = -offset.y * v.scale + v.centreY;
    return x >= 0 && x <= v.width && y >= 0 && y <= v.height;
}

} // namespace

// Hand-worked factors: R = max(1/2, |m_k - m| / (1 - r_k) over replaced segments, distances of
// straight segments' ends).
TEST(CopyDiscFactor, HandWorkedGenerators) {
    struct Case {
        std::string name;
        Generator g;
        long double rho;
    };
    const Case cases[] = {
        // Every segment a third: the outer ones give (1/3) / (2/3) = 1/2, the middle ones
        // (1/6) / (2/3) = 1/4.
        {"Koch", Koch(), 0.5L},
        // r = 1/sqrt 2, |m_1 - m| = sqrt 2 / 4: (sqrt 2 / 4) / (1 - 1/sqrt 2) = (1 + sqrt 2) / 2.
        {"tent", MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {{1, 1}, {1, -1}}),
         (1 + kRoot2) / 2},
        // A straight segment's far end: the point (1/2, 2) is 2 from the midpoint.
        {"straight peak", MakeGenerator({{0, 0}, {0.5L, 2}, {1, 0}}, {{1, 0}, {-1, 0}}), 2},
        // Halves on the chord: m_k at distance 1/4, r = 1/2: (1/4) / (1/2) = 1/2.
        {"halves", MakeGenerator({{0, 0}, {0.5L, 0}, {1, 0}}, {{1, 1}, {-1, -1}}), 0.5L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<long double> rho = CopyDiscFactor(c.g);
        ASSERT_TRUE(rho.has_value());
        EXPECT_NEAR(static_cast<double>(*rho), static_cast<double>(c.rho), 1e-8);
        EXPECT_GE(*rho, c.rho); // never below the exact bound
    }
}

TEST(CopyDiscFactor, NoBoundWhereNoneIsProved) {
    struct Case {
        std::string name;
        Generator g;
    };
    Generator stale = Koch();
    stale.UnitPoints[4].x = 2; // the normalized chord no longer ends at (1, 0)
    const Case cases[] = {
        // The middle segment is as long as the chord.
        {"segment as long as the chord",
         MakeGenerator({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{1, 0}, {1, 1}, {1, 0}})},
        {"one segment", MakeGenerator({{0, 0}, {1, 0}}, {{1, 1}})},
        {"side 2 stretches", MakeGenerator({{0, 0}, {0.5L, 0.3L}, {1, 0}}, {{1, 2}, {1, 1}})},
        {"stale normalized points", stale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CopyDiscFactor(c.g).has_value());
    }
}

// Random generators with rules of every kind: every point of the curve at every depth the
// buffer holds lies in the disc about the chord's midpoint.
TEST(CopyDiscFactor, EveryExpandedPointLiesInTheDisc) {
    const TLineAttr rules[] = {MakeAttr(1, 1), MakeAttr(-1, 1), MakeAttr(1, -1), MakeAttr(-1, -1),
                               MakeAttr(0, 1)};
    auto line = std::make_unique<Tpolyline>();
    int bounded = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        Lcg rng(seed);
        Generator g;
        InitGenerator(g);
        g.GenNo = 2 + static_cast<int>(rng.Next() * 5);
        for (int i = 0; i <= g.GenNo; ++i) {
            g.GenPoints[i] =
                PointE(static_cast<long double>(i) / g.GenNo + (rng.Next() - 0.5L) * 0.3L,
                       (rng.Next() - 0.5L) * 0.8L);
        }
        g.GenPoints[0] = PointE(0, 0);
        g.GenPoints[g.GenNo] = PointE(1, 0);
        for (int k = 1; k <= g.GenNo; ++k) {
            g.LineAttr[k] = rules[static_cast<int>(rng.Next() * 5)];
        }
        ASSERT_TRUE(NormalizeGenerator(g));
        const std::optional<long double> rho = CopyDiscFactor(g);
        if (!rho) {
            continue;
        }
        ++bounded;
        for (int depth = 1; depth <= 16 && DepthEnabled(g, depth); ++depth) {
            BuildCurveReference(g, depth, *line);
            for (int i = 0; i <= line->lastPOintNo; ++i) {
                const TPointE p = line->LinePoints[i];
                ASSERT_LE(std::hypot(p.x - 0.5L, p.y), *rho)
                    << "seed " << seed << " depth " << depth << " point " << i;
            }
        }
    }
    EXPECT_GT(bounded, 30); // the test is not vacuous
}

// With the whole curve in view every copy is expanded until its chord is below the pixel size:
// for Koch on 600 pixels that is depth 7 (600 / 3^7 = 0.27 pixel chords, 600 / 3^6 = 0.82),
// point for point the curve at that depth.
TEST(ExpandForView, WholeViewIsTheCurveAtThePixelDepth) {
    const Generator g = Koch();
    const DetailView view = WholeView();
    const DetailCurve curve = ExpandForView(g, view, DetailLimits{});
    EXPECT_FALSE(curve.budgetMet);
    EXPECT_FALSE(curve.fellBack);
    auto line = std::make_unique<Tpolyline>();
    BuildCurveReference(g, 7, *line);
    ASSERT_EQ(static_cast<int>(curve.offsets.size()), line->lastPOintNo + 1);
    for (int i = 0; i <= line->lastPOintNo; ++i) {
        EXPECT_NEAR(static_cast<double>(curve.offsets[i].x + view.centre.x),
                    static_cast<double>(line->LinePoints[i].x), 1e-15);
        EXPECT_NEAR(static_cast<double>(curve.offsets[i].y + view.centre.y),
                    static_cast<double>(line->LinePoints[i].y), 1e-15);
    }
}

// Zoomed in by 9 on a small image, the visible copies go to depth 6 and the rest stay chords:
// every point of the depth-6 curve inside the image is a point of the detail curve, which has
// far fewer points than the depth-6 curve.
TEST(ExpandForView, ZoomedViewExpandsOnlyWhatShows) {
    const Generator g = Koch();
    // 30 pixels per unit, magnified 9 times.
    const DetailView view = CentredView(TPointE{0.3L, 0.05L}, 30 * 9, 60, 40);
    DetailLimits limits;
    limits.margin = 0;
    const DetailCurve curve = ExpandForView(g, view, limits);
    auto line = std::make_unique<Tpolyline>();
    BuildCurveReference(g, 6, *line);
    int visible = 0;
    for (int i = 0; i <= line->lastPOintNo; ++i) {
        const TPointE p{line->LinePoints[i].x - view.centre.x,
                        line->LinePoints[i].y - view.centre.y};
        if (!Visible(view, p)) {
            continue;
        }
        ++visible;
        bool found = false;
        for (const TPointE& q : curve.offsets) {
            found = found || (std::fabs(q.x - p.x) < 1e-15L && std::fabs(q.y - p.y) < 1e-15L);
        }
        ASSERT_TRUE(found) << "point " << i;
    }
    EXPECT_GT(visible, 50);
    EXPECT_LT(curve.offsets.size(), static_cast<std::size_t>(line->lastPOintNo) / 4);
    // One path from the curve's start to its end.
    EXPECT_NEAR(static_cast<double>(curve.offsets.front().x), -0.3, 1e-15);
    EXPECT_NEAR(static_cast<double>(curve.offsets.back().x), 0.7, 1e-15);
}

// At a magnification of 10^15 about a vertex of the curve, the curve through the image is still
// resolved to the pixel: its visible points are at most a pixel apart and several hundred of
// them show, while the whole path has only some thousands of points.
TEST(ExpandForView, MagnifiedTenToTheFifteen) {
    const Generator g = Koch();
    DetailView view = WholeView();
    view.centre = TPointE{1.0L / 3, 0};
    view.scale = 600 * 1e15L;
    const DetailCurve curve = ExpandForView(g, view, DetailLimits{});
    EXPECT_FALSE(curve.budgetMet);
    EXPECT_LT(curve.offsets.size(), 100000u);
    int visible = 0;
    for (std::size_t i = 0; i < curve.offsets.size(); ++i) {
        ASSERT_TRUE(std::isfinite(curve.offsets[i].x) && std::isfinite(curve.offsets[i].y));
        if (i > 0 && Visible(view, curve.offsets[i]) && Visible(view, curve.offsets[i - 1])) {
            ++visible;
            const long double d = std::hypot(curve.offsets[i].x - curve.offsets[i - 1].x,
                                             curve.offsets[i].y - curve.offsets[i - 1].y) *
                                  view.scale;
            ASSERT_LE(d, 1.0L) << i;
            ASSERT_GT(d, 0.0L) << i; // distinct in long double at this magnification
        }
    }
    EXPECT_GT(visible, 300);
}

// A generator that fills the view at every depth meets the budget: the pixel size is coarsened,
// the points stay within the budget, and the path still runs from start to end.
TEST(ExpandForView, BudgetCoarsensInsteadOfGrowing) {
    const Generator g = Serpentine();
    ASSERT_TRUE(CopyDiscFactor(g).has_value());
    DetailLimits limits;
    limits.pointBudget = 5000;
    const DetailCurve curve = ExpandForView(g, WholeView(), limits);
    EXPECT_TRUE(curve.budgetMet);
    EXPECT_LE(curve.offsets.size(), 5000u);
    EXPECT_GT(curve.pixelSize, limits.pixelSize);
    EXPECT_NEAR(static_cast<double>(curve.offsets.back().x), 0.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(curve.offsets.back().y), -0.2, 1e-12);
}

// Where the curve fills the view, the drawing budget raises the pixel size until the points
// times (size + PointWorkInPixels) come down to about the budget; where the curve is drawn within
// it at the size asked, the curve is the one the point budget alone gives. A budget too small
// for any copy leaves the chord.
TEST(ExpandForView, DrawingBudgetCoarsensWhereTheCurveFillsTheView) {
    struct Case {
        std::string name;
        Generator g;
        long double scale;
        bool coarser;
    };
    const Case cases[] = {
        {"serpentine fills the view", Serpentine(), 300, true},
        {"Koch within the budget", Koch(), 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DetailView view = WholeView(c.scale);
        DetailLimits pointsOnly;
        pointsOnly.pointBudget = 250000;
        const DetailCurve alone = ExpandForView(c.g, view, pointsOnly);
        DetailLimits limits = pointsOnly;
        limits.drawingBudget = DetailDrawingBudget(view.width, view.height);
        const DetailCurve curve = ExpandForView(c.g, view, limits);
        if (!c.coarser) {
            EXPECT_EQ(curve.pixelSize, alone.pixelSize);
            EXPECT_FALSE(curve.budgetMet);
            EXPECT_EQ(curve.offsets.size(), alone.offsets.size());
            continue;
        }
        EXPECT_TRUE(curve.budgetMet);
        EXPECT_GT(curve.pixelSize, alone.pixelSize);
        const long double work =
            static_cast<long double>(curve.offsets.size()) * (curve.pixelSize + PointWorkInPixels);
        EXPECT_LE(work, limits.drawingBudget);
        // A level of the serpentine has nine times the points of the one above.
        EXPECT_GT(work, limits.drawingBudget / 9);
        EXPECT_NEAR(static_cast<double>(curve.offsets.back().x), 0.5, 1e-12);
    }
    DetailLimits tiny;
    tiny.drawingBudget = 10;
    const DetailCurve chord = ExpandForView(Serpentine(), WholeView(300), tiny);
    EXPECT_TRUE(chord.budgetMet);
    ASSERT_EQ(chord.offsets.size(), 2u);
    EXPECT_NEAR(static_cast<double>(chord.offsets.back().x), 0.5, 1e-12);
}

// 0.7 point-pixels for every pixel of the image.
TEST(DetailDrawingBudget, SevenTenthsOfAPointPixelAPixel) {
    struct Case {
        int width, height;
        long double budget;
    };
    const Case cases[] = {{1200, 1000, 840000}, {630, 624, 275184}, {0, 0, 0}, {-5, 10, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(DetailDrawingBudget(c.width, c.height)),
                    static_cast<double>(c.budget), 1e-6)
            << c.width << "x" << c.height;
    }
}

// One point for every ten pixels of the image, within [20 000, 250 000].
TEST(DetailPointBudget, TenPixelsAPoint) {
    struct Case {
        int width, height;
        std::size_t budget;
    };
    const Case cases[] = {{1200, 1000, 120000}, {630, 624, 39312},   {100, 100, 20000},
                          {4000, 3000, 250000}, {0, 0, 20000},       {-5, 10, 20000},
                          {1581, 1581, 249956}, {1582, 1582, 250000}};
    for (const Case& c : cases) {
        EXPECT_EQ(DetailPointBudget(c.width, c.height), c.budget) << c.width << "x" << c.height;
    }
}

// Without a bound, the curve is the one at the fallback depth, every copy expanded; the walk's
// point budget does not lower that depth, the fallback's own budget does.
TEST(ExpandForView, UnboundedGeneratorFallsBackToTheDepth) {
    const Generator g = MakeGenerator({{0, 0}, {0.5L, 0.3L}, {1, 0}}, {{1, 2}, {1, 1}});
    DetailLimits limits;
    limits.fallbackDepth = 5;
    limits.pointBudget = 10;
    {
        DetailLimits lower = limits;
        lower.fallbackPointBudget = 32; // depth 5 has 32 segments: depth 4 is drawn
        const DetailCurve curve = ExpandForView(g, WholeView(), lower);
        EXPECT_TRUE(curve.fellBack);
        EXPECT_TRUE(curve.budgetMet);
        EXPECT_EQ(curve.offsets.size(), 17u);
    }
    const DetailCurve curve = ExpandForView(g, WholeView(), limits);
    EXPECT_TRUE(curve.fellBack);
    auto line = std::make_unique<Tpolyline>();
    BuildCurveReference(g, 5, *line);
    ASSERT_EQ(static_cast<int>(curve.offsets.size()), line->lastPOintNo + 1);
    EXPECT_NEAR(static_cast<double>(curve.offsets[7].x + 0.5L),
                static_cast<double>(line->LinePoints[7].x), 1e-15);
}

// The fast walk against its plain twin: the same points, bit for bit, the same pixel size and
// the same notes, for views that keep the whole curve, cut most of it, magnify it 10^15 and meet
// the point or the drawing budget; the large ones are shared between two threads. (The fast
// walk's probes only count their points.)
TEST(ExpandForView, SameCurveAsThePlainRecursion) {
    struct Case {
        std::string name;
        Generator g;
        long double centreX, centreY, magnify;
        std::size_t budget;
        long double drawingBudget = 0;
    };
    const Generator serpentine = Serpentine();
    // Mirrored, reversed and straight rules mixed.
    const Generator mixed =
        MakeGenerator({{0, 0}, {0.3L, 0.2L}, {0.5L, -0.1L}, {0.8L, 0.15L}, {1, 0}},
                      {{1, -1}, {-1, 1}, {1, 0}, {-1, -1}});
    const long double third = 1.0L / 3;
    const Case cases[] = {
        {"Koch whole", Koch(), 0.5L, 0.2L, 1, 250000},
        {"Koch 10^15", Koch(), third, 0, 1e15L, 250000},
        {"steep whole", ThreeSegments(third), 0.5L, 0, 1, 250000},
        {"steep 10^5", ThreeSegments(third), third, third, 1e5L, 250000},
        {"steep 10^15", ThreeSegments(third), third, third, 1e15L, 250000},
        {"mixed rules 10^3", mixed, 0.41L, 0.02L, 1e3L, 250000},
        {"serpentine over the budget", serpentine, 0.5L, 0.3L, 1, 40000},
        {"serpentine small budget", serpentine, 0.5L, 0.3L, 1, 3000},
        {"serpentine drawing budget", serpentine, 0.5L, 0.3L, 1, 250000, 840000},
        {"steep 10^15 drawing budget", ThreeSegments(third), third, third, 1e15L, 250000, 840000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CopyDiscFactor(c.g).has_value());
        const DetailView view =
            CentredView(TPointE{c.centreX, c.centreY}, 500 * c.magnify, 1200, 1000);
        DetailLimits limits;
        limits.pointBudget = c.budget;
        limits.drawingBudget = c.drawingBudget;
        limits.margin = 3;
        const DetailCurve fast = ExpandForView(c.g, view, limits);
        const DetailCurve plain = ExpandForViewReference(c.g, view, limits);
        EXPECT_EQ(fast.budgetMet, plain.budgetMet);
        EXPECT_EQ(fast.fellBack, plain.fellBack);
        EXPECT_EQ(fast.pixelSize, plain.pixelSize);
        ASSERT_EQ(fast.offsets.size(), plain.offsets.size());
        EXPECT_GT(fast.offsets.size(), 500u); // every case expands many copies
        for (std::size_t i = 0; i < fast.offsets.size(); ++i) {
            ASSERT_TRUE(fast.offsets[i].x == plain.offsets[i].x &&
                        fast.offsets[i].y == plain.offsets[i].y)
                << "point " << i;
        }
    }
}

// The streamed walk gives the plain recursion's curve without a budget, point for point, in
// pieces that each start at the last point of the one before and never hold much more than the
// piece size; a flag set from outside stops it.
TEST(StreamForView, PiecesJoinIntoThePlainRecursionsCurve) {
    const long double third = 1.0L / 3;
    const Generator mixed = MixedRules();
    const StreamCase cases[] = {
        {"Koch whole", Koch(), 0.5L, 0.2L, 1, 0.5L, 5000},
        {"steep 10^5", ThreeSegments(third), third, third, 1e5L, 2, 7000},
        {"steep 10^15", ThreeSegments(third), third, third, 1e15L, 2, 100000},
        {"mixed rules 10^3", mixed, 0.41L, 0.02L, 1e3L, 0.5L, 3000},
        {"serpentine", Serpentine(), 0.5L, 0.3L, 1, 2, 20000},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<long double> rho = CopyDiscFactor(c.g);
        ASSERT_TRUE(rho.has_value());
        const DetailView view = StreamView(c);
        DetailLimits limits;
        limits.pixelSize = c.pixelSize;
        limits.pointBudget = 50'000'000;
        limits.margin = 3;
        const DetailCurve plain = ExpandForViewReference(c.g, view, limits);
        ASSERT_FALSE(plain.budgetMet);

        DetailStream stream;
        stream.rho = *rho;
        stream.pixelSize = c.pixelSize;
        stream.margin = 3;
        stream.piecePoints = c.piecePoints;
        std::vector<TPointE> joined;
        std::size_t pieces = 0;
        std::size_t largest = 0;
        const bool done = StreamForView(c.g, view, stream, [&](std::span<const TPointE> piece) {
            ASSERT_GE(piece.size(), 2u);
            if (!joined.empty()) {
                ASSERT_TRUE(piece[0].x == joined.back().x && piece[0].y == joined.back().y);
                joined.insert(joined.end(), piece.begin() + 1, piece.end());
            } else {
                joined.assign(piece.begin(), piece.end());
            }
            ++pieces;
            largest = std::max(largest, piece.size());
        });
        EXPECT_TRUE(done);
        // Pieces fill up to the next look at the walk, every 4096 points or so.
        EXPECT_LE(largest, c.piecePoints + 4096 + static_cast<std::size_t>(c.g.GenNo));
        EXPECT_GE(pieces, plain.offsets.size() / (c.piecePoints + 4096 + c.g.GenNo));
        ASSERT_EQ(joined.size(), plain.offsets.size());
        EXPECT_GT(joined.size(), 500u);
        for (std::size_t i = 0; i < joined.size(); ++i) {
            ASSERT_TRUE(joined[i].x == plain.offsets[i].x && joined[i].y == plain.offsets[i].y)
                << "point " << i;
        }

        // Cancelled before it starts: nothing is handed over. Cancelled by the first piece: no
        // piece follows it.
        std::atomic<bool> cancel{true};
        stream.cancel = &cancel;
        std::size_t after = 0;
        EXPECT_FALSE(StreamForView(c.g, view, stream, [&](std::span<const TPointE>) { ++after; }));
        EXPECT_EQ(after, 0u);
        cancel = false;
        after = 0;
        const bool stopped = !StreamForView(c.g, view, stream, [&](std::span<const TPointE>) {
            ++after;
            cancel = true;
        });
        EXPECT_EQ(stopped, pieces > 1);
        EXPECT_EQ(after, 1u);
    }
}

// The solid pixels: a box is solid when every pixel it touches is, and never when it reaches
// outside the image. A walk over an image solid everywhere leaves every copy that lies wholly
// inside as its chord, and still runs from the curve's start to its end.
TEST(SolidPixels, BoxesOverSolidPixelsAndTheWalkThatSkipsThem) {
    // 16 x 12 pixels, all solid but the square of pixels 4..7 x 4..7.
    SolidPixels solid(16, 12, 0);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (!(x >= 4 && x < 8 && y >= 4 && y < 8)) {
                solid.Mark(x, y);
            }
        }
    }
    struct Box {
        double x0, y0, x1, y1;
        bool solid;
    };
    const Box boxes[] = {
        {0, 0, 3.9, 3.9, true},      // pixels (0..3, 0..3)
        {0, 0, 4.0, 3.9, true},      // into pixel (4, 3), above the open square
        {3.5, 3.5, 4.0, 4.0, false}, // touches pixel (4, 4)
        {7.9, 7.9, 8, 8, false},     // touches pixel (7, 7)
        {8, 0, 15.9, 11.9, true},    // right of it
        {-0.1, 0, 2, 2, false},      // outside on the left
        {8, 8, 16, 11, false},       // outside on the right
        {8, 8, 12, 12, false},       // outside below
    };
    for (const Box& b : boxes) {
        EXPECT_EQ(solid.AllSolid(b.x0, b.y0, b.x1, b.y1), b.solid)
            << b.x0 << "," << b.y0 << " " << b.x1 << "," << b.y1;
    }

    const Generator g = ThreeSegments(1.0L / 3);
    DetailView view = WholeView(500);
    DetailStream stream;
    stream.rho = *CopyDiscFactor(g);
    stream.pixelSize = 0.5L;
    stream.margin = 3;
    auto walk = [&](const SolidPixels* pixels) {
        stream.solid = pixels;
        std::vector<TPointE> joined;
        StreamForView(g, view, stream, [&](std::span<const TPointE> piece) {
            joined.insert(joined.end(), piece.begin() + (joined.empty() ? 0 : 1), piece.end());
        });
        return joined;
    };
    const std::vector<TPointE> full = walk(nullptr);
    SolidPixels everywhere(view.width, view.height, 3);
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            everywhere.Mark(x, y);
        }
    }
    const std::vector<TPointE> skipped = walk(&everywhere);
    ASSERT_GE(full.size(), 2u);
    ASSERT_GE(skipped.size(), 2u);
    EXPECT_LT(skipped.size() * 10, full.size());
    for (const auto* curve : {&full, &skipped}) {
        EXPECT_TRUE(curve->front().x == full.front().x && curve->front().y == full.front().y);
        EXPECT_TRUE(curve->back().x == full.back().x && curve->back().y == full.back().y);
    }
}

// The walk shared by the cores cuts the curve into copies whose points after their starts,
// joined in the copies' order, are the single walk's curve point for point; each copy comes in
// pieces of about the piece size from one part, the first starting at the copy's start, every later
// one at the last point of the one before. A flag set from outside stops it.
TEST(StreamForViewInParts, CopiesJoinIntoTheSingleWalksCurve) {
    const long double third = 1.0L / 3;
    const Generator mixed = MixedRules();
    const StreamCase cases[] = {
        {"Koch whole", Koch(), 0.5L, 0.2L, 1, 0.5L, 700},
        {"steep 10^5", ThreeSegments(third), third, third, 1e5L, 1, 5000},
        {"steep 10^15", ThreeSegments(third), third, third, 1e15L, 2, 3000},
        {"mixed rules 10^3", mixed, 0.41L, 0.02L, 1e3L, 0.5L, 2000},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DetailView view = StreamView(c);
        DetailStream stream;
        stream.rho = *CopyDiscFactor(c.g);
        stream.pixelSize = c.pixelSize;
        stream.margin = 3;
        stream.piecePoints = c.piecePoints;
        std::vector<TPointE> single;
        StreamForView(c.g, view, stream, [&](std::span<const TPointE> piece) {
            single.insert(single.end(), piece.begin() + (single.empty() ? 0 : 1), piece.end());
        });

        std::mutex mutex;
        std::map<std::size_t, std::vector<TPointE>> copies;
        std::map<std::size_t, int> partOf;
        std::map<std::size_t, bool> ended;
        std::size_t largest = 0;
        bool inOrder = true;
        const bool done = StreamForViewInParts(c.g, view, stream, [&](const StreamPiece& piece) {
            std::lock_guard lock(mutex);
            largest = std::max(largest, piece.points.size());
            std::vector<TPointE>& points = copies[piece.copy];
            if (piece.copyStart) {
                inOrder = inOrder && points.empty();
                partOf[piece.copy] = piece.part;
                points.assign(piece.points.begin(), piece.points.end());
            } else {
                inOrder = inOrder && !points.empty() && !ended[piece.copy] &&
                          partOf[piece.copy] == piece.part &&
                          piece.points[0].x == points.back().x &&
                          piece.points[0].y == points.back().y;
                points.insert(points.end(), piece.points.begin() + 1, piece.points.end());
            }
            ended[piece.copy] = piece.copyEnd;
        });
        EXPECT_TRUE(done);
        EXPECT_TRUE(inOrder);
        EXPECT_GT(copies.size(), 1u);
        EXPECT_LE(largest, c.piecePoints + 4096 + static_cast<std::size_t>(c.g.GenNo));
        std::vector<TPointE> joined;
        std::size_t expected = 0;
        for (const auto& [copy, points] : copies) {
            ASSERT_EQ(copy, expected++);
            EXPECT_TRUE(ended[copy]);
            ASSERT_GE(points.size(), 2u);
            if (!joined.empty()) {
                // A copy starts at its chord's start; the one before ended at the same point as
                // its own walk placed it, the same up to rounding: at 10^15 the copies placed
                // far from the view lose some of the bits below the pixel.
                EXPECT_LT(std::hypot(points[0].x - joined.back().x, points[0].y - joined.back().y) *
                              view.scale,
                          0.01L);
            }
            joined.insert(joined.end(), points.begin() + (joined.empty() ? 0 : 1), points.end());
        }
        ASSERT_EQ(joined.size(), single.size());
        for (std::size_t i = 0; i < joined.size(); ++i) {
            ASSERT_TRUE(joined[i].x == single[i].x && joined[i].y == single[i].y) << "point " << i;
        }

        std::atomic<bool> cancel{true};
        stream.cancel = &cancel;
        std::atomic<int> after{0};
        EXPECT_FALSE(StreamForViewInParts(c.g, view, stream, [&](const StreamPiece&) { ++after; }));
        EXPECT_EQ(after.load(), 0);
        cancel = false;
        EXPECT_FALSE(
            StreamForViewInParts(c.g, view, stream, [&](const StreamPiece&) { cancel = true; }));
    }
}
