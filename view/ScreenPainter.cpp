#include "ScreenPainter.h"

#include "Colors.h"
#include "CurvePicture.h"
#include "StrokeKernel.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

namespace kelvoran {

namespace {

// Fewer points than this are drawn on one thread.
constexpr std::size_t ParallelThreshold = 1000;

bool DirectFormat(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// A pen of at most one device pixel goes through the painter's own thin-line path, exactly as
// the plain way draws it (the painter takes that path itself for such pens).
bool ThinPen(const CurvePicture& picture, double sx, double sy) {
    return picture.penWidth() == 0 || picture.penWidth() * std::max(sx, sy) <= 1.0;
}

// The colour of a pixel covered to a/255 by the pen, blended over the background the way the
// raster painter blends an antialiased edge.
std::array<QRgb, 256> BlendTable(QRgb pen, QRgb background) {
    std::array<QRgb, 256> table{};
    for (unsigned a = 0; a < 256; ++a) {
        auto mix = [a](int s, int d) {
            unsigned t = static_cast<unsigned>(s) * a + static_cast<unsigned>(d) * (255 - a);
            t = (t + (t >> 8) + 0x80) >> 8;
            return static_cast<int>(t);
        };
        table[a] = qRgb(mix(qRed(pen), qRed(background)), mix(qGreen(pen), qGreen(background)),
                        mix(qBlue(pen), qBlue(background)));
    }
    return table;
}

// A stroke with round caps and joins, filled the way the raster painter fills a stroke: the
// outline of a stroked polyline is the sum of one rectangle per segment, one disk sector on the
// outer side of every join and a half disk at either end, and a pixel's coverage is the
// integral of the outline's winding number over the pixel, clamped to one. The kernel estimates
// each piece's share of a pixel with a pixel-sized box laid along the piece's own axes, so the
// shares of collinear neighbours add up without seams.
class StrokeRenderer {
public:
    StrokeRenderer(const CurvePicture& picture, int width, int height)
        : picture_(picture), width_(width), height_(height),
          sx_(static_cast<float>(width) / static_cast<float>(picture.width())),
          sy_(static_cast<float>(height) / static_cast<float>(picture.height())),
          radius_(0.25f * static_cast<float>(picture.penWidth()) * (sx_ + sy_)),
          avx2_(width >= 8 && StrokeAvx2Available()) {}

    // Adds the shares of polylines [from, to) to cells, one per pixel, which must be clear.
    void stroke(int from, int to, std::uint16_t* cells) const {
        const StrokeTarget target{cells, width_, height_, radius_};
        for (int k = from; k < to; ++k) {
            polyline(target, picture_.polyline(k));
        }
    }

private:
    static constexpr int MaxPoints = CurvePicture::MaxPolylinePoints;

    void polyline(const StrokeTarget& target, std::span<const QPoint> line) const {
        // Device points, repeated points dropped: a segment of no length adds nothing.
        std::array<float, MaxPoints> xs;
        std::array<float, MaxPoints> ys;
        int n = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0 && line[i] == line[i - 1]) {
                continue;
            }
            xs[n] = static_cast<float>(line[i].x()) * sx_;
            ys[n] = static_cast<float>(line[i].y()) * sy_;
            ++n;
        }
        if (n < 2) {
            return; // a polyline that stays on one point draws nothing
        }
        std::array<float, MaxPoints> tx;
        std::array<float, MaxPoints> ty;
        std::array<float, MaxPoints> len;
        for (int i = 0; i + 1 < n; ++i) {
            const float dx = xs[i + 1] - xs[i];
            const float dy = ys[i + 1] - ys[i];
            len[i] = std::sqrt(dx * dx + dy * dy);
            tx[i] = dx / len[i];
            ty[i] = dy / len[i];
        }
        std::array<StrokeSegment, MaxPoints> segments;
        for (int i = 0; i + 1 < n; ++i) {
            StrokeSegment& s = segments[i];
            s = StrokeSegment{};
            s.ax = xs[i];
            s.ay = ys[i];
            s.bx = xs[i + 1];
            s.by = ys[i + 1];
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
        }
        if (avx2_) {
            StrokeSegmentsAvx2(target, segments.data(), n - 1);
        } else {
            StrokeSegmentsSse2(target, segments.data(), n - 1);
        }
    }

    const CurvePicture& picture_;
    int width_;
    int height_;
    float sx_;
    float sy_;
    float radius_;
    bool avx2_;
};

// Coverage cells to colours, rows [y0, y1); `second` adds a second set of cells when not null.
void Blend(const std::uint16_t* first, const std::uint16_t* second, QImage& image, int y0, int y1,
           const std::array<QRgb, 256>& table) {
    constexpr unsigned one = 1u << StrokeOneShift;
    const int width = image.width();
    for (int y = y0; y < y1; ++y) {
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(y) * width;
        const std::uint16_t* a = first + offset;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (second == nullptr) {
            for (int x = 0; x < width; ++x) {
                const unsigned v = std::min<unsigned>(a[x], one);
                out[x] = table[(v * 255 + one / 2) >> StrokeOneShift];
            }
        } else {
            const std::uint16_t* b = second + offset;
            for (int x = 0; x < width; ++x) {
                const unsigned v = std::min<unsigned>(unsigned{a[x]} + b[x], one);
                out[x] = table[(v * 255 + one / 2) >> StrokeOneShift];
            }
        }
    }
}

void PaintThick(const CurvePicture& picture, QImage& image) {
    const int width = image.width();
    const int height = image.height();
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::array<QRgb, 256> table =
        BlendTable(ToQColor(picture.PenColor()).rgb(), ToQColor(picture.bgColor()).rgb());
    const StrokeRenderer renderer(picture, width, height);
    const int count = picture.polylineCount();
    // The buffers are kept for the next picture painted by this thread.
    thread_local std::vector<std::uint16_t> ownCells;
    thread_local std::vector<std::uint16_t> ownCells2;
    // Named here so that the helper thread uses these, not thread-locals of its own.
    std::vector<std::uint16_t>& cells = ownCells;
    std::vector<std::uint16_t>& cells2 = ownCells2;
    if (std::thread::hardware_concurrency() < 2 || picture.points().size() < ParallelThreshold) {
        cells.assign(size, 0);
        renderer.stroke(0, count, cells.data());
        Blend(cells.data(), nullptr, image, 0, height, table);
        return;
    }
    // Each worker clears its own buffer and strokes half of the polylines; then each blends
    // half of the rows from both buffers.
    cells.resize(size);
    cells2.resize(size);
    std::thread second([&] {
        std::fill(cells2.begin(), cells2.end(), 0);
        renderer.stroke(count / 2, count, cells2.data());
    });
    std::fill(cells.begin(), cells.end(), 0);
    renderer.stroke(0, count / 2, cells.data());
    second.join();
    std::thread blendSecond(
        [&] { Blend(cells.data(), cells2.data(), image, height / 2, height, table); });
    Blend(cells.data(), cells2.data(), image, 0, height / 2, table);
    blendSecond.join();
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
    // The kernel works on groups of four pixels of a row.
    if (picture.height() <= 0 || image.width() < 4 || ThinPen(picture, sx, sy)) {
        PaintStretchedPlain(picture, image, true);
        return;
    }
    if (!DirectFormat(image.format())) {
        QImage direct(image.size(), QImage::Format_RGB32);
        PaintThick(picture, direct);
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, direct);
        return;
    }
    PaintThick(picture, image);
}

} // namespace kelvoran
