#pragma once

#include "CurvePicture.h"
#include "Polyline.h"
#include "ViewTransform.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvoran::picturetest {

// One stroked or filled path of a vector file, read back from its text.
struct ReadPath {
    std::uint32_t color = 0; // 0x00BBGGRR
    std::vector<double> xy;  // x0, y0, x1, y1, ...
};

// Where the picture draws world point p: the view's transform, then the fitting, in long
// double, as the picture does before it rounds.
TPointE PictureUnits(const Tpolyline& line, const ViewState& view, bool fit, TPointE p);

// The buffer's points in picture units, each dropped when it equals the one before.
std::vector<long double> DistinctPictureUnits(const Tpolyline& line, const ViewState& view,
                                              bool fit);

// A closed square of side `side` world units around (0.5, 0), counter-clockwise, each side cut
// into `cuts` equal segments; the last point is the first.
std::unique_ptr<Tpolyline> Square(int cuts, long double side = 0.5L);

// The stroked paths one after the other, each joining point once; checks that consecutive
// paths share their joining point.
std::vector<double> Joined(const std::vector<ReadPath>& paths);

// Each coordinate read back equals the expected one within 1e-9 of its size.
void ExpectSameCoordinates(const std::vector<double>& read,
                           const std::vector<long double>& expected);

// A colour 0x00BBGGRR from 8-bit components.
std::uint32_t Rgb(int r, int g, int b);

} // namespace kelvoran::picturetest
