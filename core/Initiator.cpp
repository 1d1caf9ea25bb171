#include "Initiator.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kelvoran {

namespace {

struct Turn {
    long double c;
    long double s;
};

// cos and sin of -2*pi*k/sides (clockwise); whole quarter turns come out exact, so the
// square's corners carry no rounding from the sine and cosine.
Turn ClockwiseTurn(int k, int sides) {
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

// The box of every stored point, as add would have made it.
void RecomputeBox(Tpolyline& line) {
    const std::int32_t last = line.lastPOintNo;
    line.Init();
    line.lastPOintNo = last;
    for (std::int32_t i = 0; i <= last; ++i) {
        line.TakeIntoBox(line.LinePoints[i]);
    }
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
            t.s = -t.s;
        }
        // Side k + 1 is the chord turned by k exterior angles.
        const TPointE& from = corners[k];
        corners[k + 1] = PointE(from.x + (dx * t.c - dy * t.s), from.y + (dx * t.s + dy * t.c));
    }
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

namespace {

// The last point of a complete figure becomes exactly its first. A figure cut at the
// capacity stays open. Depth 0 draws the generator itself, as depth 1 does; Perror may be left
// over from an earlier build, so the count tells whether the figure was cut.
void CloseFigure(const Generator& g, const FigureSettings& figure, std::int32_t depth,
                 Tpolyline& line) {
    if (InitiatorSideCount(figure) == 1 ||
        FigureSegmentCount(g, figure, std::max(depth, 1)) + 1 > CurveCapacity) {
        return;
    }
    line.LinePoints[line.lastPOintNo] = line.LinePoints[0];
    RecomputeBox(line);
}

} // namespace

void BuildFigure(const Generator& g, const FigureSettings& figure, std::int32_t depth,
                 Tpolyline& line) {
    BuildCurve(g, depth, line);
    const int sides = InitiatorSideCount(figure);
    if (sides == 1) {
        return;
    }
    const InitiatorCorners corners =
        MakeInitiatorCorners(g.GenPoints[0], g.GenPoints[g.GenNo], sides, figure.initiatorInward);
    // BuildCurve expands the chord from GenPoints[0] to GenPoints[GenNo] with the normalized
    // points; a copy whose ends are a side's corners expands that side.
    thread_local std::unique_ptr<Tpolyline> scratch;
    if (!scratch) {
        scratch = std::make_unique<Tpolyline>();
    }
    Generator onSide = g;
    for (int k = 1; k < sides && !line.IsFull(); ++k) {
        onSide.GenPoints[0] = corners[k];
        onSide.GenPoints[g.GenNo] = corners[k + 1];
        BuildCurve(onSide, depth, *scratch);
        for (std::int32_t i = 1; i <= scratch->lastPOintNo; ++i) {
            line.add(scratch->LinePoints[i]);
        }
    }
    CloseFigure(g, figure, depth, line);
}

void BuildFigureReference(const Generator& g, const FigureSettings& figure, std::int32_t depth,
                          Tpolyline& line) {
    BuildCurveReference(g, depth, line);
    const int sides = InitiatorSideCount(figure);
    if (sides == 1) {
        return;
    }
    const InitiatorCorners corners =
        MakeInitiatorCorners(g.GenPoints[0], g.GenPoints[g.GenNo], sides, figure.initiatorInward);
    for (int k = 1; k < sides && !line.IsFull(); ++k) {
        Expand(g, line, depth, corners[k], corners[k + 1], MakeAttr(1, 1));
    }
    CloseFigure(g, figure, depth, line);
}

} // namespace kelvoran
