#pragma once

#include "PictureRequest.h"

#include <QImage>

namespace kelvoran {

// The picture without its background, from two paintings that differ only in the background:
// one on black, one on white. A pixel the two agree on is opaque; one they differ in by the
// whole range is background alone; in between, the difference is the share of background that
// shows through (the mean of the three channels). On black, the painting is already the
// colour times its coverage: the premultiplied colour. Both images are of one size, 32 bits a
// pixel; the result is premultiplied ARGB, or null when the two do not match.
QImage MatteFromBlackAndWhite(const QImage& onBlack, const QImage& onWhite);

// The request's picture, painted as the PNG is, with its background left out (the matte of
// the picture painted on black and on white). Null when there is no memory for the images.
QImage PaintWithoutBackground(const PictureRequest& request);

} // namespace kelvoran
