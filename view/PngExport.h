#pragma once

#include <QSize>
#include <QString>

namespace kelvoran {

class CurvePicture;

// The picture as the curve image shows it, at that image's size.
bool ExportPng(const CurvePicture& picture, QSize size, const QString& path);

} // namespace kelvoran
