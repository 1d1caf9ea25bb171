#include "PaintStretched.h"

#include "AreaAccumulator.h"
#include "BlendRow.h"
#include "InkTiles.h"
#include "LargeAllocation.h"
#include "ParallelSplit.h"
#include "SegmentCut.h"
#include "SegmentGeometry.h"
#include "StrokeKernel.h"
#include "StrokeOutline.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace kelvoran {

namespace {

bool DirectFormat(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// A pen of at most one device pixel: the painter draws it as a line one pixel wide, at the
// opacity of its width in pixels (in 256ths) when it has one; so does the kernel here.
bool ThinPen(const StrokedPolylines& picture, double sx, double sy) {
    return picture.penWidth == 0 || picture.penWidth * std::max(sx, sy) <= 1.0;
}

float ThinOpacity(const StrokedPolylines& picture, double sx, double sy) {
    if (picture.penWidth == 0) {
        return 1.0f;
    }
    const int level =
        std::clamp(static_cast<int>(256 * picture.penWidth * std::max(sx, sy)), 0, 256);
    return static_cast<float>(level) / 256.0f;
}

// The pen over the background: the colour of a pixel covered to a/255 by the pen at table[a],
// blended the way the raster painter blends an antialiased edge.
struct BlendColours {
    QRgb pen;
    QRgb background;
    std::array<QRgb, 256> table;

    BlendColours(QRgb penColour, QRgb backgroundColour)
        : pen(penColour), background(backgroundColour) {
        for (unsigned a = 0; a < 256; ++a) {
            table[a] = BlendPixel(pen, background, a);
        }
    }
};

// Cuts the segment a-b to the rectangle; false when nothing of it is inside.
bool ClipSegment(const QRectF& r, QPointF& a, QPointF& b) {
    double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    bool aCut = false, bCut = false;
    if (!CutSegmentToRect(r.left(), r.top(), r.right(), r.bottom(), ax, ay, bx, by, aCut, bCut)) {
        return false;
    }
    a = QPointF(ax, ay);
    b = QPointF(bx, by);
    return true;
}

// The kernel takes four pixels of a row at a time.
constexpr int MinKernelWidth = 4;

// areaFrom of a row that traced outlines have not reached.
constexpr std::int32_t NoAreaFrom = INT32_MAX;

// One worker's coverage: shares from the kernel in 1/4096ths, and winding areas from traced
// outlines. Both are left cleared after every picture, so they are kept for the next one.
struct WorkerCells {
    // Megabytes each, kept for the whole run: in memory that is quick to touch the first time.
    std::vector<std::int16_t, LargeAllocator<std::int16_t>> shares;
    std::vector<float, LargeAllocator<float>> areas;
    bool usedAreas = false;
    // Where traced outlines may have left areas: cells areaFrom[y] to areaTo[y] of row y (none
    // where from > to). Only those go the slower way in Blend; elsewhere in the row the winding
    // is zero, the outlines being closed and wholly within the pen's reach of their segments.
    std::vector<std::int32_t> areaFrom;
    std::vector<std::int32_t> areaTo;
    int firstRow = 0; // the rows this picture may have touched
    int lastRow = -1;
};

// A stroke with round caps and joins, filled the way the raster painter fills a stroke: a
// pixel's coverage is the integral over the pixel of the winding number of the stroke's outline,
// clamped to one. Polylines whose segments are long against the pen are traced as the painter's
// stroker traces them and their outlines filled exactly. Denser ones, where tracing would cost
// many arcs per pixel, go to the kernel, which sums one rectangle per segment, one disk sector on
// the outer side of every join and a half disk at either end - the outline of the stroke when
// inner joins are cut through the joining point - estimating each piece's share of a pixel with
// a pixel-sized box laid along the piece's own axes. (The painter's stroker draws arcs at some
// joins of such dense polylines as well; they make its edges there a little bolder.)
class StrokeRenderer {
public:
    // ink: where the polylines that may show lie, and how densely. The cells are width x height
    // pixels, the picture stretched over scaleWidth of them across (the image's own width but
    // for images narrower than the kernel's groups, which are painted a little wider).
    StrokeRenderer(const StrokedPolylines& picture, int width, int height, int scaleWidth,
                   const InkTiles& ink)
        : picture_(picture), ink_(ink), width_(width), height_(height),
          sx_(static_cast<float>(scaleWidth) / static_cast<float>(picture.width())),
          sy_(static_cast<float>(height) / static_cast<float>(picture.height())),
          thin_(ThinPen(picture, static_cast<double>(scaleWidth) / picture.width(),
                        static_cast<double>(height) / picture.height())),
          thinOpacity_(ThinOpacity(picture, static_cast<double>(scaleWidth) / picture.width(),
                                   static_cast<double>(height) / picture.height())),
          radius_(thin_ ? ThinRadius : 0.25f * static_cast<float>(picture.penWidth) * (sx_ + sy_)),
          longestKernelSegment_(std::max(radius_, 1.0f) * KernelFactor),
          longestCoveredKernelSegment_(std::max(radius_, 1.0f) * SaturatedKernelFactor),
          arcs_(radius_), strokeSegments_(FastestStrokeKernel(width)) {}

    // Whether the cells hold thin lines' shares, to go through ResolveThinLines before Blend.
    bool thin() const { return thin_; }

    // Adds polylines [from, to) to the worker's cells, which must be clear.
    void stroke(int from, int to, WorkerCells& cells) const {
        const std::size_t size =
            static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
        // Cleared cells of a larger picture serve any smaller one: a window resized by a pixel
        // and back does not pay for fresh memory each time.
        if (cells.shares.size() < size) {
            cells.shares.assign(size, 0);
        }
        cells.usedAreas = false;
        cells.firstRow = height_;
        cells.lastRow = -1;
        for (int k = from; k < to; ++k) {
            const std::span<const QPoint> line = picture_.polyline(k);
            std::size_t first = 0;
            do {
                const std::size_t count =
                    std::min(line.size() - first, static_cast<std::size_t>(MaxPoints));
                if (thin_) {
                    thinPolyline(line.subspan(first, count), cells);
                } else {
                    polyline(line.subspan(first, count), cells);
                }
                first += MaxPoints - 1;
            } while (first + 1 < line.size());
        }
    }

private:
    static constexpr int MaxPoints = MaxPolylinePoints;
    // A thin pen reaches half a pixel either side of its line.
    static constexpr float ThinRadius = 0.5f;
    // Thin lines are cut this many pixels outside the image, in double precision, before they
    // go to the kernel in floats: lines from far outside (deep zooms, hostile documents) keep
    // their place to a fraction of a pixel, and the kernel never walks the parts that cannot
    // show.
    static constexpr double ThinMargin = 64;
    // The kernel strokes polylines whose segments are on average up to this many times the pen's
    // half width long (or a pixel, for thinner pens): segments just over a pixel are common in
    // dense curves, and the kernel's estimate of them stays within what the painter's own
    // rounding of such curves allows, at a fifth of the tracer's cost.
    static constexpr float KernelFactor = 1.25f;
    // Where the ink round a polyline would cover its surroundings about half over or more (its
    // length taken along the axes, so a little generously), the curve crosses itself all over
    // there (a place the curve fills, seen whole or zoomed into, where detail pictures have
    // chords of up to some eight pixels): the kernel, which passes over pixels that are covered
    // already, takes segments up to this many times the pen's half width long, and most of the
    // edges it draws a little differently from the painter lie under or beside other strokes.
    static constexpr float SaturatedKernelFactor = 6.0f;

    void polyline(std::span<const QPoint> line, WorkerCells& cells) const {
        // Device points, repeated points dropped: a segment of no length adds nothing.
        std::array<float, MaxPoints> xs;
        std::array<float, MaxPoints> ys;
        std::array<QPoint, MaxPoints> pts;
        int n = 0;
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0 && line[i] == line[i - 1]) {
                continue;
            }
            pts[n] = line[i];
            xs[n] = static_cast<float>(line[i].x()) * sx_;
            ys[n] = static_cast<float>(line[i].y()) * sy_;
            left = n == 0 ? xs[n] : std::min(left, xs[n]);
            right = n == 0 ? xs[n] : std::max(right, xs[n]);
            top = n == 0 ? ys[n] : std::min(top, ys[n]);
            bottom = n == 0 ? ys[n] : std::max(bottom, ys[n]);
            ++n;
        }
        if (n < 2) {
            return; // a polyline that stays on one point draws nothing
        }
        const float reach = radius_ + 1.0f;
        if (right + reach < 0 || bottom + reach < 0 || left - reach > static_cast<float>(width_) ||
            top - reach > static_cast<float>(height_)) {
            return; // wholly outside the image
        }
        cells.firstRow = std::min(cells.firstRow, std::max(0, static_cast<int>(top - reach)));
        cells.lastRow =
            std::min(height_ - 1, std::max(cells.lastRow, static_cast<int>(bottom + reach) + 1));
        std::array<float, MaxPoints> tx;
        std::array<float, MaxPoints> ty;
        std::array<float, MaxPoints> len;
        SegmentDirections(xs.data(), ys.data(), n - 1, len.data(), tx.data(), ty.data());
        float total = 0;
        for (int i = 0; i + 1 < n; ++i) {
            total += len[i];
        }
        const float longest = ink_.covered(left, top, right, bottom, radius_)
                                  ? longestCoveredKernelSegment_
                                  : longestKernelSegment_;
        if (total >= static_cast<float>(n - 1) * longest) {
            traceVisible(xs.data(), ys.data(), tx.data(), ty.data(), pts.data(), n, cells);
            return;
        }
        static_assert(MaxPoints <= SegmentJoins::Capacity);
        SegmentJoins joins;
        JoinsOf(tx.data(), ty.data(), n - 1, joins);
        std::array<StrokeSegment, MaxPoints> segments;
        for (int i = 0; i + 1 < n; ++i) {
            StrokeSegment& s = segments[i];
            s = StrokeSegment{};
            s.ax = xs[i];
            s.ay = ys[i];
            s.bx = xs[i + 1];
            s.by = ys[i + 1];
            s.tx = tx[i];
            s.ty = ty[i];
            s.length = len[i];
            s.startCap = i == 0;
            s.endCap = i + 2 == n;
            if (!s.endCap) {
                // What JoinToNext(s, tx[i + 1], ty[i + 1]) gives, worked out four at a time.
                s.nx = tx[i + 1];
                s.ny = ty[i + 1];
                s.turn = joins.turn[i];
                s.join = joins.join[i];
                s.ox = joins.ox[i];
                s.oy = joins.oy[i];
            }
        }
        const StrokeTarget target{cells.shares.data(), width_, height_, radius_};
        strokeSegments_(target, segments.data(), n - 1);
    }

