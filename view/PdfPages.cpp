/*
 * Writes several pictures straight to one PDF file, one page each. Every page gets a layout sized
 * from its own picture, with the same units-to-points rule the single-page export uses.
 */
#include "PdfPages.h"

#include "CurvePicture.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace kelvoran {

namespace {

QPageLayout PageFor(const CurvePicture& picture) {
    const QPageSize page(QSize(picture.width(), picture.height()) * 72 / 96,
                         QStringLiteral("Kelvoran"), QPageSize::ExactMatch);
    return QPageLayout(page, QPageLayout::Portrait, QMarginsF());
}

} // namespace

bool ExportPdfPages(std::span<const CurvePicture> pictures, const QString& path) {
    if (pictures.empty()) {
        return false;
    }
    // Every picture is checked before the writer is made for path, so a picture without height
    // ends the export before anything is written.
    for (const CurvePicture& picture : pictures) {
        if (picture.height() <= 0) {
            return false; // a page needs a height
        }
    }
    {
        QPdfWriter writer(path);
        writer.setCreator(QStringLiteral("Kelvoran"));
        writer.setResolution(96);
        // The first layout must be set before painter.begin, which opens the first page.
        writer.setPageLayout(PageFor(pictures.front()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return false;
        }
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const CurvePicture& picture = pictures[i];
            // From the second picture on, the layout is set before newPage, so that the new page
            // takes this picture's size.
            if (i > 0) {
                writer.setPageLayout(PageFor(picture));
                if (!writer.newPage()) {
                    return false;
                }
            }
            // Saving and restoring the painter keeps each page's scale from compounding onto the
            // next page.
            painter.save();
            // 96 dpi device pixels per picture unit, whatever rounding the page size took.
            painter.scale(static_cast<double>(writer.width()) / picture.width(),
                          static_cast<double>(writer.height()) / picture.height());
            picture.paint(painter);
            painter.restore();
        }
        if (!painter.end()) {
            return false;
        }
    }
    // Success is judged by the file at path having any bytes, once the writer's block has closed.
    return QFile(path).size() > 0;
}

} // namespace kelvoran
