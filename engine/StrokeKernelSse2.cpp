#include "StrokeKernelImpl.h"

#include <cmath>

namespace kelvoran {

namespace {

// Four pixels of a row at once.
struct Sse2Lanes {
    using F = __m128;
    static constexpr int Rows = 1; // a group is one row
    static constexpr int Width = 4;
    static constexpr int N = Width;
    static F set(float v) { return _mm_set1_ps(v); }
    static F iota() { return _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f); }
    static F columnIota() { return iota(); }
    static F rowIota() { return set(0.0f); }
    static F add(F a, F b) { return _mm_add_ps(a, b); }
    static F sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F min(F a, F b) { return _mm_min_ps(a, b); }
    static F max(F a, F b) { return _mm_max_ps(a, b); }
    static F sqrt(F a) { return _mm_sqrt_ps(a); }
    // Each lane rounded towards zero to a whole number.
    static F truncated(F v) { return _mm_cvtepi32_ps(_mm_cvttps_epi32(v)); }
    static F clamp01(F v) { return min(max(v, set(0.0f)), set(1.0f)); }
    // The share of a pixel-wide box centred at c in the interval [lo, hi].
    static F overlap(F c, F lo, F hi) {
        return max(sub(min(add(c, set(0.5f)), hi), max(sub(c, set(0.5f)), lo)), set(0.0f));
    }
    // Rounds towards zero into four integers.
    static void storeTruncated(std::int32_t* out, F v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_cvttps_epi32(v));
    }
    // One bit for each cell that already holds a whole pixel's coverage.
    static int coveredLanes(std::int16_t* const* rows) {
        const std::int16_t* cells = rows[0];
        const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cells));
        const __m128i full = _mm_cmpgt_epi16(old, _mm_set1_epi16((1 << StrokeOneShift) - 1));
        return _mm_movemask_epi8(_mm_packs_epi16(full, full)) & 0xf;
    }
    // Shares in the cells' units, rounded, four 32-bit lanes.
    using I = __m128i;
    static I fixed(F values) { return _mm_cvtps_epi32(values); }
    static I addFixed(I a, I b) { return _mm_add_epi32(a, b); }
    static void storeFixed(std::int32_t* out, I v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
    }
    static I loadFixed(const std::int32_t* in) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    }
    // One bit for each lane above zero.
    static int positiveLanes(I v) {
        return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(v, _mm_setzero_si128())));
    }
    // table[v] for each lane, v clamped to [0, last].
    static I lookUp(const std::int32_t* table, I v, int last) {
        alignas(16) std::int32_t lanes[N];
        storeFixed(lanes, v);
        for (int k = 0; k < N; ++k) {
            const int i = lanes[k] < 0 ? 0 : (lanes[k] > last ? last : lanes[k]);
            lanes[k] = table[i];
        }
        return loadFixed(lanes);
    }
    // Zeroes the lanes before lane `first`.
    static I keepFixedFrom(I values, int first) {
        return _mm_and_si128(
            values, _mm_castps_si128(_mm_cmpge_ps(iota(), set(static_cast<float>(first)))));
    }
    // Adds the values to the signed 16-bit cells, saturating.
    static void accumulate(std::int16_t* const* rows, I fixed) {
        std::int16_t* cells = rows[0];
        const __m128i packed = _mm_packs_epi32(fixed, fixed);
        const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cells));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cells), _mm_adds_epi16(old, packed));
    }
};

} // namespace

void StrokeSegmentsSse2(const StrokeTarget& target, const StrokeSegment* segments, int count) {
    StrokeRuns<Sse2Lanes>(target, segments, count);
}

void JoinToNext(StrokeSegment& s, float nx, float ny) {
    s.nx = nx;
    s.ny = ny;
    const float cx = s.tx - nx;
    const float cy = s.ty - ny;
    s.turn = std::sqrt(cx * cx + cy * cy);
    s.join = s.turn > 1e-6f;
    if (s.join) {
        s.ox = cx / s.turn;
        s.oy = cy / s.turn;
    }
}

bool StrokeAvx2Available() {
    return __builtin_cpu_supports("avx2");
}

bool StrokeAvx512Available() {
    return __builtin_cpu_supports("avx512f") && StrokeAvx2Available();
}

StrokeSegmentsFunction FastestStrokeKernel(int width) {
    static const bool avx512 = StrokeAvx512Available();
    static const bool avx2 = StrokeAvx2Available();
    if (width < 8) {
        return StrokeSegmentsSse2;
    }
    return avx512 ? StrokeSegmentsAvx512 : avx2 ? StrokeSegmentsAvx2 : StrokeSegmentsSse2;
}

} // namespace kelvoran
