#pragma once

#include <QSize>

class QMimeData;

namespace kelvoran {

class CurvePicture;
class ExactCurve;

// What the copy button puts on the clipboard: the curve as SVG (image/svg+xml, from the exact
// curve), the picture as an enhanced metafile (image/emf and image/x-emf), and the image the
// curve image shows, of imageSize. The vector pictures are as large as that image on a 96 dpi
// screen. The caller owns the result.
QMimeData* MakeClipboardPayload(const CurvePicture& picture, const ExactCurve& curve,
                                QSize imageSize);

} // namespace kelvoran