    // A thin pen's polyline, all of it through the kernel: the painter draws such a pen as an
    // antialiased line one pixel wide, which gives one pixel's worth of ink for each pixel along
    // the line's major axis, split between the two pixels nearest it along the minor axis by
    // their distance from it. The kernel does the same with the distance across each segment
    // stretched to the minor axis (StrokeSegment::thinStretch). Segments are cut to the image
    // grown by ThinMargin first; a cut end is capped beyond the margin, where nothing shows.
    void thinPolyline(std::span<const QPoint> line, WorkerCells& cells) const {
        std::array<StrokeSegment, MaxPoints> segments;
        int count = 0;
        const double sx = sx_;
        const double sy = sy_;
        const QRectF safe(-ThinMargin, -ThinMargin, width_ + 2 * ThinMargin,
                          height_ + 2 * ThinMargin);
        auto flush = [&] {
            if (count == 0) {
                return;
            }
            // No round joins: each segment's ink reaches half a pixel past its end along it,
            // where the next one's begins, as the painter's thin lines meet.
            segments[0].startCap = true;
            segments[count - 1].endCap = true;
            float top = segments[0].ay;
            float bottom = top;
            for (int i = 0; i < count; ++i) {
                top = std::min({top, segments[i].ay, segments[i].by});
                bottom = std::max({bottom, segments[i].ay, segments[i].by});
            }
            const float reach = radius_ + 1.0f;
            cells.firstRow = std::min(cells.firstRow, std::max(0, static_cast<int>(top - reach)));
            cells.lastRow = std::min(height_ - 1,
                                     std::max(cells.lastRow, static_cast<int>(bottom + reach) + 1));
            const StrokeTarget target{cells.shares.data(), width_, height_, radius_,
                                      ThinLineShares()};
            strokeSegments_(target, segments.data(), count);
            count = 0;
        };
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            if (line[i + 1] == line[i]) {
                continue; // a segment of no length adds nothing
            }
            QPointF a(line[i].x() * sx, line[i].y() * sy);
            QPointF b(line[i + 1].x() * sx, line[i + 1].y() * sy);
            // The points are finite (whole picture units, scaled).
            auto inside = [&](const QPointF& p) {
                return p.x() >= safe.left() && p.x() <= safe.right() && p.y() >= safe.top() &&
                       p.y() <= safe.bottom();
            };
            const bool aInside = inside(a);
            const bool bInside = inside(b);
            if ((!aInside || !bInside) && !ClipSegment(safe, a, b)) {
                flush();
                continue;
            }
            if (!aInside) {
                flush(); // the line comes back in here
            }
            const double dx = b.x() - a.x();
            const double dy = b.y() - a.y();
            const double length = std::sqrt(dx * dx + dy * dy);
            if (!(length > 0)) {
                continue;
            }
            StrokeSegment& s = segments[static_cast<std::size_t>(count++)];
            s = StrokeSegment{};
            s.ax = static_cast<float>(a.x());
            s.ay = static_cast<float>(a.y());
            s.bx = static_cast<float>(b.x());
            s.by = static_cast<float>(b.y());
            s.tx = static_cast<float>(dx / length);
            s.ty = static_cast<float>(dy / length);
            s.length = static_cast<float>(length);
            s.thinStretch = 1.0f / std::max(std::fabs(s.tx), std::fabs(s.ty));
            s.thinOpacity = thinOpacity_;
            if (!bInside) {
                flush(); // and leaves here
            }
        }
        flush();
    }

    // Whether the segment from point i to i + 1 lies wholly on the far side of one edge of the
    // image grown by the pen's reach: nothing of its stroke can show.
    bool outside(const float* xs, const float* ys, int i) const {
        const float reach = radius_ + 1.0f;
        return (xs[i] < -reach && xs[i + 1] < -reach) || (ys[i] < -reach && ys[i + 1] < -reach) ||
               (xs[i] > static_cast<float>(width_) + reach &&
                xs[i + 1] > static_cast<float>(width_) + reach) ||
               (ys[i] > static_cast<float>(height_) + reach &&
                ys[i + 1] > static_cast<float>(height_) + reach);
    }

    // Traces the runs of segments that may show, each as a polyline of its own. Cutting at a
    // hidden segment only changes the outline within the pen's reach of that segment, beyond
    // the edge, and that changes the winding of no pixel; without it, everything left of the
    // image would still be swept along its left edge.
    void traceVisible(const float* xs, const float* ys, const float* tx, const float* ty,
                      const QPoint* pts, int n, WorkerCells& cells) const {
        int first = 0;
        while (first + 1 < n) {
            while (first + 1 < n && outside(xs, ys, first)) {
                ++first;
            }
            int last = first;
            while (last + 1 < n && !outside(xs, ys, last)) {
                ++last;
            }
            if (last > first) {
                trace(xs + first, ys + first, tx + first, ty + first, pts + first, last - first + 1,
                      cells);
            }
            first = last;
        }
    }

    void trace(const float* xs, const float* ys, const float* tx, const float* ty,
               const QPoint* pts, int n, WorkerCells& cells) const {
        const std::size_t size = static_cast<std::size_t>(AreaAccumulator::Stride(width_)) *
                                 static_cast<std::size_t>(height_);
        if (cells.areas.size() < size) {
            cells.areas.assign(size, 0);
        }
        if (cells.areaFrom.size() < static_cast<std::size_t>(height_)) {
            cells.areaFrom.assign(static_cast<std::size_t>(height_), NoAreaFrom);
            cells.areaTo.assign(static_cast<std::size_t>(height_), -1);
        }
        cells.usedAreas = true;
        // Each segment's outline lies within the pen's radius of it; a row more above and below,
        // and two cells more either side for the cover spread right of a crossing.
        for (int i = 0; i + 1 < n; ++i) {
            const int top =
                std::max(0, static_cast<int>(std::floor(std::min(ys[i], ys[i + 1]) - radius_)) - 1);
            const int bottom =
                std::min(height_ - 1,
                         static_cast<int>(std::floor(std::max(ys[i], ys[i + 1]) + radius_)) + 1);
            const float left = std::max(std::min(xs[i], xs[i + 1]) - radius_ - 2.0f, 0.0f);
            const float right = std::min(std::max(xs[i], xs[i + 1]) + radius_ + 2.0f,
                                         static_cast<float>(width_ + 1));
            const auto from = static_cast<std::int32_t>(left);
            const auto to = static_cast<std::int32_t>(right);
            for (int y = top; y <= bottom; ++y) {
                const auto row = static_cast<std::size_t>(y);
                cells.areaFrom[row] = std::min(cells.areaFrom[row], from);
                cells.areaTo[row] = std::max(cells.areaTo[row], to);
            }
        }
        AreaAccumulator areas(cells.areas.data(), width_, height_);
        StrokeOutline(areas, arcs_, radius_, picture_.penWidth).stroke(xs, ys, tx, ty, pts, n);
    }

    const StrokedPolylines& picture_;
    const InkTiles& ink_;
    int width_;
    int height_;
    float sx_;
    float sy_;
    bool thin_; // a pen of at most one pixel
    float thinOpacity_;
    float radius_;
    // The mean segment length, in pixels, up to which the kernel strokes a polyline; longer ones
    // are traced. The second holds where the ink covers the polyline's surroundings.
    float longestKernelSegment_;
    float longestCoveredKernelSegment_;
    ArcDirections arcs_;
    StrokeSegmentsFunction strokeSegments_;
};

