/*
 * Loads an image resource and makes every pixel of its lower-left colour fully transparent.
 */
#include "Glyphs.h"

#include <QImage>

namespace kelvoran {

QPixmap TransparentPicture(const QString& resource) {
    QImage image(resource);
    if (image.isNull()) {
        return {};
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    // After the conversion to ARGB32, only pixels exactly equal to this key, alpha included, are
    // cleared.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == key) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace kelvoran
