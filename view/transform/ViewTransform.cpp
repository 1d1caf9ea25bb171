/*
 * Converts points between screen pixels, world coordinates and metafile units through one shared
 * ViewState, and updates that state when the picture is resized, reset or zoomed. WorldToMeta is
 * WorldToScreen without the rounding, scaled by Mscale.
 */
#include "ViewTransform.h"

#include "Int32Math.h"
#include "Numbers.h"

#include <algorithm>
#include <cmath>

namespace kelvoran {

namespace {

int AtLeastOne(int n) {
    return std::max(n, 1);
}

} // namespace

TPointE ScreenToWorld(const ViewState& v, TPoint P) {
    // The difference is formed in 64 bits so the subtraction itself cannot overflow int before
    // Wrap32 brings it to 32 bits.
    const std::int32_t dx = Wrap32(std::int64_t{P.X} - v.Center.X);
    const std::int32_t dy = Wrap32(std::int64_t{P.Y} - v.Center.Y);
    // Dividing by Scale inverts WorldToScreen; y is negated because WorldToScreen uses -Scale.
    return TPointE{dx / v.Scale + v.CenterE.x, -dy / v.Scale + v.CenterE.y};
}

TPoint WorldToScreen(const ViewState& v, TPointE P) {
    return TPoint{RoundToInt32((P.x - v.CenterE.x) * v.Scale + v.Center.X),
                  RoundToInt32((P.y - v.CenterE.y) * (-v.Scale) + v.Center.Y)};
}

TPointE WorldToMeta(const ViewState& v, TPointE P) {
    return TPointE{((P.x - v.CenterE.x) * v.Scale + v.Center.X) * v.Mscale,
                   ((P.y - v.CenterE.y) * (-v.Scale) + v.Center.Y) * v.Mscale};
}

void SetPictureSize(ViewState& v, int width, int height) {
    const int w = AtLeastOne(width);
    const int h = std::max(height, 0);
    v.Mscale = static_cast<long double>(MetaWidth) / w;
    // Example: width 800, height 600 gives Mscale 10 and MetaHeight 600 * 8000 / 800 = 6000.
    const std::int32_t product = Wrap32(std::int64_t{h} * MetaWidth);
    v.MetaHeight = RoundToInt32(static_cast<long double>(product) / w);
}

void ResetViewState(ViewState& v, int width, int height) {
    const int w = AtLeastOne(width);
    // Example: width 800 gives Scale 400, so world x 0 lands at pixel 200 and x 1 at 600.
    v.Center = TPoint{w / 2, (std::max(height, 0) * 2) / 3};
    v.CenterE = PointE(0.5L, 0);
    v.Scale = static_cast<long double>(w) * 0.5L;
}

void ZoomAtRelease(ViewState& v, TPoint release, MouseButton button, ShiftState shift,
                   int imageWidth, int imageHeight) {
    v.CenterE = ScreenToWorld(v, release);
    // The scale is kept here; only the centre moves.
    if (button == MouseButton::Middle || shift == ssShift || shift == ssCtrl) {
        v.Center = TPoint{std::max(imageWidth, 0) / 2, std::max(imageHeight, 0) / 2};
        return;
    }
    v.Center = release;
    static const long double root2 = std::sqrt(2.0L);
    // Two left releases double the scale.
    const long double scaled = button == MouseButton::Left ? v.Scale * root2 : v.Scale / root2;
    // Hundreds of clicks stay far inside the extended range; a scale that would leave it (tens
    // of thousands of clicks) stops at the last usable value instead of turning into 0 or inf.
    if (std::isnormal(scaled)) {
        v.Scale = scaled;
    }
}

} // namespace kelvoran