// Coverage to colours for rows [y0, y1), clearing the cells on the way.
void Blend(std::span<WorkerCells> workers, QImage& image, int y0, int y1,
           const BlendColours& colours) {
    const std::array<QRgb, 256>& table = colours.table;
    const int width = image.width();
    const int stride = AreaAccumulator::Stride(width);
    constexpr int one = 1 << StrokeOneShift;
    thread_local std::vector<float> zeroAreas;
    thread_local std::vector<std::int16_t> zeroShares;
    zeroAreas.assign(static_cast<std::size_t>(stride), 0.0f);
    zeroShares.assign(static_cast<std::size_t>(width), 0);
    int first = y1;
    int last = y0 - 1;
    for (const WorkerCells& w : workers) {
        first = std::min(first, w.firstRow);
        last = std::max(last, w.lastRow);
    }
    for (int y = y0; y < y1; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (y < first || y > last) {
            std::fill_n(out, width, table[0]); // no stroke reaches this row
            continue;
        }
        std::int16_t* a = workers[0].shares.data() + static_cast<std::ptrdiff_t>(y) * width;
        std::int16_t* b = workers.size() > 1
                              ? workers[1].shares.data() + static_cast<std::ptrdiff_t>(y) * width
                              : nullptr;
        // The cells traced outlines may have reached in this row, from either worker.
        std::array<float*, 2> rows{};
        int from = width + 2;
        int to = -1;
        for (std::size_t w = 0; w < workers.size(); ++w) {
            WorkerCells& cells = workers[w];
            const auto row = static_cast<std::size_t>(y);
            if (cells.usedAreas && cells.areaFrom[row] <= cells.areaTo[row]) {
                from = std::min(from, cells.areaFrom[row]);
                to = std::max(to, cells.areaTo[row]);
                cells.areaFrom[row] = NoAreaFrom;
                cells.areaTo[row] = -1;
                rows[w] = cells.areas.data() + static_cast<std::ptrdiff_t>(y) * stride;
            }
        }
        if (rows[0] == nullptr && rows[1] == nullptr) {
            // The common case of dense curves: shares alone, integers only.
            BlendRow(a, b, out, width, colours.pen, colours.background);
            continue;
        }
        // Left and right of those cells the winding is zero: shares alone.
        const int areaStart = std::min(from, width);
        const int areaEnd = std::min(to + 1, width); // one past the last pixel
        BlendRow(a, b, out, areaStart, colours.pen, colours.background);
        // A missing row reads as zeros (and is "cleared" harmlessly), so the loop needs no tests.
        float* r0 = rows[0] != nullptr ? rows[0] : zeroAreas.data();
        float* r1 = rows[1] != nullptr ? rows[1] : zeroAreas.data();
        std::int16_t* bs = b != nullptr ? b : zeroShares.data();
        constexpr float share = 1.0f / one;
        // Traced outlines all turn the same way, so the winding inside them is negative; the
        // kernel's shares count coverage as positive. They add by size, or a pixel both cover
        // would cancel out.
        auto put = [&](int x, float winding) {
            const float c = std::clamp(
                std::fabs(winding) + static_cast<float>(a[x] + bs[x]) * share, 0.0f, 1.0f);
            a[x] = 0;
            bs[x] = 0;
            out[x] = table[static_cast<int>(c * 255.0f + 0.5f)];
        };
        float winding = 0;
        int x = areaStart;
        // The running sum four cells at a time, so that each waits for one addition only.
        for (; x + 4 <= areaEnd; x += 4) {
            std::array<float, 4> v{};
            for (int k = 0; k < 4; ++k) {
                v[k] = r0[x + k] + r1[x + k];
                r0[x + k] = 0;
                r1[x + k] = 0;
            }
            const float p1 = v[0] + v[1];
            const float p3 = p1 + (v[2] + v[3]);
            put(x, winding + v[0]);
            put(x + 1, winding + p1);
            put(x + 2, winding + (p1 + v[2]));
            put(x + 3, winding + p3);
            winding += p3;
        }
        for (; x < areaEnd; ++x) {
            winding += r0[x] + r1[x];
            r0[x] = 0;
            r1[x] = 0;
            put(x, winding);
        }
        BlendRow(a + areaEnd, b != nullptr ? b + areaEnd : nullptr, out + areaEnd, width - areaEnd,
                 colours.pen, colours.background);
        // Cells past the last pixel may hold cover spread right of a crossing.
        for (float* row : rows) {
            if (row != nullptr) {
                for (int c = areaEnd; c <= std::min(to, width + 1); ++c) {
                    row[c] = 0;
                }
            }
        }
    }
}

