#pragma once

#include <QRgb>

#include <cstdint>

namespace kelvoran {

// One row of coverage shares (in 1/4096ths, from one worker or two; b may be null) to colours:
// each pixel's shares summed, taken by size and clamped to a whole pixel, then the pen blended
// over the background by that coverage to the nearest 1/255, the way the raster painter blends
// an antialiased edge. The shares are cleared on the way. Eight pixels at a time, with exactly
// the results of BlendRowPlain.
void BlendRow(std::int16_t* a, std::int16_t* b, QRgb* out, int width, QRgb pen, QRgb background);

// The same, one pixel at a time: the twin the fast row is held against.
void BlendRowPlain(std::int16_t* a, std::int16_t* b, QRgb* out, int width, QRgb pen,
                   QRgb background);

// The colour of a pixel covered to alpha/255 by the pen.
inline QRgb BlendPixel(QRgb pen, QRgb background, unsigned alpha) {
    auto mix = [alpha](int s, int d) {
        unsigned t = static_cast<unsigned>(s) * alpha + static_cast<unsigned>(d) * (255 - alpha);
        t = (t + (t >> 8) + 0x80) >> 8;
        return static_cast<int>(t);
    };
    return qRgb(mix(qRed(pen), qRed(background)), mix(qGreen(pen), qGreen(background)),
                mix(qBlue(pen), qBlue(background)));
}

} // namespace kelvoran
