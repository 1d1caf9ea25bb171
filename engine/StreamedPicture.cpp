#include "StreamedPicture.h"

#include "BlendRow.h"
#include "SegmentCut.h"
#include "StrokeKernel.h"

#include <QImage>

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kelvoran {

namespace {

// Points the walk hands over at a time, and segments stroked at a time: the pixels a batch made
// solid are marked right after it, so that the walk soon passes over the copies that fall on
// them. Small batches cost little more: each only looks at the pixels round its own segments.
constexpr std::size_t StreamedPiecePoints = 2048;
constexpr std::size_t BatchSegments = 256;

// Segments with an end farther outside the image than this many pixels are cut to the image
// grown by it first, in double precision: in floats their ends would lose their place. Where
// they are cut they end with a cap, beyond the margin, where nothing of it shows.
constexpr double FarMargin = 64;

// Adding 1.5 * 2^52 leaves one unit in the last place of a double's significand, so the sum is
// rounded to an integer, ties to even; subtracting it again is exact. The picture's points are
// rounded to whole units so.
constexpr double RoundMagic = 0x1.8p52;
// Points farther out in picture units than this lie far outside the image and are not rounded.
constexpr double RoundedRange = 1e9;

double RoundToUnit(double u) {
    if (u > -RoundedRange && u < RoundedRange) {
        return (u + RoundMagic) - RoundMagic;
    }
    return u;
}

// The pen as the screen painter's renderer takes it: pens of at most one pixel are thin lines
// one pixel wide, at the opacity of their width.
struct PenOnImage {
    float sx = 1; // pixels per picture unit
    float sy = 1;
    bool thin = false;
    float thinOpacity = 1;
    float radius = 0;

    PenOnImage(const StreamedPicture& picture, int width, int height) {
        const double dsx = static_cast<double>(width) / picture.pictureWidth;
        const double dsy = static_cast<double>(height) / picture.pictureHeight;
        sx = static_cast<float>(width) / static_cast<float>(picture.pictureWidth);
        sy = static_cast<float>(height) / static_cast<float>(picture.pictureHeight);
        thin = picture.penWidth == 0 || picture.penWidth * std::max(dsx, dsy) <= 1.0;
        if (picture.penWidth != 0) {
            const int level =
                std::clamp(static_cast<int>(256 * picture.penWidth * std::max(dsx, dsy)), 0, 256);
            thinOpacity = static_cast<float>(level) / 256.0f;
        }
        radius = thin ? 0.5f : 0.25f * static_cast<float>(picture.penWidth) * (sx + sy);
    }

    // How far from a segment, in pixels, the pixels it gives shares to may lie: the kernel's
    // reach round the segment to the pixels' centres, and half a pixel more to their edges.
    double shareReach() const {
        const double reach = static_cast<double>(radius) + 0.5;
        return std::sqrt(reach * reach + 0.25) + 0.5;
    }
};

// What every part shares: the image's geometry, the mapping of the points and the solid pixels.
struct StreamedCanvas {
    int width;
    int height;
    int cellsWidth; // the kernel takes eight pixels of a row at a time
    PenOnImage pen;
    long double scale, negScale; // pixels of the view per world unit
    double centreX, centreY, mscale;
    SolidPixels* solid;
    StrokeSegmentsFunction strokeSegments;
};

// The cells' bits of pixels x .. x + count - 1 of a row (count at most 64) that hold a whole
// pixel already.
std::uint64_t WholeCells(const std::int16_t* row, int x, int count) {
    std::uint64_t bits = 0;
    if (count == 64) {
        const __m128i full = _mm_set1_epi16((1 << StrokeOneShift) - 1);
        for (int k = 0; k < 64; k += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + k));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + k + 8));
            const int mask = _mm_movemask_epi8(
                _mm_packs_epi16(_mm_cmpgt_epi16(a, full), _mm_cmpgt_epi16(b, full)));
            bits |= static_cast<std::uint64_t>(static_cast<unsigned>(mask) & 0xffffu) << k;
        }
        return bits;
    }
    for (int k = 0; k < count; ++k) {
        if (row[x + k] >= (1 << StrokeOneShift)) {
            bits |= std::uint64_t{1} << k;
        }
    }
    return bits;
}

// One part's strokes: the paths of the copies it walks, segment by segment, each segment with
// the join to the next one of its path or a cap where the path ends, into cells of its own.
class PathStroker {
public:
    explicit PathStroker(const StreamedCanvas& canvas) : canvas_(canvas) {}

