#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvoran {

// Where the ink of a picture lands: the length of its segments within the image, in pixels
// along the axes, summed over square tiles of the image at each segment's middle. Where the pen
// would cover the surroundings of a stroke about half over or more (the curve crossing itself
// there), most of the stroke's edges lie under or beside other strokes.
// Lengths are summed in fixed point (1/65536 of a pixel), so that sums do not depend on the
// order they are made in: tiles filled from parts of the curve apart and then added together
// hold what one pass over the whole curve gives.
class InkTiles {
public:
    static constexpr int TileSize = 32;

    void reset(int width, int height) {
        width_ = std::max(width, 1);
        height_ = std::max(height, 1);
        columns_ = (width_ + TileSize - 1) / TileSize;
        rows_ = (height_ + TileSize - 1) / TileSize;
        ink_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    }

    // A segment of this length whose middle is the pixel point (x, y); a middle off the image
    // counts on the tile nearest to it.
    void add(double x, double y, double length) { addTo(tileOf(x, y), length); }

    // The same in two steps: the tile of a middle, then a length added to it.
    int tileOf(double x, double y) const {
        return static_cast<int>(index(Tile(x, columns_), Tile(y, rows_)));
    }
    void addTo(int tile, double length) {
        ink_[static_cast<std::size_t>(tile)] += static_cast<std::int64_t>(length * Unit + 0.5);
    }

    // Adds the ink of other tiles of the same size (reset to the same width and height).
    void addAll(const InkTiles& other) {
        for (std::size_t i = 0; i < ink_.size() && i < other.ink_.size(); ++i) {
            ink_[i] += other.ink_[i];
        }
    }

    // Whether a pen of this radius covers the tiles that the pixel box touches about half over
    // or more.
    bool covered(float left, float top, float right, float bottom, float radius) const {
        const int c0 = Tile(left, columns_);
        const int c1 = Tile(right, columns_);
        const int r0 = Tile(top, rows_);
        const int r1 = Tile(bottom, rows_);
        std::int64_t sum = 0;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                sum += ink_[index(c, r)];
            }
        }
        const double ink = static_cast<double>(sum) / Unit;
        const double across = std::min(width_, (c1 + 1) * TileSize) - c0 * TileSize;
        const double down = std::min(height_, (r1 + 1) * TileSize) - r0 * TileSize;
        return 4.0 * radius * ink >= across * down;
    }

private:
    // Fixed-point units in a pixel. A segment's length within the image stays below a few
    // times the image's size, so even hundreds of millions of them fit in 63 bits.
    static constexpr double Unit = 65536.0;

    static int Tile(double v, int count) {
        if (!(v > 0)) {
            return 0;
        }
        return std::min(static_cast<int>(v / TileSize), count - 1);
    }

    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }

    int width_ = 1;
    int height_ = 1;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::int64_t> ink_{0};
};

} // namespace kelvoran
