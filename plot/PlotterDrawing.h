#pragma once

#include "EulerStrokes.h"
#include "PlotGraph.h"

#include <span>
#include <vector>

namespace kelvoran {

// One pen's share of the drawing: the strokes it draws, in drawing order.
struct PenLayer {
    std::vector<Stroke> strokes;
};

// What the ordering did, in the units of the curve's coordinates.
struct PlotterFigures {
    double drawnLength = 0;  // every edge once
    double travelBefore = 0; // pen up between strokes taken in curve order, each as found
    double travelAfter = 0;  // the same after ordering
    int strokes = 0;
    int repeatedEdges = 0; // segments left out because their edge was drawn already
};

// The curve made ready for a pen plotter: its distinct edges, shared among `pens` pens by their
// place along the curve (the arc length to the middle of the segment that first draws them, as
// a share from the first segment's middle to the last one's, the measure the colour along the
// curve uses), each pen's edges joined into the fewest strokes and ordered for short pen-up
// travel, never longer than with the strokes in curve order. Travel counts from one stroke to the
// next within a pen; the pen's change is not travel.
struct PlotterDrawing {
    std::vector<double> vertexXY; // the graph's vertices
    std::vector<PenLayer> layers; // pens 1..N
    PlotterFigures figures;
};

PlotterDrawing MakePlotterDrawing(std::span<const double> curveXY, int pens);

// The pen of a place along the curve (0..1) among `pens` equal shares.
int PenOfShare(double share, int pens);

} // namespace kelvoran
