/*
 * Turns a pixel width or a millimetre width into a paper size; the height follows the picture's
 * proportions, and a picture without width gets height zero.
 */
#include "PhysicalSize.h"

namespace kelvoran {

namespace {
constexpr double MmPerInch = 25.4;
constexpr double ScreenDotsPerInch = 96;
} // namespace

PhysicalSize SizeOfImageAt96Dpi(int imageWidthPixels, int pictureWidth, int pictureHeight) {
    // For example, 630 pixels are 630 * 25.4 / 96 = 166.69 mm.
    return SizeForWidthMm(imageWidthPixels * MmPerInch / ScreenDotsPerInch, pictureWidth,
                          pictureHeight);
}

PhysicalSize SizeForWidthMm(double widthMm, int pictureWidth, int pictureHeight) {
    PhysicalSize s;
    s.widthMm = widthMm;
    s.heightMm = pictureWidth > 0 ? widthMm * pictureHeight / pictureWidth : 0;
    return s;
}

} // namespace kelvoran
