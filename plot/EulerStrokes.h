#pragma once

#include "PlotGraph.h"

#include <span>
#include <vector>

namespace kelvoran {

// A continuous pen-down path through vertices[0], vertices[1], ...; firstPosition is the
// smallest curve position among its edges, which orders strokes along the curve.
struct Stroke {
    std::vector<int> vertices;
    int firstPosition = 0;
};

// Every edge exactly once, in the fewest continuous strokes: a connected part of the graph
// with k vertices of odd degree takes max(1, k / 2) strokes, and no fewer can draw it. The
// odd vertices of a part are paired, near ones together, by extra edges that make every degree
// even, Hierholzer's algorithm walks the closed tour, and the tour is cut at the extra edges.
// The strokes come in the tour's order, parts in the order of their first edge along the
// curve; the walk takes edges in curve order where it can, so a curve that draws no edge twice
// comes back as itself. vertexXY holds x, y of each vertex.
std::vector<Stroke> EulerStrokes(std::span<const double> vertexXY, std::span<const PlotEdge> edges);

} // namespace kelvoran
