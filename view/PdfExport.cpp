#include "PdfExport.h"

#include "CurvePicture.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace kelvoran {

bool ExportPdf(const CurvePicture& picture, const QString& path) {
    if (picture.height() <= 0) {
        return false; // a page needs a height
    }
    {
        QPdfWriter writer(path);
        writer.setCreator(QStringLiteral("Kelvoran"));
        writer.setResolution(96);
        const QPageSize page(QSize(picture.width(), picture.height()) * 72 / 96,
                             QStringLiteral("Kelvoran"), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return false;
        }
        // 96 dpi device pixels per picture unit, whatever rounding the page size took.
        painter.scale(static_cast<double>(writer.width()) / picture.width(),
                      static_cast<double>(writer.height()) / picture.height());
        picture.paint(painter);
        if (!painter.end()) {
            return false;
        }
    }
    return QFile(path).size() > 0;
}

} // namespace kelvoran
