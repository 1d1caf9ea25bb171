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

// One segment's shares, V::N pixels of a row at a time: its constants spread over the lanes.
template <class V> struct SegmentShares {
    using F = typename V::F;
    F ax, ay, tx, ty, length, bx, by, nx, ny, ox, oy, turn;
    F stretch;    // of distances across a thin line
    F opacity;    // what a thin line's shares are worth
    bool thin;    // a thin pen's line (StrokeSegment::thinStretch)
    bool weighed; // a thin line of less than full opacity
    bool round, endCap, startCap;

    void load(const StrokeSegment& s) {
        thin = s.thinStretch > 0;
        stretch = V::set(thin ? s.thinStretch : 1.0f);
        weighed = thin && s.thinOpacity < 1.0f;
        opacity = V::set(weighed ? s.thinOpacity : 1.0f);
        ax = V::set(s.ax);
        ay = V::set(s.ay);
        tx = V::set(s.tx);
        ty = V::set(s.ty);
        length = V::set(s.length);
        bx = V::set(s.bx - s.ax);
        by = V::set(s.by - s.ay);
        nx = V::set(s.nx);
        ny = V::set(s.ny);
        ox = V::set(s.ox);
        oy = V::set(s.oy);
        turn = V::set(s.turn);
        round = s.join || s.endCap;
        endCap = s.endCap;
        startCap = s.startCap;
    }

    // The shares of the pixels whose centres are (cx, cy): the rectangle along the segment,
    // the outer sector of the join at its end or the half disk of the cap there, and the half
    // disk of the cap at its start.
    template <bool Thin> F at(F cx, F cy, F radius, F negRadius, F outer) const {
        const F zero = V::set(0.0f);
        const F one = V::set(1.0f);
        const F half = V::set(0.5f);
        const F px = V::sub(cx, ax);
        const F py = V::sub(cy, ay);
        const F u = V::add(V::mul(px, tx), V::mul(py, ty));
        F v = V::sub(V::mul(py, tx), V::mul(px, ty));
        if constexpr (Thin) {
            v = V::mul(v, stretch);
        }
        F share = V::mul(V::overlap(u, zero, length), V::overlap(v, negRadius, radius));
        if (round) {
            const F qx = V::sub(px, bx);
            const F qy = V::sub(py, by);
            const F d = V::sqrt(V::add(V::mul(qx, qx), V::mul(qy, qy)));
            const F radial = V::clamp01(V::sub(outer, d));
            const F past = V::sub(u, length); // beyond this segment's end
            if (endCap) {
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
        if (startCap) {
            const F d = V::sqrt(V::add(V::mul(px, px), V::mul(py, py)));
            share =
                V::add(share, V::mul(V::clamp01(V::sub(outer, d)), V::clamp01(V::sub(half, u))));
        }
        if constexpr (Thin) {
            return weighed ? V::mul(share, opacity) : share;
        }
        return share;
    }
};

// A single segment over more rows than this looks at its band row by row.
constexpr int LongSegmentRows = 24;

// Narrows [x0, x1] to the pixels of the row at height cy whose centres may lie within reach of
// segment s: across it by less than reach and along it from reach before its start to reach
// past its end (a pixel or so more, for rounding). Every pixel outside gets no share from it.
// False when no pixel of the row does.
inline bool RowWithinReach(const StrokeSegment& s, float reach, float cy, int& x0, int& x1) {
    const float r = reach + 1.0f;
    const float dy = cy - s.ay;
    float lo = static_cast<float>(x0) + 0.5f;
    float hi = static_cast<float>(x1) + 0.5f;
    // Along: -r <= (cx - ax) tx + dy ty <= length + r.
    constexpr float Tiny = 1e-6f;
    if (s.tx > Tiny || s.tx < -Tiny) {
        const float a = s.ax + (-r - dy * s.ty) / s.tx;
        const float b = s.ax + (s.length + r - dy * s.ty) / s.tx;
        lo = Max(lo, Min(a, b));
        hi = Min(hi, Max(a, b));
    } else if (dy * s.ty < -r || dy * s.ty > s.length + r) {
        return false;
    }
    // Across: -r <= dy tx - (cx - ax) ty <= r.
    if (s.ty > Tiny || s.ty < -Tiny) {
        const float a = s.ax + (dy * s.tx - r) / s.ty;
        const float b = s.ax + (dy * s.tx + r) / s.ty;
        lo = Max(lo, Min(a, b));
        hi = Min(hi, Max(a, b));
    } else if (dy * s.tx < -r || dy * s.tx > r) {
        return false;
    }
    if (!(lo <= hi)) {
        return false;
    }
    x0 = Max(x0, FloorToInt(lo - 0.5f) - 1);
    x1 = Min(x1, FloorToInt(hi - 0.5f) + 1);
    return x0 <= x1;
}

// Shares in the cells' units as thin lines put them into the cells.
template <class V> typename V::I ThinShares(const std::int32_t* table, typename V::I fixed) {
    return V::lookUp(table, fixed, ThinShareSteps - 1);
}

// Adds a thin line's share q (in the cells' units, at least 0) to a cell as V::accumulate adds
// ThinShares: the table's value for it, the sum saturating.
inline void AddThinShare(const std::int32_t* table, std::int16_t& cell, std::int32_t q) {
    cell = static_cast<std::int16_t>(Min(cell + table[Min(q, ThinShareSteps - 1)], 32767));
}

// Adds the thin shares of the lanes that have any to their cells, cells[k] for lane k: a thin
// line gives a share to few of the pixels looked at. Only the lanes of `wanted` count.
template <class V>
void AddThinShares(const std::int32_t* table, std::int16_t* const* cells, typename V::I fixed,
                   int wanted = -1) {
    int lanes = V::positiveLanes(fixed) & wanted;
    if (lanes == 0) {
        return;
    }
    alignas(32) std::int32_t q[V::N];
    V::storeFixed(q, fixed);
    do {
        const int k = __builtin_ctz(static_cast<unsigned>(lanes));
        lanes &= lanes - 1;
        AddThinShare(table, *cells[k], q[k]);
    } while (lanes != 0);
}

// A steep thin line's share reaches the pixels whose centres lie less than one pixel across from
// it along the row, and less than two round a capped end (whose disk has a radius of one pixel,
// and whose line crosses the neighbouring rows at most a pixel further across). In rows that
// no capped end reaches, every pixel with a share is within the first of these windows round
// the line's crossing of the row's centre, with half a pixel to spare for rounding either side;
// elsewhere, within the second.
constexpr int SteepRowsWindow = 5;
constexpr int SteepWindow = 8;

// Whether segment s is a thin line that goes down at least as fast as it goes across, with
// distances across it stretched to the row (StrokeSegment::thinStretch).
inline bool SteepThinLine(const StrokeSegment& s) {
    const float down = s.ty < 0 ? -s.ty : s.ty;
    const float across = s.tx < 0 ? -s.tx : s.tx;
    return down >= across && s.thinStretch * down >= 0.99f;
}

// A steep thin line, walked once per row, with only a few pixels round the line looked at in
// each row, whatever the segment's length and slope: V::N rows at a time, SteepRowsWindow
// pixels each, where no capped end reaches, and row by row, SteepWindow pixels each, near them.
// The few shares found are added one by one. Every pixel gets the share SegmentShares::at gives
// it, as the row-wise walk gives it.
template <class V>
void StrokeSteepThinLine(const StrokeTarget& t, const StrokeSegment& s,
                         const SegmentShares<V>& segment, int y0, int y1) {
    using F = typename V::F;
    const F radius = V::set(t.radius);
    const F negRadius = V::set(-t.radius);
    const F outer = V::set(t.radius + 0.5f);
    const F scale = V::set(static_cast<float>(1 << StrokeOneShift));
    const F iota = V::iota();
    const float across = s.tx / s.ty; // pixels across for each pixel down
    // Crossings are kept within a few pixels of the image (a NaN goes to one side of it), so that
    // the windows' starts are always numbers the conversion to int takes.
    const float lowest = -static_cast<float>(SteepWindow);
    const float highest = static_cast<float>(t.width + SteepWindow);
    // Rows whose centres lie this close to a capped end (or a join) are reached by its disk.
    constexpr float EndReach = 1.5f;
    const bool startReaches = segment.startCap;
    const bool endReaches = segment.round;
    auto nearEnd = [&](int first, int last) {
        const float top = static_cast<float>(first) + 0.5f - EndReach;
        const float bottom = static_cast<float>(last) + 0.5f + EndReach;
        return (startReaches && s.ay > top && s.ay < bottom) ||
               (endReaches && s.by > top && s.by < bottom);
    };
    // Far from the ends, the disks give every pixel nothing (exactly 0, added to the line's
    // share), so they are left out there.
    SegmentShares<V> line = segment;
    line.round = false;
    line.startCap = false;
    const F crossingBase = V::set(s.ax);
    const F crossingSlope = V::set(across);
    const F topCentre = V::set(s.ay);
    const F lowestF = V::set(lowest);
    const F highestF = V::set(highest);
    // Truncating crossing - 2 lifted above zero by this gives its floor.
    const F lift = V::set(static_cast<float>(2 * SteepWindow));
    const F lastRowsStart = V::set(static_cast<float>(t.width - SteepRowsWindow));
    const F zero = V::set(0.0f);
    const int lastStart = t.width - SteepWindow;
    constexpr int PrefetchRows = 16;
    const std::ptrdiff_t prefetchOffset =
        static_cast<std::ptrdiff_t>(PrefetchRows) * t.width +
        static_cast<std::ptrdiff_t>(Min(Max(PrefetchRows * across, -highest), highest));
    int y = y0;
    while (y <= y1) {
        if (y + V::N - 1 <= y1 && !nearEnd(y, y + V::N - 1)) {
            const F cy = V::add(V::set(static_cast<float>(y) + 0.5f), iota);
            const F crossing = V::min(
                V::max(V::add(crossingBase, V::mul(V::sub(cy, topCentre), crossingSlope)), lowestF),
                highestF);
            F start = V::sub(V::truncated(V::add(V::sub(crossing, V::set(2.0f)), lift)), lift);
            start = V::min(V::max(start, zero), lastRowsStart);
            alignas(32) std::int32_t starts[V::N];
            V::storeTruncated(starts, start);
            std::int16_t* cells[V::N];
            for (int k = 0; k < V::N; ++k) {
                cells[k] = t.cells + static_cast<std::ptrdiff_t>(y + k) * t.width + starts[k];
            }
            // Each row's cells lie in a cache line of their own: those a few blocks of rows on
            // are asked for now, so that the walk does not wait for memory at every row.
            if (y + PrefetchRows + V::N - 1 <= y1) {
                for (int k = 0; k < V::N; ++k) {
                    __builtin_prefetch(cells[k] + prefetchOffset, 1);
                }
            }
            for (int j = 0; j < SteepRowsWindow; ++j) {
                const F cx = V::add(start, V::set(static_cast<float>(j) + 0.5f));
                const auto share = V::fixed(
                    V::mul(line.template at<true>(cx, cy, radius, negRadius, outer), scale));
                AddThinShares<V>(t.thinShares, cells, share);
                for (int k = 0; k < V::N; ++k) {
                    ++cells[k];
                }
            }
            y += V::N;
            continue;
        }
        const float cy = static_cast<float>(y) + 0.5f;
        const float crossing = Max(lowest, Min(highest, s.ax + (cy - s.ay) * across));
        const int start = Min(Max(FloorToInt(crossing - 0.5f) - 2, 0), lastStart);
        std::int16_t* row = t.cells + static_cast<std::ptrdiff_t>(y) * t.width + start;
        const F centreY = V::set(cy);
        // V::Width pixels of the row at a time; lanes of a group's further rows, if it has any,
        // look at the same pixels again and are left out.
        for (int k = 0; k < SteepWindow; k += V::Width) {
            const F cx = V::add(V::set(static_cast<float>(start + k) + 0.5f), V::columnIota());
            const auto share = V::fixed(
                V::mul(segment.template at<true>(cx, centreY, radius, negRadius, outer), scale));
            std::int16_t* cells[V::N];
            for (int lane = 0; lane < V::N; ++lane) {
                cells[lane] = row + k + lane % V::Width;
            }
            AddThinShares<V>(t.thinShares, cells, share, (1 << V::Width) - 1);
        }
        ++y;
    }
}

// At most this many segments go round the pixels together.
constexpr int MaxRunSegments = 8;

// The shares of a run of consecutive segments (one, or a few that lie close together) for the
// pixels within reach of them, a group of V::Rows rows of V::Width pixels at a time. Each segment's
// share of a pixel is rounded to the cells' units as it comes and the run's sum added once, so the
// cells get what the segments would give them one by one; a run only saves going round the same
// pixels again for each. Single: the run is one segment, whose constants then stay in registers.
// Thin: the target takes thin lines (StrokeTarget::thinShares).
template <class V, bool Single, bool Thin>
void StrokeRun(const StrokeTarget& t, const StrokeSegment* run, int count) {
    using F = typename V::F;
    using I = typename V::I;
    const float reach = t.radius + 0.5f;
    float left = run[0].ax;
    float right = left;
    float top = run[0].ay;
    float bottom = top;
    for (int k = 0; k < count; ++k) {
        left = Min(left, Min(run[k].ax, run[k].bx));
        right = Max(right, Max(run[k].ax, run[k].bx));
        top = Min(top, Min(run[k].ay, run[k].by));
        bottom = Max(bottom, Max(run[k].ay, run[k].by));
    }
    // Pixels whose centre (x + 0.5, y + 0.5) lies within reach of the segments' ends, along
    // either axis. (The corners of the rectangles' pixel-wide boxes reach a little further, for
    // shares below one level.)
    const int y0 = Max(0, FloorToInt(top - reach));
    const int y1 = Min(t.height - 1, FloorToInt(bottom + reach));
    if (y0 > y1) {
        return;
    }
    const int x0 = Max(0, FloorToInt(left - reach));
    const int x1 = Min(t.width - 1, FloorToInt(right + reach));
    if (x0 > x1) {
        return;
    }
    SegmentShares<V> segments[Single ? 1 : MaxRunSegments];
    for (int k = 0; k < (Single ? 1 : count); ++k) {
        segments[k].load(run[k]);
    }
    const F zero = V::set(0.0f);
    const F one = V::set(1.0f);
    const F radius = V::set(t.radius);
    const F negRadius = V::set(-t.radius);
    const F outer = V::set(reach);
    const F scale = V::set(static_cast<float>(1 << StrokeOneShift));
    const F iota = V::iota();
    if constexpr (Single && Thin) {
        if (SteepThinLine(run[0]) && t.width >= SteepWindow) {
            StrokeSteepThinLine<V>(t, run[0], segments[0], y0, y1);
            return;
        }
    }
    // Every pixel a segment gives a share lies within sqrt(reach^2 + 1/4) of it: the discs of
    // the caps and joins reach that far round its ends, and the rectangle's pixel-wide boxes
    // half a pixel past its ends a little further. So every pixel the run gives a share lies
    // within spread of the middle of the box round its ends. Each row only looks at its span
    // of pixels within it, and a group whose pixels there are all covered already is passed
    // over: shares only add and the sum is clamped to one, so once the curve has passed, most
    // later visits of a wide pen end there.
    // Each row's span, worked out for V::N rows at a time; a run with more rows than the table
    // holds (a long segment, or a very wide pen) looks at its whole bounding box instead.
    constexpr int MaxSpanRows = 64;
    alignas(32) std::int32_t spanStart[MaxSpanRows + V::N];
    alignas(32) std::int32_t spanEnd[MaxSpanRows + V::N];
    const int rows = y1 - y0 + 1;
    const bool trimmed = rows <= MaxSpanRows && t.radius >= 2.0f;
    if (trimmed) {
        const float halfDiagonal =
            0.5f * Sqrt((right - left) * (right - left) + (bottom - top) * (bottom - top));
        const float spread = Sqrt(reach * reach + 0.25f) + halfDiagonal + 0.01f;
        const F spread2 = V::set(spread * spread);
        const F midX = V::set(0.5f * (left + right) - 0.5f);
        const F firstX = V::set(static_cast<float>(x0));
        const F lastX = V::set(static_cast<float>(x1));
        for (int k = 0; k < rows; k += V::N) {
            const F dy = V::sub(V::add(V::set(static_cast<float>(y0 + k) + 0.5f), iota),
                                V::set(0.5f * (top + bottom)));
            const F halfWidth = V::sqrt(V::max(V::sub(spread2, V::mul(dy, dy)), zero));
            // The start is kept at x0 (at least 0) or beyond, so truncating rounds it down; the
            // end is kept at x1 or before, and where it is below 0 truncating gives 0, which
            // only looks at one group more.
            V::storeTruncated(spanStart + k, V::max(V::sub(midX, halfWidth), firstX));
            V::storeTruncated(spanEnd + k, V::min(V::add(V::add(midX, halfWidth), one), lastX));
        }
    }
    // A single segment over many rows (a long line, thin pens above all) looks in each row only
    // at the pixels within reach of its own band, not at its whole bounding box.
    const bool banded = Single && !trimmed && rows > LongSegmentRows;
    // Groups of V::Rows rows (one, or two for the widest lanes) of V::Width pixels each. A row of
    // a group that the run does not reach (past its last row, or outside a long segment's band)
    // has its lanes added to scratch cells that nothing reads.
    std::int16_t scratch[V::Width] = {};
    for (int y = y0; y <= y1; y += V::Rows) {
        int fromX = t.width;
        int toX = -1;
        std::int16_t* rowCells[V::Rows];
        int rowsReached = 0; // bit r for row y + r
        for (int r = 0; r < V::Rows; ++r) {
            const int yr = y + r;
            rowCells[r] = scratch;
            if (yr > y1) {
                continue;
            }
            int rowX0 = trimmed ? spanStart[yr - y0] : x0;
            int rowX1 = trimmed ? spanEnd[yr - y0] : x1;
            if (banded &&
                !RowWithinReach(run[0], reach, static_cast<float>(yr) + 0.5f, rowX0, rowX1)) {
                continue;
            }
            rowCells[r] = t.cells + static_cast<std::ptrdiff_t>(yr) * t.width;
            rowsReached |= 1 << r;
            fromX = Min(fromX, rowX0);
            toX = Max(toX, rowX1);
        }
        if (rowsReached == 0) {
            continue;
        }
        const F cy = V::add(V::set(static_cast<float>(y) + 0.5f), V::rowIota());
        for (int x = fromX; x <= toX; x += V::Width) {
            // A group ends at the image's right edge at the latest: there it starts before x, on
            // pixels that either had their share from the group before or lie outside the
            // run's reach.
            const int xg = Min(x, t.width - V::Width);
            const int firstLane = x - xg;
            const int lastLane = Min(V::Width - 1, toX - xg);
            const int rowWanted = ((1 << (lastLane + 1)) - 1) & ~((1 << firstLane) - 1);
            int wanted = 0;
            std::int16_t* groupCells[V::Rows];
            for (int r = 0; r < V::Rows; ++r) {
                const bool reached = (rowsReached & (1 << r)) != 0;
                wanted |= reached ? rowWanted << (r * V::Width) : 0;
                groupCells[r] = reached ? rowCells[r] + xg : scratch;
            }
            if ((V::coveredLanes(groupCells) & wanted) == wanted) {
                continue;
            }
            const F cx = V::add(V::set(static_cast<float>(xg) + 0.5f), V::columnIota());
            I sum = V::fixed(
                V::mul(segments[0].template at<Thin>(cx, cy, radius, negRadius, outer), scale));
            if constexpr (Thin) {
                sum = ThinShares<V>(t.thinShares, sum);
            }
            for (int k = 1; k < (Single ? 1 : count); ++k) {
                I share = V::fixed(
                    V::mul(segments[k].template at<Thin>(cx, cy, radius, negRadius, outer), scale));
                if constexpr (Thin) {
                    share = ThinShares<V>(t.thinShares, share);
                }
                sum = V::addFixed(sum, share);
            }
            if (firstLane > 0) {
                sum = V::keepFixedFrom(sum, firstLane);
            }
            V::accumulate(groupCells, sum);
        }
    }
}

// Segments drawn as runs: consecutive segments whose ends all lie within a box two pixels wide,
// or a quarter of the pen's width for wider pens, go together, up to MaxRunSegments of them. Dense
// curves are made of such segments; for a wide pen each of them would otherwise go round the same
// few hundred pixels, which the run's box adds little to.
template <class V>
void StrokeRuns(const StrokeTarget& t, const StrokeSegment* segments, int count) {
    const float RunBox = Max(2.0f, 0.5f * t.radius);
    int first = 0;
    while (first < count) {
        float left = Min(segments[first].ax, segments[first].bx);
        float right = Max(segments[first].ax, segments[first].bx);
        float top = Min(segments[first].ay, segments[first].by);
        float bottom = Max(segments[first].ay, segments[first].by);
        int end = first + 1;
        while (end < count && end - first < MaxRunSegments) {
            const StrokeSegment& s = segments[end];
            const float l = Min(left, s.bx);
            const float r = Max(right, s.bx);
            const float tp = Min(top, s.by);
            const float b = Max(bottom, s.by);
            if (r - l > RunBox || b - tp > RunBox) {
                break;
            }
            left = l;
            right = r;
            top = tp;
            bottom = b;
            ++end;
        }
        const bool thin = t.thinShares != nullptr;
        if (end - first == 1) {
            if (thin) {
                StrokeRun<V, true, true>(t, segments + first, 1);
            } else {
                StrokeRun<V, true, false>(t, segments + first, 1);
            }
        } else if (thin) {
            StrokeRun<V, false, true>(t, segments + first, end - first);
        } else {
            StrokeRun<V, false, false>(t, segments + first, end - first);
        }
        first = end;
    }
}

} // namespace
} // namespace kelvoran
