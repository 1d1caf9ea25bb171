/*
 * Writes the plotter drawing as SVG, with one layer group per entry of drawing.layers, each
 * holding one path per stroke. The path coordinates are read from vertexXY through each stroke's
 * vertex indices. PenLayerColour picks each layer's stroke colour. It is either the plain pen
 * colour or a blend from PenColor to penEndColor, sampled at the middle of the pen's share. With
 * no layers, only the svg element and its title are written, and PenLayerColour is never called,
 * so its division by pens is never reached with zero.
 */
#include "PlotterSvg.h"

#include "CurvePicture.h"
#include "TextBuffer.h"

#include <cmath>

namespace kelvoran {

std::uint32_t PenLayerColour(const PictureStyle& style, int pen, int pens) {
    if (!style.gradient) {
        // The mask drops the top byte, so only the 0x00BBGGRR channels are kept.
        return style.PenColor & 0x00FFFFFFu;
    }
    // The middle of the pen's share: with 4 pens, pen 0 gets t = 0.125 and pen 3 gets t = 0.875,
    // so neither end colour is met exactly.
    const double t = (pen + 0.5) / pens;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = static_cast<double>((style.PenColor >> shift) & 0xFFu);
        const double b = static_cast<double>((style.penEndColor >> shift) & 0xFFu);
        // Each channel is blended separately and rounded, so a blend from 0 to 255 at t = 0.125
        // gives 31.875, which becomes 32.
        out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

QByteArray PlotterSvgBytes(const PlotterDrawing& drawing, const PictureStyle& style,
                           int pictureWidth, int pictureHeight, const PhysicalSize& size) {
    TextBuffer out;
    out.reserve(drawing.vertexXY.size() * 20 + 1024);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" "
           "width=\""
        << size.widthMm << "mm\" height=\"" << size.heightMm << "mm\" viewBox=\"0 0 "
        << pictureWidth << ' ' << pictureHeight << "\">\n<title>Kelvoran</title>\n";
    // Width 0, the thinnest line, is one picture unit here: a plotter's line is its pen's.
    const int width = style.penWidthItem == 0 ? 1 : style.penWidthItem * 10;
    const int pens = static_cast<int>(drawing.layers.size());
    const std::vector<double>& xy = drawing.vertexXY;
    for (int pen = 0; pen < pens; ++pen) {
        const std::string colour = WebColor(PenLayerColour(style, pen, pens));
        out << "<g inkscape:groupmode=\"layer\" inkscape:label=\"" << pen + 1 << ' ' << colour
            << "\" id=\"pen" << pen + 1 << "\" fill=\"none\" stroke=\"" << colour
            << "\" stroke-width=\"" << width
            << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
        // Vertex v's coordinates are the pair xy[2v] and xy[2v + 1].
        for (const Stroke& stroke : drawing.layers[pen].strokes) {
            out << "<path fill=\"none\" d=\"M";
            int k = 0;
            for (int v : stroke.vertices) {
                out.pair(xy[2 * static_cast<std::size_t>(v)], ',',
                         xy[2 * static_cast<std::size_t>(v) + 1]);
                // A newline follows every eighth point and a space follows the others, so each
                // point ends with whitespace, which path data allows before the closing quote.
                out << (++k % 8 == 0 ? '\n' : ' ');
            }
            out << "\"/>\n";
        }
        out << "</g>\n";
    }
    out << "</svg>\n";
    const std::string_view text = out.view();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace kelvoran
