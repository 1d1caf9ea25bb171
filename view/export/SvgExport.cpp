#include "SvgExport.h"

#include "ExactCurve.h"
#include "ExportFile.h"
#include "TextBuffer.h"

namespace kelvoran {

namespace {

// Points first..last as path data after a move to the first one, eight points a line.
void PathPoints(TextBuffer& out, const std::vector<double>& xy, int first, int last) {
    out << 'M';
    for (int i = first; i <= last; ++i) {
        out.pair(xy[2 * i], ',', xy[2 * i + 1]);
        out << ((i - first) % 8 == 7 ? '\n' : ' ');
    }
}

// The same path with rounded corners: lines (L) and quadratic curves (Q) after the move, eight
// steps a line.
void RoundedPath(TextBuffer& out, const ExactCurve& curve, int first, int last) {
    int steps = 0;
    const auto next = [&] { out << (++steps % 8 == 0 ? '\n' : ' '); };
    curve.tracePath(
        first, last,
        [&](double x, double y) {
            out << 'M';
            out.pair(x, ',', y);
            next();
        },
        [&](double x, double y) {
            out << 'L';
            out.pair(x, ',', y);
            next();
        },
        [&](double cx, double cy, double x, double y) {
            out << 'Q';
            out.pair(cx, ',', cy);
            out << ' ';
            out.pair(x, ',', y);
            next();
        });
}

// The path of kept points first..last, rounded where the curve's corners are.
void CurvePath(TextBuffer& out, const ExactCurve& curve, int first, int last) {
    if (curve.rounded()) {
        RoundedPath(out, curve, first, last);
    } else {
        PathPoints(out, curve.xy(), first, last);
    }
}

} // namespace

QByteArray SvgBytes(const ExactCurve& curve, const PhysicalSize& size) {
    if (!curve.finite()) {
        return {};
    }
    const PictureStyle& style = curve.style();
    TextBuffer out;
    // A rounded corner writes its cut points and its control point, not one point.
    out.reserve(static_cast<std::size_t>(curve.pointCount()) * (curve.rounded() ? 120 : 40) + 1024);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << size.widthMm
        << "mm\" height=\"" << size.heightMm << "mm\" viewBox=\"0 0 " << curve.width() << ' '
        << curve.height() << "\">\n<title>Kelvoran</title>\n";
    // The background reaches past the picture's right and bottom edges, as in the picture.
    if (!style.transparent) {
        out << "<rect x=\"0\" y=\"0\" width=\"" << curve.width() + 500 << "\" height=\""
            << curve.height() + 500 << "\" fill=\"" << WebColor(style.bgColor) << "\"/>\n";
    }
    if (curve.filled()) {
        out << "<path fill=\"" << WebColor(style.fillColor) << "\" fill-rule=\""
            << (style.fillRule == FillRule::EvenOdd ? "evenodd" : "nonzero")
            << "\" stroke=\"none\" d=\"";
        CurvePath(out, curve, 0, curve.pointCount() - 1);
        out << "Z\"/>\n";
    }
    if (!curve.runs().empty()) {
        out << "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        // Width 0 is the thinnest line the reader draws: one device pixel, whatever the zoom
        // (the effect is not inherited, so every path carries it).
        const bool thinnest = curve.penWidth() == 0;
        out << " stroke-width=\"" << (thinnest ? 1 : curve.penWidth()) << "\">\n";
        for (const ColourRun& run : curve.runs()) {
            out << "<path stroke=\"" << WebColor(run.color) << '"';
            if (thinnest) {
                out << " vector-effect=\"non-scaling-stroke\"";
            }
            out << " d=\"";
            CurvePath(out, curve, run.first, run.last);
            out << "\"/>\n";
        }
        out << "</g>\n";
    }
    out << "</svg>\n";
    if (!out.allFinite()) {
        return {};
    }
    const std::string_view text = out.view();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool ExportSvg(const ExactCurve& curve, const PhysicalSize& size, const QString& path) {
    const QByteArray bytes = SvgBytes(curve, size);
    return !bytes.isEmpty() && WriteWholeFile(path, bytes);
}

} // namespace kelvoran
