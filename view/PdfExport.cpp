/*
 * Paints the picture into an in-memory PDF through QPdfWriter, then writes the file whole. An
 * empty result signals that painting failed.
 */
#include "PdfExport.h"

#include "CurvePicture.h"
#include "ExportFile.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace kelvoran {

QByteArray PdfBytes(const CurvePicture& picture) {
    if (picture.height() <= 0) {
        return {}; // a page needs a height
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Kelvoran"));
        writer.setResolution(96);
        // Picture units count as 96 dpi pixels and page sizes are in points, hence the factor
        // 72/96: 8000 units wide make a 6000-point page. ExactMatch keeps that custom size instead
        // of snapping it to a standard one.
        const QPageSize page(QSize(picture.width(), picture.height()) * 72 / 96,
                             QStringLiteral("Kelvoran"), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return {};
        }
        // 96 dpi device pixels per picture unit, whatever rounding the page size took.
        painter.scale(static_cast<double>(writer.width()) / picture.width(),
                      static_cast<double>(writer.height()) / picture.height());
        picture.paint(painter);
        if (!painter.end()) {
            return {};
        }
    }
    return bytes;
}

bool ExportPdf(const CurvePicture& picture, const QString& path) {
    const QByteArray bytes = PdfBytes(picture);
    // An empty document means the page could not be painted, so no file is written.
    return !bytes.isEmpty() && WriteWholeFile(path, bytes);
}

} // namespace kelvoran
