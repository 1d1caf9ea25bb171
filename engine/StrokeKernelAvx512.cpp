// The whole file is compiled for AVX-512; it only runs where StrokeAvx512Available() says so.
#pragma GCC target("avx512f,avx2")
// GCC 12's AVX-512 intrinsics leave registers undefined on purpose, and say so as warnings.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "StrokeKernelImpl.h"

namespace kelvoran {

namespace {

// Sixteen pixels at once: eight of a row and the eight below them. The pens' footprints are a
// few pixels across, so two rows of eight keep more lanes busy than one row of sixteen would.
// A steep thin line is walked sixteen rows at a time.
struct Avx512Lanes {
    using F = __m512;
    static constexpr int Rows = 2;
    static constexpr int Width = 8;
    static constexpr int N = Rows * Width;
    static F set(float v) { return _mm512_set1_ps(v); }
    static F iota() {
        return _mm512_set_ps(15.0f, 14.0f, 13.0f, 12.0f, 11.0f, 10.0f, 9.0f, 8.0f, 7.0f, 6.0f, 5.0f,
                             4.0f, 3.0f, 2.0f, 1.0f, 0.0f);
    }
    // Lane k is pixel k % 8 of row k / 8 of the group.
    static F columnIota() {
        return _mm512_set_ps(7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.0f, 7.0f, 6.0f, 5.0f, 4.0f,
                             3.0f, 2.0f, 1.0f, 0.0f);
    }
    static F rowIota() {
        return _mm512_set_ps(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, 0.0f, 0.0f);
    }
    static F add(F a, F b) { return _mm512_add_ps(a, b); }
    static F sub(F a, F b) { return _mm512_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm512_mul_ps(a, b); }
    static F min(F a, F b) { return _mm512_min_ps(a, b); }
    static F max(F a, F b) { return _mm512_max_ps(a, b); }
    static F sqrt(F a) { return _mm512_sqrt_ps(a); }
    static F truncated(F v) { return _mm512_cvtepi32_ps(_mm512_cvttps_epi32(v)); }
    static F clamp01(F v) { return min(max(v, set(0.0f)), set(1.0f)); }
    static F overlap(F c, F lo, F hi) {
        return max(sub(min(add(c, set(0.5f)), hi), max(sub(c, set(0.5f)), lo)), set(0.0f));
    }
    static void storeTruncated(std::int32_t* out, F v) {
        _mm512_storeu_si512(out, _mm512_cvttps_epi32(v));
    }
    // One bit for each cell of the two rows that already holds a whole pixel's coverage.
    static int coveredLanes(std::int16_t* const* rows) {
        const __m128i threshold = _mm_set1_epi16((1 << StrokeOneShift) - 1);
        const __m128i top =
            _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[0])), threshold);
        const __m128i bottom =
            _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[1])), threshold);
        return _mm_movemask_epi8(_mm_packs_epi16(top, bottom)) & 0xffff;
    }
    using I = __m512i;
    static I fixed(F values) { return _mm512_cvtps_epi32(values); }
    static I addFixed(I a, I b) { return _mm512_add_epi32(a, b); }
    static void storeFixed(std::int32_t* out, I v) { _mm512_storeu_si512(out, v); }
    // One bit for each lane above zero.
    static int positiveLanes(I v) { return _mm512_cmpgt_epi32_mask(v, _mm512_setzero_si512()); }
    // table[v] for each lane, v clamped to [0, last].
    static I lookUp(const std::int32_t* table, I v, int last) {
        const I i =
            _mm512_min_epi32(_mm512_max_epi32(v, _mm512_setzero_si512()), _mm512_set1_epi32(last));
        return _mm512_i32gather_epi32(i, table, 4);
    }
    // Zeroes the lanes of the pixels before pixel `first` of each row.
    static I keepFixedFrom(I values, int first) {
        return _mm512_maskz_mov_epi32(
            _mm512_cmp_ps_mask(columnIota(), set(static_cast<float>(first)), _CMP_GE_OQ), values);
    }
    static void accumulate(std::int16_t* const* rows, I fixed) {
        for (int r = 0; r < Rows; ++r) {
            const __m256i half =
                r == 0 ? _mm512_castsi512_si256(fixed) : _mm512_extracti64x4_epi64(fixed, 1);
            const __m128i packed =
                _mm_packs_epi32(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1));
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[r]), _mm_adds_epi16(old, packed));
        }
    }
};

} // namespace

void StrokeSegmentsAvx512(const StrokeTarget& target, const StrokeSegment* segments, int count) {
    StrokeRuns<Avx512Lanes>(target, segments, count);
}

} // namespace kelvoran
