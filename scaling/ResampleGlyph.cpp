/*
 * Rescales a glyph by GlyphScale into dst's existing size in two steps. Each source pixel is
 * spread over a k x k square of a grid, where k is GlyphScale times 8, rounded. Each 8 x 8 block
 * of the grid is then averaged into one destination pixel. Pixels in the glyph's transparent
 * colour become GlyphBack before averaging, and the range checks throw before any work that could
 * overflow.
 */
#include "ResampleGlyph.h"

#include "Numbers.h"
#include "ScaleState.h"
#include "ScaleValue.h"

#include <QImage>

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <vector>

namespace kelvoran {

namespace {

constexpr int blockSize = 8;
constexpr int maxRowPixels = 65536;

int CheckedGridSide(int pixels, int k) {
    // The extra pixel gives a margin of k cells. For example, W = 16 and k = 12 give 204 columns.
    const long long side = (static_cast<long long>(pixels) + 1) * k;
    if (side > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("glyph grid too large");
    }
    return static_cast<int>(side);
}

std::uint8_t ChannelAverage(long double sum) {
    // Each average is over 64 cells.
    const std::int64_t v = RoundHalfEven64(sum / (blockSize * blockSize));
    if (v < 0 || v > 255) {
        throw std::range_error("glyph channel out of range");
    }
    return static_cast<std::uint8_t>(v);
}

PixelTriple ReadPixel(const QImage& image, int x, int y) {
    // Reading and writing map the same byte to each field, so a pixel copied through them keeps
    // its colour.
    const uchar* p = image.constScanLine(y) + 3 * x; // red, green, blue
    return PixelTriple{p[2], p[1], p[0]};
}

void WritePixel(QImage& image, int x, int y, PixelTriple c) {
    uchar* p = image.scanLine(y) + 3 * x;
    p[0] = c.red;
    p[1] = c.green;
    p[2] = c.blue;
}

} // namespace

bool SameRGB(PixelTriple a, PixelTriple b) {
    return a.blue == b.blue && a.green == b.green && a.red == b.red;
}

void ResampleGlyph(QImage& dst, const QImage& src) {
    // Converting drops alpha, so any source format can be read.
    const QImage source = src.convertToFormat(QImage::Format_RGB888);
    const int W = source.width();
    const int H = source.height();
    if (W > maxRowPixels) {
        throw std::range_error("glyph row too long");
    }
    const bool hasPixels = W > 0 && H > 0;
    // An empty source leaves the grid all GlyphBack.
    const PixelTriple transparent = hasPixels ? ReadPixel(source, 0, H - 1) : GlyphBack;

    // A scale of 1.5 gives k = 12 and 1.25 gives 10. A scale small enough to round to 0 throws.
    const int k = CheckedRound32(GlyphScale() * blockSize);
    if (k < 1) {
        throw std::range_error("glyph scale out of range");
    }
    const int gridWidth = CheckedGridSide(W, k);
    const int gridHeight = CheckedGridSide(H, k);
    std::vector<PixelTriple> grid(static_cast<std::size_t>(gridWidth) * gridHeight, GlyphBack);
    auto cell = [&](int column, int row) -> PixelTriple& {
        return grid[static_cast<std::size_t>(row) * gridWidth + column];
    };

    // dst keeps only its size, so the caller must size it beforehand; its format and content are
    // replaced.
    dst = QImage(dst.size(), QImage::Format_RGB888);
    dst.fill(Qt::white);
    const int dw = dst.width();
    const int dh = dst.height();
    if (dw > maxRowPixels) {
        throw std::range_error("glyph row too long");
    }
    // Each destination pixel reads an 8 x 8 block. With a 204-column grid, dw may be at most 25,
    // and 24 = 16 x 1.5 fits.
    if (static_cast<long long>(dw) * blockSize > gridWidth ||
        static_cast<long long>(dh) * blockSize > gridHeight) {
        throw std::range_error("glyph destination larger than its grid");
    }

    // Spreading: the last k columns and rows stay white, so that a destination rounded up
    // reaches into white rather than past the picture.
    for (int y = 0; y < H && hasPixels; ++y) {
        for (int x = 0; x < W; ++x) {
            PixelTriple p = ReadPixel(source, x, y);
            if (SameRGB(transparent, p)) {
                p = GlyphBack;
            }
            // k * x + k is at most k * W, inside the grid's k * (W + 1) columns.
            for (int row = k * y; row < k * y + k; ++row) {
                for (int column = k * x; column < k * x + k; ++column) {
                    cell(column, row) = p;
                }
            }
        }
    }

    // Averaging of 8 x 8 blocks: the net scale is k / 8 = GlyphScale.
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            long double red = 0, green = 0, blue = 0;
            for (int row = blockSize * y; row < blockSize * y + blockSize; ++row) {
                for (int column = blockSize * x; column < blockSize * x + blockSize; ++column) {
                    const PixelTriple c = cell(column, row);
                    red += c.red;
                    green += c.green;
                    blue += c.blue;
                }
            }
            WritePixel(
                dst, x, y,
                PixelTriple{ChannelAverage(blue), ChannelAverage(green), ChannelAverage(red)});
        }
    }

    if (dw > 0 && dh > 0) {
        // Marking the bottom-left pixel as GlyphBack makes the bottom-left rule of
        // TransparentGlyph treat GlyphBack as the transparent colour.
        WritePixel(dst, 0, dh - 1, GlyphBack);
    }
}

} // namespace kelvoran
