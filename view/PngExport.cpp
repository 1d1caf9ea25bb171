/*
 * Renders the picture into an image of the given size and encodes it as PNG in memory, then writes
 * the file whole. An empty size or a failed encoding writes nothing.
 */
#include "PngExport.h"

#include "CurvePicture.h"
#include "ExportFile.h"

#include <QBuffer>
#include <QImage>

namespace kelvoran {

bool ExportPng(const CurvePicture& picture, QSize size, const QString& path) {
    if (size.isEmpty()) {
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.toImage(size).save(&buffer, "PNG")) {
        return false;
    }
    return WriteWholeFile(path, bytes);
}

} // namespace kelvoran
