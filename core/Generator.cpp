/*
 * Keeps a generator's points and their normalized shape in step. InitGenerator resets to the unit
 * chord. NormalizeGenerator moves the first point to the origin and divides every point, as a
 * complex number, by the chord. MapGenerator multiplies those normalized points by a target
 * segment to lay the shape onto it. UnitPoints change only through NormalizeGenerator, so
 * MapGenerator uses the shape last normalized, not the current GenPoints.
 */
#include "Generator.h"

#include <cmath>

namespace kelvoran {

void InitGenerator(Generator& g) {
    g.GenNo = 1;
    g.GenPoints[0] = PointE(0, 0);
    g.GenPoints[1] = PointE(1, 0);
    // Fills the rules up to the spare slot of a full generator, index MaxSegments + 1, so that
    // points inserted later copy defined rules.
    for (int k = 1; k <= MaxSegments + 1; ++k) {
        g.LineAttr[k] = TLineAttr::Forwards(SideLeft);
    }
}

Generator DefaultGenerator() {
    Generator g;
    InitGenerator(g);
    NormalizeGenerator(g);
    return g;
}

namespace {

// Computes the normalized points into out; false when any of them is not finite.
bool ComputeUnitPoints(const Generator& g, PointArray& out) {
    const int n = g.GenNo;
    for (int i = 0; i <= n; ++i) {
        out[i].x = g.GenPoints[i].x - g.GenPoints[0].x;
        out[i].y = g.GenPoints[i].y - g.GenPoints[0].y;
    }
    const long double c = out[n].x;
    const long double e = out[n].y;
    // Dividing by the chord c + ie is multiplying by its conjugate over c*c + e*e: (h + il)(c -
    // ie) = (ch + el) + i(cl - eh). A zero chord makes f zero and the points NaN or infinite.
    const long double f = c * c + e * e;
    bool finite = true;
    for (int i = 0; i <= n; ++i) {
        const long double h = out[i].x;
        const long double l = out[i].y;
        // The numerator of i = GenNo is c*c + e*e, the very expression of f, so that point
        // comes out as exactly (1, 0).
        out[i].x = (c * h + e * l) / f;
        out[i].y = (c * l - e * h) / f;
        finite = finite && std::isfinite(out[i].x) && std::isfinite(out[i].y);
    }
    return finite;
}

} // namespace

bool HasUsableChord(const Generator& g) {
    PointArray tmp;
    return ComputeUnitPoints(g, tmp);
}

bool NormalizeGenerator(Generator& g) {
    PointArray tmp;
    // Works in a scratch array so that a failed division leaves UnitPoints untouched.
    if (!ComputeUnitPoints(g, tmp)) {
        return false;
    }
    for (int i = 0; i <= g.GenNo; ++i) {
        g.UnitPoints[i] = tmp[i];
    }
    return true;
}

void MapGenerator(const Generator& g, TPointE A, TPointE B, TLineAttr rule, TPointE* out) {
    const bool backwards = IsBackwards(rule);
    const TPointE P = backwards ? B : A;
    const TPointE Q = backwards ? A : B;
    const long double dx = Q.x - P.x;
    const long double dy = Q.y - P.y;
    // A side of -1 mirrors the shape across the chord; 0 flattens every point onto it.
    const long double side = static_cast<long double>(rule.side);
    const int n = g.GenNo;
    for (int i = 0; i <= n; ++i) {
        const long double u = g.UnitPoints[i].x;
        const long double v = side * g.UnitPoints[i].y;
        const TPointE image{(dx * u - dy * v) + P.x, (dx * v + dy * u) + P.y};
        // A backwards rule lays the shape from B to A and stores it reversed, so out[0] is A and
        // out[GenNo] is B either way. Example: A = (0,0), B = (2,0), unit point (0.5, 0.5),
        // forwards left gives (1, 1).
        out[backwards ? n - i : i] = image;
    }
}

} // namespace kelvoran
