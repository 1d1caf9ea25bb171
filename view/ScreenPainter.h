#pragma once

class QImage;

namespace kelvoran {

class CurvePicture;

// The picture on the screen: (0, 0)-(8000, MetaHeight) stretched onto the whole image,
// antialiased. Looks the same as PaintStretchedPlain with antialiasing, only faster.
void PaintStretched(const CurvePicture& picture, QImage& image);

// The plain way: one QPainter with the stretching transform stroking every polyline with the
// picture's pen. The reference for the fast path, and its baseline in the benchmarks.
void PaintStretchedPlain(const CurvePicture& picture, QImage& image, bool antialias);

} // namespace kelvoran
