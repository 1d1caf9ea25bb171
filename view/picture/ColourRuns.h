#pragma once

#include "Polyline.h"

#include <cstdint>
#include <vector>

namespace kelvoran {

struct PictureStyle;

// A stretch of the curve drawn in one colour: points first..last, where last is the next run's
// first, so that the runs join without a gap.
struct ColourRun {
    int first = 0;
    int last = 0;
    std::uint32_t color = 0; // 0x00BBGGRR
};

// Points 0..lastPOintNo of a curve held elsewhere than in the buffer (the view's detail
// expansion, for one): read as the buffer's LinePoints are.
struct CurvePoints {
    const TPointE* LinePoints;
    int lastPOintNo;
};

// The fewest colour steps a vector picture of a gradient is cut into.
inline constexpr int MinVectorColourSteps = 64;

// The colour of every segment of the line (segment i runs from point i to point i + 1): the pen
// colour alone without a gradient; with one, the pen colour moved towards the end colour by the
// arc length (world units, long double) from the first segment's middle to this one's, as a
// share of the length from the first middle to the last, each channel rounded to 8 bits. The
// first segment has the pen colour, the last the end colour, a single segment the colour
// halfway. A curve of zero or non-finite length is shared out by segment count instead.
std::vector<std::uint32_t> SegmentColours(const Tpolyline& line, const PictureStyle& style);
std::vector<std::uint32_t> SegmentColours(CurvePoints line, const PictureStyle& style);

// The curve cut into runs of one colour: a new run wherever a segment's colour differs from the
// one before and, with a gradient, at every 1/steps of the segments' arc-length shares, so that a
// gradient has at least `steps` runs when the curve has that many segments. Without a gradient,
// one run of the whole curve. Empty for fewer than two points.
std::vector<ColourRun> ColourRunsAlong(const Tpolyline& line, const PictureStyle& style,
                                       int steps = MinVectorColourSteps);
std::vector<ColourRun> ColourRunsAlong(CurvePoints line, const PictureStyle& style,
                                       int steps = MinVectorColourSteps);

// Whether the buffer holds a closed figure (its last point is its first), the only kind a fill
// is drawn for.
bool IsClosedFigure(const Tpolyline& line);
bool IsClosedFigure(CurvePoints line);

} // namespace kelvoran
