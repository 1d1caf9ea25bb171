#pragma once

#include "ViewTransform.h"

#include <string>

namespace kelvoran {

// The curve's gestures beyond the design's clicks, as plain arithmetic on the view.

// Zooms by the square root of 2 per notch (in for positive notches, out for negative) with the
// world point under the pixel kept there, as that many zoom clicks at the pixel would.
void ZoomAboutPixel(ViewState& v, TPoint pixel, int notches);

// Moves the picture by (dx, dy) pixels: the world point shown at a pixel is then shown dx to
// the right and dy lower. The view's anchor pixel stays where it is, however far one pans.
void PanByPixels(ViewState& v, int dx, int dy);

// A drag shorter than this, in pixels each way, is still a click.
inline constexpr int PanThreshold = 4;

// How far an arrow key pans, as a share of the image's shorter side.
inline constexpr int ArrowPanDivisor = 10;

// The magnification as the status bar shows it: three significant digits, with a power of ten
// beyond the thousands or below the thousandths ("1.41", "181", "1.41e6", "7.07e-5").
std::string MagnificationText(long double magnification);

} // namespace kelvoran
