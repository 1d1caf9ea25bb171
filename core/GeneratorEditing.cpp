/*
 * Implements the editor's operations on the generator. It hit-tests pixel positions against points
 * and segments, and it inserts, deletes and drags points. It also translates between rule menu
 * items and rules. Pixel arithmetic goes through the wrapping 32-bit helpers. Insert and delete
 * shift GenPoints and LineAttr together, keeping rule k with the segment that ends at point k and
 * the spare rule at GenNo + 1.
 */
#include "GeneratorEditing.h"

#include "Int32Math.h"

#include <cstdint>

namespace kelvoran {

bool NearPoint(int X, int Y, TPoint P, int HitRange) {
    return Add32(Abs32(Sub32(P.X, X)), Abs32(Sub32(P.Y, Y))) <= HitRange;
}

void OrderPair(int& p, int& q) {
    if (p < q) {
        const int t = p;
        p = q;
        q = t;
    }
}

bool NearLine(int X, int Y, TPoint P1, TPoint P2, int HitRange) {
    const std::int32_t ax = Sub32(P1.X, X);
    const std::int32_t ay = Sub32(P1.Y, Y);
    const std::int32_t dx = Sub32(P1.X, P2.X);
    const std::int32_t dy = Sub32(P1.Y, P2.Y);
    // The cross product of the segment vector and the vector to the mouse is twice the triangle's
    // area, so dividing it by a length gives a distance from the line.
    const std::int32_t num = Abs32(Sub32(Mul32(dx, ay), Mul32(ax, dy)));
    const std::int32_t len = Add32(Abs32(dx), Abs32(dy));
    const long double dist = len > 0 ? static_cast<long double>(num) / len
                                     : static_cast<long double>(Add32(Abs32(ax), Abs32(ay)));
    int xhi = P1.X;
    int xlo = P2.X;
    OrderPair(xhi, xlo);
    int yhi = P1.Y;
    int ylo = P2.Y;
    OrderPair(yhi, ylo);
    // Without the bounding box, the band would run along the whole line past the segment's ends.
    return dist <= HitRange && Sub32(xlo, HitRange) <= X && X <= Add32(xhi, HitRange) &&
           Sub32(ylo, HitRange) <= Y && Y <= Add32(yhi, HitRange);
}

HitResult HitTest(int X, int Y, const TPoint* screenPts, int GenNo, int HitRange) {
    HitResult hit;
    for (int i = 0; i <= GenNo; ++i) {
        if (NearPoint(X, Y, screenPts[i], HitRange)) {
            hit.OnPointNo = i;
            return hit;
        }
    }
    for (int i = 0; i <= GenNo - 1; ++i) {
        if (NearLine(X, Y, screenPts[i], screenPts[i + 1], HitRange)) {
            hit.OnLineNo = i;
            return hit;
        }
    }
    return hit;
}

void InsertPoint(Generator& g, int s, TPointE world) {
    // A full generator would push the spare rule to LineAttr[MaxSegments + 2], past the array.
    if (g.GenNo >= MaxSegments) {
        return;
    }
    const int k = s + 1;
    // Copies from the top down so that each slot is read before it is overwritten; j = GenNo moves
    // the last point and the spare rule.
    for (int j = g.GenNo; j >= k; --j) {
        g.GenPoints[j + 1] = g.GenPoints[j];
        g.LineAttr[j + 2] = g.LineAttr[j + 1];
    }
    g.GenPoints[k] = world;
    // Example: with GenNo = 1 and s = 0, the end point moves to index 2 and the spare rule to 3;
    // the new point takes index 1, and rule 1 is copied to 2.
    g.LineAttr[k + 1] = g.LineAttr[k];
    ++g.GenNo;
}

void DeletePoint(Generator& g, int p) {
    if (p < 1 || p > g.GenNo - 1) {
        return;
    }
    for (int j = p; j <= g.GenNo - 1; ++j) {
        g.GenPoints[j] = g.GenPoints[j + 1];
    }
    for (int j = p; j <= g.GenNo - 1; ++j) {
        // Rule p + 1, that of the segment which started at p, is the one overwritten.
        g.LineAttr[j + 1] = g.LineAttr[j + 2];
    }
    --g.GenNo;
}

bool DragPoint(Generator& g, int OnPointNo, TPointE next) {
    if (OnPointNo < 0 || OnPointNo > g.GenNo) {
        return false;
    }
    // Works on a copy so that a refused move leaves g as it was.
    Generator moved = g;
    const TPointE old = moved.GenPoints[OnPointNo];
    moved.GenPoints[OnPointNo] = next;
    if (OnPointNo == 0) {
        for (int i = 1; i <= moved.GenNo; ++i) {
            moved.GenPoints[i].x = (moved.GenPoints[i].x + next.x) - old.x;
            moved.GenPoints[i].y = (moved.GenPoints[i].y + next.y) - old.y;
        }
    } else if (OnPointNo == moved.GenNo) {
        // Lays every point again from the last normalized shape onto the new chord, so the ends
        // come out as GenPoints[0] and next. UnitPoints are not renormalized here.
        MapGenerator(moved, moved.GenPoints[0], next, TLineAttr::Forwards(SideLeft),
                     moved.GenPoints.data());
    }
    // A chord of no usable length can't be normalized, and every later placement of the
    // generator would turn into NaN: a move that loses the chord is refused. A generator that
    // came without one keeps its other moves.
    if (!HasUsableChord(moved) && HasUsableChord(g)) {
        return false;
    }
    g = moved;
    return true;
}

std::optional<TLineAttr> RuleForTag(int tag) {
    switch (tag) {
    case 1:
        return TLineAttr::Forwards(SideLeft);
    case 2:
        return TLineAttr::Forwards(SideRight);
    case 3:
        return TLineAttr::Backwards(SideLeft);
    case 4:
        return TLineAttr::Backwards(SideRight);
    case 0:
        return TLineAttr::Straight();
    default:
        return std::nullopt;
    }
}

int MenuIndexForRule(TLineAttr r) {
    if (r.side == 0) {
        return 4;
    }
    // C++ division truncates toward zero, as the menu's rule needs.
    return Add32(Sub32(1, r.side) / 2, Sub32(1, r.order));
}

} // namespace kelvoran