    void Add(const StreamPiece& piece) {
        std::size_t first = 1; // a later piece starts at the point the one before ended at
        if (piece.copyStart) {
            EndPath();
            hasPoint_ = false;
            first = 0;
        }
        for (std::size_t i = first; i < piece.points.size(); ++i) {
            LineTo(piece.points[i]);
        }
        if (piece.copyEnd) {
            EndPath();
        }
    }

    // Strokes what is still waiting.
    void Flush() {
        if (batch_.empty()) {
            return;
        }
        const PenOnImage& pen = canvas_.pen;
        const StrokeTarget target{cells_.data(), canvas_.cellsWidth, canvas_.height, pen.radius,
                                  pen.thin ? ThinLineShares() : nullptr};
        canvas_.strokeSegments(target, batch_.data(), static_cast<int>(batch_.size()));
        MarkSolid();
        batch_.clear();
    }

    // The cells, one row of cellsWidth per pixel row; empty when nothing was stroked.
    std::vector<std::int16_t>& cells() { return cells_; }

private:
    void LineTo(const TPointE& p) {
        // The offset in pixels of the view is all that needs the long format: from there a
        // double holds the point to far below the picture's unit.
        const double ux = RoundToUnit((static_cast<double>(p.x * canvas_.scale) + canvas_.centreX) *
                                      canvas_.mscale);
        const double uy = RoundToUnit(
            (static_cast<double>(p.y * canvas_.negScale) + canvas_.centreY) * canvas_.mscale);
        if (hasPoint_ && ux == lastX_ && uy == lastY_) {
            return; // a segment of no length adds nothing
        }
        if (hasPoint_) {
            Segment(lastX_, lastY_, ux, uy);
        }
        lastX_ = ux;
        lastY_ = uy;
        hasPoint_ = true;
    }

    void Segment(double ux0, double uy0, double ux1, double uy1) {
        const PenOnImage& pen = canvas_.pen;
        double ax = ux0 * pen.sx;
        double ay = uy0 * pen.sy;
        double bx = ux1 * pen.sx;
        double by = uy1 * pen.sy;
        const double reach = static_cast<double>(pen.radius) + 2;
        const double w = canvas_.width;
        const double h = canvas_.height;
        // NaN fails every comparison and counts as outside.
        if (!(std::max(ax, bx) >= -reach && std::min(ax, bx) <= w + reach &&
              std::max(ay, by) >= -reach && std::min(ay, by) <= h + reach)) {
            EndPath(); // nothing of it shows
            return;
        }
        float fax, fay, fbx, fby;
        const bool near = ax >= -FarMargin && ax <= w + FarMargin && ay >= -FarMargin &&
                          ay <= h + FarMargin && bx >= -FarMargin && bx <= w + FarMargin &&
                          by >= -FarMargin && by <= h + FarMargin;
        bool aCut = false;
        bool bCut = false;
        if (near) {
            // The points as the screen painter's renderer places them.
            fax = static_cast<float>(ux0) * pen.sx;
            fay = static_cast<float>(uy0) * pen.sy;
            fbx = static_cast<float>(ux1) * pen.sx;
            fby = static_cast<float>(uy1) * pen.sy;
        } else {
            if (!CutSegmentToRect(-FarMargin, -FarMargin, w + FarMargin, h + FarMargin, ax, ay, bx,
                                  by, aCut, bCut)) {
                EndPath();
                return;
            }
            fax = static_cast<float>(ax);
            fay = static_cast<float>(ay);
            fbx = static_cast<float>(bx);
            fby = static_cast<float>(by);
        }
        if (aCut) {
            EndPath(); // the path comes back in here
        }
        const float dx = fbx - fax;
        const float dy = fby - fay;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0)) {
            return;
        }
        StrokeSegment s{};
        s.ax = fax;
        s.ay = fay;
        s.bx = fbx;
        s.by = fby;
        s.tx = dx / length;
        s.ty = dy / length;
        s.length = length;
        if (pen.thin) {
            s.thinStretch = 1.0f / std::max(std::fabs(s.tx), std::fabs(s.ty));
            s.thinOpacity = pen.thinOpacity;
        }
        if (hasPending_) {
            // Thin lines meet without joins, as the painter's do.
            if (!pen.thin) {
                JoinToNext(pending_, s.tx, s.ty);
            }
            Push(pending_);
        } else {
            s.startCap = true;
        }
        pending_ = s;
        hasPending_ = true;
        if (bCut) {
            EndPath(); // and leaves here
        }
    }

    // The path ends at the end of the segment waiting for its successor.
    void EndPath() {
        if (hasPending_) {
            pending_.endCap = true;
            Push(pending_);
            hasPending_ = false;
        }
    }

    void Push(const StrokeSegment& s) {
        if (batch_.empty()) {
            left_ = std::min(s.ax, s.bx);
            right_ = std::max(s.ax, s.bx);
            top_ = std::min(s.ay, s.by);
            bottom_ = std::max(s.ay, s.by);
        } else {
            left_ = std::min({left_, s.ax, s.bx});
            right_ = std::max({right_, s.ax, s.bx});
            top_ = std::min({top_, s.ay, s.by});
            bottom_ = std::max({bottom_, s.ay, s.by});
        }
        batch_.push_back(s);
        if (cells_.empty()) {
            cells_.assign(static_cast<std::size_t>(canvas_.cellsWidth) *
                              static_cast<std::size_t>(canvas_.height),
                          0);
        }
        if (batch_.size() >= BatchSegments) {
            Flush();
        }
    }

    // Marks the pixels round the batch just stroked that its part's cells hold whole.
    void MarkSolid() {
        const float reach = canvas_.pen.radius + 2.0f;
        const int x0 = std::max(0, static_cast<int>(std::floor(left_ - reach)));
        const int x1 = std::min(canvas_.width - 1, static_cast<int>(std::ceil(right_ + reach)));
        const int y0 = std::max(0, static_cast<int>(std::floor(top_ - reach)));
        const int y1 = std::min(canvas_.height - 1, static_cast<int>(std::ceil(bottom_ + reach)));
        if (x0 > x1 || y0 > y1) {
            return;
        }
        for (int y = y0; y <= y1; ++y) {
            const std::int16_t* row =
                cells_.data() + static_cast<std::ptrdiff_t>(y) * canvas_.cellsWidth;
            for (int word = x0 / 64; word <= x1 / 64; ++word) {
                const int x = word * 64;
                const std::uint64_t bits = WholeCells(row, x, std::min(64, canvas_.width - x));
                if (bits != 0) {
                    canvas_.solid->Mark(y, word, bits);
                }
            }
        }
    }

    const StreamedCanvas& canvas_;
    std::vector<std::int16_t> cells_;
    std::vector<StrokeSegment> batch_;
    float left_ = 0, right_ = 0, top_ = 0, bottom_ = 0; // the batch's box
    bool hasPoint_ = false;
    double lastX_ = 0, lastY_ = 0; // the path's last point, in picture units
    bool hasPending_ = false;
    StrokeSegment pending_{}; // the path's last segment, waiting to know its join
};

