#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <span>

class QImage;
class QPainter;
class QPen;

namespace kelvoran {

// The painters take polylines of up to this many points at a time; longer ones are cut into
// pieces that share their joining points, which changes nothing for a round pen.
inline constexpr int MaxPolylinePoints = 50;

// What the painters need of a curve picture: polylines in picture units (polyline i is
// points[starts[i] .. starts[i + 1])), the picture's size, one round pen and the background.
struct StrokedPolylines {
    std::span<const QPoint> points;
    std::span<const int> starts{};
    int pictureWidth = 0;
    int pictureHeight = 0;
    int penWidth = 0; // picture units; 0 is the thinnest line the device draws
    QColor penColor;
    QColor background;
    QRect backgroundRect; // filled before any line, in picture units

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }
    int polylineCount() const { return starts.empty() ? 0 : static_cast<int>(starts.size()) - 1; }
    std::span<const QPoint> polyline(int i) const {
        return points.subspan(static_cast<std::size_t>(starts[i]),
                              static_cast<std::size_t>(starts[i + 1] - starts[i]));
    }
};

// The picture on the screen: (0, 0)-(width, height) stretched onto the whole image,
// antialiased, by a renderer of its own that gives what PaintStretchedPlain gives, up to a few
// levels at edge pixels, in a fraction of the time and on both cores. Pens of at most one pixel
// are lines one pixel wide, as the painter draws them; their cost is that of any other pen,
// however long and crowded the lines.
void PaintStretched(const StrokedPolylines& picture, QImage& image);

// The plain way: one QPainter with the stretching transform stroking every polyline with the
// picture's pen. The reference for the fast path, and its baseline in the benchmarks.
void PaintStretchedPlain(const StrokedPolylines& picture, QImage& image, bool antialias);

// The picture's pen: solid, round caps and joins, cosmetic when its width is 0.
QPen PicturePen(const StrokedPolylines& picture);

// The background, then every polyline with the picture's pen, in picture units.
void PaintPolylines(QPainter& p, const StrokedPolylines& picture);

} // namespace kelvoran
