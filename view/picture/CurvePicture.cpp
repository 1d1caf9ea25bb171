#include "CurvePicture.h"

#include "Colors.h"
#include "ColourRuns.h"
#include "DecoratedPainter.h"
#include "GuardBand.h"
#include "ParallelSplit.h"
#include "PictureCorners.h"
#include "PictureFit.h"
#include "PictureMapping.h"
#include "ScreenPainter.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kelvoran {

namespace {

// Adding 3 * 2^62 leaves one unit in the last place of the 64-bit significand, so the sum is
// rounded to an integer, ties to even, in the default rounding mode; subtracting it again is
// exact. For values inside the guard band this is exactly RoundHalfEven64, without a library
// call per coordinate.
constexpr long double RoundMagic = 0x3p62L;

std::int32_t RoundInBand(long double x) {
    const long double r = (x + RoundMagic) - RoundMagic;
    return static_cast<std::int32_t>(static_cast<double>(r));
}

QPoint RoundPoint(TPointE p) {
    return QPoint(RoundInBand(p.x), RoundInBand(p.y));
}

class PointConverter {
public:
    PointConverter(const TPointE* points, int last, const PictureMapping& view,
                   const PictureFit& fit, const GuardBand& band)
        : points_(points), last_(last), map_(view, fit), band_(band) {}

    // The picture coordinates of point i before rounding. Infinities and NaN become 0, as a
    // conversion to an integer makes them.
    TPointE exact(int i) const {
        TPointE r = map_(points_[i]);
        if (!std::isfinite(r.x)) {
            r.x = 0;
        }
        if (!std::isfinite(r.y)) {
            r.y = 0;
        }
        return r;
    }

    bool near(int i, QPoint& out) const {
        const TPointE p = exact(i);
        if (!band_.contains(p)) {
            return false;
        }
        out = RoundPoint(p);
        return true;
    }

    // Writes the polylines [from, to) of the plain layout (polyline k holds points 49k to
    // 49k + 49, the last one fewer) into out, which holds 50 points per polyline, and sets
    // wholeInBand[k] to whether every point of polyline k lies inside the band (and is finite).
    // Returns false when some polyline has a point outside; the caller then cuts those
    // polylines properly.
    //
    // This is the hot loop of every rendering. It maps as exact() does, so the results are the
    // same to the last bit; the tests hold it to that. The mapper is copied to the stack, where
    // its numbers stay at hand for the whole loop.
    bool convertPolylines(int from, int to, QPoint* out, std::uint8_t* wholeInBand) const {
        const int last = last_;
        const PointMapper map = map_;
        bool allNear = true;
        for (int k = from; k < to; ++k) {
            const int first = k * Step;
            const int end = std::min(first + Step, last);
            QPoint* dst = out + static_cast<std::ptrdiff_t>(k) * MaxPoints;
            bool polylineNear = true;
            // The joining point is the next polyline's first point as well.
            for (int i = first; i <= end; ++i, ++dst) {
                const TPointE p = map(points_[i]);
                const long double x = p.x;
                const long double y = p.y;
                // NaN fails every comparison, infinities lie outside.
                if (x >= band_.left && x <= band_.right && y >= band_.top && y <= band_.bottom) {
                    *dst = QPoint(RoundInBand(x), RoundInBand(y));
                } else {
                    polylineNear = false;
                }
            }
            wholeInBand[k] = polylineNear ? 1 : 0;
            allNear = allNear && polylineNear;
        }
        return allNear;
    }