// Bits of the pixels d to the right (left, for d < 0) of those of word w of a row: pixels
// beyond the row read as clear. |d| < 64.
std::uint64_t ShiftedWord(const std::uint64_t* row, std::size_t words, std::size_t w, int d) {
    if (d == 0) {
        return row[w];
    }
    if (d > 0) {
        const std::uint64_t next = w + 1 < words ? row[w + 1] : 0;
        return row[w] >> d | next << (64 - d);
    }
    const std::uint64_t before = w > 0 ? row[w - 1] : 0;
    return row[w] << -d | before >> (64 + d);
}

// The settled pixels of the two parts' cells together: covered, with every pixel within reach
// along either axis (a square round it).
void Settle(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b,
            const StreamedCanvas& canvas, int reach, SettledPixels& settled) {
    const int width = canvas.width;
    const int height = canvas.height;
    settled.width = width;
    settled.height = height;
    settled.wordsPerRow = (width + 63) / 64;
    const auto words = static_cast<std::size_t>(settled.wordsPerRow);
    settled.bits.assign(words * height, 0);
    if (2 * reach + 1 > std::min(width, height) || reach >= 64) {
        return; // nothing so deep inside the image
    }
    std::vector<std::uint64_t> covered(words * height, 0);
    for (int y = 0; y < height; ++y) {
        const std::int16_t* rowA = a.data() + static_cast<std::ptrdiff_t>(y) * canvas.cellsWidth;
        const std::int16_t* rowB =
            b.empty() ? nullptr : b.data() + static_cast<std::ptrdiff_t>(y) * canvas.cellsWidth;
        for (int x = 0; x < width; ++x) {
            const int sum = rowA[x] + (rowB != nullptr ? rowB[x] : 0);
            if (sum >= (1 << StrokeOneShift)) {
                covered[y * words + x / 64] |= std::uint64_t{1} << (x % 64);
            }
        }
    }
    // Along the rows, then down the columns.
    std::vector<std::uint64_t> across(words * height, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint64_t* row = covered.data() + y * words;
        for (std::size_t w = 0; w < words; ++w) {
            std::uint64_t bits = ~std::uint64_t{0};
            for (int d = -reach; d <= reach; ++d) {
                bits &= ShiftedWord(row, words, w, d);
            }
            across[y * words + w] = bits;
        }
    }
    for (int y = reach; y + reach < height; ++y) {
        for (std::size_t w = 0; w < words; ++w) {
            std::uint64_t bits = ~std::uint64_t{0};
            for (int d = -reach; d <= reach; ++d) {
                bits &= across[(y + d) * words + w];
            }
            settled.bits[y * words + w] = bits;
        }
    }
}

} // namespace

