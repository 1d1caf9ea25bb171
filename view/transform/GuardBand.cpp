#include "GuardBand.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kelvoran {

namespace {

enum : unsigned { Left = 1, Right = 2, Top = 4, Bottom = 8 };

unsigned Outcode(const GuardBand& b, TPointE p) {
    unsigned c = 0;
    if (p.x < b.left) {
        c |= Left;
    } else if (p.x > b.right) {
        c |= Right;
    }
    if (p.y < b.top) {
        c |= Top;
    } else if (p.y > b.bottom) {
        c |= Bottom;
    }
    return c;
}

long double Excess(const GuardBand& b, TPointE p) {
    return std::max({b.left - p.x, p.x - b.right, b.top - p.y, p.y - b.bottom});
}

// Moves `out` along the line through `base` onto the band edge named by its outcode. Both
// differences are halved first, which leaves the slope as it is and keeps them finite.
bool MoveOntoEdge(const GuardBand& b, TPointE& out, TPointE base, unsigned code) {
    const long double dx = out.x * 0.5L - base.x * 0.5L;
    const long double dy = out.y * 0.5L - base.y * 0.5L;
    if (code & (Left | Right)) {
        const long double edge = (code & Left) ? b.left : b.right;
        out.y = base.y + (edge - base.x) * (dy / dx);
        out.x = edge;
    } else {
        const long double edge = (code & Top) ? b.top : b.bottom;
        out.x = base.x + (edge - base.y) * (dx / dy);
        out.y = edge;
    }
    return std::isfinite(out.x) && std::isfinite(out.y);
}

} // namespace

GuardBand MakeGuardBand(int metaWidth, int metaHeight) {
    return GuardBand{-GuardMargin, -GuardMargin, metaWidth + GuardMargin, metaHeight + GuardMargin};
}

bool ClipToBand(const GuardBand& band, TPointE& p, TPointE& q) {
    // Each move settles one edge; rounding may leave a cut point a hair outside, hence the
    // spare rounds and the final clamp.
    for (int moves = 0; moves < 8; ++moves) {
        const unsigned cp = Outcode(band, p);
        const unsigned cq = Outcode(band, q);
        if ((cp | cq) == 0) {
            return true;
        }
        if (cp & cq) {
            return false;
        }
        // With both ends outside, the farther one is moved first, from the nearer one.
        const bool moveP = cq == 0 || (cp != 0 && Excess(band, p) >= Excess(band, q));
        TPointE& out = moveP ? p : q;
        const TPointE base = moveP ? q : p;
        if (!MoveOntoEdge(band, out, base, moveP ? cp : cq)) {
            return false;
        }
    }
    for (TPointE* e : {&p, &q}) {
        e->x = std::clamp(e->x, band.left, band.right);
        e->y = std::clamp(e->y, band.top, band.bottom);
    }
    return true;
}

} // namespace kelvoran
