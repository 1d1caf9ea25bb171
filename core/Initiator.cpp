/*
 * Builds the corners of the starting figure from the chord and counts the figure's segments. Each
 * polygon side is the chord vector turned by a whole number of exterior angles and added to the
 * previous corner. The figure's segment count is its sides times the segments of one side.
 */
#include "Initiator.h"

#include "Expansion.h"

#include <algorithm>
#include <cmath>

namespace kelvoran {

namespace {

struct Turn {
    long double c;
    long double s;
};

// cos and sin of -2*pi*k/sides (clockwise); whole quarter turns come out exact, so the
// square's corners carry no rounding from the sine and cosine.
Turn ClockwiseTurn(int k, int sides) {
    // Example: with sides = 4 and k = 1, 4 % 4 = 0 and 4 / 4 % 4 = 1, giving (0, -1), a quarter
    // turn clockwise.
    if ((4 * k) % sides == 0) {
        switch ((4 * k / sides) % 4) {
        case 0:
            return {1.0L, 0.0L};
        case 1:
            return {0.0L, -1.0L};
        case 2:
            return {-1.0L, 0.0L};
        default:
            return {0.0L, 1.0L};
        }
    }
    const long double pi = std::acos(-1.0L);
    const long double angle = -2.0L * pi * k / sides;
    return {std::cos(angle), std::sin(angle)};
}

} // namespace

int InitiatorSideCount(const FigureSettings& figure) {
    return std::clamp(figure.initiatorSides, 1, MaxInitiatorSides);
}

InitiatorCorners MakeInitiatorCorners(TPointE A, TPointE B, int sides, bool inward) {
    sides = std::clamp(sides, 1, MaxInitiatorSides);
    InitiatorCorners corners{};
    corners[0] = A;
    corners[1] = B;
    if (sides == 2) {
        corners[2] = A;
        return corners;
    }
    const long double dx = B.x - A.x;
    const long double dy = B.y - A.y;
    for (int k = 1; k < sides - 1; ++k) {
        Turn t = ClockwiseTurn(k, sides);
        if (inward) {
            // Negating the sine turns anticlockwise instead, which puts the polygon on the chord's
            // other side.
            t.s = -t.s;
        }
        // Side k + 1 is the chord turned by k exterior angles.
        const TPointE& from = corners[k];
        // Example: a square on A = (0,0), B = (1,0). At k = 1 the turned chord is (0, -1), giving
        // (1, -1); at k = 2 it is (-1, 0), giving (0, -1).
        corners[k + 1] = PointE(from.x + (dx * t.c - dy * t.s), from.y + (dx * t.s + dy * t.c));
    }
    // The closing corner is set rather than computed, so rounding gathered along the sides cannot
    // leave a gap at the start.
    corners[sides] = A;
    return corners;
}

std::int64_t FigureSegmentCount(const Generator& g, const FigureSettings& figure,
                                std::int32_t depth) {
    return static_cast<std::int64_t>(InitiatorSideCount(figure)) * CountSegments(g, depth);
}

bool FigureDepthEnabled(const Generator& g, const FigureSettings& figure, std::int32_t depth) {
    return FigureSegmentCount(g, figure, depth) < CurveCapacity - 1;
}

} // namespace kelvoran
