#pragma once

#include "PhysicalSize.h"
#include "PlotterDrawing.h"

#include <QByteArray>

#include <cstdint>

namespace kelvoran {

struct PictureStyle;

// The plotter-ready drawing as SVG: the curve's viewBox and millimetre size as SvgBytes writes
// them, no background and no fill, and one Inkscape layer per pen
// (inkscape:groupmode="layer", labelled "1 #rrggbb" to "N #rrggbb", which plotting tools read
// as the pen's number) holding one unfilled path per stroke in drawing order. A pen's colour is
// the line's colour at the middle of its share of the curve.
// The picture is pictureWidth x pictureHeight units; the style gives the colours and the pen.
QByteArray PlotterSvgBytes(const PlotterDrawing& drawing, const PictureStyle& style,
                           int pictureWidth, int pictureHeight, const PhysicalSize& size);

// The colour of pen `pen` (0-based) of `pens` along the line (0x00BBGGRR).
std::uint32_t PenLayerColour(const PictureStyle& style, int pen, int pens);

} // namespace kelvoran
