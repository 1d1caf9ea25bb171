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

// The stroke of a polyline with round caps and joins is the set of points within half the pen
// width of it, so the whole curve is the union of one capsule per segment. Each pixel keeps
// the best coverage any capsule gives it, estimated from the distance of its centre.
class CapsuleRenderer {
public:
    CapsuleRenderer(const CurvePicture& picture, QImage& image, std::uint8_t* coverage)
        : picture_(picture), image_(image), coverage_(coverage), width_(image.width()),
          height_(image.height()), sx_(static_cast<float>(image.width()) / picture.width()),
          sy_(static_cast<float>(image.height()) / picture.height()),
          radius_(0.25f * static_cast<float>(picture.penWidth()) * (sx_ + sy_)),
          outer_(radius_ + 0.5f), table_(BlendTable(ToQColor(picture.PenColor()).rgb(),
                                                    ToQColor(picture.bgColor()).rgb())) {}

    // Everything worker `part` of `parts` does: clears, strokes and blends its own stripes.
    void run(int part, int parts) {
        forOwnRows(part, parts, 0, height_ - 1, [&](int y) {
            std::fill_n(coverage_ + static_cast<std::ptrdiff_t>(y) * width_, width_, 0);
        });
        const std::vector<QPoint>& points = picture_.points();
        const std::vector<int>& starts = picture_.starts();
        for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
            for (int i = starts[k]; i + 1 < starts[k + 1]; ++i) {
                segment(part, parts, points[i], points[i + 1]);
            }
        }
        forOwnRows(part, parts, 0, height_ - 1, [&](int y) {
            const std::uint8_t* c = coverage_ + static_cast<std::ptrdiff_t>(y) * width_;
            QRgb* out = reinterpret_cast<QRgb*>(image_.scanLine(y));
            for (int x = 0; x < width_; ++x) {
                out[x] = table_[c[x]];
            }
        });
    }

private:
    template <class F> void forOwnRows(int part, int parts, int y0, int y1, F&& f) const {
        for (int y = y0; y <= y1; ++y) {
            if (((y >> StripeShift) % parts) != part) {
                y |= (1 << StripeShift) - 1;
                continue;
            }
            f(y);
        }
    }

    void segment(int part, int parts, QPoint a, QPoint b) {
        const float ax = static_cast<float>(a.x()) * sx_;
        const float ay = static_cast<float>(a.y()) * sy_;
        const float dx = static_cast<float>(b.x()) * sx_ - ax;
        const float dy = static_cast<float>(b.y()) * sy_ - ay;
        // Pixels whose centre (x + 0.5, y + 0.5) lies within the outer radius.
        const int y0 =
            std::max(0, static_cast<int>(std::ceil(std::min(ay, ay + dy) - outer_ - 0.5f)));
        const int y1 = std::min(
            height_ - 1, static_cast<int>(std::floor(std::max(ay, ay + dy) + outer_ - 0.5f)));
        if (y0 > y1) {
            return;
        }
        int x0 = std::max(0, static_cast<int>(std::ceil(std::min(ax, ax + dx) - outer_ - 0.5f)));
        const int x1 = std::min(
            width_ - 1, static_cast<int>(std::floor(std::max(ax, ax + dx) + outer_ - 0.5f)));
        if (x0 > x1) {
            return;
        }
        // Four pixels at a time. A group may reach past x1: the pixels there get the coverage
        // this capsule really gives them, so only the row's end limits it.
        x0 = std::min(x0, width_ - 4);
        const float len2 = dx * dx + dy * dy;
        const __m128 inv = _mm_set1_ps(len2 > 0 ? 1.0f / len2 : 0.0f);
        const __m128 vdx = _mm_set1_ps(dx);
        const __m128 vdy = _mm_set1_ps(dy);
        const __m128 outer = _mm_set1_ps(outer_);
        const __m128 zero = _mm_setzero_ps();
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 scale = _mm_set1_ps(255.0f);
        const __m128 half = _mm_set1_ps(0.5f);
        const __m128 iota = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
        const float left = 0.5f - ax;
        forOwnRows(part, parts, y0, y1, [&](int y) {
            std::uint8_t* row = coverage_ + static_cast<std::ptrdiff_t>(y) * width_;
            const __m128 py = _mm_set1_ps(static_cast<float>(y) + 0.5f - ay);
            const __m128 pyDy = _mm_mul_ps(py, vdy);
            for (int x = x0; x <= x1; x += 4) {
                const int xs = std::min(x, width_ - 4);
                const __m128 px = _mm_add_ps(_mm_set1_ps(static_cast<float>(xs) + left), iota);
                __m128 t = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(px, vdx), pyDy), inv);
                t = _mm_min_ps(_mm_max_ps(t, zero), one);
                const __m128 ex = _mm_sub_ps(px, _mm_mul_ps(t, vdx));
                const __m128 ey = _mm_sub_ps(py, _mm_mul_ps(t, vdy));
                const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)));
                const __m128 c = _mm_min_ps(_mm_max_ps(_mm_sub_ps(outer, d), zero), one);
                const __m128i v = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, scale), half));
                const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
                std::int32_t old;
                std::memcpy(&old, row + xs, 4);
                const __m128i merged = _mm_max_epu8(bytes, _mm_cvtsi32_si128(old));
                const std::int32_t result = _mm_cvtsi128_si32(merged);
                std::memcpy(row + xs, &result, 4);
            }
        });
    }

    const CurvePicture& picture_;
    QImage& image_;
    std::uint8_t* coverage_;
    int width_;
    int height_;
    float sx_;
    float sy_;
    float radius_;
    float outer_;
    std::array<QRgb, 256> table_;
};

void PaintCapsules(const CurvePicture& picture, QImage& image) {
    thread_local std::vector<std::uint8_t> coverage;
    coverage.resize(static_cast<std::size_t>(image.width()) * image.height());
    CapsuleRenderer renderer(picture, image, coverage.data());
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
