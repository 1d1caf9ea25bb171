/*
 * Draws a picture the plain way: PaintStretchedPlain opens a painter on the image, scales picture
 * units onto it and hands over to PaintPolylines, which fills the background rectangle and strokes
 * each polyline with PicturePen's pen.
 */
#include "PaintStretched.h"

#include <QImage>
#include <QPainter>
#include <QPen>

namespace kelvoran {

QPen PicturePen(const StrokedPolylines& picture) {
    QPen pen(picture.penColor);
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setWidth(picture.penWidth);
    // At width 0 the pen is cosmetic, so the scale below leaves it the thinnest line.
    pen.setCosmetic(picture.penWidth == 0);
    return pen;
}

void PaintPolylines(QPainter& p, const StrokedPolylines& picture) {
    p.save();
    p.fillRect(picture.backgroundRect, picture.background);
    p.setPen(PicturePen(picture));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < picture.polylineCount(); ++i) {
        const std::span<const QPoint> line = picture.polyline(i);
        p.drawPolyline(line.data(), static_cast<int>(line.size()));
    }
    p.restore();
}

void PaintStretchedPlain(const StrokedPolylines& picture, QImage& image, bool antialias) {
    if (image.isNull()) {
        return;
    }
    QPainter p(&image);
    // With no height the scale would divide by zero, so only the background is painted.
    if (picture.height() <= 0) {
        p.fillRect(image.rect(), picture.background);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, antialias);
    p.scale(static_cast<double>(image.width()) / picture.width(),
            static_cast<double>(image.height()) / picture.height());
    PaintPolylines(p, picture);
}

} // namespace kelvoran
