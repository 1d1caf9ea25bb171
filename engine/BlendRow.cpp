#include "BlendRow.h"

#include "StrokeKernel.h"

#include <emmintrin.h>

#include <algorithm>

namespace kelvoran {

namespace {

constexpr int One = 1 << StrokeOneShift;

// The pen over the background at alpha (eight 16-bit lanes, 0..255), one channel: s * alpha +
// d * (255 - alpha) stays below 2^16, so the products and their sum are exact in 16 bits.
__m128i MixChannel(__m128i alpha, __m128i inverse, int s, int d) {
    const __m128i t =
        _mm_add_epi16(_mm_mullo_epi16(alpha, _mm_set1_epi16(static_cast<short>(s))),
                      _mm_mullo_epi16(inverse, _mm_set1_epi16(static_cast<short>(d))));
    const __m128i rounded =
        _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80));
    return _mm_srli_epi16(rounded, 8);
}

} // namespace

void BlendRowPlain(std::int16_t* a, std::int16_t* b, QRgb* out, int width, QRgb pen,
                   QRgb background) {
    for (int x = 0; x < width; ++x) {
        int sum = a[x];
        a[x] = 0;
        if (b != nullptr) {
            sum += b[x];
            b[x] = 0;
        }
        sum = std::min(sum < 0 ? -sum : sum, One);
        out[x] = BlendPixel(pen, background,
                            static_cast<unsigned>((sum * 255 + One / 2) >> StrokeOneShift));
    }
}

void BlendRow(std::int16_t* a, std::int16_t* b, QRgb* out, int width, QRgb pen, QRgb background) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(One);
    // Pairs (share, 1) times (255, One / 2): share * 255 + One / 2 in 32-bit lanes.
    const __m128i scale = _mm_set1_epi32((One / 2) << 16 | 255);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i opaque = _mm_set1_epi16(static_cast<short>(0xFF00));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        __m128i sum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a + x), zero);
        if (b != nullptr) {
            // Saturating: a sum beyond 16 bits is clamped to one pixel all the same.
            sum = _mm_adds_epi16(sum, _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(b + x), zero);
        }
        const __m128i size = _mm_max_epi16(sum, _mm_subs_epi16(zero, sum));
        const __m128i covered = _mm_min_epi16(size, one);
        const __m128i low = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(covered, ones), scale),
                                           StrokeOneShift);
        const __m128i high = _mm_srai_epi32(
            _mm_madd_epi16(_mm_unpackhi_epi16(covered, ones), scale), StrokeOneShift);
        const __m128i alpha = _mm_packs_epi32(low, high);
        const __m128i inverse = _mm_sub_epi16(full, alpha);
        const __m128i red = MixChannel(alpha, inverse, qRed(pen), qRed(background));
        const __m128i green = MixChannel(alpha, inverse, qGreen(pen), qGreen(background));
        const __m128i blue = MixChannel(alpha, inverse, qBlue(pen), qBlue(background));
        // Each pixel 0xAARRGGBB: its low half green and blue, its high half alpha and red.
        const __m128i greenBlue = _mm_or_si128(_mm_slli_epi16(green, 8), blue);
        const __m128i alphaRed = _mm_or_si128(opaque, red);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_unpacklo_epi16(greenBlue, alphaRed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4),
                         _mm_unpackhi_epi16(greenBlue, alphaRed));
    }
    BlendRowPlain(a + x, b != nullptr ? b + x : nullptr, out + x, width - x, pen, background);
}

} // namespace kelvoran
