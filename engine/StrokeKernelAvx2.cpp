// The whole file is compiled for AVX2; it only runs where StrokeAvx2Available() says so.
#pragma GCC target("avx2")

#include "StrokeKernelImpl.h"

namespace kelvoran {

namespace {

// Eight pixels of a row at once.
struct Avx2Lanes {
    using F = __m256;
    // Each group of lanes covers one row of cells, so rows[0] is the only row pointer read below.
    static constexpr int Rows = 1; // a group is one row
    static constexpr int Width = 8;
    static constexpr int N = Width;
    static F set(float v) { return _mm256_set1_ps(v); }
    // _mm256_set_ps takes the highest lane first, so lane k holds k: lane 0 is the leftmost pixel
    // of the eight.
    static F iota() { return _mm256_set_ps(7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.0f); }
    static F columnIota() { return iota(); }
    static F rowIota() { return set(0.0f); }
    static F add(F a, F b) { return _mm256_add_ps(a, b); }
    static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F min(F a, F b) { return _mm256_min_ps(a, b); }
    static F max(F a, F b) { return _mm256_max_ps(a, b); }
    static F sqrt(F a) { return _mm256_sqrt_ps(a); }
    // Each lane rounded towards zero to a whole number.
    static F truncated(F v) { return _mm256_cvtepi32_ps(_mm256_cvttps_epi32(v)); }
    static F clamp01(F v) { return min(max(v, set(0.0f)), set(1.0f)); }
    // Length of the pixel span c - 0.5 .. c + 0.5 that lies inside lo .. hi, never below zero; for
    // c = 3, lo = 2.8, hi = 3.2 it is 3.2 - 2.8 = 0.4.
    static F overlap(F c, F lo, F hi) {
        return max(sub(min(add(c, set(0.5f)), hi), max(sub(c, set(0.5f)), lo)), set(0.0f));
    }
    static void storeTruncated(std::int32_t* out, F v) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_cvttps_epi32(v));
    }
    // A lane counts as covered when its cell is above (1 << StrokeOneShift) - 1; packing copies
    // the eight compare results into both halves of the bytes, so the low eight mask bits are one
    // per lane.
    static int coveredLanes(std::int16_t* const* rows) {
        const std::int16_t* cells = rows[0];
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
        const __m128i full = _mm_cmpgt_epi16(old, _mm_set1_epi16((1 << StrokeOneShift) - 1));
        return _mm_movemask_epi8(_mm_packs_epi16(full, full)) & 0xff;
    }
    // Shares in the cells' units, rounded, eight 32-bit lanes.
    using I = __m256i;
    // Rounds under the current rounding mode (to nearest by default), unlike storeTruncated.
    static I fixed(F values) { return _mm256_cvtps_epi32(values); }
    static I addFixed(I a, I b) { return _mm256_add_epi32(a, b); }
    static void storeFixed(std::int32_t* out, I v) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
    }
    static I loadFixed(const std::int32_t* in) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    }
    // One bit for each lane above zero.
    static int positiveLanes(I v) {
        return _mm256_movemask_ps(
            _mm256_castsi256_ps(_mm256_cmpgt_epi32(v, _mm256_setzero_si256())));
    }
    // table[v] for each lane, v clamped to [0, last].
    static I lookUp(const std::int32_t* table, I v, int last) {
        const I i =
            _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(last));
        // Gathers with a stride of four bytes, one int32 per entry; the clamp above keeps every
        // index inside the table.
        return _mm256_i32gather_epi32(table, i, 4);
    }
    // Zeroes the lanes left of first; for first = 3, lanes 3 to 7 keep their values.
    static I keepFixedFrom(I values, int first) {
        return _mm256_and_si256(values, _mm256_castps_si256(_mm256_cmp_ps(
                                            iota(), set(static_cast<float>(first)), _CMP_GE_OQ)));
    }
    static void accumulate(std::int16_t* const* rows, I fixed) {
        std::int16_t* cells = rows[0];
        // Both packing and adding saturate, so a cell's sum stops at 32767 rather than wrapping
        // negative; packing the low half before the high one keeps the lanes in pixel order.
        const __m128i packed =
            _mm_packs_epi32(_mm256_castsi256_si128(fixed), _mm256_extracti128_si256(fixed, 1));
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), _mm_adds_epi16(old, packed));
    }
};

} // namespace

// The shared run loop, given these eight-lane operations.
void StrokeSegmentsAvx2(const StrokeTarget& target, const StrokeSegment* segments, int count) {
    StrokeRuns<Avx2Lanes>(target, segments, count);
}

} // namespace kelvoran
