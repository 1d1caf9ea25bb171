#pragma once

#include "PointE.h"

#include <cstdint>

namespace kelvoran {

inline constexpr int MetaWidth = 8000;

// The one view shared by the editor image and the curve image, and the size of the curve
// picture in metafile units. Plain arithmetic, no Qt.
struct ViewState {
    long double Scale = 0;  // pixels per world unit
    TPoint Center;          // the pixel at which CenterE is shown
    TPointE CenterE;        // the world point shown at Center
    long double Mscale = 0; // metafile units per pixel
    std::int32_t MetaHeight = 0;
};

TPointE ScreenToWorld(const ViewState& v, TPoint P);
TPoint WorldToScreen(const ViewState& v, TPointE P);
// Metafile coordinates, not rounded.
TPointE WorldToMeta(const ViewState& v, TPointE P);

// Mscale and MetaHeight from the size of the curve image. An image shrunk to nothing is
// treated as one pixel wide, so no quotient is ever infinite or NaN.
void SetPictureSize(ViewState& v, int width, int height);

// The default view for an image of this size (ResetView without its rebuild): the chord
// (0,0)-(1,0) spans the middle half of the width at two thirds of the height.
void ResetViewState(ViewState& v, int width, int height);

enum class MouseButton { Left, Right, Middle };

// The set of modifier keys and mouse buttons held during an event.
enum ShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssCtrl = 1u << 1,
    ssAlt = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
};
using ShiftState = unsigned;

// The zoom and re-centre of a release on the curve image: the world point under the release
// moves to the middle (middle button, or exactly Shift, or exactly Ctrl), or stays under the
// mouse while the scale grows (left) or shrinks (right) by the square root of 2.
void ZoomAtRelease(ViewState& v, TPoint release, MouseButton button, ShiftState shift,
                   int imageWidth, int imageHeight);

} // namespace kelvoran
