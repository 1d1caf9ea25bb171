#pragma once

#include "CurvePicture.h"
#include "Generator.h"
#include "Polyline.h"
#include "ViewTransform.h"

#include <QImage>

#include <initializer_list>
#include <memory>

namespace kelvoran::picturetest {

// The view ResetView gives an image of this size.
ViewState ResetView(int width, int height);

// A buffer holding exactly these points.
std::unique_ptr<Tpolyline> Line(std::initializer_list<TPointE> points);

// A generator of three segments through (1/3, height) and (2/3, -height), every rule (+1, +1):
// depth 11 gives 177 148 points.
Generator ThreeSegments(long double height = 0.25L);

// The expanded curve of ThreeSegments(height) at depth.
std::unique_ptr<Tpolyline> Curve(int depth, long double height = 0.25L);

// The view after `clicks` zoom-in clicks of the left button at (x, y) on an image of this size.
ViewState ZoomedView(int width, int height, int clicks, int x, int y);

// How far apart two images of the same size are.
struct ImageDifference {
    int pixels = 0;         // all pixels
    int curvePixels = 0;    // pixels not of the background colour in either image
    int over16 = 0;         // pixels where some channel differs by more than 16
    int over32 = 0;         // ... by more than 32
    int over64 = 0;         // ... by more than 64
    double meanOnCurve = 0; // mean of the largest channel difference over the curve pixels
};
ImageDifference Compare(const QImage& a, const QImage& b, QRgb background);

// Pixels drawn in a colour nearer the pen than the background.
QImage InkMask(const QImage& image, QRgb pen, QRgb background);

// The share of a's ink pixels that have ink of b within `reach` pixels.
double InkCoveredBy(const QImage& a, const QImage& b, int reach);

} // namespace kelvoran::picturetest
