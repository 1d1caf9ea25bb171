#pragma once

#include <QString>

namespace kelvoran {

class CurvePicture;

// The picture as a one-page PDF of the picture's proportions, its 8000 units as wide as 8000
// pixels of a 96 dpi device (as in the metafile).
bool ExportPdf(const CurvePicture& picture, const QString& path);

} // namespace kelvoran