    static constexpr int MaxPoints = CurvePicture::MaxPolylinePoints;
    static constexpr int Step = MaxPoints - 1;

private:
    const TPointE* points_;
    int last_;
    PointMapper map_;
    GuardBand band_;
};

// The curve cut into polylines when some of its points lie outside the band: polylines wholly
// inside stay as they are, taken from `converted` (the plain layout, with wholeInBand telling
// which they are); the others keep what the band holds of them, which may split them into
// several pieces, none longer than the polyline they come from.
// firstSegments receives, for each polyline, the segment its first two points lie on.
void CutToBand(const PointConverter& converter, const GuardBand& band, int last,
               const std::vector<QPoint>& converted, const std::vector<std::uint8_t>& wholeInBand,
               std::vector<QPoint>& points, std::vector<int>& starts,
               std::vector<int>& firstSegments) {
    constexpr int maxPoints = PointConverter::MaxPoints;
    constexpr int step = PointConverter::Step;
    points.clear();
    starts.assign(1, 0);
    firstSegments.clear();
    auto add = [&](const QPoint* first, int count, int firstSegment) {
        points.insert(points.end(), first, first + count);
        starts.push_back(static_cast<int>(points.size()));
        firstSegments.push_back(firstSegment);
    };
    std::array<QPoint, maxPoints> plain;
    std::array<bool, maxPoints> isNear;
    std::array<QPoint, maxPoints> run;
    for (int start = 0; start < last; start += step) {
        const int count = std::min(last - start + 1, maxPoints);
        const std::size_t polyline = static_cast<std::size_t>(start / step);
        if (wholeInBand[polyline] != 0) {
            add(converted.data() + polyline * maxPoints, count, start);
            continue;
        }
        bool allNear = true;
        for (int j = 0; j < count; ++j) {
            isNear[j] = converter.near(start + j, plain[j]);
            allNear = allNear && isNear[j];
        }
        if (allNear) {
            add(plain.data(), count, start);
            continue;
        }
        int runLength = 0;
        int runSegment = start;
        auto flush = [&] {
            if (runLength >= 2) {
                add(run.data(), runLength, runSegment);
            }
            runLength = 0;
        };
        for (int j = 0; j + 1 < count; ++j) {
            QPoint a = plain[j];
            QPoint b = plain[j + 1];
            if (!isNear[j] || !isNear[j + 1]) {
                TPointE p = converter.exact(start + j);
                TPointE q = converter.exact(start + j + 1);
                if (!ClipToBand(band, p, q)) {
                    flush();
                    continue;
                }
                if (!isNear[j]) {
                    flush(); // the curve comes back into the band here
                    a = RoundPoint(p);
                }
                if (!isNear[j + 1]) {
                    b = RoundPoint(q);
                }
            }
            if (runLength == 0) {
                runSegment = start + j;
                run[runLength++] = a;
            }
            run[runLength++] = b;
            if (!isNear[j + 1]) {
                flush(); // and leaves it here
            }
        }
        flush();
    }
}

// The polylines cut again wherever the colour of their segments changes, each piece with its
// colour; the pieces share their joining points like the polylines do.
void CutAtColourChanges(const std::vector<std::uint32_t>& segmentColours,
                        const std::vector<int>& firstSegments, std::vector<QPoint>& points,
                        std::vector<int>& starts, std::vector<std::uint32_t>& colors) {
    std::vector<QPoint> cutPoints;
    cutPoints.reserve(points.size() + points.size() / 16);
    std::vector<int> cutStarts{0};
    colors.clear();
    auto add = [&](int from, int to, std::uint32_t colour) {
        cutPoints.insert(cutPoints.end(), points.begin() + from, points.begin() + to + 1);
        cutStarts.push_back(static_cast<int>(cutPoints.size()));
        colors.push_back(colour);
    };
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const int first = starts[k];
        const int end = starts[k + 1] - 1; // the polyline's last point
        const int segment = firstSegments[k] - first;
        int pieceStart = first;
        for (int i = first + 1; i < end; ++i) {
            // Point i ends segment (segment + i - 1) and starts the next one.
            if (segmentColours[segment + i] != segmentColours[segment + i - 1]) {
                add(pieceStart, i, segmentColours[segment + pieceStart]);
                pieceStart = i;
            }
        }
        add(pieceStart, end, segmentColours[segment + pieceStart]);
    }
    points = std::move(cutPoints);
    starts = std::move(cutStarts);
}

// The polylines joined into one polygon, each joining point once.
std::vector<QPoint> JoinPolylines(const std::vector<QPoint>& points,
                                  const std::vector<int>& starts) {
    std::vector<QPoint> polygon;
    polygon.reserve(points.size());
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        int from = starts[k];
        if (!polygon.empty() && polygon.back() == points[from]) {
            ++from;
        }
        polygon.insert(polygon.end(), points.begin() + from, points.begin() + starts[k + 1]);
    }
    return polygon;
}

} // namespace

CurvePicture CurvePicture::Build(const Tpolyline& line, const ViewState& view,
                                 const PictureStyle& style) {
    return FromPoints(line.LinePoints.data(), line.lastPOintNo, PictureMapping::Of(view),
                      ComputePictureFit(line, view, style.fit), view.MetaHeight, style);
}

CurvePicture CurvePicture::BuildDetail(const DetailCurve& curve, const DetailView& detail,
                                       const ViewState& view, const PictureStyle& style) {
    const PictureMapping mapping = PictureMapping::OfDetail(detail, view);
    return FromPoints(curve.offsets.data(), static_cast<int>(curve.offsets.size()) - 1, mapping,
                      PictureFit{}, view.MetaHeight, style);
}

