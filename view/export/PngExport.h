#pragma once

#include <QByteArray>

class QImage;

namespace kelvoran {

// The image as PNG bytes; empty when it cannot be encoded (an image without pixels, above all).
// The curve image's picture goes through here, as the window shows it.
QByteArray PngBytes(const QImage& image);

} // namespace kelvoran
