#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvoran {

// Accumulates the signed area that directed line segments sweep inside each pixel, row by row.
// After a running sum along a row each cell holds the integral of the winding number over its
// pixel: exact coverage of a polygon, as the raster painter computes it for antialiased fills.
class AreaAccumulator {
public:
    // cells holds (width + 2) floats a row.
    AreaAccumulator(float* cells, int width, int height)
        : cells_(cells), stride_(width + 2), width_(static_cast<float>(width)), height_(height) {}

    static int Stride(int width) { return width + 2; }

    void line(float x0, float y0, float x1, float y1) {
        if (y0 == y1) {
            return;
        }
        // Most lines of a thin stroke's outline are short and inside the image: no clipping,
        // and rows are taken in the line's own direction, the cover signed by it.
        if (x0 >= 0 && x1 >= 0 && x0 <= width_ && x1 <= width_ && y0 >= 0 && y1 >= 0 &&
            y0 < heightF() && y1 < heightF()) {
            int r = static_cast<int>(y0);
            const int r1 = static_cast<int>(y1);
            if (r == r1) {
                piece(r, x0, x1, y1 - y0);
                return;
            }
            const float dxdy = (x1 - x0) / (y1 - y0);
            const float xMin = std::min(x0, x1);
            const float xMax = std::max(x0, x1);
            const int step = r1 > r ? 1 : -1;
            float x = x0;
            float y = y0;
            for (; r != r1; r += step) {
                const float yb = static_cast<float>(step > 0 ? r + 1 : r);
                const float xb = std::clamp(x0 + (yb - y0) * dxdy, xMin, xMax);
                piece(r, x, xb, yb - y);
                x = xb;
                y = yb;
            }
            piece(r1, x, x1, y1 - y);
            return;
        }
        // Whatever lies left of the image only adds to the winding of the pixels to its right:
        // it moves onto the left edge. Whatever lies right of it changes no pixel.
        if (x0 < 0 && x1 < 0) {
            vertical(0, y0, y1);
            return;
        }
        if (x0 >= width_ && x1 >= width_) {
            return;
        }
        if (x0 < 0 || x1 < 0) {
            const float ym = y0 + (0 - x0) * (y1 - y0) / (x1 - x0);
            if (x0 < 0) {
                vertical(0, y0, ym);
                sloped(0, ym, x1, y1);
            } else {
                sloped(x0, y0, 0, ym);
                vertical(0, ym, y1);
            }
            return;
        }
        if (x0 > width_ || x1 > width_) {
            const float ym = y0 + (width_ - x0) * (y1 - y0) / (x1 - x0);
            if (x0 > width_) {
                sloped(width_, ym, x1, y1);
            } else {
                sloped(x0, y0, width_, ym);
            }
            return;
        }
        sloped(x0, y0, x1, y1);
    }

private:
    void vertical(float x, float y0, float y1) { sloped(x, y0, x, y1); }

    static int Floor(float v) {
        const int i = static_cast<int>(v);
        return i - (static_cast<float>(i) > v ? 1 : 0);
    }

    static int Ceil(float v) { return -Floor(-v); }

    // A segment inside 0 <= x <= width. Each row it crosses receives its share of the row's
    // height (its "cover"), split between the cells it passes by the area to their right.
    void sloped(float x0, float y0, float x1, float y1) {
        if (y0 == y1) {
            return;
        }
        float dir = 1.0f;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            dir = -1.0f;
        }
        const float top = std::max(y0, 0.0f);
        const float bottom = std::min(y1, static_cast<float>(height_));
        if (top >= bottom) {
            return;
        }
        const float dxdy = (x1 - x0) / (y1 - y0);
        float x = x0 + (top - y0) * dxdy;
        const int rowEnd = Ceil(bottom);
        int y = Floor(top);
        float rowTop = top;
        for (; y < rowEnd; ++y) {
            const float rowBottom = std::min(static_cast<float>(y + 1), bottom);
            const float dy = rowBottom - rowTop;
            rowTop = rowBottom;
            const float xNext = x + dxdy * dy;
            piece(y, std::clamp(x, 0.0f, width_), std::clamp(xNext, 0.0f, width_), dy * dir);
            x = xNext;
        }
    }

    float heightF() const { return static_cast<float>(height_); }

    // The part of a line within row y, from x = xs to xe inside 0 <= x <= width, covering d
    // of the row's height (negative going up).
    void piece(int y, float xs, float xe, float d) {
        float* row = cells_ + static_cast<std::ptrdiff_t>(y) * stride_;
        const float xa = std::min(xs, xe);
        const float xb = std::max(xs, xe);
        const int ia = static_cast<int>(xa);
        if (xb <= static_cast<float>(ia + 1)) {
            // Within one cell: the part of the cover right of the crossing goes on.
            const float mid = 0.5f * (xa + xb) - static_cast<float>(ia);
            row[ia] += d * (1.0f - mid);
            row[ia + 1] += d * mid;
            return;
        }
        // Across several cells the cover is spread evenly along x.
        const float spread = d / (xb - xa);
        const int ibCeil = Ceil(xb);
        const float fa = 1.0f - (xa - static_cast<float>(ia));
        const float fb = xb - static_cast<float>(ibCeil - 1);
        const float a0 = 0.5f * spread * fa * fa;
        const float am = 0.5f * spread * fb * fb;
        row[ia] += a0;
        if (ibCeil == ia + 2) {
            row[ia + 1] += d - a0 - am;
        } else {
            const float a1 = spread * (fa + 0.5f);
            row[ia + 1] += a1 - a0;
            for (int i = ia + 2; i < ibCeil - 1; ++i) {
                row[i] += spread;
            }
            const float a2 = a1 + static_cast<float>(ibCeil - ia - 3) * spread;
            row[ibCeil - 1] += d - a2 - am;
        }
        row[ibCeil] += am;
    }

    float* cells_;
    int stride_;
    float width_;
    int height_;
};

} // namespace kelvoran
