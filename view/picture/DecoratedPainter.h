#pragma once

class QImage;

namespace kelvoran {

class CurvePicture;

// A picture with a fill or a colour along the curve on the screen, through the screen
// painter's fast strokes: the background and the fill first; then the line's coverage, which
// the screen painter gives for the line in white on black; then each covered pixel takes the
// colour of the nearest stretch of the line (the polylines drawn one pixel wide in their
// colours, spread over the covered pixels) and is blended over what lies beneath by its
// coverage. What the painter's own path (PaintStretchedPlain) gives, up to a few levels at the
// edges and at the seams between colours, in a fraction of its time.
void PaintDecorated(const CurvePicture& picture, QImage& image);

} // namespace kelvoran
