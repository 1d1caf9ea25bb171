#pragma once

#include "DefaultColors.h"
#include "FigureSettings.h"
#include "Generator.h"
#include "Polyline.h"
#include "ViewTransform.h"

#include <cstdint>

namespace kelvoran {

class FigureCurves;

// The colours and the pen the user chose. Colours are 0x00BBGGRR, red in the low byte.
struct PictureLook {
    std::uint32_t bgColor = DefaultBackgroundColor;
    std::uint32_t PenColor = DefaultPenColor;
    int penWidthItem = 2; // 0..10; the pen is item * 10 units wide, 0 the thinnest
    // Files without the background: a PNG with alpha, an SVG and a PDF without the
    // background's rectangle. The screen and the EMF always have it.
    bool transparent = false;
};

// Everything a shown or exported picture is built from. The figure settings carry the fill and
// the colour along the curve; the look the colours and the pen.
struct PictureRequest {
    Generator generator;
    FigureSettings figure;
    PictureLook look;
    std::int32_t depth = 0;
    // The view, its picture size set for the image (SetPictureSize), and whether the curve is
    // fitted to the image instead.
    ViewState view;
    bool fit = false;
    int width = 0; // the image in pixels
    int height = 0;
    // Expand the curve for the view down to the pixel instead of drawing the figure at depth.
    bool detail = false;
    // A detail picture that met its budget is drawn sharp as well (its chords shorter than half
    // a pixel, in refined); otherwise the budgeted picture alone, within one frame, is built.
    bool refine = false;
    // The figure at depth - 1 drawn faintly under the picture (from depth 2 on).
    bool faintPrevious = false;

    // The figure at depth when the caller has already built it (its buffer must stay unchanged
    // while the picture is used); otherwise it is built only when the picture needs it.
    const Tpolyline* figureAtDepth = nullptr;
    // Where figures the picture needs are built and kept between pictures; without it they are
    // built for this picture alone.
    FigureCurves* curves = nullptr;
};

} // namespace kelvoran
