/*
 * Builds the clipboard's data: SVG, one EMF byte array under two MIME type names, and a bitmap
 * when a size is given.
 */
#include "ClipboardPayload.h"

#include "CurvePicture.h"
#include "EmfWriter.h"
#include "SvgExport.h"

#include <QMimeData>

namespace kelvoran {

QMimeData* MakeClipboardPayload(const CurvePicture& picture, QSize imageSize) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/svg+xml"), SvgBytes(picture));
    const QByteArray emf = EmfBytes(picture);
    data->setData(QStringLiteral("image/emf"), emf);
    data->setData(QStringLiteral("image/x-emf"), emf);
    // An empty size skips the bitmap, so only the vector formats are offered.
    if (!imageSize.isEmpty()) {
        data->setImageData(picture.toImage(imageSize));
    }
    return data;
}

} // namespace kelvoran
