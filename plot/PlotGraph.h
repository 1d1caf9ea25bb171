#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kelvoran {

// One edge of the drawing between vertices a and b. position is the index of the curve's
// segment that first draws it (segment i joins point i to point i + 1).
struct PlotEdge {
    int a = 0;
    int b = 0;
    int position = 0;
};

// The curve as a graph of distinct points and distinct edges.
struct PlotGraph {
    std::vector<double> xy; // x0, y0, x1, y1, ... of the vertices, in order of first appearance
    std::vector<PlotEdge> edges; // in order along the curve, each undirected edge once
    int repeatedEdges = 0;       // segments dropped because their edge was drawn before
    int segments = 0;            // segments of the curve of non-zero length

    int vertexCount() const { return static_cast<int>(xy.size() / 2); }
};

// The graph of the polyline x0, y0, x1, y1, ...: two points are the same vertex when their
// coordinates are equal as numbers (0 and -0 alike), with no tolerance; an edge from a to b is
// the edge from b to a. A segment from a point to itself draws nothing and is left out.
PlotGraph BuildPlotGraph(std::span<const double> xy);

} // namespace kelvoran
