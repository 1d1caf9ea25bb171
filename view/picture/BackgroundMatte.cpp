/*
 * Recovers a picture's coverage by painting it twice, once on black and once on white, and
 * comparing the two pixel by pixel. PaintWithoutBackground runs both paintings.
 * MatteFromBlackAndWhite turns their difference into alpha and premultiplied colour.
 */
#include "BackgroundMatte.h"

#include "ShownPicture.h"

#include <algorithm>

namespace kelvoran {

namespace {

constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t White = 0xFFFFFF;

// The request is taken by value, so only the copy's background changes. If memory runs out, the
// null image is returned unpainted.
QImage PaintOn(PictureRequest request, std::uint32_t background) {
    request.look.bgColor = background;
    QImage image(request.width, request.height, QImage::Format_RGB32);
    if (!image.isNull()) {
        BuildShownPicture(request).paintOnto(image);
    }
    return image;
}

} // namespace

QImage MatteFromBlackAndWhite(const QImage& onBlack, const QImage& onWhite) {
    if (onBlack.size() != onWhite.size() || onBlack.depth() != 32 || onWhite.depth() != 32) {
        return {};
    }
    QImage matte(onBlack.size(), QImage::Format_ARGB32_Premultiplied);
    if (matte.isNull()) {
        return matte;
    }
    for (int y = 0; y < matte.height(); ++y) {
        const auto* black = reinterpret_cast<const QRgb*>(onBlack.constScanLine(y));
        const auto* white = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(matte.scanLine(y));
        for (int x = 0; x < matte.width(); ++x) {
            const QRgb b = black[x];
            const QRgb w = white[x];
            const int through = std::clamp(qRed(w) - qRed(b), 0, 255) +
                                std::clamp(qGreen(w) - qGreen(b), 0, 255) +
                                std::clamp(qBlue(w) - qBlue(b), 0, 255);
            // Alpha is 255 minus the rounded mean difference. For example, black (100,0,0) against
            // white (228,128,128) differs by 384 in all, so alpha is 255 - 128 = 127.
            const int alpha = 255 - (through + 1) / 3;
            // Capping each channel at alpha keeps the result valid premultiplied ARGB even when
            // the black painting comes out brighter than the coverage.
            out[x] = qRgba(std::min(qRed(b), alpha), std::min(qGreen(b), alpha),
                           std::min(qBlue(b), alpha), alpha);
        }
    }
    return matte;
}

QImage PaintWithoutBackground(const PictureRequest& request) {
    const QImage onBlack = PaintOn(request, Black);
    if (onBlack.isNull()) {
        return {};
    }
    const QImage onWhite = PaintOn(request, White);
    if (onWhite.isNull()) {
        return {};
    }
    return MatteFromBlackAndWhite(onBlack, onWhite);
}

} // namespace kelvoran
