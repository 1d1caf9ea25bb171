/*
 * Prepares a curve for a pen plotter. The curve becomes a graph; each distinct edge goes to a pen
 * by where its first segment lies along the curve, and each pen's edges are joined into Euler
 * strokes and reordered. The figures are summed over the pens: drawn length from each edge's first
 * segment, and pen-up travel in curve order and after ordering.
 */
#include "PlotterDrawing.h"

#include "StrokeOrder.h"

#include <algorithm>
#include <cmath>

namespace kelvoran {

namespace {

// The caller must keep i + 1 below the point count.
double SegmentLength(std::span<const double> xy, std::size_t i) {
    return std::hypot(xy[2 * i + 2] - xy[2 * i], xy[2 * i + 3] - xy[2 * i + 1]);
}

// Each segment's place along the curve, from the first segment's middle (0) to the last one's
// (1); a single segment or a curve without length is shared out by count.
std::vector<double> SegmentShares(std::span<const double> xy) {
    // With n points there are n - 1 segments; with 0 or 1 points there are none.
    const std::size_t segments = xy.size() / 2 > 0 ? xy.size() / 2 - 1 : 0;
    std::vector<double> shares(segments, 0.5);
    // A lone segment sits at 0.5, which is the pen floor(0.5 * pens).
    if (segments < 2) {
        return shares;
    }
    double before = 0, previous = 0;
    for (std::size_t i = 0; i < segments; ++i) {
        const double length = SegmentLength(xy, i);
        if (i > 0) {
            // From the middle of the previous segment to the middle of this one is half of each.
            // Lengths 2, 4, 2 give 0, 3 and 6, which become 0, 0.5 and 1.
            before += (previous + length) / 2;
        }
        shares[i] = before;
        previous = length;
    }
    for (std::size_t i = 0; i < segments; ++i) {
        // A total of zero, for example every point equal, or one that is not finite, falls back to
        // even steps by index.
        shares[i] = std::isfinite(before) && before > 0
                        ? shares[i] / before
                        : static_cast<double>(i) / static_cast<double>(segments - 1);
    }
    return shares;
}

} // namespace

int PenOfShare(double share, int pens) {
    // A share of exactly 1 would give pen `pens`, so it is clamped to the last pen. With 3 pens,
    // 0.5 gives floor(1.5) = pen 1.
    return std::clamp(static_cast<int>(std::floor(share * pens)), 0, pens - 1);
}

PlotterDrawing MakePlotterDrawing(std::span<const double> curveXY, int pens) {
    // Fewer than one pen is taken as one.
    pens = std::max(pens, 1);
    PlotterDrawing d;
    PlotGraph graph = BuildPlotGraph(curveXY);
    d.figures.repeatedEdges = graph.repeatedEdges;
    const std::vector<double> shares = SegmentShares(curveXY);
    std::vector<std::vector<PlotEdge>> edgesOfPen(static_cast<std::size_t>(pens));
    for (const PlotEdge& e : graph.edges) {
        // Only each edge's first segment counts, so segments repeated later add no length.
        d.figures.drawnLength += SegmentLength(curveXY, static_cast<std::size_t>(e.position));
        // An edge's position is a segment index of curveXY, the same indexing as shares.
        edgesOfPen[PenOfShare(shares[e.position], pens)].push_back(e);
    }
    d.vertexXY = std::move(graph.xy);
    for (const std::vector<PlotEdge>& edges : edgesOfPen) {
        PenLayer layer;
        // A layer is pushed for every pen, even one with no edges, so a layer's index is its pen's
        // index.
        layer.strokes = EulerStrokes(d.vertexXY, edges);
        // A copy in curve order is the baseline for travelBefore and for the comparison below.
        std::vector<Stroke> alongCurve = layer.strokes;
        SortAlongCurve(alongCurve);
        d.figures.travelBefore += PenUpTravel(alongCurve, d.vertexXY);
        OrderForTravel(layer.strokes, d.vertexXY);
        // The ordering starts from the tour's order; should the curve's own order be shorter
        // still, that one is kept.
        if (PenUpTravel(alongCurve, d.vertexXY) < PenUpTravel(layer.strokes, d.vertexXY)) {
            layer.strokes = std::move(alongCurve);
        }
        d.figures.travelAfter += PenUpTravel(layer.strokes, d.vertexXY);
        d.figures.strokes += static_cast<int>(layer.strokes.size());
        d.layers.push_back(std::move(layer));
    }
    return d;
}

} // namespace kelvoran
