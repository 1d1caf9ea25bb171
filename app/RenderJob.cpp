#include "RenderJob.h"

#include "AnimationJob.h"
#include "BackgroundMatte.h"
#include "BuildCurve.h"
#include "CurveCode.h"
#include "CurvePicture.h"
#include "DocumentFile.h"
#include "DocumentReader.h"
#include "DocumentWriter.h"
#include "EmfWriter.h"
#include "ExactCurve.h"
#include "Expansion.h"
#include "FigureCurves.h"
#include "FrameName.h"
#include "Initiator.h"
#include "LoadErrorText.h"
#include "MessageText.h"
#include "PdfExport.h"
#include "PhysicalSize.h"
#include "PlotterJob.h"
#include "PngExport.h"
#include "PosterPdf.h"
#include "RenderMonitor.h"
#include "SafeFileWriter.h"
#include "ShownPicture.h"
#include "SimilarityDimension.h"
#include "StageTimer.h"
#include "SvgExport.h"
#include "ViewTransform.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvoran {

namespace {

void PrintNumber(std::FILE* f, long double v) {
    if (std::isfinite(v)) {
        std::fprintf(f, "%.21Lg", v);
    } else {
        std::fputs("null", f);
    }
}

void PrintInfo(std::FILE* f, const Generator& g, const FigureSettings& figure,
               const DocumentLook& look, const Tpolyline& line, const std::string& moreMembers) {
    std::fprintf(f, "{\"GenNo\": %d, \"counts\": [", g.GenNo);
    for (int d = 1; d <= MaxDepth; ++d) {
        std::fprintf(f, "%s%d", d > 1 ? ", " : "", CountSegments(g, d));
    }
    std::fputs("], \"enabled\": [", f);
    for (int d = 1; d <= MaxDepth; ++d) {
        std::fprintf(f, "%s%s", d > 1 ? ", " : "",
                     FigureDepthEnabled(g, figure, d) ? "true" : "false");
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
    // The similarity dimension as the window shows it; null where it has no finite value.
    const DimensionResult dimension = SimilarityDimension(g);
    // The curve code; it holds only letters, digits and "-._~:", nothing JSON must escape.
    std::fprintf(f,
                 "], \"code\": \"%s\", \"dimension\": ", EncodeCurveCode(g, figure, look).c_str());
    PrintNumber(f, dimension.finite ? dimension.value : NAN);
    std::fputs(moreMembers.c_str(), f);
    std::fputs("}\n", f);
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

// The figure's segment count as the warning gives it: the count of one side saturates at
// SegmentCountLimit, where the true count may be any larger number.
std::string SegmentCountText(std::int32_t perSide, int sides) {
    if (perSide >= SegmentCountLimit) {
        return "more than " + std::to_string(std::int64_t{sides} * (SegmentCountLimit - 1));
    }
    return std::to_string(std::int64_t{sides} * perSide);
}

// Why an SVG or PDF of the curve came out empty.
const char* VectorRefusal(const ExactCurve& curve) {
    return curve.finite() ? "the picture could not be encoded" : NonFiniteCurveReason;
}

// Why an image of this size could not be made.
std::string NotEnoughMemoryFor(int width, int height) {
    const double gib = 4.0 * width * height / (1024.0 * 1024 * 1024);
    char text[160];
    std::snprintf(text, sizeof text, "not enough memory for a %dx%d image (%.1f GiB)", width,
                  height, gib);
    return text;
}

// The picture of one depth and the files it goes to; a run over successive depths writes every
// frame through here, so a frame is exactly the picture a single render makes.
struct PictureFiles {
    std::optional<std::string> svg, emf, pdf, png, hpgl;
};

// The whole job but for where its files go (write) and its steps' report (monitor, or none).
int RenderSteps(const RenderOptions& o, std::FILE* out, std::FILE* err,
                const RenderMonitor* monitor, const OutputWrite& write) {
    StageTimer timer(o.time, err);
    int status = RenderOk;
    // Every output goes through one writer, "-" to standard output; a failure is reported with
    // its reason and makes the status 1, and the outputs after it are still written.
    auto report = [&](const std::string& target, const WriteResult& written) {
        if (!written) {
            std::fprintf(err, "kelvoran-render: cannot write %s: %s\n",
                         target == "-" ? "standard output" : TextForMessage(target).c_str(),
                         written.failure.c_str());
            status = RenderWriteFailed;
        }
    };
    auto writeOutput = [&](const std::string& target, std::string_view bytes) {
        report(target, target == "-" ? WriteToStream(out, bytes) : write(target, bytes));
    };
    // A picture that could not be encoded is reported as well, and no file is touched.
    auto writeBytes = [&](const std::string& target, const QByteArray& bytes,
                          const char* whyEmpty = "the picture could not be encoded") {
        if (bytes.isEmpty()) {
            report(target, WriteResult{whyEmpty});
            return;
        }
        writeOutput(target,
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    };

    Generator g = DefaultGenerator();
    FigureSettings figure;
    DocumentLook documentLook;
    // A document that loads gives the generator, the figure and the look; one that does not is
    // refused, with where it came from (a file's name) in front of the reason.
    auto takeDocument = [&](const LoadResult& loaded, const std::string& source) {
        if (loaded.error != LoadError::None) {
            std::fprintf(err, "kelvoran-render: document refused: %s%s%s%s\n", source.c_str(),
                         DescribeLoadError(loaded.error).c_str(), loaded.detail.empty() ? "" : ": ",
                         loaded.detail.c_str());
            return false;
        }
        g = loaded.generator;
        figure = loaded.figure;
        documentLook = loaded.look;
        return true;
    };
    if (o.document &&
        !takeDocument(LoadDocumentFile(*o.document), TextForMessage(*o.document) + ": ")) {
        return RenderRefused;
    }
    // The document the window holds, as its save would write it.
    if (o.documentText && !takeDocument(ParseDocument(*o.documentText), std::string())) {
        return RenderRefused;
    }
    if (o.code) {
        const CurveCodeResult decoded = DecodeCurveCode(*o.code);
        if (decoded.error != CurveCodeError::None) {
            std::fprintf(err, "kelvoran-render: code refused: %s\n",
                         TextForMessage(decoded.reason).c_str());
            return RenderRefused;
        }
        g = decoded.generator;
        figure = decoded.figure;
        documentLook = decoded.look;
    }
    const DocumentLook look = o.LookOver(documentLook);
    o.figure.ApplyTo(figure);
    timer.Report("load");

    // The figures are built when something needs them: the points, the information, a picture
    // of the figure at its depth, or a detail picture that is fitted or falls back to its depth.
    FigureCurves curves;
    int warnedDepth = -1; // the depth whose truncated curve has been warned about
    auto warnIfTruncated = [&](const Tpolyline& line, int depth) {
        if (!line.Perror || warnedDepth == depth) {
            return;
        }
        warnedDepth = depth;
        std::fprintf(err,
                     "kelvoran-render: warning: the curve at depth %d has %s segments; only "
                     "the first %d points are kept\n",
                     depth,
                     SegmentCountText(CountSegments(g, depth), InitiatorSideCount(figure)).c_str(),
                     CurveCapacity);
    };
    auto build = [&](int depth) -> const Tpolyline& {
        const Tpolyline& line = curves.At(g, figure, depth);
        timer.Report("expand");
        warnIfTruncated(line, depth);
        return line;
    };

    ViewState view;
    SetPictureSize(view, o.width, o.height);
    ResetViewState(view, o.width, o.height);
    if (o.centre) {
        // The world point at the image's centre, where a re-centring click puts it.
        view.CenterE = PointE(o.centre->first, o.centre->second);
        view.Center = TPoint{std::max(o.width, 0) / 2, std::max(o.height, 0) / 2};
    }
    view.Scale *= o.magnify;
    if (o.penEndColor) {
        figure.gradient = true;
        figure.penEndColor = *o.penEndColor;
    }
    // Every picture is asked for alike; only the depth changes from one to the next.
    PictureRequest baseRequest;
    baseRequest.generator = g;
    baseRequest.figure = figure;
    baseRequest.look =
        PictureLook{look.backgroundColor, look.penColor, look.penWidthItem, o.transparent};
    baseRequest.view = view;
    baseRequest.fit = o.fit;
    baseRequest.width = o.width;
    baseRequest.height = o.height;
    baseRequest.detail = o.detail;
    baseRequest.refine = !o.quick;
    baseRequest.faintPrevious = o.figure.faintPrevious;
    baseRequest.curves = &curves;
    const PictureStyle style = StyleOf(baseRequest);
    PlotterJob plotter(o);

    // The EMF is the picture at the image's size on a 96 dpi screen; the SVG and PDF carry the
    // curve's own coordinates, at --mm millimetres wide when given.
    auto atScreen = [&](const CurvePicture& picture) {
        return SizeOfImageAt96Dpi(o.width, picture.width(), picture.height());
    };
    auto onPaper = [&](const CurvePicture& picture) {
        return o.widthMm ? SizeForWidthMm(*o.widthMm, picture.width(), picture.height())
                         : atScreen(picture);
    };
    // Builds the picture of one depth as the window shows it, writes it to the files given and
    // returns the exact curve when a PDF page is wanted of it.
    auto writePicture = [&](const PictureFiles& files, int depth) -> std::optional<ExactCurve> {
        timer.Report("view");
        PictureRequest request = baseRequest;
        request.depth = depth;
        const ShownPicture shown = BuildShownPicture(request);
        if (shown.figure != nullptr) {
            warnIfTruncated(*shown.figure, depth);
        }
        if (shown.Has(PictureNote::DrawnAtDepth)) {
            std::fprintf(err,
                         "kelvoran-render: note: the generator's copies cannot be bounded; "
                         "the detail picture is the curve at depth %d\n",
                         depth);
        }
        const bool plotted = plotter.on() && (files.svg || files.hpgl);
        const bool vectors = files.svg || files.pdf || files.emf || o.pdfFile || plotted;
        if (shown.Has(PictureNote::DrawnCoarser) && (shown.refined.isNull() || vectors)) {
            // The sharp picture is an image; the vector files keep the budgeted curve.
            std::fprintf(err,
                         "kelvoran-render: note: the detail curve met its budget of points "
                         "or of drawing and is drawn coarser%s\n",
                         shown.refined.isNull() ? "" : " in the vector files");
        }
        timer.Report("picture");
        std::optional<ExactCurve> exact;
        if (files.svg || files.pdf || o.pdfFile || plotted) {
            exact = shown.exactCurve();
        }
        timer.Report("exact");
        if (plotted && !plotter.drawn()) {
            plotter.Draw(*exact);
            timer.Report("plotter");
        }
        const CurvePicture& picture = shown.picture;
        // Only the PNG is painted: the vector files need no image, whatever its size.
        QImage image;
        if (files.png && o.transparent) {
            // The same picture on black and on white: where they differ, the background
            // shows through, and by how much.
            image = PaintWithoutBackground(request);
            if (image.isNull()) {
                report(*files.png, WriteResult{NotEnoughMemoryFor(o.width, o.height)});
            }
            timer.Report("paint");
        } else if (files.png) {
            image = QImage(o.width, o.height, QImage::Format_RGB32);
            if (image.isNull()) {
                report(*files.png, WriteResult{NotEnoughMemoryFor(o.width, o.height)});
            } else {
                shown.paintOnto(image);
            }
            timer.Report("paint");
        }
        if (files.svg) {
            // The plotter's drawing comes from the same exact curve, so it is refused with it.
            writeBytes(*files.svg,
                       plotted && exact->finite() ? plotter.Svg()
                                                  : SvgBytes(*exact, onPaper(picture)),
                       VectorRefusal(*exact));
            timer.Report("svg");
        }
        if (files.emf) {
            writeBytes(*files.emf, EmfBytes(picture, atScreen(picture)));
            timer.Report("emf");
        }
        if (files.pdf && o.tiles) {
            PosterOptions poster{o.tiles->first, o.tiles->second, *PaperNamed(o.paper),
                                 o.overlapMm};
            const double width =
                o.widthMm ? *o.widthMm
                          : LargestPosterWidthMm(poster, static_cast<double>(picture.height()) /
                                                             std::max(picture.width(), 1));
            std::string why;
            const QByteArray bytes = PosterPdfBytes(
                *exact, SizeForWidthMm(width, picture.width(), picture.height()), poster, why);
            writeBytes(*files.pdf, bytes, why.c_str());
            timer.Report("pdf");
        } else if (files.pdf) {
            writeBytes(*files.pdf, PdfBytes(*exact, onPaper(picture)), VectorRefusal(*exact));
            timer.Report("pdf");
        }
        if (files.png && !image.isNull()) {
            writeBytes(*files.png, PngBytes(image));
            timer.Report("png");
        }
        if (files.hpgl) {
            writeBytes(*files.hpgl, exact->finite() ? plotter.Hpgl() : QByteArray(),
                       VectorRefusal(*exact));
            timer.Report("hpgl");
        }
        plotter.Forget();
        return exact;
    };

    if (o.saveFile) {
        writeOutput(*o.saveFile, WriteDocument(g, figure, look));
    }

    if (o.makers.Animates()) {
        const int animated = RunAnimation(o, g, figure, view, style, err, monitor, write);
        return animated != RenderOk ? animated : status;
    }

    if (o.figure.HasDepths()) {
        // Successive depths: one frame file per depth, one PDF page per depth.
        auto frame = [](const std::optional<std::string>& pattern,
                        int depth) -> std::optional<std::string> {
            if (!pattern) {
                return std::nullopt;
            }
            return FrameName::Parse(*pattern)->For(depth);
        };
        std::vector<ExactCurve> pages;
        const int steps = o.figure.lastDepth - o.figure.firstDepth + 1;
        for (int d = o.figure.firstDepth; d <= o.figure.lastDepth; ++d) {
            if (monitor != nullptr && monitor->cancelled()) {
                return RenderCancelled;
            }
            if (!o.detail) {
                build(d);
            }
            const PictureFiles files{frame(o.svgFile, d), frame(o.emfFile, d), std::nullopt,
                                     frame(o.pngFile, d), frame(o.makers.hpglFile, d)};
            std::optional<ExactCurve> exact = writePicture(files, d);
            if (o.pdfFile) {
                pages.push_back(std::move(*exact));
            }
            if (monitor != nullptr) {
                monitor->report(d - o.figure.firstDepth + 1, steps);
            }
        }
        if (o.pdfFile) {
            // Every page the size of the first: the view, and so the picture, is the same for
            // every depth.
            const PhysicalSize size =
                o.widthMm
                    ? SizeForWidthMm(*o.widthMm, pages.front().width(), pages.front().height())
                    : SizeOfImageAt96Dpi(o.width, pages.front().width(), pages.front().height());
            const auto notFinite = std::find_if(pages.begin(), pages.end(),
                                                [](const ExactCurve& c) { return !c.finite(); });
            writeBytes(*o.pdfFile, PdfPagesBytes(pages, size),
                       VectorRefusal(notFinite == pages.end() ? pages.front() : *notFinite));
            timer.Report("pdf");
        }
        return status;
    }

    // A detail picture alone leaves the figure at its depth unbuilt unless it needs it.
    const Tpolyline* line = nullptr;
    if (!o.detail || o.pointsFile || o.info || !o.WantsPicture()) {
        line = &build(o.depth);
    }
    if (o.pointsFile) {
        writeOutput(*o.pointsFile, PointsText(*line));
    }
    if (o.info) {
        if (plotter.on()) {
            plotter.Draw(ExactCurve::Build(*line, view, style));
        }
        PrintInfo(out, g, figure, look, *line, plotter.on() ? plotter.InfoMember() : std::string());
        report("-", FlushStream(out));
    }
    if (o.WantsPicture()) {
        writePicture({o.svgFile, o.emfFile, o.pdfFile, o.pngFile, o.makers.hpglFile}, o.depth);
        if (monitor != nullptr) {
            monitor->report(1, 1);
        }
    }
    return status;
}

} // namespace

int RunRender(const RenderOptions& o, std::FILE* out, std::FILE* err, RenderMonitor* monitor) {
    if (monitor == nullptr) {
        return RenderSteps(o, out, err, nullptr,
                           [](const std::string& target, std::string_view bytes) {
                               return WriteFileSafely(target, bytes);
                           });
    }
    // Every file is held until the last step is done, so a cancel leaves none behind.
    std::vector<std::pair<std::string, std::string>> held;
    int status = RenderSteps(o, out, err, monitor,
                             [&held](const std::string& target, std::string_view bytes) {
                                 held.emplace_back(target, std::string(bytes));
                                 return WriteResult{};
                             });
    if (monitor->cancelled()) {
        return RenderCancelled;
    }
    for (const auto& [target, bytes] : held) {
        if (const WriteResult written = WriteFileSafely(target, bytes); !written) {
            std::fprintf(err, "kelvoran-render: cannot write %s: %s\n",
                         TextForMessage(target).c_str(), written.failure.c_str());
            status = status == RenderOk ? RenderWriteFailed : status;
        }
    }
    return status;
}

} // namespace kelvoran
