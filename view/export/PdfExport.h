#pragma once

#include "PhysicalSize.h"

#include <QByteArray>
#include <QString>

#include <span>

namespace kelvoran {

class ExactCurve;

// The curve as a one-page PDF written directly: the page (MediaBox, in points) has the given
// physical size and the picture's proportions; the content stream, compressed by zlib at its
// fastest level, draws in picture units through one transform: the background, the fill of a
// closed figure (f for non-zero, f* for even-odd) and the line as one stroked path per colour
// run, the coordinates those of the curve itself. Empty for a picture without height, and for a
// curve that is not finite() or a size that is not: no number of the file is ever an infinity
// or NaN.
QByteArray PdfBytes(const ExactCurve& curve, const PhysicalSize& size);
// The curves as one PDF, a page each in their order, every page laid out as PdfBytes lays out
// its one page. Empty for no pages or a page without height.
QByteArray PdfPagesBytes(std::span<const ExactCurve> pages, const PhysicalSize& size);
bool ExportPdf(const ExactCurve& curve, const PhysicalSize& size, const QString& path);

} // namespace kelvoran