// Where the rows are split between the two workers that blend them: half the rows that strokes
// reach each (those cost most; rows above and below them are only filled).
int BlendSplit(std::span<const WorkerCells> workers, int height) {
    int first = height;
    int last = -1;
    for (const WorkerCells& w : workers) {
        first = std::min(first, w.firstRow);
        last = std::max(last, w.lastRow);
    }
    if (first > last) {
        return height / 2;
    }
    return std::clamp((first + last + 1) / 2, 0, height);
}

// One cell's sum of thin lines (both workers') as coverage, in the first worker's cell.
inline void ResolveThinCell(const std::int16_t* coverage, std::int16_t& a, std::int16_t* b) {
    int sum = a;
    if (b != nullptr) {
        sum = std::min(sum + *b, 32767);
        *b = 0;
    }
    a = coverage[std::max(sum, 0)];
}

// Thin lines' sums in rows [y0, y1) of the workers' cells become coverage in the first
// worker's cells, which Blend then takes as it takes any other; the second's are cleared.
void ResolveThinLines(std::span<WorkerCells> workers, int width, int y0, int y1) {
    const std::int16_t* coverage = ThinLineCoverage();
    int first = y1;
    int last = y0 - 1;
    for (const WorkerCells& w : workers) {
        first = std::min(first, w.firstRow);
        last = std::max(last, w.lastRow);
    }
    first = std::max(first, y0);
    last = std::min(last, y1 - 1);
    for (int y = first; y <= last; ++y) {
        std::int16_t* a = workers[0].shares.data() + static_cast<std::ptrdiff_t>(y) * width;
        std::int16_t* b = workers.size() > 1
                              ? workers[1].shares.data() + static_cast<std::ptrdiff_t>(y) * width
                              : nullptr;
        // Most cells are empty: eight at a time are passed over while they are.
        constexpr int Group = 8;
        int x = 0;
        for (; x + Group <= width; x += Group) {
            std::uint64_t any[2] = {};
            std::memcpy(any, a + x, sizeof any);
            std::uint64_t more[2] = {};
            if (b != nullptr) {
                std::memcpy(more, b + x, sizeof more);
            }
            if ((any[0] | any[1] | more[0] | more[1]) == 0) {
                continue;
            }
            for (int k = x; k < x + Group; ++k) {
                ResolveThinCell(coverage, a[k], b != nullptr ? &b[k] : nullptr);
            }
        }
        for (; x < width; ++x) {
            ResolveThinCell(coverage, a[x], b != nullptr ? &b[x] : nullptr);
        }
    }
}

