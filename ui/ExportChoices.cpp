/*
 * Maps each export format to its file-name ending and sorts formats into the groups that the
 * dialog and the export plan test for: animations, plotter output, and the formats that may leave
 * out the background.
 */
#include "ExportChoices.h"

namespace kelvoran {

QString ExportSuffix(ExportFormat format) {
    switch (format) {
    case ExportFormat::Png:
        return QStringLiteral("png");
    case ExportFormat::Svg:
    // Both SVG kinds share one ending, so switching between them leaves an .svg name as it is.
    case ExportFormat::PlotterSvg:
        return QStringLiteral("svg");
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Emf:
        return QStringLiteral("emf");
    case ExportFormat::Gif:
        return QStringLiteral("gif");
    case ExportFormat::Webp:
        return QStringLiteral("webp");
    case ExportFormat::Mp4:
        return QStringLiteral("mp4");
    case ExportFormat::Webm:
        return QStringLiteral("webm");
    case ExportFormat::Hpgl:
        return QStringLiteral("hpgl");
    }
    // Reached only with a value outside the enumeration, which gets an empty ending.
    return {};
}

bool IsAnimation(ExportFormat format) {
    return format == ExportFormat::Gif || format == ExportFormat::Webp ||
           format == ExportFormat::Mp4 || format == ExportFormat::Webm;
}

bool IsPlotter(ExportFormat format) {
    return format == ExportFormat::PlotterSvg || format == ExportFormat::Hpgl;
}

bool CanBeTransparent(ExportFormat format) {
    return format == ExportFormat::Png || format == ExportFormat::Svg ||
           format == ExportFormat::Pdf;
}

} // namespace kelvoran
