#pragma once

#include "PhysicalSize.h"

#include <QByteArray>
#include <QString>

#include <span>
#include <string>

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

// The pieces the pages above are made of, for pages laid out otherwise (posters): the content
// stream that draws the curve as a picture widthPt x heightPt points with its lower left corner
// at the origin (empty for a curve that is not finite or has no height), a length in
// millimetres in points as the page sizes round it, and a file of pages given by their size,
// their uncompressed content and the entries of their resource dictionary.
struct PdfPage {
    double widthPt = 0;
    double heightPt = 0;
    std::string content;
    std::string resources; // e.g. "/Font << /F1 ... >>"; empty for none
};
std::string PdfPictureContent(const ExactCurve& curve, double widthPt, double heightPt);
double PdfPoints(double mm);
QByteArray PdfFileBytes(std::span<const PdfPage> pages);

} // namespace kelvoran
