/*
 * Paints the picture through QSvgGenerator into an in-memory buffer, then writes the file whole.
 */
#include "SvgExport.h"

#include "CurvePicture.h"
#include "ExportFile.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace kelvoran {

QByteArray SvgBytes(const CurvePicture& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(96);
    // Size and viewBox both equal the picture's size, so one picture unit is one SVG pixel at the
    // 96 dpi resolution.
    generator.setSize(picture.size());
    generator.setViewBox(QRect(QPoint(0, 0), picture.size()));
    generator.setTitle(QStringLiteral("Kelvoran"));
    QPainter painter;
    // If the painter cannot start, an empty array is returned, and the export treats that as
    // failure.
    if (!painter.begin(&generator)) {
        return {};
    }
    picture.paint(painter);
    painter.end();
    return bytes;
}

bool ExportSvg(const CurvePicture& picture, const QString& path) {
    const QByteArray bytes = SvgBytes(picture);
    // An empty document counts as failure, and no file is written.
    return !bytes.isEmpty() && WriteWholeFile(path, bytes);
}

} // namespace kelvoran
