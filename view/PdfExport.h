#pragma once

#include <QByteArray>
#include <QString>

namespace kelvoran {

class CurvePicture;

// The picture as a one-page PDF of the picture's proportions, its 8000 units as wide as 8000
// pixels of a 96 dpi device (as in the metafile). Empty when the page cannot be painted.
QByteArray PdfBytes(const CurvePicture& picture);
bool ExportPdf(const CurvePicture& picture, const QString& path);

} // namespace kelvoran
