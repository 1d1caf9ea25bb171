/*
 * Changes a view's centre and scale for wheel zooming and dragging, and formats a magnification
 * for display.
 */
#include "CurveGestures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelvoran {

void ZoomAboutPixel(ViewState& v, TPoint pixel, int notches) {
    if (notches == 0) {
        return;
    }
    // Moving the centre onto the pixel's world point keeps that point fixed on screen while the
    // scale changes.
    v.CenterE = ScreenToWorld(v, pixel);
    v.Center = pixel;
    static const long double root2 = std::sqrt(2.0L);
    long double scale = v.Scale;
    // Each notch multiplies or divides by √2, so notches 2 turn scale 1 into 2.
    for (int i = 0; i < std::abs(notches); ++i) {
        const long double next = notches > 0 ? scale * root2 : scale / root2;
        // A scale that would leave the extended range stops at the last usable value.
        if (!std::isnormal(next)) {
            break;
        }
        scale = next;
    }
    v.Scale = scale;
}

void PanByPixels(ViewState& v, int dx, int dy) {
    // The world point dx, dy pixels before the screen centre becomes the new centre, so the
    // drawing moves with the pointer.
    v.CenterE = ScreenToWorld(v, TPoint{v.Center.X - dx, v.Center.Y - dy});
}

std::string MagnificationText(long double magnification) {
    if (!(magnification > 0) || !std::isfinite(magnification)) {
        return "—";
    }
    // Rounded to three significant digits first, so that 9.996 reads 10.0 and not 9.99.
    char text[32];
    std::snprintf(text, sizeof text, "%.2e", static_cast<double>(magnification));
    const std::string rounded = text; // "1.41e+06"
    const std::size_t e = rounded.find('e');
    const int power = std::atoi(rounded.c_str() + e + 1);
    // Powers −3 to 3 print in fixed notation with three significant digits: 141 gets 0 decimals
    // and 0.0141 gets 4. Anything else stays exponential, as in 1.41e6.
    if (power >= -3 && power <= 3) {
        const int decimals = power >= 2 ? 0 : 2 - power;
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(magnification));
        return text;
    }
    return rounded.substr(0, e) + "e" + std::to_string(power);
}

} // namespace kelvoran
