#pragma once

#include <QByteArray>

class QImage;

namespace kelvoran {

// The image as PNG bytes; empty when it cannot be encoded (an image without pixels, above all).
// The curve image's picture goes through here, as the window shows it.
//
// Opaque images are written as 8-bit RGB, images with an alpha channel as 8-bit RGBA (not
// premultiplied), both without filters and compressed with libdeflate at its fastest level:
// the curve pictures are flat colour with thin lines, where filters gain nothing and the
// fastest level still packs tighter than the usual libpng settings. The pixels are turned into
// PNG rows on their way into the compressor's input, with no converted copy of the image.
// Images too large to hold a second copy of in memory go through Qt's own writer, row by row.
QByteArray PngBytes(const QImage& image);

} // namespace kelvoran
