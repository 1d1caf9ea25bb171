/*
 * Checks that BuiltCurve's holds answers true only for the generator, figure settings and depth
 * last passed to record. Each case starts from a fresh curve, records the default generator,
 * default settings and depth 4, applies one change to copies of them, and compares holds with the
 * expected answer; after forget, holds must be false again.
 */
#include "BuiltCurve.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvoran;

// The buffer is kept only for exactly the inputs it was built from: any change that can change
// a point of the curve builds it again.
TEST(BuiltCurve, HoldsOnlyTheInputsItWasBuiltFrom) {
    const Generator built = DefaultGenerator();
    const FigureSettings figure;
    struct Case {
        const char* change;
        std::function<void(Generator&, FigureSettings&, int&)> apply;
        bool holds;
    };
    const Case cases[] = {
        {"nothing", [](Generator&, FigureSettings&, int&) {}, true},
        {"a point moved", [](Generator& g, FigureSettings&, int&) { g.GenPoints[1].y += 1e-18L; },
         false},
        {"a zero's sign",
         [](Generator& g, FigureSettings&, int&) {
             // The origin's x is 0, so negating it gives -0, which equals 0 under ==. Expecting
             // false means holds must tell the two zeros apart.
             g.GenPoints[0].x = -g.GenPoints[0].x; // the first point is the origin
             g.UnitPoints[0].x = -g.UnitPoints[0].x;
         },
         false},
        {"a rule",
         [](Generator& g, FigureSettings&, int&) { g.LineAttr[1] = TLineAttr::Straight(); }, false},
        {"a normalized point alone",
         [](Generator& g, FigureSettings&, int&) { g.UnitPoints[1].x += 1e-18L; }, false},
        {"the segment count", [](Generator& g, FigureSettings&, int&) { g.GenNo += 1; }, false},
        {"the figure", [](Generator&, FigureSettings& f, int&) { f.initiatorSides = 3; }, false},
        {"the depth", [](Generator&, FigureSettings&, int& d) { d = 5; }, false},
        {"the corners' rounding, which is drawn, not expanded",
         [](Generator&, FigureSettings& f, int&) { f.cornerRounding = 0.25; }, true},
        {"a point past the last",
         [](Generator& g, FigureSettings&, int&) {
             // The default generator has one segment, so index MaxSegments lies past GenNo and
             // holds is expected to ignore it.
             g.GenPoints[MaxSegments].x = 7; // not part of the generator
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        BuiltCurve curve;
        // A new curve holds nothing, not even the inputs about to be recorded.
        EXPECT_FALSE(curve.holds(built, figure, 4)); // nothing built yet
        curve.record(built, figure, 4);
        Generator g = built;
        FigureSettings f = figure;
        int depth = 4;
        c.apply(g, f, depth);
        EXPECT_EQ(curve.holds(g, f, depth), c.holds);
        curve.forget();
        EXPECT_FALSE(curve.holds(built, figure, 4));
    }
}
