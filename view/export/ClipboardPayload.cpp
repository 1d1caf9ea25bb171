#include "ClipboardPayload.h"

#include "CurvePicture.h"
#include "EmfWriter.h"
#include "ExactCurve.h"
#include "PhysicalSize.h"
#include "PngExport.h"
#include "SvgExport.h"

#include <QImage>
#include <QMimeData>

namespace kelvoran {

QMimeData* MakeClipboardPayload(const CurvePicture& picture, const ExactCurve& curve,
                                QSize imageSize) {
    const PhysicalSize size =
        SizeOfImageAt96Dpi(imageSize.width(), picture.width(), picture.height());
    auto* data = new QMimeData;
    // A curve the SVG cannot hold is left out; the other forms round as the picture does.
    if (const QByteArray svg = SvgBytes(curve, size); !svg.isEmpty()) {
        data->setData(QStringLiteral("image/svg+xml"), svg);
    }
    const QByteArray emf = EmfBytes(picture, size);
    data->setData(QStringLiteral("image/emf"), emf);
    data->setData(QStringLiteral("image/x-emf"), emf);
    if (!imageSize.isEmpty()) {
        const QImage image = picture.toImage(imageSize);
        data->setImageData(image);
        // Other programs ask for PNG: our own writer's, not the slower one Qt would use.
        data->setData(QStringLiteral("image/png"), PngBytes(image));
    }
    return data;
}

} // namespace kelvoran