bool PaintStreamedCurve(const Generator& g, const DetailView& view, DetailStream stream,
                        const StreamedPicture& picture, QImage& image, const SettledPixels* before,
                        SettledPixels* after) {
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0 || image.depth() != 32 || picture.pictureWidth <= 0 ||
        picture.pictureHeight <= 0) {
        return false;
    }
    const PenOnImage pen(picture, width, height);
    // Where the copy tested lies, the walk takes the view's pixels; the picture's units put the
    // points within half a unit of that, and a picture a little taller or wider than the image
    // in proportion moves them by up to its stretch.
    const double stretch =
        std::max(std::fabs(static_cast<double>(picture.mscale) * pen.sx - 1) * width,
                 std::fabs(static_cast<double>(picture.mscale) * pen.sy - 1) * height);
    const double rounding = 0.5 * std::max(pen.sx, pen.sy);
    SolidPixels solid(width, height, pen.shareReach() + rounding + stretch + 0.01);
    const StreamedCanvas canvas{width,
                                height,
                                std::max(width, 8),
                                pen,
                                view.scale,
                                -view.scale,
                                static_cast<double>(view.centreX),
                                static_cast<double>(view.centreY),
                                static_cast<double>(picture.mscale),
                                &solid,
                                FastestStrokeKernel(width)};
    std::array<PathStroker, 2> strokers{PathStroker(canvas), PathStroker(canvas)};
    stream.solid = picture.passOverCovered ? &solid : nullptr;
    if (before != nullptr && before->width == width && before->height == height) {
        // What a coarser walk left deep inside the curve starts covered.
        std::vector<std::int16_t>& cells = strokers[0].cells();
        cells.assign(static_cast<std::size_t>(canvas.cellsWidth) * height, 0);
        for (int y = 0; y < height; ++y) {
            for (int word = 0; word < before->wordsPerRow; ++word) {
                const std::uint64_t bits =
                    before->bits[static_cast<std::size_t>(y) * before->wordsPerRow + word];
                if (bits == 0) {
                    continue;
                }
                solid.Mark(y, word, bits);
                for (int k = 0; k < 64; ++k) {
                    if ((bits >> k & 1) != 0) {
                        cells[static_cast<std::size_t>(y) * canvas.cellsWidth + word * 64 + k] =
                            1 << StrokeOneShift;
                    }
                }
            }
        }
    }
    stream.piecePoints = StreamedPiecePoints;
    const bool done = StreamForViewInParts(
        g, view, stream, [&](const StreamPiece& piece) { strokers[piece.part].Add(piece); });
    if (!done) {
        return false;
    }
    for (PathStroker& s : strokers) {
        s.Flush();
    }
    std::vector<std::int16_t>& a = strokers[0].cells();
    std::vector<std::int16_t>& b = strokers[1].cells();
    if (a.empty()) {
        a.swap(b);
    }
    if (a.empty()) {
        a.assign(static_cast<std::size_t>(canvas.cellsWidth) * height, 0);
    }
    if (after != nullptr) {
        // A finer walk's chords wander from this one's by up to the disc of a copy this size.
        const auto reach = static_cast<int>(std::ceil(stream.rho * stream.pixelSize));
        Settle(a, b, canvas, std::max(reach, 1), *after);
    }
    const std::int16_t* thinCoverage = pen.thin ? ThinLineCoverage() : nullptr;
    for (int y = 0; y < height; ++y) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * canvas.cellsWidth;
        std::int16_t* rowA = a.data() + at;
        std::int16_t* rowB = b.empty() ? nullptr : b.data() + at;
        if (thinCoverage != nullptr) {
            // Thin lines' sums become coverage once every line is in, as the painter lays them.
            for (int x = 0; x < width; ++x) {
                int sum = rowA[x] + (rowB != nullptr ? rowB[x] : 0);
                rowA[x] = thinCoverage[std::clamp(sum, 0, 32767)];
            }
            rowB = nullptr;
        }
        BlendRow(rowA, rowB, reinterpret_cast<QRgb*>(image.scanLine(y)), width, picture.pen,
                 picture.background);
    }
    return true;
}

} // namespace kelvoran
