#pragma once

namespace kelvoran {

// How large the vector pictures are on paper: the width and height of the whole picture
// (MetaWidth x MetaHeight units) in millimetres.
struct PhysicalSize {
    double widthMm = 0;
    double heightMm = 0;
};

// The picture as large as the curve image of this width shows it on a 96 dpi screen (630
// pixels are 166.7 mm), the height in the picture's proportions.
PhysicalSize SizeOfImageAt96Dpi(int imageWidthPixels, int pictureWidth, int pictureHeight);

// The picture this many millimetres wide, the height in the picture's proportions.
PhysicalSize SizeForWidthMm(double widthMm, int pictureWidth, int pictureHeight);

} // namespace kelvoran
