#pragma once

#include "DefaultColors.h"
#include "DetailExpansion.h"
#include "FigureSettings.h"
#include "PaintStretched.h"
#include "PictureFit.h"
#include "Polyline.h"
#include "ViewTransform.h"

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>
#include <vector>

class QPainter;

namespace kelvoran {

struct PictureMapping;

// What the user chose for the picture. Colours are 0x00BBGGRR, red in the low byte.
struct PictureStyle {
    std::uint32_t bgColor = DefaultBackgroundColor;
    std::uint32_t PenColor = DefaultPenColor;
    int penWidthItem = 2; // 0..10; the pen is item * 10 units wide, 0 the thinnest
    bool fit = false;     // cboxWide ticked
    // Colour along the curve: when set, the line runs from PenColor at the start of the figure
    // to penEndColor at its end, by arc length. Off by default.
    bool gradient = false;
    std::uint32_t penEndColor = 0x00A00000;
    // Fill of a closed figure, drawn under the line. Off by default.
    bool fill = false;
    FillRule fillRule = FillRule::EvenOdd;
    std::uint32_t fillColor = 0x00C0E0F0;
    // The vector files leave the background out (PictureLook::transparent).
    bool transparent = false;
    // Rounded corners (CornerRounding.h); 0 keeps them sharp.
    double cornerRounding = 0;
};

// The rendered curve: a vector picture MetaWidth x MetaHeight units large, a background fill,
// one pen and the curve as polylines of at most 50 integer points. The screen, the clipboard
// and every export are drawn from this one object.
class CurvePicture {
public:
    static constexpr int MaxPolylinePoints = kelvoran::MaxPolylinePoints;

    // Converts every point of the buffer (fitted or through the view), then cuts the curve
    // into polylines starting at points 0, 49, 98, ... that share their joining points.
    static CurvePicture Build(const Tpolyline& line, const ViewState& view,
                              const PictureStyle& style);
    // The same from a curve expanded for the view: its offsets drawn as the detail view shows
    // them, on a picture of the view's size (the fit is part of the detail view).
    static CurvePicture BuildDetail(const DetailCurve& curve, const DetailView& detail,
                                    const ViewState& view, const PictureStyle& style);

    int width() const { return MetaWidth; }
    int height() const { return metaHeight_; }
    QSize size() const { return QSize(MetaWidth, metaHeight_); }

    // The background fill: from (0, 0) to (8500, MetaHeight + 500), past the right and bottom
    // edges of the picture.
    QRect backgroundRect() const { return QRect(0, 0, 8500, metaHeight_ + 500); }
    std::uint32_t bgColor() const { return bgColor_; }
    std::uint32_t PenColor() const { return penColor_; }
    // In picture units; 0 is the thinnest line the output device draws.
    int penWidth() const { return penWidth_; }
    // The pen in picture units: solid, round caps and joins, cosmetic when the width is 0.
    QPen pen() const;

    int polylineCount() const { return static_cast<int>(starts_.size()) - 1; }
    std::span<const QPoint> polyline(int i) const {
        return std::span<const QPoint>(points_.data() + starts_[i],
                                       static_cast<std::size_t>(starts_[i + 1] - starts_[i]));
    }
    // All polylines one after the other; polyline i is points()[starts()[i] .. starts()[i+1]).
    const std::vector<QPoint>& points() const { return points_; }
    const std::vector<int>& starts() const { return starts_; }

    // The colour of polyline i: the pen colour, or with a gradient the colour of its run (the
    // polylines are then cut wherever the colour of the segments changes).
    std::uint32_t polylineColor(int i) const { return colors_.empty() ? penColor_ : colors_[i]; }
    bool hasGradient() const { return !colors_.empty(); }
    // The fill of a closed figure, drawn under the line: the curve's points as one polygon.
    bool filled() const { return !fillPolygon_.empty(); }
    const std::vector<QPoint>& fillPolygon() const { return fillPolygon_; }
    FillRule fillRule() const { return fillRule_; }
    std::uint32_t fillColor() const { return fillColor_; }

    // The same polylines in one colour on a background of another, without fill: the line's
    // coverage, drawn in white on black.
    CurvePicture withColours(std::uint32_t bgColor, std::uint32_t penColor) const;

    // The polylines, pen and background as the painters take them; valid while this lives.
    StrokedPolylines strokes() const;

    // Draws the picture in its own units: the background, the fill, then every polyline.
    void paint(QPainter& p) const;
    // The screen: the picture stretched over the whole image, (0, 0)-(8000, MetaHeight) onto
    // (0, 0)-(width, height), antialiased.
    void paintOnto(QImage& image) const;
    // A new image of this size painted by paintOnto.
    // (With a fill or a colour along the curve paintOnto goes through PaintDecorated.)
    QImage toImage(QSize size) const;

private:
    static CurvePicture FromPoints(const TPointE* points, int last, const PictureMapping& mapping,
                                   const PictureFit& fit, std::int32_t metaHeight,
                                   const PictureStyle& style);

    std::int32_t metaHeight_ = 0;
    std::uint32_t bgColor_ = 0;
    std::uint32_t penColor_ = 0;
    int penWidth_ = 0;
    std::vector<QPoint> points_;
    std::vector<int> starts_{0};
    std::vector<std::uint32_t> colors_; // one per polyline, with a gradient only
    std::vector<QPoint> fillPolygon_;
    FillRule fillRule_ = FillRule::EvenOdd;
    std::uint32_t fillColor_ = 0;
};

} // namespace kelvoran