// A segment's length in pixels along the axes, counting only its extent within the rectangle
// [left, right] x [top, bottom] of picture units along either axis; nothing where its box misses
// the rectangle. What drawing it costs, roughly: the chords that stand for copies far outside a
// deep zoom are long, but cost next to nothing.
double LengthWithin(QPoint a, QPoint b, double left, double top, double right, double bottom,
                    double sx, double sy) {
    const double across = std::min(std::max<double>(a.x(), b.x()), right) -
                          std::max(std::min<double>(a.x(), b.x()), left);
    const double down = std::min(std::max<double>(a.y(), b.y()), bottom) -
                        std::max(std::min<double>(a.y(), b.y()), top);
    if (across < 0 || down < 0) {
        return 0;
    }
    return across * sx + down * sy;
}

// What the polylines that may show cost to stroke: a constant for each point plus its length in
// pixels. Zoomed in, much of the curve lies off the image and costs next to nothing, so counting
// polylines would leave one worker idle. Where that length lies goes into ink tiles.
// The polylines of a range are measured into tiles of their own, which may happen on both
// processors at once; the tiles' fixed-point sums then add up to those of one pass over the
// curve, however the work is split. split() then holds.
class StrokeWork {
public:
    StrokeWork(const StrokedPolylines& picture, int scaleWidth, int height)
        : picture_(picture), count_(picture.polylineCount()),
          sx_(static_cast<double>(scaleWidth) / picture.width()),
          sy_(static_cast<double>(height) / picture.height()) {
        // Picture units beyond the image that a stroke still reaches.
        const double margin = 0.5 * picture.penWidth + 2.0 / std::min(sx_, sy_);
        left_ = -margin;
        top_ = -margin;
        right_ = picture.width() + margin;
        bottom_ = picture.height() + margin;
        // Kept from picture to picture: fresh pages for them each time cost more than filling.
        thread_local std::vector<double> costs;
        costs.assign(static_cast<std::size_t>(count_), 0.0);
        costs_ = costs.data();
    }

