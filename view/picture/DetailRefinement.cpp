#include "DetailRefinement.h"

#include "Colors.h"

#include <algorithm>
#include <cstdint>

namespace kelvoran {

namespace {

// Points in a piece: large enough that painting a piece costs more than blending the whole
// image once more, small enough that the pixels they make solid soon spare the walk the copies
// that fall on them.
constexpr std::size_t RefinementPiecePoints = 1 << 16;

// The pen over the background at coverage a/255, rounded as the screen painter rounds.
QRgb Blend(QRgb pen, QRgb background, unsigned a) {
    auto mix = [a](int s, int d) {
        unsigned t = static_cast<unsigned>(s) * a + static_cast<unsigned>(d) * (255 - a);
        t = (t + (t >> 8) + 0x80) >> 8;
        return static_cast<int>(t);
    };
    return qRgb(mix(qRed(pen), qRed(background)), mix(qGreen(pen), qGreen(background)),
                mix(qBlue(pen), qBlue(background)));
}

} // namespace

std::vector<long double> DetailRefinement::Steps() const {
    std::vector<long double> steps;
    if (budgetedPixelSize > 2 * FirstRefinementPixelSize) {
        steps.push_back(FirstRefinementPixelSize);
    }
    if (budgetedPixelSize > RefinedPixelSize) {
        steps.push_back(RefinedPixelSize);
    }
    return steps;
}

QImage RefineDetailImage(const DetailRefinement& r, long double pixelSize,
                         const std::atomic<bool>* cancel) {
    if (r.width <= 0 || r.height <= 0) {
        return {};
    }
    // Coverage alone: white on black, one colour and no fill.
    PictureStyle coverageStyle = r.style;
    coverageStyle.bgColor = 0x000000;
    coverageStyle.PenColor = 0xFFFFFF;
    coverageStyle.gradient = false;
    coverageStyle.fill = false;
    coverageStyle.fit = false;

    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(r.width) * r.height, 0);
    SolidPixels solid;
    solid.width = r.width;
    solid.height = r.height;
    solid.reach = r.margin;
    const int tilesX = solid.tilesX();
    const int tilesY = solid.tilesY();
    // Per tile, whether a pixel of it is not solid yet; then summed over the rectangle above
    // and left of each tile corner.
    std::vector<std::uint8_t> tileOpen(static_cast<std::size_t>(tilesX) * tilesY);
    const auto stride = static_cast<std::size_t>(tilesX) + 1;
    std::vector<std::uint32_t> open(stride * (static_cast<std::size_t>(tilesY) + 1), 0);
    QImage piece(r.width, r.height, QImage::Format_RGB32);
    DetailCurve curve;
    DetailStream stream;
    stream.rho = r.rho;
    stream.pixelSize = pixelSize;
    stream.margin = r.margin;
    stream.piecePoints = RefinementPiecePoints;
    stream.cancel = cancel;
    stream.solid = &solid;
    const bool done =
        StreamForView(r.generator, r.detailView, stream, [&](std::span<const TPointE> points) {
            curve.offsets.assign(points.begin(), points.end());
            CurvePicture::BuildDetail(curve, r.detailView, r.view, coverageStyle).paintOnto(piece);
            std::fill(tileOpen.begin(), tileOpen.end(), 0);
            for (int y = 0; y < r.height; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(piece.constScanLine(y));
                std::uint8_t* out = coverage.data() + static_cast<std::size_t>(y) * r.width;
                std::uint8_t* tiles =
                    tileOpen.data() + static_cast<std::size_t>(y >> solid.tileShift) * tilesX;
                for (int x = 0; x < r.width; ++x) {
                    out[x] = std::max(out[x], static_cast<std::uint8_t>(qGreen(row[x])));
                    tiles[x >> solid.tileShift] |= out[x] < 255 ? 1 : 0;
                }
            }
            for (int j = 0; j < tilesY; ++j) {
                const std::uint32_t* above = open.data() + static_cast<std::size_t>(j) * stride;
                std::uint32_t* sums = open.data() + static_cast<std::size_t>(j + 1) * stride;
                const std::uint8_t* tiles = tileOpen.data() + static_cast<std::size_t>(j) * tilesX;
                std::uint32_t rowOpen = 0;
                for (int i = 0; i < tilesX; ++i) {
                    rowOpen += tiles[i];
                    sums[i + 1] = above[i + 1] + rowOpen;
                }
            }
            solid.open = open.data();
        });
    if (!done) {
        return {};
    }
    const QRgb pen = ToQColor(r.style.PenColor).rgb();
    const QRgb background = ToQColor(r.style.bgColor).rgb();
    QImage image(r.width, r.height, QImage::Format_RGB32);
    for (int y = 0; y < r.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* in = coverage.data() + static_cast<std::size_t>(y) * r.width;
        for (int x = 0; x < r.width; ++x) {
            row[x] = Blend(pen, background, in[x]);
        }
    }
    return image;
}

} // namespace kelvoran
