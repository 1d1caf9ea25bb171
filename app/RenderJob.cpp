#include "RenderJob.h"

#include "CurvePicture.h"
#include "DocumentFile.h"
#include "DocumentReader.h"
#include "DocumentWriter.h"
#include "EmfWriter.h"
#include "Expansion.h"
#include "PdfExport.h"
#include "SafeFileWriter.h"
#include "StageTimer.h"
#include "SvgExport.h"
#include "ViewTransform.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace kelvoran {

namespace {

void PrintNumber(std::FILE* f, long double v) {
    if (std::isfinite(v)) {
        std::fprintf(f, "%.21Lg", v);
    } else {
        std::fputs("null", f);
    }
}

void PrintInfo(std::FILE* f, const Generator& g, const Tpolyline& line) {
    std::fprintf(f, "{\"GenNo\": %d, \"counts\": [", g.GenNo);
    for (int d = 1; d <= MaxDepth; ++d) {
        std::fprintf(f, "%s%d", d > 1 ? ", " : "", CountSegments(g, d));
    }
    std::fputs("], \"enabled\": [", f);
    for (int d = 1; d <= MaxDepth; ++d) {
        std::fprintf(f, "%s%s", d > 1 ? ", " : "", DepthEnabled(g, d) ? "true" : "false");
    }
    std::fprintf(f, "], \"lastPOintNo\": %d, \"Perror\": %s, \"box\": [", line.lastPOintNo,
                 line.Perror ? "true" : "false");
    const long double box[] = {line.Lx, line.Ly, line.Hx, line.Hy};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            std::fputs(", ", f);
        }
        PrintNumber(f, box[i]);
    }
    std::fputs("]}\n", f);
}

WriteResult FlushStream(std::FILE* f) {
    if (std::fflush(f) != 0 || std::ferror(f)) {
        return WriteResult{std::string("cannot write: ") + std::strerror(errno)};
    }
    return {};
}

// Standard output is written through the stream, after whatever it already holds, and every
// write is checked.
WriteResult WriteToStream(std::FILE* f, std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        return WriteResult{std::string("cannot write: ") + std::strerror(errno)};
    }
    return FlushStream(f);
}

std::string PointsText(const Tpolyline& line) {
    std::string text;
    char row[128];
    for (int i = 0; i <= line.lastPOintNo; ++i) {
        const TPointE& p = line.LinePoints[i];
        const int n = std::snprintf(row, sizeof row, "%.21Lg %.21Lg\n", p.x, p.y);
        text.append(row, static_cast<std::size_t>(n));
    }
    return text;
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

// The segment count as the warning gives it: the count saturates at SegmentCountLimit, where
// the true count may be any larger number.
std::string SegmentCountText(std::int32_t count) {
    if (count >= SegmentCountLimit) {
        return "more than " + std::to_string(SegmentCountLimit - 1);
    }
    return std::to_string(count);
}

} // namespace

int RunRender(const RenderOptions& o, std::FILE* out, std::FILE* err) {
    StageTimer timer(o.time, err);
    int status = RenderOk;
    // Every output goes through one writer, "-" to standard output; a failure is reported with
    // its reason and makes the status 1, and the outputs after it are still written.
    auto report = [&](const std::string& target, const WriteResult& written) {
        if (!written) {
            std::fprintf(err, "kelvoran-render: cannot write %s: %s\n",
                         target == "-" ? "standard output" : target.c_str(),
                         written.failure.c_str());
            status = RenderWriteFailed;
        }
    };
    auto writeOutput = [&](const std::string& target, std::string_view bytes) {
        report(target, target == "-" ? WriteToStream(out, bytes) : WriteFileSafely(target, bytes));
    };
    // A picture that could not be encoded is reported as well, and no file is touched.
    auto writePicture = [&](const std::string& target, const QByteArray& bytes) {
        if (bytes.isEmpty()) {
            report(target, WriteResult{"the picture could not be encoded"});
            return;
        }
        writeOutput(target,
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    };

    Generator g = DefaultGenerator();
    if (o.document) {
        const LoadResult loaded = LoadDocumentFile(*o.document);
        if (loaded.error != LoadError::None) {
            std::fprintf(err, "kelvoran-render: document refused: %s: %s\n", o.document->c_str(),
                         DescribeLoadError(loaded.error).c_str());
            return RenderRefused;
        }
        g = loaded.generator;
    }
    timer.Report("load");

    auto line = std::make_unique<Tpolyline>();
    BuildCurve(g, o.depth, *line);
    timer.Report("expand");
    if (line->Perror) {
        std::fprintf(err,
                     "kelvoran-render: warning: the curve at depth %d has %s segments; only the "
                     "first %d points are kept\n",
                     o.depth, SegmentCountText(CountSegments(g, o.depth)).c_str(), CurveCapacity);
    }

    if (o.saveFile) {
        writeOutput(*o.saveFile, WriteDocument(g));
    }
    if (o.pointsFile) {
        writeOutput(*o.pointsFile, PointsText(*line));
    }
    if (o.info) {
        PrintInfo(out, g, *line);
        report("-", FlushStream(out));
    }

    if (o.WantsPicture()) {
        ViewState view;
        SetPictureSize(view, o.width, o.height);
        ResetViewState(view, o.width, o.height);
        const PictureStyle style{o.bgColor, o.penColor, o.penWidthItem, o.fit};
        timer.Report("view");
        const CurvePicture picture = CurvePicture::Build(*line, view, style);
        timer.Report("picture");
        QImage image(o.width, o.height, QImage::Format_RGB32);
        picture.paintOnto(image);
        timer.Report("paint");
        if (o.svgFile) {
            writePicture(*o.svgFile, SvgBytes(picture));
            timer.Report("svg");
        }
        if (o.emfFile) {
            writePicture(*o.emfFile, EmfBytes(picture));
            timer.Report("emf");
        }
        if (o.pdfFile) {
            writePicture(*o.pdfFile, PdfBytes(picture));
            timer.Report("pdf");
        }
        if (o.pngFile) {
            writePicture(*o.pngFile, PngBytes(image));
            timer.Report("png");
        }
    }
    return status;
}

} // namespace kelvoran