    // Polylines [from, to): their costs, and the length of each of their segments added to the
    // tile of its middle in ink, which must have been reset to the image's size.
    void measure(int from, int to, InkTiles& ink) const {
        constexpr double PointCost = 4.0;
        for (int k = from; k < to; ++k) {
            const std::span<const QPoint> line = picture_.polyline(k);
            double length = 0;
            for (std::size_t i = 1; i < line.size(); ++i) {
                const double within =
                    LengthWithin(line[i - 1], line[i], left_, top_, right_, bottom_, sx_, sy_);
                if (within > 0) {
                    ink.add(0.5 * (line[i - 1].x() + line[i].x()) * sx_,
                            0.5 * (line[i - 1].y() + line[i].y()) * sy_, within);
                    length += within;
                }
            }
            if (length > 0) {
                costs_[k] = PointCost * static_cast<double>(line.size()) + length;
            }
        }
    }

    // The polyline where the second worker starts, so that both get about as much to draw.
    int split() const {
        double total = 0;
        for (int k = 0; k < count_; ++k) {
            total += costs_[k];
        }
        double sum = 0;
        for (int k = 0; k < count_; ++k) {
            sum += costs_[k];
            if (2 * sum >= total) {
                return k + 1;
            }
        }
        return count_;
    }

private:
    const StrokedPolylines& picture_;
    int count_;
    double sx_;
    double sy_;
    double left_ = 0;
    double top_ = 0;
    double right_ = 0;
    double bottom_ = 0;
    double* costs_ = nullptr;
};

