/*
 * Turns a glyph strip into an icon. TransparentGlyph clears every pixel that has the bottom-left
 * pixel's colour, and GlyphIcon then cuts the result into equal parts and gives each part an icon
 * mode and state.
 */
#include "GlyphIcon.h"

#include <QImage>
#include <QPixmap>

namespace kelvoran {

QImage TransparentGlyph(const QImage& glyph) {
    if (glyph.isNull()) {
        return {};
    }
    QImage image = glyph.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides of the comparison. Matching pixels, the bottom-left one
    // included, become fully transparent.
    const QRgb transparent = image.pixel(0, image.height() - 1) & RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & RGB_MASK) == transparent) {
                line[x] = 0;
            }
        }
    }
    return image;
}

QIcon GlyphIcon(const QImage& glyph, int glyphCount) {
    if (glyph.isNull()) {
        return {};
    }
    // An out-of-range count falls back to 1 rather than throwing.
    const int count = glyphCount >= 1 && glyphCount <= 4 ? glyphCount : 1;
    const QImage image = TransparentGlyph(glyph);
    // Integer division drops leftover columns: a width of 50 with a count of 4 gives parts 12
    // wide, and 2 columns go unused. A strip narrower than the count gives no icon.
    const int width = image.width() / count;
    if (width <= 0) {
        return {};
    }
    auto part = [&](int index) {
        return QPixmap::fromImage(image.copy(index * width, 0, width, image.height()));
    };
    QIcon icon;
    icon.addPixmap(part(0), QIcon::Normal, QIcon::Off);
    if (count >= 2) {
        icon.addPixmap(part(1), QIcon::Disabled, QIcon::Off);
    }
    if (count >= 4) {
        icon.addPixmap(part(3), QIcon::Normal, QIcon::On);
    }
    return icon;
}

} // namespace kelvoran
