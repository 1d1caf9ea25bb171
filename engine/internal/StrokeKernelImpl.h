// The stroke kernel, included by one source file per instruction set. Everything here has
// internal linkage, so each of them compiles its own copy for its own target; it calls nothing
// of the standard library, whose inline functions the linker could otherwise pick from the AVX2
// copy for everybody.
#pragma once

#include "StrokeKernel.h"

#include <immintrin.h>

#include <cstdint>

namespace kelvoran {
namespace {

template <class T> T Min(T a, T b) {
    return b < a ? b : a;
}
template <class T> T Max(T a, T b) {
    return a < b ? b : a;
}

int FloorToInt(float v) {
    const int i = static_cast<int>(v);
    return i - (static_cast<float>(i) > v ? 1 : 0);
}

// One segment's shares for the pixels within reach of it, V::N pixels of a row at a time.
template <class V> void StrokeOne(const StrokeTarget& t, const StrokeSegment& s) {
    using F = typename V::F;
    const float reach = t.radius + 0.5f;
    // Pixels whose centre (x + 0.5, y + 0.5) lies within reach of the segment.
    const int y0 = Max(0, FloorToInt(Min(s.ay, s.by) - reach));
    const int y1 = Min(t.height - 1, FloorToInt(Max(s.ay, s.by) + reach));
    if (y0 > y1) {
        return;
    }
    int x0 = Max(0, FloorToInt(Min(s.ax, s.bx) - reach));
    const int x1 = Min(t.width - 1, FloorToInt(Max(s.ax, s.bx) + reach));
    if (x0 > x1) {
        return;
    }
    const F zero = V::set(0.0f);
    const F one = V::set(1.0f);
    const F half = V::set(0.5f);
    const F tx = V::set(s.tx);
    const F ty = V::set(s.ty);
    const F length = V::set(s.length);
    const F radius = V::set(t.radius);
    const F negRadius = V::set(-t.radius);
    const F outer = V::set(t.radius + 0.5f);
    const F bx = V::set(s.bx - s.ax);
    const F by = V::set(s.by - s.ay);
    const F nx = V::set(s.nx);
    const F ny = V::set(s.ny);
    const F ox = V::set(s.ox);
    const F oy = V::set(s.oy);
    const F turn = V::set(s.turn);
    const F scale = V::set(static_cast<float>(1 << StrokeOneShift));
    const F iota = V::iota();
    const bool round = s.join || s.endCap;
    // A group may reach past x1: the pixels there get the share this segment really gives
    // them, so only the row's end limits it.
    x0 = Min(x0, t.width - V::N);
    const float left = 0.5f - s.ax;
    for (int y = y0; y <= y1; ++y) {
        std::int16_t* row = t.cells + static_cast<std::ptrdiff_t>(y) * t.width;
        const F py = V::set(static_cast<float>(y) + 0.5f - s.ay);
        for (int x = x0; x <= x1; x += V::N) {
            const int xg = Min(x, t.width - V::N);
            const F px = V::add(V::set(static_cast<float>(xg) + left), iota);
            const F u = V::add(V::mul(px, tx), V::mul(py, ty));
            const F v = V::sub(V::mul(py, tx), V::mul(px, ty));
            F share = V::mul(V::overlap(u, zero, length), V::overlap(v, negRadius, radius));
            if (round) {
                const F qx = V::sub(px, bx);
                const F qy = V::sub(py, by);
                const F d = V::sqrt(V::add(V::mul(qx, qx), V::mul(qy, qy)));
                const F radial = V::clamp01(V::sub(outer, d));
                const F past = V::sub(u, length); // beyond this segment's end
                if (s.endCap) {
                    share = V::add(share, V::mul(radial, V::clamp01(V::add(past, half))));
                } else {
                    // Between the two segments' end lines, on the outer side of the join.
                    const F before = V::add(V::mul(qx, nx), V::mul(qy, ny));
                    const F side = V::add(V::mul(qx, ox), V::mul(qy, oy));
                    const F arc = V::min(V::mul(d, turn), one);
                    F wedge = V::min(V::min(V::add(past, half), V::sub(half, before)), arc);
                    wedge = V::mul(V::max(wedge, zero), V::clamp01(V::add(side, half)));
                    share = V::add(share, V::mul(radial, wedge));
                }
            }
            if (s.startCap) {
                const F d = V::sqrt(V::add(V::mul(px, px), V::mul(py, py)));
                share = V::add(share,
                               V::mul(V::clamp01(V::sub(outer, d)), V::clamp01(V::sub(half, u))));
            }
            if (xg < x) {
                // The last group of a row ends at the image's edge; the pixels it shares with
                // the group before have had their share.
                share = V::keepFrom(share, x - xg);
            }
            V::accumulate(row + xg, V::mul(share, scale));
        }
    }
}

} // namespace
} // namespace kelvoran
