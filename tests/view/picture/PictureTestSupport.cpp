/*
 * Helpers for the picture tests: views of a given image size, buffers of given points, the
 * expanded three-segment curve, and image comparisons. ZoomedView replays left-button zoom clicks
 * on a reset view. Compare sums channel differences, while InkMask reduces an image to pen or
 * background pixels and InkCoveredBy measures how much of one mask's ink has ink of the other
 * nearby.
 */
#include "PictureTestSupport.h"

#include "TestGenerators.h"

#include "BuildCurve.h"
#include "Expansion.h"

#include <algorithm>
#include <cstdlib>

namespace kelvoran::picturetest {

ViewState ResetView(int width, int height) {
    ViewState v;
    SetPictureSize(v, width, height);
    ResetViewState(v, width, height);
    return v;
}

std::unique_ptr<Tpolyline> Line(std::initializer_list<TPointE> points) {
    auto line = std::make_unique<Tpolyline>();
    // The buffer is initialised before any point is added.
    line->Init();
    for (const TPointE& p : points) {
        line->add(p);
    }
    return line;
}

Generator ThreeSegments(long double height) {
    return testgen::ThreeSegments(height);
}

std::unique_ptr<Tpolyline> Curve(int depth, long double height) {
    auto line = std::make_unique<Tpolyline>();
    BuildCurve(ThreeSegments(height), depth, *line);
    return line;
}

ViewState ZoomedView(int width, int height, int clicks, int x, int y) {
    ViewState v = ResetView(width, height);
    for (int k = 0; k < clicks; ++k) {
        ZoomAtRelease(v, TPoint{x, y}, MouseButton::Left, 0, width, height);
    }
    return v;
}

// Walks a's size, so b must be at least as large; alpha is masked off before comparing with the
// background.
ImageDifference Compare(const QImage& a, const QImage& b, QRgb background) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    ImageDifference d;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            ++d.pixels;
            // The largest channel difference; (10, 40, 0) against black gives 40, counted in
            // over16 and over32 but not in over64.
            const int diff = std::max({std::abs(qRed(p[col]) - qRed(q[col])),
                                       std::abs(qGreen(p[col]) - qGreen(q[col])),
                                       std::abs(qBlue(p[col]) - qBlue(q[col]))});
            // A pixel is on the curve when either image leaves the background there; the over
            // counts take in every pixel.
            if ((p[col] & 0xFFFFFF) != (background & 0xFFFFFF) ||
                (q[col] & 0xFFFFFF) != (background & 0xFFFFFF)) {
                ++d.curvePixels;
                sum += diff;
            }
            d.over16 += diff > 16;
            d.over32 += diff > 32;
            d.over64 += diff > 64;
        }
    }
    // With no curve pixels the mean is 0.
    d.meanOnCurve = d.curvePixels > 0 ? sum / d.curvePixels : 0;
    return d;
}

QImage InkMask(const QImage& image, QRgb pen, QRgb background) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage mask(rgb.size(), QImage::Format_Grayscale8);
    auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    };
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* m = mask.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            // Ink when the summed channel distance to the pen is the smaller; ties go to the
            // background. With a black pen on white, grey (128, 128, 128) is 384 from black and
            // 381 from white, so it is background.
            m[x] = distance(p[x], pen) < distance(p[x], background) ? 255 : 0;
        }
    }
    return mask;
}

double InkCoveredBy(const QImage& a, const QImage& b, int reach) {
    int ink = 0;
    int covered = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // Reads one byte a pixel, as in InkMask's Grayscale8 masks.
            if (a.constScanLine(y)[x] == 0) {
                continue;
            }
            ++ink;
            bool found = false;
            // Searches a (2·reach + 1)² square clipped at b's edges; reach 1 looks at 3 × 3
            // pixels.
            for (int dy = -reach; dy <= reach && !found; ++dy) {
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    const int u = x + dx;
                    const int v = y + dy;
                    found = u >= 0 && v >= 0 && u < b.width() && v < b.height() &&
                            b.constScanLine(v)[u] != 0;
                }
            }
            covered += found;
        }
    }
    // When a has no ink at all, it counts as fully covered.
    return ink > 0 ? static_cast<double>(covered) / ink : 1.0;
}

} // namespace kelvoran::picturetest
