#pragma once

#include <QString>

#include <span>

namespace kelvoran {

class CurvePicture;

// The pictures as one PDF, a page each in their order, every page laid out as ExportPdf lays
// out its one page. False for an empty list, a picture without height or a failed write.
bool ExportPdfPages(std::span<const CurvePicture> pictures, const QString& path);

} // namespace kelvoran