// Every pen through the program's own coverage renderer, the picture stretched over scaleWidth
// pixels across (the image's width, but for images narrower than the kernel's groups).
void PaintCoverage(const StrokedPolylines& picture, QImage& image, int scaleWidth) {
    const int width = image.width();
    const int height = image.height();
    const BlendColours colours(picture.penColor.rgb(), picture.background.rgb());
    // Kept from picture to picture: the whole picture's ink, and each worker's part of it.
    thread_local InkTiles ink;
    thread_local std::array<InkTiles, 2> partInk;
    ink.reset(width, height);
    const StrokeWork work(picture, scaleWidth, height);
    const StrokeRenderer renderer(picture, width, height, scaleWidth, ink);
    const int count = picture.polylineCount();
    // The cells of this thread's pictures, named here so that a helper thread works on them
    // too and not on thread-locals of its own.
    thread_local std::array<WorkerCells, 2> ownCells;
    std::array<WorkerCells, 2>& cells = ownCells;
    std::array<InkTiles, 2>& parts = partInk;
    const int partCount = PartsFor(picture.points.size() * PaintedPointWork);
    if (partCount < 2) {
        work.measure(0, count, ink);
        renderer.stroke(0, count, cells[0]);
        if (renderer.thin()) {
            ResolveThinLines(std::span<WorkerCells>(cells.data(), 1), width, 0, height);
        }
        Blend(std::span<WorkerCells>(cells.data(), 1), image, 0, height, colours);
        return;
    }
    // Each part measures half the polylines into its own tiles, which the first then adds up;
    // each strokes the polylines of about half the work into its own cells; then each blends
    // half of the rows from both.
    int split = count;
    image.bits(); // detached here, once, before both threads write rows of it
    RunParts(partCount, {[&](int part, int) {
                             const int middle = count / 2;
                             parts[part].reset(width, height);
                             work.measure(part == 0 ? 0 : middle, part == 0 ? middle : count,
                                          parts[part]);
                         },
                         [&](int part, int) {
                             if (part == 0) {
                                 ink.addAll(parts[0]);
                                 ink.addAll(parts[1]);
                                 split = work.split();
                             }
                         },
                         [&](int part, int) {
                             if (part == 0) {
                                 renderer.stroke(0, split, cells[0]);
                             } else {
                                 renderer.stroke(split, count, cells[1]);
                             }
                         },
                         [&](int part, int) {
                             const int middle = BlendSplit(cells, height);
                             const int y0 = part == 0 ? 0 : middle;
                             const int y1 = part == 0 ? middle : height;
                             if (renderer.thin()) {
                                 ResolveThinLines(cells, width, y0, y1);
                             }
                             Blend(cells, image, y0, y1, colours);
                         }});
}

} // namespace

void PaintStretched(const StrokedPolylines& picture, QImage& image) {
    if (image.isNull()) {
        return;
    }
    if (picture.height() <= 0) {
        PaintStretchedPlain(picture, image, true); // the background alone
        return;
    }
    // Images narrower than the kernel's groups of four pixels are painted four pixels wide, the
    // picture stretched over their own width, and the columns they have copied back.
    if (image.width() < MinKernelWidth) {
        QImage wide(MinKernelWidth, image.height(), QImage::Format_RGB32);
        PaintCoverage(picture, wide, image.width());
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, wide, 0, 0, image.width(), image.height());
        return;
    }
    if (!DirectFormat(image.format())) {
        QImage direct(image.size(), QImage::Format_RGB32);
        PaintCoverage(picture, direct, direct.width());
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, direct);
        return;
    }
    PaintCoverage(picture, image, image.width());
}

} // namespace kelvoran
