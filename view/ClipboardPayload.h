#pragma once

#include <QSize>

class QMimeData;

namespace kelvoran {

class CurvePicture;

// What the copy button puts on the clipboard: the picture as SVG (image/svg+xml), as an
// enhanced metafile (image/emf and image/x-emf), and as the image the curve image shows, of
// imageSize. The caller owns the result.
QMimeData* MakeClipboardPayload(const CurvePicture& picture, QSize imageSize);

} // namespace kelvoran
