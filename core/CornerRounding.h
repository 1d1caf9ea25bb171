#pragma once

#include "PointE.h"

#include <optional>
#include <vector>

namespace kelvoran {

// Rounded corners: each corner of a drawn polyline is replaced by a quadratic Bézier curve
// that has the corner itself as its control point. The curve starts on the segment that comes
// in and ends on the segment that goes out, both at the same distance from the corner: the
// fraction of the shorter of the two segments. It is tangent to both segments there, so the
// line runs on without a kink, and it stays inside the corner's triangle. A quadratic rather
// than a circular arc: every writer draws it exactly (SVG's Q, PDF's cubic c, which holds a
// quadratic without error), an affine map of the picture maps it onto the same curve, and it
// needs neither angles nor a radius that grows without bound as the corner straightens.
//
// The fraction runs from 0 (sharp corners, the polyline as it is) to MaxCornerRounding, where
// the curves of two corners of equally long segments meet in the middle of the segment between
// them. A corner whose three points lie on one line (the line going straight on, or turning
// back on itself) is left as it is, and so is a corner beside a segment of zero length: the
// corner is then between the nearest points that differ.
inline constexpr double MaxCornerRounding = 0.5;

// The curve that replaces one corner: from entry through the control point corner to exit.
struct RoundedCorner {
    TPointE entry;
    TPointE corner;
    TPointE exit;
};

// The rounding of the corner at `corner` between the segment from `before` and the segment to
// `after`; nothing when the corner stays as it is: a fraction that is not above 0, a segment of
// zero or non-finite length, or the three points on one line.
std::optional<RoundedCorner> RoundCorner(TPointE before, TPointE corner, TPointE after,
                                         long double fraction);

// The point of the curve at its middle (parameter 1/2), and the curve split there: the first
// half runs from entry to the middle, the second from the middle to exit.
TPointE MiddleOf(const RoundedCorner& c);
RoundedCorner FirstHalf(const RoundedCorner& c);
RoundedCorner SecondHalf(const RoundedCorner& c);

// How far the curve strays from its chord, and from the corner: both distances are a quarter of
// |entry - 2 corner + exit|, at the curve's middle.
long double CornerDepth(const RoundedCorner& c);

// A box in the units of a polyline's points.
struct PointBox {
    long double minX = 0;
    long double maxX = 0;
    long double minY = 0;
    long double maxY = 0;
};

// How rounded corners become points for a picture that draws straight lines.
struct CornerFlattening {
    // How far a chord may stray from the curve, in the units of the points. A corner whose
    // whole curve lies this close to the corner stays a single point.
    long double tolerance = 0;
    // Where the curves can be seen: a piece of a curve outside it is drawn as its chord. None:
    // everywhere.
    std::optional<PointBox> seen;
};

// The polyline points[0..last] with its corners rounded, as points along straight chords that
// stay within the tolerance of the curves. Repeated points are drawn once. A closed polyline
// (its last point exactly its first) has its closing corner rounded too: it then starts and
// ends at the middle of that corner's curve. False, and out empty, when no corner's curve
// strays beyond the tolerance: the polyline is then drawn as it is (a dense curve, whose
// corners are all smaller than the tolerance, costs no copy).
bool RoundAndFlatten(const TPointE* points, int last, long double fraction,
                     const CornerFlattening& how, std::vector<TPointE>& out);

// The two steps of RoundAndFlatten, for callers that share the work out. Whether some corner's
// curve may stray beyond the tolerance (without a root for corners that surely do not):
bool AnyCornerToRound(const TPointE* points, int last, long double fraction, long double tolerance);
// The same for the corners at points [from, to) (the closing corner belongs to the part from 0).
bool AnyCornerToRoundIn(const TPointE* points, int last, long double fraction,
                        long double tolerance, int from, int to);
// The flattened line from the corners at points [from, to): the part from 0 holds the line's
// start, the part up to last + 1 its end. Parts that meet at a point, put one after the other
// (a point repeated at the seam dropped), give the points of the whole line. Replaces what out
// held.
void RoundAndFlattenPart(const TPointE* points, int last, long double fraction,
                         const CornerFlattening& how, int from, int to, std::vector<TPointE>& out);

} // namespace kelvoran
