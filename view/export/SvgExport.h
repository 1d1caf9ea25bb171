#pragma once

#include "PhysicalSize.h"

#include <QByteArray>
#include <QString>

namespace kelvoran {

class ExactCurve;

// The curve as an SVG document written directly: the viewBox is the picture, 0 0 8000
// MetaHeight, and the width and height attributes give its size in millimetres. Then the
// background rectangle, the fill of a closed figure (with its rule) when it has one, and the
// line as one path per colour run (a single path without a gradient), the coordinates those
// of the curve itself in picture units. Empty for a curve that is not finite(): no number of
// the file is ever an infinity or NaN.
QByteArray SvgBytes(const ExactCurve& curve, const PhysicalSize& size);
bool ExportSvg(const ExactCurve& curve, const PhysicalSize& size, const QString& path);

} // namespace kelvoran
