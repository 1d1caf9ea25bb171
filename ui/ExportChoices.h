#pragma once

#include <QString>

namespace kelvoran {

// Every kind of file the export dialog writes, in the order its list shows them.
enum class ExportFormat { Png, Svg, Pdf, Emf, Gif, Webp, Mp4, Webm, PlotterSvg, Hpgl };
inline constexpr int ExportFormatCount = 10;

// The file name ending of each kind ("png", "svg", ...; the plotter's SVG is an SVG).
QString ExportSuffix(ExportFormat format);
bool IsAnimation(ExportFormat format);
bool IsPlotter(ExportFormat format);
// PNG, SVG and PDF can leave the background out.
bool CanBeTransparent(ExportFormat format);

// What the export dialog asks, and what is remembered of it from one export to the next.
struct ExportChoices {
    ExportFormat format = ExportFormat::Png;
    QString fileName; // a depth range into separate files puts the depth into a "%d" field
    // Size: pixels, or millimetres at a resolution (which gives the pixels).
    bool millimetres = false;
    int widthPixels = 630;
    int heightPixels = 624;
    double widthMm = 180;
    double heightMm = 180;
    int dpi = 300;
    // Depth: the one the window shows, or a range.
    bool depthRange = false;
    int firstDepth = 1;
    int lastDepth = 5;
    // Framing: the window's view at the chosen size, or the curve fitted to it.
    bool fitted = false;
    bool transparent = false;
    // A PDF as a poster over several sheets.
    bool poster = false;
    int posterColumns = 2;
    int posterRows = 2;
    QString paper = QStringLiteral("A4");
    double overlapMm = 10;
    // Animations: growth through the depth range, or a morph at the current depth into another
    // document with the same number of segments and the same rules.
    QString morphDocument;
    int framesPerStep = 24;
    double fps = 24;
    bool loop = true;
    // Plotter files.
    int pens = 1;

    friend bool operator==(const ExportChoices&, const ExportChoices&) = default;
};

} // namespace kelvoran
