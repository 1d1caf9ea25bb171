/*
 * Writes a plotter drawing as HPGL text. Each layer gets its own pen, and each stroke is a pen-up
 * move to its first vertex followed by pen-down moves to the rest. Picture coordinates are scaled
 * to plotter units with y turned upward, and the file ends by lifting the pen and putting it away.
 */
#include "HpglExport.h"

#include "TextBuffer.h"

#include <cmath>

namespace kelvoran {

namespace {

// The most points one PD command carries; plotters' command buffers are small.
constexpr int PointsPerCommand = 32;

} // namespace

QByteArray HpglBytes(const PlotterDrawing& drawing, int pictureWidth, int pictureHeight,
                     const PhysicalSize& size) {
    // The width alone sets the scale, and y uses the same factor. A width of 0 gives a scale of 0,
    // putting every point at the origin instead of dividing by zero.
    const double unitsPerPicture =
        pictureWidth > 0 ? size.widthMm * HpglUnitsPerMm / pictureWidth : 0;
    const std::vector<double>& xy = drawing.vertexXY;
    auto plotterX = [&](int v) { return std::llround(xy[2 * std::size_t(v)] * unitsPerPicture); };
    auto plotterY = [&](int v) {
        // Picture y grows downward and plotter y grows upward, so y is measured from the picture's
        // bottom.
        return std::llround((pictureHeight - xy[2 * std::size_t(v) + 1]) * unitsPerPicture);
    };
    TextBuffer out;
    out << "IN;\n";
    for (std::size_t pen = 0; pen < drawing.layers.size(); ++pen) {
        out << "SP" << static_cast<int>(pen + 1) << ";\n";
        for (const Stroke& stroke : drawing.layers[pen].strokes) {
            long long x = plotterX(stroke.vertices.front());
            long long y = plotterY(stroke.vertices.front());
            out << "PU" << x << ',' << y << ";\n";
            int inCommand = 0;
            for (std::size_t k = 1; k < stroke.vertices.size(); ++k) {
                const long long nx = plotterX(stroke.vertices[k]);
                const long long ny = plotterY(stroke.vertices[k]);
                // A vertex that rounds to the plotter point already reached is skipped, so no
                // zero-length step is sent.
                if (nx == x && ny == y) {
                    continue;
                }
                x = nx;
                y = ny;
                out << (inCommand == 0 ? "PD" : ",") << x << ',' << y;
                if (++inCommand == PointsPerCommand) {
                    out << ";\n";
                    inCommand = 0;
                }
            }
            if (inCommand > 0) {
                out << ";\n";
            }
        }
    }
    out << "PU;\nSP0;\n";
    const std::string_view text = out.view();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace kelvoran
