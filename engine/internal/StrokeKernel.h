#pragma once

#include <cstdint>

namespace kelvoran {

// One segment of a stroked polyline in device pixels, with what its end needs.
struct StrokeSegment {
    float ax, ay; // start
    float bx, by; // end
    float tx, ty; // unit direction
    float length;
    bool startCap, endCap, join;
    float nx, ny; // unit direction of the next segment, at a join
    float ox, oy; // unit bisector of the join's outer side
    float turn;   // the join's angle (its chord on the unit circle)
    // A thin pen's line, one pixel wide along its minor axis: 1 over the larger component of
    // its direction, by which distances across it are stretched so that the pixels either
    // side of it share its ink by their distance along the minor axis, as the painter's thin
    // lines do. 0 for other pens, whose width is the target's.
    float thinStretch = 0;
    float thinOpacity = 1; // what a thin line's shares are worth: its width in pixels, or 1
};

// Fills in what the end of segment s needs of the next segment, whose unit direction is
// (nx, ny): the join's turn and its outer side, or no join where the two go straight on.
void JoinToNext(StrokeSegment& s, float nx, float ny);

// Where the shares go: signed 16-bit cells, one per pixel, 4096 meaning covered once; the sums
// saturate.
struct StrokeTarget {
    std::int16_t* cells;
    int width;
    int height;
    float radius; // half the pen width in pixels
    // Thin lines: each share q (in the cells' units) goes into the cells as thinShares[q], to
    // be turned back into coverage by ThinLineCoverage() once every line is in. Null for other
    // pens, whose shares go in as they are.
    const std::int32_t* thinShares = nullptr;
};

inline constexpr int StrokeOneShift = 12;

// The painter lays each thin line over what is there: a pixel that lines cover a, b, ... of
// ends covered 1 - (1 - a)(1 - b)... . Sums of -log(1 - a) give the same, whatever order the
// lines come in. ThinLineShares()[q] is that for a share of q/4096, and ThinLineCoverage()[s]
// the coverage (in 4096ths) of a sum s, both scaled so that a share of 63/64 or more is 4096, a
// whole pixel (also what makes the kernel pass over a cell).
inline constexpr int ThinShareSteps = (1 << StrokeOneShift) + 1;
const std::int32_t* ThinLineShares();   // ThinShareSteps entries
const std::int16_t* ThinLineCoverage(); // 32768 entries

// Adds the shares of the rectangle, the join's outer sector and the caps of each segment to the
// pixels within reach of it. The same numbers every way; the AVX2 one takes eight pixels of a
// row at a time and the AVX-512 one eight pixels of two rows. Each may only run where the
// processor has those instructions, the AVX ones on images at least eight pixels wide.
void StrokeSegmentsSse2(const StrokeTarget& target, const StrokeSegment* segments, int count);
void StrokeSegmentsAvx2(const StrokeTarget& target, const StrokeSegment* segments, int count);
void StrokeSegmentsAvx512(const StrokeTarget& target, const StrokeSegment* segments, int count);
bool StrokeAvx2Available();
bool StrokeAvx512Available();

// The fastest of them that may run here, for cells of this width.
using StrokeSegmentsFunction = void (*)(const StrokeTarget&, const StrokeSegment*, int);
StrokeSegmentsFunction FastestStrokeKernel(int width);

} // namespace kelvoran
