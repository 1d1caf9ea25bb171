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

float Sqrt(float v) {
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(v)));
}

// One segment's shares for the pixels within reach of it, V::N pixels of a row at a time.
template <class V> void StrokeOne(const StrokeTarget& t, const StrokeSegment& s) {
    using F = typename V::F;
    const float reach = t.radius + 0.5f;
    // Pixels whose centre (x + 0.5, y + 0.5) lies within reach of the segment's ends, along
    // either axis. (The corners of the rectangle's pixel-wide boxes reach a little further, for
    // shares below one level.)
    const int y0 = Max(0, FloorToInt(Min(s.ay, s.by) - reach));
    const int y1 = Min(t.height - 1, FloorToInt(Max(s.ay, s.by) + reach));
    if (y0 > y1) {
        return;
    }
    const int x0 = Max(0, FloorToInt(Min(s.ax, s.bx) - reach));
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
    // Every pixel this segment gives a share lies within spread of its midpoint: the discs of
    // the caps and joins reach that far round either end, and the rectangle's pixel-wide boxes
    // half a pixel past its ends a little further. Each row only looks at its span of pixels
    // within it, and a group whose pixels there are all covered already is passed over: shares only
    // add and the sum is clamped to one, so once the curve has passed, most later visits of a
    // wide pen end there.
    // Each row's span, worked out for V::N rows at a time; a segment with more rows than the
    // table holds (a long one, or a very wide pen) looks at its whole bounding box instead.
    constexpr int MaxSpanRows = 64;
    alignas(32) std::int32_t spanStart[MaxSpanRows + V::N];
    alignas(32) std::int32_t spanEnd[MaxSpanRows + V::N];
    const int rows = y1 - y0 + 1;
    const bool trimmed = rows <= MaxSpanRows && t.radius >= 2.0f;
    if (trimmed) {
        const float spread = Sqrt(reach * reach + 0.25f) + 0.5f * s.length + 0.01f;
        const F spread2 = V::set(spread * spread);
        const F midX = V::set(0.5f * (s.ax + s.bx) - 0.5f);
        const F firstX = V::set(static_cast<float>(x0));
        const F lastX = V::set(static_cast<float>(x1));
        for (int k = 0; k < rows; k += V::N) {
            const F dy = V::sub(V::add(V::set(static_cast<float>(y0 + k) + 0.5f), iota),
                                V::set(0.5f * (s.ay + s.by)));
            const F halfWidth = V::sqrt(V::max(V::sub(spread2, V::mul(dy, dy)), zero));
            // The start is kept at x0 (at least 0) or beyond, so truncating rounds it down; the
            // end is kept at x1 or before, and where it is below 0 truncating gives 0, which
            // only looks at one group more.
            V::storeTruncated(spanStart + k, V::max(V::sub(midX, halfWidth), firstX));
            V::storeTruncated(spanEnd + k, V::min(V::add(V::add(midX, halfWidth), one), lastX));
        }
    }
    const float left = 0.5f - s.ax;
    for (int y = y0; y <= y1; ++y) {
        const int rowX0 = trimmed ? spanStart[y - y0] : x0;
        const int rowX1 = trimmed ? spanEnd[y - y0] : x1;
        std::int16_t* row = t.cells + static_cast<std::ptrdiff_t>(y) * t.width;
        const F py = V::set(static_cast<float>(y) + 0.5f - s.ay);
        for (int x = rowX0; x <= rowX1; x += V::N) {
            // A group ends at the image's right edge at the latest: there it starts before x, on
            // pixels that either had their share from the group before or lie outside the
            // segment's reach.
            const int xg = Min(x, t.width - V::N);
            const int firstLane = x - xg;
            const int lastLane = Min(V::N - 1, rowX1 - xg);
            const int wanted = ((1 << (lastLane + 1)) - 1) & ~((1 << firstLane) - 1);
            if ((V::coveredLanes(row + xg) & wanted) == wanted) {
                continue;
            }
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
            if (firstLane > 0) {
                share = V::keepFrom(share, firstLane);
            }
            V::accumulate(row + xg, V::mul(share, scale));
        }
    }
}

} // namespace
} // namespace kelvoran
