#pragma once

#include "Generator.h"

#include <initializer_list>

namespace kelvoran::testgen {

// A generator with the given points and the rules of its segments, normalized; the spare rule
// is forwards, as drawn.
inline Generator MakeGenerator(std::initializer_list<TPointE> points,
                               std::initializer_list<TLineAttr> rules) {
    Generator g;
    InitGenerator(g);
    g.GenNo = static_cast<int>(points.size()) - 1;
    int i = 0;
    for (const TPointE& p : points) {
        g.GenPoints[i++] = p;
    }
    int k = 1;
    for (const TLineAttr rule : rules) {
        g.LineAttr[k++] = rule;
    }
    NormalizeGenerator(g);
    return g;
}

// n segments, all (+1, +1), zig-zagging so that the chord has length.
inline Generator ZigZag(int n, int straight = 0) {
    Generator g;
    InitGenerator(g);
    g.GenNo = n;
    for (int i = 0; i <= n; ++i) {
        g.GenPoints[i] = PointE(i, (i % 2) ? 0.25L : 0.0L);
    }
    g.GenPoints[n].y = 0;
    for (int k = 1; k <= n; ++k) {
        g.LineAttr[k] = k <= straight ? TLineAttr::Straight() : TLineAttr::Forwards(SideLeft);
    }
    NormalizeGenerator(g);
    return g;
}

// Three replaced segments (0,0) (1/3,h) (2/3,-h) (1,0), every rule (+1, +1): at depth 11 the
// 177 148-point curve the speed figures are quoted for.
inline Generator ThreeSegments(long double height = 0.25L) {
    return MakeGenerator({{0, 0}, {1.0L / 3, height}, {2.0L / 3, -height}, {1, 0}},
                         {TLineAttr::Forwards(SideLeft), TLineAttr::Forwards(SideLeft),
                          TLineAttr::Forwards(SideLeft)});
}

// The steep curve (0,0) (1/3,1/3) (2/3,-1/3) (1,0): forwards on the left, backwards on the
// right, forwards on the left. It fills the image at every magnification, which makes it the
// deep zoom's hardest case.
inline Generator SteepCurve() {
    return MakeGenerator({{0, 0}, {1.0L / 3, 1.0L / 3}, {2.0L / 3, -1.0L / 3}, {1, 0}},
                         {TLineAttr::Forwards(SideLeft), TLineAttr::Backwards(SideRight),
                          TLineAttr::Forwards(SideLeft)});
}

} // namespace kelvoran::testgen
