#pragma once

#include "ExactCurve.h"
#include "PhysicalSize.h"
#include "PlotterDrawing.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace kelvoran {

struct RenderOptions;

// kelvoran-render's plotter-ready outputs of one picture: the drawing is made once from the
// exact curve the SVG would carry and then written as SVG and HP-GL and reported by --info.
class PlotterJob {
public:
    explicit PlotterJob(const RenderOptions& options);

    bool on() const { return on_; }
    bool drawn() const { return drawing_.has_value(); }
    // Makes the drawing of this curve, replacing the one before.
    void Draw(const ExactCurve& curve);
    // Drops the drawing, for the next depth.
    void Forget() { drawing_.reset(); }

    QByteArray Svg() const;
    QByteArray Hpgl() const;
    // The "plotter" member of --info's object, with its leading comma: lengths in millimetres.
    std::string InfoMember() const;

private:
    bool on_ = false;
    int pens_ = 1;
    std::optional<double> widthMm_;
    int imageWidth_ = 0;
    std::optional<PlotterDrawing> drawing_;
    PictureStyle style_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    PhysicalSize size_;
};

} // namespace kelvoran
