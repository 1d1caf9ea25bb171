/*
 * Blends two generators that share a segment count and rules. MorphRefusal checks the counts and
 * the rules of segments 1..GenNo. MorphGenerator walks the segments from an interpolated first
 * point, placing each point from the previous one with an interpolated length and direction, so
 * the chord is whatever the walk produces.
 */
#include "GeneratorMorph.h"

#include <cmath>
#include <numbers>

namespace kelvoran {

std::string MorphRefusal(const Generator& a, const Generator& b) {
    if (a.GenNo != b.GenNo) {
        return "the generators have " + std::to_string(a.GenNo) + " and " +
               std::to_string(b.GenNo) + " segments; a morph needs the same number";
    }
    for (int k = 1; k <= a.GenNo; ++k) {
        // The spare rule at GenNo + 1 is not compared.
        if (!(a.LineAttr[k] == b.LineAttr[k])) {
            return "segment " + std::to_string(k) +
                   " has different rules in the two generators; a morph needs the same rules";
        }
    }
    return {};
}

Generator MorphGenerator(const Generator& a, const Generator& b, long double t) {
    if (t <= 0) {
        return a;
    }
    if (t >= 1) {
        return b;
    }
    constexpr long double Pi = std::numbers::pi_v<long double>;
    // Starting from a copy gives the result a's rules, a's spare rule and a's points beyond GenNo.
    Generator m = a;
    const TPointE a0 = a.GenPoints[0], b0 = b.GenPoints[0];
    TPointE p = PointE((1 - t) * a0.x + t * b0.x, (1 - t) * a0.y + t * b0.y);
    m.GenPoints[0] = p;
    for (int k = 1; k <= a.GenNo; ++k) {
        const long double ax = a.GenPoints[k].x - a.GenPoints[k - 1].x;
        const long double ay = a.GenPoints[k].y - a.GenPoints[k - 1].y;
        const long double bx = b.GenPoints[k].x - b.GenPoints[k - 1].x;
        const long double by = b.GenPoints[k].y - b.GenPoints[k - 1].y;
        const long double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        const long double length =
            la > 0 && lb > 0 ? std::pow(la, 1 - t) * std::pow(lb, t) : (1 - t) * la + t * lb;
        // The turn from a's direction to b's, into (-pi, pi].
        const long double angleA = std::atan2(ay, ax);
        long double turn = std::remainder(std::atan2(by, bx) - angleA, 2 * Pi);
        // remainder can return exactly -pi; moving that to +pi makes a half turn go anticlockwise.
        if (turn <= -Pi) {
            turn += 2 * Pi;
        }
        // A segment of no length has no direction of its own: it takes the other one's.
        const long double angle =
            la == 0 ? std::atan2(by, bx) : (lb == 0 ? angleA : angleA + t * turn);
        p = PointE(p.x + length * std::cos(angle), p.y + length * std::sin(angle));
        m.GenPoints[k] = p;
    }
    // If the walked chord has no usable length, the result keeps a's UnitPoints.
    NormalizeGenerator(m);
    return m;
}

} // namespace kelvoran
