#include "BuildFigure.h"

#include "BuildCurve.h"
#include "Expansion.h"

#include <algorithm>
#include <memory>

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
        Expand(g, line, depth, corners[k], corners[k + 1], TLineAttr::Forwards(SideLeft));
    }
    CloseFigure(g, figure, depth, line);
}

} // namespace kelvoran
