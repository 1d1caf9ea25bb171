#pragma once

#include <emmintrin.h>

#include <cmath>

namespace kelvoran {

// The lengths and unit directions of the segments of a polyline, and the joins between them,
// four segments at a time: the very numbers the scalar code gives (JoinToNext among them), since
// square roots, quotients, sums and products are rounded the same either way, and nothing here
// can be fused.

// Segment i runs from (xs[i], ys[i]) to (xs[i + 1], ys[i + 1]), for i < count.
inline void SegmentDirections(const float* xs, const float* ys, int count, float* length, float* tx,
                              float* ty) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + i + 1), _mm_loadu_ps(xs + i));
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(ys + i + 1), _mm_loadu_ps(ys + i));
        const __m128 l = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
        _mm_storeu_ps(length + i, l);
        _mm_storeu_ps(tx + i, _mm_div_ps(dx, l));
        _mm_storeu_ps(ty + i, _mm_div_ps(dy, l));
    }
    for (; i < count; ++i) {
        const float dx = xs[i + 1] - xs[i];
        const float dy = ys[i + 1] - ys[i];
        length[i] = std::sqrt(dx * dx + dy * dy);
        tx[i] = dx / length[i];
        ty[i] = dy / length[i];
    }
}

// The join at the end of segment i, towards segment i + 1, for i + 1 < count: its turn (the
// chord between the two directions on the unit circle), whether it turns at all, and the unit
// bisector of its outer side (0 where it does not turn).
struct SegmentJoins {
    static constexpr int Capacity = 64; // segments
    float turn[Capacity];
    float ox[Capacity];
    float oy[Capacity];
    bool join[Capacity];
};

inline void JoinsOf(const float* tx, const float* ty, int count, SegmentJoins& out) {
    constexpr float Straight = 1e-6f; // as JoinToNext
    int i = 0;
    for (; i + 4 < count; i += 4) {
        const __m128 cx = _mm_sub_ps(_mm_loadu_ps(tx + i), _mm_loadu_ps(tx + i + 1));
        const __m128 cy = _mm_sub_ps(_mm_loadu_ps(ty + i), _mm_loadu_ps(ty + i + 1));
        const __m128 turn = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(cx, cx), _mm_mul_ps(cy, cy)));
        const __m128 turns = _mm_cmpgt_ps(turn, _mm_set1_ps(Straight));
        _mm_storeu_ps(out.turn + i, turn);
        _mm_storeu_ps(out.ox + i, _mm_and_ps(turns, _mm_div_ps(cx, turn)));
        _mm_storeu_ps(out.oy + i, _mm_and_ps(turns, _mm_div_ps(cy, turn)));
        const int mask = _mm_movemask_ps(turns);
        for (int k = 0; k < 4; ++k) {
            out.join[i + k] = (mask >> k & 1) != 0;
        }
    }
    for (; i + 1 < count; ++i) {
        const float cx = tx[i] - tx[i + 1];
        const float cy = ty[i] - ty[i + 1];
        out.turn[i] = std::sqrt(cx * cx + cy * cy);
        out.join[i] = out.turn[i] > Straight;
        out.ox[i] = out.join[i] ? cx / out.turn[i] : 0.0f;
        out.oy[i] = out.join[i] ? cy / out.turn[i] : 0.0f;
    }
}

} // namespace kelvoran
