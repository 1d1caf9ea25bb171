#include "BuildFigure.h"

#include "BuildCurve.h"
#include "CurveAppend.h"
#include "Expansion.h"

#include <algorithm>

namespace kelvoran {

namespace {

// The box of every stored point, as add would have made it.
void RecomputeBox(Tpolyline& line) {
    const std::int32_t last = line.lastPOintNo;
    line.Init();
    line.lastPOintNo = last;
    for (std::int32_t i = 0; i <= last; ++i) {
        line.TakeIntoBox(line.LinePoints[i]);
    }
}

// Whether the figure is closed: more than one side, and not cut at the capacity. Depth 0 draws
// the generator itself, as depth 1 does; Perror may be left over from an earlier build, so the
// count tells whether the figure was cut.
bool ClosesFigure(const Generator& g, const FigureSettings& figure, std::int32_t depth) {
    return InitiatorSideCount(figure) > 1 &&
           FigureSegmentCount(g, figure, std::max(depth, 1)) + 1 <= CurveCapacity;
}

// The last point of a complete figure becomes exactly its first. A figure cut at the
// capacity stays open.
void CloseFigure(const Generator& g, const FigureSettings& figure, std::int32_t depth,
                 Tpolyline& line) {
    if (!ClosesFigure(g, figure, depth)) {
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
    const bool closes = ClosesFigure(g, figure, depth);
    // BuildCurve expands the chord from GenPoints[0] to GenPoints[GenNo] with the normalized
    // points; a copy whose ends are a side's corners expands that side, written in place after
    // the side before. The closing point stays out of the box: it becomes the first point,
    // which the box holds already.
    Generator onSide = g;
    for (int k = 1; k < sides && !line.IsFull(); ++k) {
        onSide.GenPoints[0] = corners[k];
        onSide.GenPoints[g.GenNo] = corners[k + 1];
        if (!AppendCurve(onSide, depth, line, closes && k + 1 == sides)) {
            // Depths beyond the walk's: the plain recursion, point by point.
            Expand(g, line, depth, corners[k], corners[k + 1], TLineAttr::Forwards(SideLeft));
            if (closes && k + 1 == sides) {
                line.LinePoints[line.lastPOintNo] = line.LinePoints[0];
                RecomputeBox(line);
            }
        }
    }
    if (closes) {
        line.LinePoints[line.lastPOintNo] = line.LinePoints[0];
    }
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
        Expand(g, line, depth, corners[k], corners[k + 1], TLineAttr::Forwards(SideLeft));
    }
    CloseFigure(g, figure, depth, line);
}

} // namespace kelvoran
