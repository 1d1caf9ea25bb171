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
    // Half the pen's width for this segment alone, in pixels; 0 takes the target's radius. Thin
    // pens give each segment its own, so that it inks one pixel's worth along its major axis.
    float halfWidth = 0;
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
};

inline constexpr int StrokeOneShift = 12;

// Adds the shares of the rectangle, the join's outer sector and the caps of each segment to the
// pixels within reach of it. The same numbers either way; the AVX2 one takes eight pixels of a
// row at a time and may only run where the processor has AVX2 and the image is at least eight
// pixels wide.
void StrokeSegmentsSse2(const StrokeTarget& target, const StrokeSegment* segments, int count);
void StrokeSegmentsAvx2(const StrokeTarget& target, const StrokeSegment* segments, int count);
bool StrokeAvx2Available();

} // namespace kelvoran
