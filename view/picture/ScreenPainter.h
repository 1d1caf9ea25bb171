#pragma once

class QImage;

namespace kelvoran {

class CurvePicture;

// The picture on the screen: (0, 0)-(8000, MetaHeight) stretched onto the whole image,
// antialiased, by the engine's painter (PaintStretched.h).
void PaintStretched(const CurvePicture& picture, QImage& image);

// The plain way: one QPainter with the stretching transform and the picture's own paint(). The
// reference for the fast path, and its baseline in the benchmarks.
void PaintStretchedPlain(const CurvePicture& picture, QImage& image, bool antialias);

} // namespace kelvoran
