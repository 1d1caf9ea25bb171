#pragma once

#include <cstdint>

class QImage;

namespace kelvoran {

// One pixel of a 24-bit picture.
struct PixelTriple {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
};

// The colour a resampled glyph is drawn transparent in: white.
inline constexpr PixelTriple GlyphBack{0xff, 0xff, 0xff};

// True when the blue, green and red bytes of a and b are all equal.
bool SameRGB(PixelTriple a, PixelTriple b);

// Fills dst (its size already set; it becomes a 24-bit picture of that size) with src resampled
// by GlyphScale: every source pixel is spread over k x k cells of a white grid one source
// pixel wider and higher than src (k = 8 GlyphScale), and every destination pixel is the
// average of an 8 x 8 block of cells. Pixels of src's transparent colour (its bottom-left
// pixel) become white first, and the bottom-left pixel of dst is made white, so that white is
// the transparent colour of the result. dst may be at most (W + 1) k / 8 by (H + 1) k / 8 for
// a W x H source; a larger dst, rows beyond 65536 pixels or a grid beyond the 32-bit range
// throw std::range_error or std::overflow_error.
void ResampleGlyph(QImage& dst, const QImage& src);

} // namespace kelvoran
