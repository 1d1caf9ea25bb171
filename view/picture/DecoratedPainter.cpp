#include "DecoratedPainter.h"

#include "Colors.h"
#include "CurvePicture.h"
#include "ScreenPainter.h"

#include <QPainter>

#include <vector>

namespace kelvoran {

namespace {

// The painter mapping picture units onto the whole image.
void Stretch(QPainter& p, const CurvePicture& picture, const QImage& image) {
    p.scale(static_cast<double>(image.width()) / picture.width(),
            static_cast<double>(image.height()) / picture.height());
}

// The background, and the fill under the line.
void PaintBase(const CurvePicture& picture, QImage& image) {
    image.fill(ToQColor(picture.bgColor()));
    if (!picture.filled()) {
        return;
    }
    // Without antialiasing: the line covers the fill's edge, and Qt's antialiasing rasterizer
    // takes minutes over a polygon that crosses itself many thousand times (a deep curve).
    QPainter p(&image);
    Stretch(p, picture, image);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(picture.fillColor()));
    const std::vector<QPoint>& polygon = picture.fillPolygon();
    p.drawPolygon(polygon.data(), static_cast<int>(polygon.size()),
                  picture.fillRule() == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
}

// The colour of every covered pixel: the polylines drawn one pixel wide in their own colours,
// then spread, breadth first, over the covered pixels they do not reach, so each takes the
// colour of a nearby stretch of the line.
// The scratch buffers of one thread, kept from one painting to the next: a new picture every
// zoom click should not cost fresh pages.
struct Scratch {
    QImage coverage;
    QImage centre;
    std::vector<QRgb> colours;
    std::vector<int> queue;
};

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

void Resize(QImage& image, QSize size, QImage::Format format) {
    if (image.size() != size || image.format() != format) {
        image = QImage(size, format);
    }
}

const std::vector<QRgb>& LineColours(const CurvePicture& picture, const QImage& coverage,
                                     Scratch& scratch) {
    const int width = coverage.width();
    const int height = coverage.height();
    QImage& centre = scratch.centre;
    Resize(centre, coverage.size(), QImage::Format_ARGB32);
    centre.fill(Qt::transparent);
    {
        QPainter p(&centre);
        Stretch(p, picture, centre);
        QPen pen = picture.pen();
        pen.setWidth(0); // one pixel, whatever the stretch
        pen.setCosmetic(true);
        for (int k = 0; k < picture.polylineCount(); ++k) {
            if (k == 0 || picture.polylineColor(k) != picture.polylineColor(k - 1)) {
                pen.setColor(ToQColor(picture.polylineColor(k)));
                p.setPen(pen);
            }
            const auto line = picture.polyline(k);
            p.drawPolyline(line.data(), static_cast<int>(line.size()));
        }
    }
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<QRgb>& colours = scratch.colours;
    colours.assign(count, 0);
    std::vector<int>& queue = scratch.queue;
    queue.clear();
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(centre.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(row[x]) != 0) {
                colours[static_cast<std::size_t>(y) * width + x] = row[x] | 0xFF000000u;
                queue.push_back(y * width + x);
            }
        }
    }
    auto covered = [&](int x, int y) {
        return (reinterpret_cast<const QRgb*>(coverage.constScanLine(y))[x] & 0xFFu) != 0;
    };
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int at = queue[head];
        const int x = at % width;
        const int y = at / width;
        const QRgb colour = colours[static_cast<std::size_t>(at)];
        auto visit = [&](int nx, int ny) {
            const std::size_t n = static_cast<std::size_t>(ny) * width + nx;
            if (colours[n] == 0 && covered(nx, ny)) {
                colours[n] = colour;
                queue.push_back(static_cast<int>(n));
            }
        };
        if (x > 0) {
            visit(x - 1, y);
        }
        if (x + 1 < width) {
            visit(x + 1, y);
        }
        if (y > 0) {
            visit(x, y - 1);
        }
        if (y + 1 < height) {
            visit(x, y + 1);
        }
    }
    return colours;
}

// s over d with coverage a of 255, rounded as the screen painter blends.
int Mix(int s, int d, unsigned a) {
    unsigned t = static_cast<unsigned>(s) * a + static_cast<unsigned>(d) * (255 - a);
    t = (t + (t >> 8) + 0x80) >> 8;
    return static_cast<int>(t);
}

} // namespace

void PaintDecorated(const CurvePicture& picture, QImage& image) {
    if (image.isNull() || picture.height() <= 0 || picture.polylineCount() == 0) {
        PaintStretchedPlain(picture, image, true);
        return;
    }
    // Drawn straight into an image of the screen painter's own format, else through a copy.
    const bool direct = image.format() == QImage::Format_RGB32;
    QImage copy;
    if (!direct) {
        copy = QImage(image.size(), QImage::Format_RGB32);
    }
    QImage& base = direct ? image : copy;
    PaintBase(picture, base);
    // The line's coverage: white on black through the fast strokes.
    Scratch& scratch = ThreadScratch();
    QImage& coverage = scratch.coverage;
    Resize(coverage, image.size(), QImage::Format_RGB32);
    PaintStretched(picture.withColours(0x000000, 0xFFFFFF), coverage);
    const QRgb oneColour = ToQColor(picture.PenColor()).rgb();
    static const std::vector<QRgb> none;
    const std::vector<QRgb>& colours =
        picture.hasGradient() ? LineColours(picture, coverage, scratch) : none;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(base.scanLine(y));
        const QRgb* under = out;
        const QRgb* cover = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned a = cover[x] & 0xFFu;
            if (a == 0) {
                continue;
            }
            QRgb colour = oneColour;
            if (!colours.empty()) {
                colour = colours[static_cast<std::size_t>(y) * width + x];
                if (colour == 0) {
                    colour = oneColour; // covered, yet out of reach of every stretch
                }
            }
            out[x] =
                qRgb(Mix(qRed(colour), qRed(under[x]), a), Mix(qGreen(colour), qGreen(under[x]), a),
                     Mix(qBlue(colour), qBlue(under[x]), a));
        }
    }
    if (!direct) {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, copy);
    }
}

} // namespace kelvoran
