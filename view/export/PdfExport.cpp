#include "PdfExport.h"

#include "ExactCurve.h"
#include "ExportFile.h"
#include "TextBuffer.h"

#include <libdeflate.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

namespace kelvoran {

namespace {

// A length in millimetres in points, to 0.0001 point: 254 mm are 720 points, not
// 720.0000000000001.
double MmToPoints(double mm) {
    return std::round(mm / 25.4 * 72 * 10000) / 10000;
}

// Colour components from 0 to 1, as the colour operators take them.
void Components(TextBuffer& out, std::uint32_t bbggrr) {
    for (int shift : {0, 8, 16}) {
        out << static_cast<double>((bbggrr >> shift) & 0xFFu) / 255 << ' ';
    }
}

// Points first..last as a path: a move to the first one and a line to each of the others.
void PathPoints(TextBuffer& out, const std::vector<double>& xy, int first, int last) {
    out.pair(xy[2 * first], ' ', xy[2 * first + 1]);
    out << " m\n";
    for (int i = first + 1; i <= last; ++i) {
        out.pair(xy[2 * i], ' ', xy[2 * i + 1]);
        out << " l\n";
    }
}

// The same path with rounded corners: each quadratic curve as the cubic that is the same curve
// (its control points two thirds of the way from the ends to the quadratic's one), the c
// operator.
void RoundedPath(TextBuffer& out, const ExactCurve& curve, int first, int last) {
    double atX = 0;
    double atY = 0;
    curve.tracePath(
        first, last,
        [&](double x, double y) {
            out.pair(x, ' ', y);
            out << " m\n";
            atX = x;
            atY = y;
        },
        [&](double x, double y) {
            out.pair(x, ' ', y);
            out << " l\n";
            atX = x;
            atY = y;
        },
        [&](double cx, double cy, double x, double y) {
            out.pair(atX + 2 * (cx - atX) / 3, ' ', atY + 2 * (cy - atY) / 3);
            out << ' ';
            out.pair(x + 2 * (cx - x) / 3, ' ', y + 2 * (cy - y) / 3);
            out << ' ';
            out.pair(x, ' ', y);
            out << " c\n";
            atX = x;
            atY = y;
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

std::string ContentStream(const ExactCurve& curve, double widthPt, double heightPt) {
    const PictureStyle& style = curve.style();
    TextBuffer out;
    // A rounded corner writes its cut points and its control point, not one point.
    out.reserve(static_cast<std::size_t>(curve.pointCount()) * (curve.rounded() ? 160 : 40) + 1024);
    // Picture units (y downwards from the top) to the page's points (y upwards from the
    // bottom).
    const double s = widthPt / curve.width();
    out << "q\n" << s << " 0 0 " << -s << " 0 " << heightPt << " cm\n";
    // The background reaches past the picture's right and bottom edges, as in the picture.
    if (!style.transparent) {
        Components(out, style.bgColor);
        out << "rg\n0 0 " << curve.width() + 500 << ' ' << curve.height() + 500 << " re f\n";
    }
    if (curve.filled()) {
        Components(out, style.fillColor);
        out << "rg\n";
        CurvePath(out, curve, 0, curve.pointCount() - 1);
        out << (style.fillRule == FillRule::EvenOdd ? "h f*\n" : "h f\n");
    }
    if (!curve.runs().empty()) {
        // Width 0 is the thinnest line the device draws; round caps and joins.
        out << curve.penWidth() << " w 1 J 1 j\n";
        for (const ColourRun& run : curve.runs()) {
            Components(out, run.color);
            out << "RG\n";
            CurvePath(out, curve, run.first, run.last);
            out << "S\n";
        }
    }
    out << "Q\n";
    return out.allFinite() ? out.take() : std::string();
}

// The content stream as a zlib stream (the PDF's FlateDecode), at libdeflate's fastest level.
std::string Deflate(const std::string& text) {
    struct CompressorDelete {
        void operator()(libdeflate_compressor* c) const noexcept { libdeflate_free_compressor(c); }
    };
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDelete> compressor(
        libdeflate_alloc_compressor(1));
    if (!compressor) {
        return {};
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), text.size());
    std::string packed(bound, '\0');
    const std::size_t length =
        libdeflate_zlib_compress(compressor.get(), text.data(), text.size(), packed.data(), bound);
    if (length == 0) {
        return {};
    }
    packed.resize(length);
    return packed;
}

} // namespace

QByteArray PdfBytes(const ExactCurve& curve, const PhysicalSize& size) {
    return PdfPagesBytes(std::span<const ExactCurve>(&curve, 1), size);
}

QByteArray PdfPagesBytes(std::span<const ExactCurve> pages, const PhysicalSize& size) {
    if (pages.empty()) {
        return {};
    }
    for (const ExactCurve& curve : pages) {
        if (curve.height() <= 0 || !curve.finite()) {
            return {}; // a page needs a height, and numbers a file can hold
        }
    }
    const double widthPt = MmToPoints(size.widthMm);
    const double heightPt = MmToPoints(size.heightMm);
    std::vector<PdfPage> laidOut;
    for (const ExactCurve& curve : pages) {
        laidOut.push_back(PdfPage{widthPt, heightPt, ContentStream(curve, widthPt, heightPt), {}});
        if (laidOut.back().content.empty()) {
            return {};
        }
    }
    return PdfFileBytes(laidOut);
}

std::string PdfPictureContent(const ExactCurve& curve, double widthPt, double heightPt) {
    return curve.finite() && curve.height() > 0 ? ContentStream(curve, widthPt, heightPt)
                                                : std::string();
}

double PdfPoints(double mm) {
    return MmToPoints(mm);
}

QByteArray PdfFileBytes(std::span<const PdfPage> pages) {
    if (pages.empty()) {
        return {};
    }

    // Objects: 1 the catalog, 2 the page tree, 3 the document information, then a page and
    // its content stream for every picture.
    const std::size_t objectCount = 3 + 2 * pages.size();
    std::vector<std::size_t> offsets(objectCount);
    TextBuffer out;
    // The binary comment tells transfer programs the file is not text.
    out << "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    offsets[0] = out.size();
    out << "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    offsets[1] = out.size();
    out << "2 0 obj\n<< /Type /Pages /Kids [";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        out << (i == 0 ? "" : " ") << static_cast<long long>(4 + 2 * i) << " 0 R";
    }
    out << "] /Count " << static_cast<long long>(pages.size()) << " >>\nendobj\n";
    offsets[2] = out.size();
    out << "3 0 obj\n<< /Creator (Kelvoran) /Producer (Kelvoran) >>\nendobj\n";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const long long page = static_cast<long long>(4 + 2 * i);
        const std::string& text = pages[i].content;
        const std::string content = text.empty() ? text : Deflate(text);
        if (content.empty()) {
            return {};
        }
        offsets[3 + 2 * i] = out.size();
        out << page << " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " << pages[i].widthPt
            << ' ' << pages[i].heightPt << "] /Resources << "
            << std::string_view(pages[i].resources) << (pages[i].resources.empty() ? "" : " ")
            << ">> /Contents " << page + 1 << " 0 R >>\nendobj\n";
        offsets[4 + 2 * i] = out.size();
        out << page + 1 << " 0 obj\n<< /Length " << static_cast<long long>(content.size())
            << " /Filter /FlateDecode >>\nstream\n"
            << std::string_view(content) << "\nendstream\nendobj\n";
    }
    const std::size_t xref = out.size();
    out << "xref\n0 " << static_cast<long long>(objectCount + 1) << "\n0000000000 65535 f\r\n";
    for (std::size_t offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offset);
        out << std::string_view(entry);
    }
    out << "trailer\n<< /Size " << static_cast<long long>(objectCount + 1)
        << " /Root 1 0 R /Info 3 0 R >>\nstartxref\n"
        << static_cast<long long>(xref) << "\n%%EOF\n";
    if (!out.allFinite()) {
        return {};
    }
    const std::string_view text = out.view();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool ExportPdf(const ExactCurve& curve, const PhysicalSize& size, const QString& path) {
    const QByteArray bytes = PdfBytes(curve, size);
    return !bytes.isEmpty() && WriteWholeFile(path, bytes);
}

} // namespace kelvoran