CurvePicture CurvePicture::FromPoints(const TPointE* points, int last,
                                      const PictureMapping& mapping, const PictureFit& fit,
                                      std::int32_t metaHeight, const PictureStyle& style) {
    CurvePicture pic;
    pic.metaHeight_ = metaHeight;
    pic.bgColor_ = style.bgColor;
    pic.penColor_ = style.PenColor;
    pic.penWidth_ = style.penWidthItem * 10;

    if (last < 1) {
        return pic; // nothing to stroke: the background alone
    }
    if (style.cornerRounding > 0 && last >= 2) {
        // The rounded corners become points of the curve, mapped as the others are. The
        // buffer is kept from one picture to the next: a new one every zoom click would cost
        // fresh pages.
        thread_local std::vector<TPointE> rounded;
        if (RoundCornersForPicture(points, last, style.cornerRounding, mapping, fit, metaHeight,
                                   rounded)) {
            PictureStyle sharp = style;
            sharp.cornerRounding = 0;
            return FromPoints(rounded.data(), static_cast<int>(rounded.size()) - 1, mapping, fit,
                              metaHeight, sharp);
        }
    }
    const GuardBand band = MakeGuardBand(MetaWidth, metaHeight);
    const PointConverter converter(points, last, mapping, fit, band);

    // Every point is converted before anything is drawn; the polylines start at points 0, 49,
    // 98, ... and share their joining points. Each polyline k of the plain layout occupies
    // points 50k .. 50k + 49 (the last one fewer), so the two halves can be converted apart.
    const int step = PointConverter::Step;
    const int count = (last + step - 1) / step;
    pic.points_.resize(static_cast<std::size_t>(last + count));
    pic.starts_.resize(static_cast<std::size_t>(count + 1));
    for (int k = 0; k < count; ++k) {
        pic.starts_[k] = k * MaxPolylinePoints;
    }
    pic.starts_[count] = last + count;

    std::array<bool, 2> near{true, true};
    std::vector<std::uint8_t> wholeInBand(static_cast<std::size_t>(count));
    RunParts(PartsFor(static_cast<std::size_t>(last)), {[&](int part, int parts) {
                 const int from = part * count / parts;
                 const int to = (part + 1) * count / parts;
                 near[part] =
                     converter.convertPolylines(from, to, pic.points_.data(), wholeInBand.data());
             }});
    const bool allNear = near[0] && near[1];
    std::vector<int> firstSegments;
    if (!allNear) {
        const std::vector<QPoint> converted = std::move(pic.points_);
        CutToBand(converter, band, last, converted, wholeInBand, pic.points_, pic.starts_,
                  firstSegments);
    } else if (style.gradient) {
        firstSegments.resize(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            firstSegments[k] = k * step;
        }
    }
    const CurvePoints line{points, last};
    if (style.fill && IsClosedFigure(line)) {
        pic.fillPolygon_ = JoinPolylines(pic.points_, pic.starts_);
        pic.fillRule_ = style.fillRule;
        pic.fillColor_ = style.fillColor;
    }
    if (style.gradient) {
        CutAtColourChanges(SegmentColours(line, style), firstSegments, pic.points_, pic.starts_,
                           pic.colors_);
    }
    return pic;
}

QPen CurvePicture::pen() const {
    QPen pen(ToQColor(penColor_));
    pen.setStyle(Qt::SolidLine);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setWidth(penWidth_);
    pen.setCosmetic(penWidth_ == 0);
    return pen;
}

StrokedPolylines CurvePicture::strokes() const {
    StrokedPolylines s;
    s.points = points_;
    s.starts = starts_;
    s.pictureWidth = width();
    s.pictureHeight = height();
    s.penWidth = penWidth_;
    s.penColor = ToQColor(penColor_);
    s.background = ToQColor(bgColor_);
    s.backgroundRect = backgroundRect();
    return s;
}

void CurvePicture::paint(QPainter& p) const {
    p.save();
    p.fillRect(backgroundRect(), ToQColor(bgColor_));
    if (filled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(fillColor_));
        p.drawPolygon(fillPolygon_.data(), static_cast<int>(fillPolygon_.size()),
                      fillRule_ == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    }
    QPen linePen = pen();
    p.setPen(linePen);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < polylineCount(); ++i) {
        if (hasGradient() && (i == 0 || colors_[i] != colors_[i - 1])) {
            linePen.setColor(ToQColor(colors_[i]));
            p.setPen(linePen);
        }
        const std::span<const QPoint> line = polyline(i);
        p.drawPolyline(line.data(), static_cast<int>(line.size()));
    }
    p.restore();
}

CurvePicture CurvePicture::withColours(std::uint32_t bgColor, std::uint32_t penColor) const {
    CurvePicture plain = *this;
    plain.bgColor_ = bgColor;
    plain.penColor_ = penColor;
    plain.colors_.clear();
    plain.fillPolygon_.clear();
    return plain;
}

void CurvePicture::paintOnto(QImage& image) const {
    if (hasGradient() || filled()) {
        // The screen painter's strokes know one colour and no fill.
        PaintDecorated(*this, image);
        return;
    }
    PaintStretched(*this, image);
}

void PaintStretched(const CurvePicture& picture, QImage& image) {
    PaintStretched(picture.strokes(), image);
}

void PaintStretchedPlain(const CurvePicture& picture, QImage& image, bool antialias) {
    if (image.isNull()) {
        return;
    }
    QPainter p(&image);
    if (picture.height() <= 0) {
        p.fillRect(image.rect(), ToQColor(picture.bgColor()));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, antialias);
    p.scale(static_cast<double>(image.width()) / picture.width(),
            static_cast<double>(image.height()) / picture.height());
    picture.paint(p);
}

QImage CurvePicture::toImage(QSize size) const {
    QImage image(size, QImage::Format_RGB32);
    paintOnto(image);
    return image;
}

} // namespace kelvoran
