/*
 * Holds one plotter drawing at a time: the constructor copies the options it needs, Draw builds
 * the drawing and its physical size from an exact curve, and Svg, Hpgl and InfoMember read it, so
 * each needs a Draw first.
 */
#include "PlotterJob.h"

#include "HpglExport.h"
#include "PlotterSvg.h"
#include "RenderOptions.h"

#include <cmath>
#include <cstdio>

namespace kelvoran {

PlotterJob::PlotterJob(const RenderOptions& options)
    : on_(options.makers.PlotterReady()), pens_(options.makers.pens), widthMm_(options.widthMm),
      imageWidth_(options.width) {}

void PlotterJob::Draw(const ExactCurve& curve) {
    drawing_ = MakePlotterDrawing(curve.xy(), pens_);
    style_ = curve.style();
    pictureWidth_ = curve.width();
    pictureHeight_ = curve.height();
    // On paper as the plain SVG is: --mm wide, or the image's width at 96 dpi.
    size_ = widthMm_ ? SizeForWidthMm(*widthMm_, pictureWidth_, pictureHeight_)
                     : SizeOfImageAt96Dpi(imageWidth_, pictureWidth_, pictureHeight_);
}

QByteArray PlotterJob::Svg() const {
    return PlotterSvgBytes(*drawing_, style_, pictureWidth_, pictureHeight_, size_);
}

QByteArray PlotterJob::Hpgl() const {
    return HpglBytes(*drawing_, pictureWidth_, pictureHeight_, size_);
}

std::string PlotterJob::InfoMember() const {
    // Picture units become millimetres by the paper width over the picture width; a zero-width
    // picture gives 0 mm for every length.
    const double mmPerUnit = pictureWidth_ > 0 ? size_.widthMm / pictureWidth_ : 0;
    const PlotterFigures& f = drawing_->figures;
    char text[512];
    std::snprintf(text, sizeof text,
                  ", \"plotter\": {\"drawn_mm\": %.17g, \"travel_before_mm\": %.17g, "
                  "\"travel_after_mm\": %.17g, \"strokes\": %d, \"repeated_edges\": %d, "
                  "\"pens\": %d}",
                  f.drawnLength * mmPerUnit, f.travelBefore * mmPerUnit, f.travelAfter * mmPerUnit,
                  f.strokes, f.repeatedEdges, static_cast<int>(drawing_->layers.size()));
    return text;
}

} // namespace kelvoran
