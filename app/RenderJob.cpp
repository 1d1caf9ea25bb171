#include "RenderJob.h"

#include "BuildCurve.h"
#include "CurveBuffer.h"
#include "CurvePicture.h"
#include "DetailPicture.h"
#include "DocumentFile.h"
#include "DocumentReader.h"
#include "EmfWriter.h"
#include "Expansion.h"
#include "PdfExport.h"
#include "StageTimer.h"
#include "SvgExport.h"
#include "ViewTransform.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace kelvoran {

namespace {

const char* Reason(LoadError e) {
    switch (e) {
    case LoadError::None:
        return "no error";
    case LoadError::Unreadable:
        return "the file cannot be read";
    case LoadError::BadHeader:
        return "the first line is not \"Kelvoran\"";
    case LoadError::BadCount:
        return "the segment count is outside 1..20";
    case LoadError::NonFinite:
        return "a coordinate is not a finite number";
    case LoadError::ZeroChord:
        return "the first and last points coincide";
    }
    return "unknown error";
}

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

bool WritePoints(std::FILE* f, const Tpolyline& line) {
    for (int i = 0; i <= line.lastPOintNo; ++i) {
        const TPointE& p = line.LinePoints[i];
        std::fprintf(f, "%.21Lg %.21Lg\n", p.x, p.y);
    }
    return std::fflush(f) == 0 && !std::ferror(f);
}

} // namespace

int RunRender(const RenderOptions& o, std::FILE* out, std::FILE* err) {
    StageTimer timer(o.time, err);
    int status = RenderOk;
    auto writeFailed = [&](const std::string& what) {
        std::fprintf(err, "kelvoran-render: cannot write %s\n", what.c_str());
        status = RenderWriteFailed;
    };

    Generator g = DefaultGenerator();
    if (o.document) {
        const LoadResult loaded = LoadDocumentFile(*o.document);
        if (loaded.error != LoadError::None) {
            std::fprintf(err, "kelvoran-render: document refused: %s: %s\n", o.document->c_str(),
                         Reason(loaded.error));
            return RenderRefused;
        }
        g = loaded.generator;
    }
    timer.Report("load");

    auto line = NewCurveBuffer();
    BuildCurve(g, o.depth, *line);
    timer.Report("expand");
    if (line->Perror) {
        std::fprintf(err,
                     "kelvoran-render: warning: the curve at depth %d has %d segments; only the "
                     "first %d points are kept\n",
                     o.depth, CountSegments(g, o.depth), CurveCapacity);
    }

    if (o.saveFile && !SaveDocumentFile(*o.saveFile, g)) {
        writeFailed(*o.saveFile);
    }
    if (o.pointsFile) {
        if (*o.pointsFile == "-") {
            if (!WritePoints(out, *line)) {
                writeFailed("standard output");
            }
        } else {
            std::FILE* f = std::fopen(o.pointsFile->c_str(), "wb");
            const bool ok = f && WritePoints(f, *line);
            if (f && std::fclose(f) != 0) {
                writeFailed(*o.pointsFile);
            } else if (!ok) {
                writeFailed(*o.pointsFile);
            }
        }
    }
    if (o.info) {
        PrintInfo(out, g, *line);
    }

    if (o.WantsPicture()) {
        ViewState view;
        SetPictureSize(view, o.width, o.height);
        ResetViewState(view, o.width, o.height);
        if (o.centre) {
            // The world point at the image's centre, where a re-centring click puts it.
            view.CenterE = PointE(o.centre->first, o.centre->second);
            view.Center = TPoint{std::max(o.width, 0) / 2, std::max(o.height, 0) / 2};
        }
        view.Scale *= o.magnify;
        PictureStyle style;
        style.bgColor = o.bgColor;
        style.PenColor = o.penColor;
        style.penWidthItem = o.penWidthItem;
        style.fit = o.fit;
        timer.Report("view");
        CurvePicture picture;
        if (o.detail) {
            DetailPicture detail =
                BuildDetailPicture(g, o.depth, *line, view, style, o.width, o.height);
            if (detail.curve.fellBack) {
                std::fprintf(err,
                             "kelvoran-render: note: the generator's copies cannot be bounded; "
                             "the detail picture is the curve at depth %d\n",
                             o.depth);
            }
            if (detail.curve.budgetMet) {
                std::fprintf(err,
                             "kelvoran-render: note: the detail curve met its budget of points "
                             "and is drawn coarser\n");
            }
            picture = std::move(detail.picture);
        } else {
            picture = CurvePicture::Build(*line, view, style);
        }
        timer.Report("picture");
        QImage image(o.width, o.height, QImage::Format_RGB32);
        picture.paintOnto(image);
        timer.Report("paint");
        auto path = [](const std::string& s) { return QString::fromLocal8Bit(s.c_str()); };
        if (o.svgFile) {
            if (!ExportSvg(picture, path(*o.svgFile))) {
                writeFailed(*o.svgFile);
            }
            timer.Report("svg");
        }
        if (o.emfFile) {
            if (!ExportEmf(picture, path(*o.emfFile))) {
                writeFailed(*o.emfFile);
            }
            timer.Report("emf");
        }
        if (o.pdfFile) {
            if (!ExportPdf(picture, path(*o.pdfFile))) {
                writeFailed(*o.pdfFile);
            }
            timer.Report("pdf");
        }
        if (o.pngFile) {
            if (!image.save(path(*o.pngFile), "PNG")) {
                writeFailed(*o.pngFile);
            }
            timer.Report("png");
        }
    }
    return status;
}

} // namespace kelvoran
