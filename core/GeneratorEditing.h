#pragma once

#include "Generator.h"
#include "LineAttr.h"
#include "PointE.h"

#include <optional>

namespace kelvoran {

// What lies under the mouse in the editor: a generator point or a segment (segment i runs from
// point i to point i + 1 and has the rule LineAttr[i + 1]); -1 for none. At most one is set.
struct HitResult {
    int OnPointNo = -1;
    int OnLineNo = -1;
};

// |P.X - X| + |P.Y - Y| <= HitRange: a diamond around the point.
bool NearPoint(int X, int Y, TPoint P, int HitRange);

// The distance from the segment's line divided by the segment's Manhattan length, limited to the
// segment's bounding box grown by HitRange on every side. A diagonal segment therefore has a
// band up to sqrt(2) times wider than an axis-parallel one.
bool NearLine(int X, int Y, TPoint P1, TPoint P2, int HitRange);

// Afterwards p >= q.
void OrderPair(int& p, int& q);

// Points first, then segments, each from the lowest index up; the first hit wins.
// screenPts holds the pixel positions of GenPoints[0..GenNo].
HitResult HitTest(int X, int Y, const TPoint* screenPts, int GenNo, int HitRange);

// Splits segment s (hit-test numbering) at world, the point exactly under the mouse. Both halves
// keep the split segment's rule; the later rules and the spare rule move up one place. A
// generator of 20 segments is left unchanged.
void InsertPoint(Generator& g, int s, TPointE world);

// Removes the interior point p (1 <= p <= GenNo - 1); the merged segment keeps the rule of the
// segment that ended at p, the later rules and the spare rule move down one place. Any other p
// leaves the generator unchanged: the end points can't be deleted.
void DeletePoint(Generator& g, int p);

// One step of a drag: point OnPointNo moves to next. The first point carries the whole generator
// with it; the last point turns and scales the generator as last normalized (UnitPoints) about
// the first point; an interior point moves alone. A move that would leave a chord of no usable
// length (the last point onto the first, above all) is refused: the generator stays as it was
// and the result is false. OnPointNo = -1 (a press on empty space) drags nothing.
bool DragPoint(Generator& g, int OnPointNo, TPointE next);

// The rule set by the rule menu item with this Tag: 1 (+1,+1), 2 (+1,-1), 3 (-1,+1), 4 (-1,-1),
// 0 (+1,0) as (order, side); any other Tag sets nothing.
std::optional<TLineAttr> RuleForTag(int tag);

// The index of the rule menu item to tick for rule r: 4 for a straight segment, otherwise
// (1 - side) div 2 + (1 - order). Rules the editor makes give 0..4; odd values a document may
// carry can give an index outside the menu, which the caller must not tick.
int MenuIndexForRule(TLineAttr r);

} // namespace kelvoran
