#include "ScreenPainter.h"

#include "Colors.h"
#include "CurvePicture.h"

#include <QImage>
#include <QPainter>

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <thread>
#include <vector>

namespace kelvoran {

namespace {

// The two workers take alternate bands of this many rows, so both get about half of any curve.
constexpr int StripeShift = 4;

bool DirectFormat(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// A pen of at most one device pixel goes through the painter's own thin-line path, exactly as
// the plain way draws it.
bool ThinPen(const CurvePicture& picture, double sx, double sy) {
    return picture.penWidth() == 0 || picture.penWidth() * std::max(sx, sy) <= 1.0;
}

// The colour of a pixel covered to c/255 by the pen, blended over the background the way the
// raster painter blends an antialiased edge.
std::array<QRgb, 256> BlendTable(QRgb pen, QRgb background) {
    std::array<QRgb, 256> table{};
    for (unsigned a = 0; a < 256; ++a) {
        auto mix = [a](unsigned s, unsigned d) {
            unsigned t = s * a + d * (255 - a);
            t = (t + (t >> 8) + 0x80) >> 8;
            return t;
        };
        table[a] = qRgb(static_cast<int>(mix(qRed(pen), qRed(background))),
                        static_cast<int>(mix(qGreen(pen), qGreen(background))),
                        static_cast<int>(mix(qBlue(pen), qBlue(background))));
    }
    return table;
}

// A stroke with round caps and joins, filled the way the raster painter fills it: the outline of
// a stroked polyline is, edge for edge, the sum of one rectangle per segment, one disk sector on
// the outer side of every join and a half disk at either end, and a pixel's coverage is the
// integral of that outline's winding number over the pixel, clamped to one. Each piece's share
// is estimated with a pixel-sized box along the piece's own axes, which makes the shares of
// collinear neighbours add up seamlessly. Shares are summed in 1/4096ths per pixel.
class StrokeRenderer {
public:
    StrokeRenderer(const CurvePicture& picture, QImage& image, std::uint16_t* coverage)
        : picture_(picture), image_(image), coverage_(coverage), width_(image.width()),
          height_(image.height()), sx_(static_cast<float>(image.width()) / picture.width()),
          sy_(static_cast<float>(image.height()) / picture.height()),
          radius_(0.25f * static_cast<float>(picture.penWidth()) * (sx_ + sy_)),
          table_(
              BlendTable(ToQColor(picture.PenColor()).rgb(), ToQColor(picture.bgColor()).rgb())) {}

    // Everything worker `part` of `parts` does: clears, strokes and blends its own stripes.
    void run(int part, int parts) {
        forOwnRows(part, parts, 0, height_ - 1, [&](int y) {
            std::fill_n(coverage_ + static_cast<std::ptrdiff_t>(y) * width_, width_, 0);
        });
        for (int k = 0; k < picture_.polylineCount(); ++k) {
            polyline(part, parts, picture_.polyline(k));
        }
        forOwnRows(part, parts, 0, height_ - 1, [&](int y) {
            const std::uint16_t* c = coverage_ + static_cast<std::ptrdiff_t>(y) * width_;
            QRgb* out = reinterpret_cast<QRgb*>(image_.scanLine(y));
            for (int x = 0; x < width_; ++x) {
                const unsigned v = std::min<unsigned>(c[x], One);
                out[x] = table_[(v * 255 + One / 2) >> OneShift];
            }
        });
    }

private:
    static constexpr int OneShift = 12;
    static constexpr unsigned One = 1u << OneShift;

    struct Segment {
        float ax, ay; // start
        float tx, ty; // unit direction
        float length;
        bool startCap, endCap, join;
        float nx, ny; // unit direction of the next segment, at a join
        float ox, oy; // unit bisector of the join's outer side
        float turn;   // the join's angle (its chord on the unit circle)
    };

    template <class F> void forOwnRows(int part, int parts, int y0, int y1, F&& f) const {
        for (int y = y0; y <= y1; ++y) {
            if (((y >> StripeShift) % parts) != part) {
                y |= (1 << StripeShift) - 1;
                continue;
            }
            f(y);
        }
    }

    bool rowsMine(int part, int parts, int y0, int y1) const {
        if (parts == 1) {
            return true;
        }
        for (int s = y0 >> StripeShift; s <= (y1 >> StripeShift); ++s) {
            if (s % parts == part) {
                return true;
            }
        }
        return false;
    }

    void polyline(int part, int parts, std::span<const QPoint> line) {
        // Device points, repeated points dropped: a segment of no length adds nothing.
        std::array<float, CurvePicture::MaxPolylinePoints> xs;
        std::array<float, CurvePicture::MaxPolylinePoints> ys;
        int n = 0;
        float minY = 0;
        float maxY = 0;
        QPoint previous;
        for (std::size_t i = 0; i < line.size() && n < static_cast<int>(xs.size()); ++i) {
            if (i > 0 && line[i] == previous) {
                continue;
            }
            previous = line[i];
            xs[n] = static_cast<float>(line[i].x()) * sx_;
            ys[n] = static_cast<float>(line[i].y()) * sy_;
            minY = n == 0 ? ys[n] : std::min(minY, ys[n]);
            maxY = n == 0 ? ys[n] : std::max(maxY, ys[n]);
            ++n;
        }
        if (n < 2) {
            return; // a polyline that stays on one point draws nothing
        }
        const float reach = radius_ + 1.0f;
        const int y0 = std::max(0, FloorToInt(minY - reach));
        const int y1 = std::min(height_ - 1, FloorToInt(maxY + reach));
        if (y0 > y1 || !rowsMine(part, parts, y0, y1)) {
            return;
        }
        std::array<float, CurvePicture::MaxPolylinePoints> tx;
        std::array<float, CurvePicture::MaxPolylinePoints> ty;
        std::array<float, CurvePicture::MaxPolylinePoints> len;
        for (int i = 0; i + 1 < n; ++i) {
            const float dx = xs[i + 1] - xs[i];
            const float dy = ys[i + 1] - ys[i];
            len[i] = std::sqrt(dx * dx + dy * dy);
            tx[i] = dx / len[i];
            ty[i] = dy / len[i];
        }
        for (int i = 0; i + 1 < n; ++i) {
            Segment s{};
            s.ax = xs[i];
            s.ay = ys[i];
            s.tx = tx[i];
            s.ty = ty[i];
            s.length = len[i];
            s.startCap = i == 0;
            s.endCap = i + 2 == n;
            if (!s.endCap) {
                s.nx = tx[i + 1];
                s.ny = ty[i + 1];
                const float cx = s.tx - s.nx;
                const float cy = s.ty - s.ny;
                s.turn = std::sqrt(cx * cx + cy * cy);
                s.join = s.turn > 1e-6f;
                if (s.join) {
                    s.ox = cx / s.turn;
                    s.oy = cy / s.turn;
                }
            }
            segment(part, parts, s, xs[i + 1], ys[i + 1]);
        }
    }

    static int FloorToInt(float v) {
        const int i = static_cast<int>(v);
        return i - (static_cast<float>(i) > v ? 1 : 0);
    }

    void segment(int part, int parts, const Segment& s, float bx, float by) {
        const float reach = radius_ + 0.5f;
        // Pixels whose centre (x + 0.5, y + 0.5) lies within reach of the segment.
        const int y0 = std::max(0, FloorToInt(std::min(s.ay, by) - reach));
        const int y1 = std::min(height_ - 1, FloorToInt(std::max(s.ay, by) + reach));
        if (y0 > y1) {
            return;
        }
        int x0 = std::max(0, FloorToInt(std::min(s.ax, bx) - reach));
        const int x1 = std::min(width_ - 1, FloorToInt(std::max(s.ax, bx) + reach));
        if (x0 > x1) {
            return;
        }
        const __m128 zero = _mm_setzero_ps();
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 half = _mm_set1_ps(0.5f);
        const __m128 tx = _mm_set1_ps(s.tx);
        const __m128 ty = _mm_set1_ps(s.ty);
        const __m128 length = _mm_set1_ps(s.length);
        const __m128 radius = _mm_set1_ps(radius_);
        const __m128 negRadius = _mm_set1_ps(-radius_);
        const __m128 outer = _mm_set1_ps(radius_ + 0.5f);
        const __m128 bxv = _mm_set1_ps(bx - s.ax);
        const __m128 byv = _mm_set1_ps(by - s.ay);
        const __m128 nx = _mm_set1_ps(s.nx);
        const __m128 ny = _mm_set1_ps(s.ny);
        const __m128 ox = _mm_set1_ps(s.ox);
        const __m128 oy = _mm_set1_ps(s.oy);
        const __m128 turn = _mm_set1_ps(s.turn);
        const __m128 scale = _mm_set1_ps(static_cast<float>(One));
        const __m128 iota = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
        auto clamp01 = [&](__m128 v) { return _mm_min_ps(_mm_max_ps(v, zero), one); };
        // The share of a pixel-wide box centred at c in the interval [lo, hi].
        auto overlap = [&](__m128 c, __m128 lo, __m128 hi) {
            return _mm_max_ps(_mm_sub_ps(_mm_min_ps(_mm_add_ps(c, half), hi),
                                         _mm_max_ps(_mm_sub_ps(c, half), lo)),
                              zero);
        };
        // Four pixels at a time. A group may reach past x1: the pixels there get the share this
        // segment really gives them, so only the row's end limits it.
        x0 = std::min(x0, width_ - 4);
        const float left = 0.5f - s.ax;
        forOwnRows(part, parts, y0, y1, [&](int y) {
            std::uint16_t* row = coverage_ + static_cast<std::ptrdiff_t>(y) * width_;
            const __m128 py = _mm_set1_ps(static_cast<float>(y) + 0.5f - s.ay);
            for (int x = x0; x <= x1; x += 4) {
                const int xg = std::min(x, width_ - 4);
                const __m128 px = _mm_add_ps(_mm_set1_ps(static_cast<float>(xg) + left), iota);
                const __m128 u = _mm_add_ps(_mm_mul_ps(px, tx), _mm_mul_ps(py, ty));
                const __m128 v = _mm_sub_ps(_mm_mul_ps(py, tx), _mm_mul_ps(px, ty));
                __m128 share = _mm_mul_ps(overlap(u, zero, length), overlap(v, negRadius, radius));
                if (s.join || s.endCap) {
                    const __m128 qx = _mm_sub_ps(px, bxv);
                    const __m128 qy = _mm_sub_ps(py, byv);
                    const __m128 d =
                        _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(qx, qx), _mm_mul_ps(qy, qy)));
                    const __m128 radial = clamp01(_mm_sub_ps(outer, d));
                    const __m128 past = _mm_sub_ps(u, length); // beyond this segment's end
                    __m128 wedge;
                    if (s.endCap) {
                        wedge = clamp01(_mm_add_ps(past, half));
                    } else {
                        // Between the two segments' end lines, on the outer side of the join.
                        const __m128 before = _mm_add_ps(_mm_mul_ps(qx, nx), _mm_mul_ps(qy, ny));
                        const __m128 side = _mm_add_ps(_mm_mul_ps(qx, ox), _mm_mul_ps(qy, oy));
                        wedge =
                            _mm_min_ps(_mm_min_ps(_mm_add_ps(past, half), _mm_sub_ps(half, before)),
                                       _mm_min_ps(_mm_mul_ps(d, turn), one));
                        wedge =
                            _mm_mul_ps(_mm_max_ps(wedge, zero), clamp01(_mm_add_ps(side, half)));
                    }
                    share = _mm_add_ps(share, _mm_mul_ps(radial, wedge));
                }
                if (s.startCap) {
                    const __m128 d =
                        _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(py, py)));
                    share = _mm_add_ps(share, _mm_mul_ps(clamp01(_mm_sub_ps(outer, d)),
                                                         clamp01(_mm_sub_ps(half, u))));
                }
                const __m128i fixed = _mm_cvtps_epi32(_mm_mul_ps(share, scale));
                const __m128i packed = _mm_packs_epi32(fixed, fixed);
                const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + xg));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(row + xg), _mm_adds_epu16(old, packed));
            }
        });
    }

    const CurvePicture& picture_;
    QImage& image_;
    std::uint16_t* coverage_;
    int width_;
    int height_;
    float sx_;
    float sy_;
    float radius_;
    std::array<QRgb, 256> table_;
};

