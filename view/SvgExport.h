#pragma once

#include <QByteArray>
#include <QString>

namespace kelvoran {

class CurvePicture;

// The picture as an SVG document: viewBox 0 0 8000 MetaHeight, 8000 picture units drawn as
// 8000 pixels of a 96 dpi reference (as in the metafile).
QByteArray SvgBytes(const CurvePicture& picture);
bool ExportSvg(const CurvePicture& picture, const QString& path);

} // namespace kelvoran
