#pragma once

class QImage;

namespace kelvoran {

class CurvePicture;

// The picture on the screen: (0, 0)-(8000, MetaHeight) stretched onto the whole image,
// antialiased. Pens of at most one pixel are drawn exactly as PaintStretchedPlain draws them;
// wider ones by a renderer of its own that gives what PaintStretchedPlain gives, up to a few
// levels at edge pixels, in a fraction of the time and on both cores.
void PaintStretched(const CurvePicture& picture, QImage& image);

// The plain way: one QPainter with the stretching transform stroking every polyline with the
// picture's pen. The reference for the fast path, and its baseline in the benchmarks.
void PaintStretchedPlain(const CurvePicture& picture, QImage& image, bool antialias);

} // namespace kelvoran