void PaintCapsules(const CurvePicture& picture, QImage& image) {
    thread_local std::vector<std::uint16_t> coverage;
    coverage.resize(static_cast<std::size_t>(image.width()) * image.height());
    StrokeRenderer renderer(picture, image, coverage.data());
    if (std::thread::hardware_concurrency() > 1 && picture.points().size() > 1000) {
        std::thread second([&] { renderer.run(1, 2); });
        renderer.run(0, 2);
        second.join();
    } else {
        renderer.run(0, 1);
    }
}

} // namespace

void PaintStretchedPlain(const CurvePicture& picture, QImage& image, bool antialias) {
    if (image.isNull()) {
        return;
    }
    QPainter p(&image);
    if (picture.height() <= 0) {
        p.fillRect(image.rect(), ToQColor(picture.bgColor()));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, antialias);
    p.scale(static_cast<double>(image.width()) / picture.width(),
            static_cast<double>(image.height()) / picture.height());
    picture.paint(p);
}

void PaintStretched(const CurvePicture& picture, QImage& image) {
    if (image.isNull()) {
        return;
    }
    const double sx = static_cast<double>(image.width()) / picture.width();
    const double sy =
        picture.height() > 0 ? static_cast<double>(image.height()) / picture.height() : 0;
    // The renderer works on groups of four pixels of a row.
    if (picture.height() <= 0 || image.width() < 4 || ThinPen(picture, sx, sy)) {
        PaintStretchedPlain(picture, image, true);
        return;
    }
    if (!DirectFormat(image.format())) {
        QImage direct(image.size(), QImage::Format_RGB32);
        PaintCapsules(picture, direct);
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, direct);
        return;
    }
    PaintCapsules(picture, image);
}

} // namespace kelvoran
