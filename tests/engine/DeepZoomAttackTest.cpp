// Deep zoom attacked as a careless or hostile document would: random generators read from
// document text (rules with the document-only sides and orders such as 0.5, 0, -2 and the
// 32-bit extremes, zero-length and overlong segments, far chords), viewed at random centres
// from 1 to 1e15 magnification. A fixed seed and a fixed number of cases; scripts/sanitize.sh
// runs the same table under AddressSanitizer and UBSan.
#include "BuildCurve.h"
#include "DetailExpansion.h"
#include "DocumentReader.h"
#include "FixedSeedRandom.h"
#include "Polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace kelvoran;
using kelvoran::testgen::Lcg;

namespace {

constexpr int Cases = 120;
constexpr std::uint64_t Seed = 20261217;

// The rule fields a document may hold: the editor's +1 and -1, and what only a document can
// say (an integer field reads "0.5" as 0).
const char* const Sides[] = {"1", "-1", "0.5", "-2", "0", "2", "2147483647", "-2147483648", "7"};
const char* const Orders[] = {"1", "-1", "0.5", "-2", "0", "2", "-2147483648"};

std::string Number(long double v) {
    char text[64];
    std::snprintf(text, sizeof text, "% .14LE", v);
    return text;
}

// A document of n segments: points scattered around the unit chord, now and then a point
// repeated (a zero-length segment) or flung far (an overlong segment, whose copies have no
// bound); the chord itself now and then far from the origin.
std::string RandomDocument(Lcg& rnd) {
    const int n = 1 + rnd.Below(8);
    long double x0 = 0, y0 = 0, x1 = 1, y1 = 0;
    if (rnd.Below(4) == 0) {
        x0 = (rnd.Next() - 0.5L) * 2e6L;
        y0 = (rnd.Next() - 0.5L) * 2e6L;
        x1 = x0 + (rnd.Next() - 0.5L) * 4;
        y1 = y0 + (rnd.Next() - 0.5L) * 4;
    }
    std::string doc = "Kelvoran\r\nFirstPoint , LastPoint\r\n";
    doc += Number(x0) + " " + Number(y0) + " " + Number(x1) + " " + Number(y1) + "\r\n";
    doc += "Count of Data\r\n" + std::to_string(n) + "\r\nData\r\n";
    long double px = 0, py = 0;
    for (int i = 0; i <= n; ++i) {
        long double x = static_cast<long double>(i) / n + (rnd.Next() - 0.5L) * 0.6L;
        long double y = (rnd.Next() - 0.5L) * 0.9L;
        if (i == 0) {
            x = 0;
            y = 0;
        } else if (i == n) {
            x = 1;
            y = 0;
        } else if (rnd.Below(8) == 0) {
            x = px; // zero length
            y = py;
        } else if (rnd.Below(10) == 0) {
            x *= 3; // overlong
            y *= 3;
        }
        px = x;
        py = y;
        const bool plain = rnd.Below(3) != 0;
        const char* side = plain ? (rnd.Below(2) ? "1" : "-1") : Sides[rnd.Below(std::size(Sides))];
        const char* order =
            plain ? (rnd.Below(2) ? "1" : "-1") : Orders[rnd.Below(std::size(Orders))];
        doc += Number(x) + " " + Number(y) + " " + side + " " + order + "\r\n";
    }
    return doc;
}

bool SamePoint(TPointE a, TPointE b) {
    auto same = [](long double u, long double v) {
        return u == v || (std::isnan(u) && std::isnan(v));
    };
    return same(a.x, b.x) && same(a.y, b.y);
}

} // namespace

TEST(DeepZoomAttack, RandomGeneratorsAtRandomCentresAndMagnifications) {
    Lcg rnd(Seed);
    auto line = std::make_unique<Tpolyline>();
    int loaded = 0;
    int expanded = 0;
    for (int k = 0; k < Cases; ++k) {
        const std::string doc = RandomDocument(rnd);
        SCOPED_TRACE(testing::Message() << "case " << k << ":\n" << doc);
        const LoadResult read = ParseDocument(doc);
        if (read.error != LoadError::None) {
            continue; // refused with its reason: nothing to zoom into
        }
        ++loaded;
        const Generator& g = read.generator;

        // The plain curve at a random depth, as the window draws it first.
        const int depth = rnd.Below(17);
        BuildCurve(g, depth, *line);
        ASSERT_GE(line->lastPOintNo, 0);
        ASSERT_LT(line->lastPOintNo, CurveCapacity);

        // A centre on that curve (or now and then anywhere near it), nudged by a fraction of
        // the view, at 10^(0..15).
        const long double magnify = std::pow(10.0L, 15 * rnd.Next());
        TPointE centre = line->LinePoints[rnd.Below(line->lastPOintNo + 1)];
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || rnd.Below(5) == 0) {
            centre = TPointE{g.GenPoints[0].x + (rnd.Next() - 0.5L) * 2,
                             g.GenPoints[0].y + (rnd.Next() - 0.5L) * 2};
        }
        DetailView view;
        view.width = 80 + rnd.Below(240);
        view.height = 60 + rnd.Below(180);
        view.scale = 0.5L * view.width * magnify;
        view.centre = TPointE{centre.x + (rnd.Next() - 0.5L) * view.width / view.scale,
                              centre.y + (rnd.Next() - 0.5L) * view.height / view.scale};
        view.centreX = view.width / 2.0L;
        view.centreY = view.height / 2.0L;
        DetailLimits limits;
        limits.pointBudget = DetailPointBudget(view.width, view.height);
        limits.fallbackPointBudget = limits.pointBudget;
        limits.drawingBudget = rnd.Below(2) ? DetailDrawingBudget(view.width, view.height) : 0;
        limits.margin = 1 + 10 * rnd.Next();
        limits.fallbackDepth = rnd.Below(17);
        SCOPED_TRACE(testing::Message()
                     << "depth " << depth << ", magnify " << static_cast<double>(magnify)
                     << ", view " << view.width << "x" << view.height);

        // Bounded, and the fast walk point for point the plain recursion.
        const DetailCurve fast = ExpandForView(g, view, limits);
        const DetailCurve plain = ExpandForViewReference(g, view, limits);
        ASSERT_LE(fast.offsets.size(), limits.pointBudget + 1);
        ASSERT_EQ(fast.offsets.size(), plain.offsets.size());
        EXPECT_EQ(fast.budgetMet, plain.budgetMet);
        EXPECT_EQ(fast.fellBack, plain.fellBack);
        for (std::size_t i = 0; i < fast.offsets.size(); ++i) {
            ASSERT_TRUE(SamePoint(fast.offsets[i], plain.offsets[i])) << "point " << i;
        }
        if (fast.offsets.size() > 1) {
            ++expanded;
        }
    }
    // The table means something: most documents load and most views draw a curve.
    EXPECT_GT(loaded, Cases / 2);
    EXPECT_GT(expanded, loaded / 2);
}
