#pragma once

#include "PhysicalSize.h"
#include "PlotterDrawing.h"

#include <QByteArray>

namespace kelvoran {

// Plotter units per millimetre (HP-GL's 0.025 mm step).
inline constexpr double HpglUnitsPerMm = 40;

// The plotter-ready drawing as HP-GL: IN; then for each pen SP n; and its strokes as PU to the
// first vertex and PD through the rest, in whole plotter units with the origin at the
// picture's bottom left (y grows upwards, as on the plotter); PU; SP0; at the end. The picture
// of pictureWidth x pictureHeight units is size.widthMm millimetres wide. A vertex that
// rounds to the point before it is not sent again.
QByteArray HpglBytes(const PlotterDrawing& drawing, int pictureWidth, int pictureHeight,
                     const PhysicalSize& size);

} // namespace kelvoran
