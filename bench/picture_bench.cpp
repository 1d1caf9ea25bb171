// The curve picture: building it from the buffer, painting it onto the curve image and writing
// each export, on a curve of 177 148 points (three segments, depth 11) in an image of
// 1200 x 1000 pixels with the default pen. The vector files are measured against their floor:
// the same coordinates written with std::to_chars alone (and libdeflate's fastest level for the
// PDF). The plain way - the painter stroking every polyline with the stretched pen - is measured in
// the same run for comparison, with and without antialiasing. Real time counts: the fast path uses
// both cores.
#include "BuildCurve.h"
#include "ClipboardPayload.h"
#include "CurveBuffer.h"
#include "CurvePicture.h"
#include "DetailPicture.h"
#include "DetailRefinement.h"
#include "EmfWriter.h"
#include "ExactCurve.h"
#include "Expansion.h"
#include "ExportFile.h"
#include "Generator.h"
#include "PdfExport.h"
#include "PhysicalSize.h"
#include "PictureFit.h"
#include "PngExport.h"
#include "ScreenPainter.h"
#include "ShownPicture.h"
#include "SvgExport.h"
#include "TestGenerators.h"
#include "ViewTransform.h"

#include "QtBenchmarkMain.h"
#include <QBuffer>

#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <charconv>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace kelvoran;

namespace {

constexpr int ImageWidth = 1200;
constexpr int ImageHeight = 1000;

using testgen::ThreeSegments;

struct CompressorDelete {
    void operator()(libdeflate_compressor* c) const noexcept { libdeflate_free_compressor(c); }
};

struct Scene {
    std::unique_ptr<libdeflate_compressor, CompressorDelete> fastest{
        libdeflate_alloc_compressor(1)};
    CurveBuffer line = NewCurveBuffer();
    ViewState view;
    PictureStyle style;
    std::unique_ptr<CurvePicture> picture;
    std::unique_ptr<ExactCurve> exact;
    PhysicalSize size;
    QTemporaryDir dir;
    Scene() {
        BuildCurve(ThreeSegments(), 11, *line);
        SetPictureSize(view, ImageWidth, ImageHeight);
        ResetViewState(view, ImageWidth, ImageHeight);
        picture = std::make_unique<CurvePicture>(CurvePicture::Build(*line, view, style));
        exact = std::make_unique<ExactCurve>(ExactCurve::Build(*line, view, style));
        size = SizeOfImageAt96Dpi(ImageWidth, picture->width(), picture->height());
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void Counters(benchmark::State& state) {
    const Scene& s = TheScene();
    state.counters["points"] = s.line->lastPOintNo + 1;
    state.counters["polylines"] = s.picture->polylineCount();
}

// (a) Building the picture from the buffer.
void BM_Build(benchmark::State& state) {
    const Scene& s = TheScene();
    for (auto _ : state) {
        CurvePicture pic = CurvePicture::Build(*s.line, s.view, s.style);
        benchmark::DoNotOptimize(pic);
    }
    Counters(state);
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->UseRealTime();

// (b) Painting it onto the curve image, antialiased: the screen path.
void BM_PaintOnto(benchmark::State& state) {
    const Scene& s = TheScene();
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        s.picture->paintOnto(image);
        benchmark::ClobberMemory();
    }
    Counters(state);
}
BENCHMARK(BM_PaintOnto)->Unit(benchmark::kMillisecond)->UseRealTime();

// A zoom click on either generator: middle points at height 1/4 (the scene above) or 1/3,
// after 0 to 3 clicks of the left button at (400, 500). Build + paint is what one click costs;
// the target is at most 16 ms.
struct ZoomScene {
    CurveBuffer line = NewCurveBuffer();
    ViewState view;
    PictureStyle style;
    ZoomScene(int generator, int clicks) {
        BuildCurve(ThreeSegments(generator == 0 ? 0.25L : 1.0L / 3), 11, *line);
        SetPictureSize(view, ImageWidth, ImageHeight);
        ResetViewState(view, ImageWidth, ImageHeight);
        for (int k = 0; k < clicks; ++k) {
            ZoomAtRelease(view, TPoint{400, 500}, MouseButton::Left, 0, ImageWidth, ImageHeight);
        }
    }
};

// The screen path for each pen width item, on either generator (middle points at height 1/4 or
// 1/3, as BM_ZoomBuildAndPaint draws them before any click): item 0 and the thin ones, lines of
// at most one pixel, go through the same renderer as the others.
void BM_PaintOntoPen(benchmark::State& state) {
    const ZoomScene s(static_cast<int>(state.range(0)), 0);
    PictureStyle style;
    style.penWidthItem = static_cast<int>(state.range(1));
    const CurvePicture pic = CurvePicture::Build(*s.line, s.view, style);
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        pic.paintOnto(image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintOntoPen)
    ->ArgNames({"gen", "item"})
    ->ArgsProduct({{0, 1}, {0, 2, 4, 6, 8, 10}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// (a) + (b): what a zoom click costs; the target is at most 16 ms.
void BM_BuildAndPaint(benchmark::State& state) {
    const Scene& s = TheScene();
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        const CurvePicture pic = CurvePicture::Build(*s.line, s.view, s.style);
        pic.paintOnto(image);
        benchmark::ClobberMemory();
    }
    Counters(state);
}
BENCHMARK(BM_BuildAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZoomBuildAndPaint(benchmark::State& state) {
    const ZoomScene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        const CurvePicture pic = CurvePicture::Build(*s.line, s.view, s.style);
        pic.paintOnto(image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZoomBuildAndPaint)
    ->ArgNames({"gen", "clicks"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ZoomPaintOnto(benchmark::State& state) {
    const ZoomScene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const CurvePicture pic = CurvePicture::Build(*s.line, s.view, s.style);
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        pic.paintOnto(image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZoomPaintOnto)
    ->ArgNames({"gen", "clicks"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The magnifications the detail benchmarks run at: 10^0, 10^5, 10^10 and 10^15.
void Magnifications(benchmark::internal::Benchmark* b) {
    b->ArgName("log10magnify")->Arg(0)->Arg(5)->Arg(10)->Arg(15);
}

// Detail mode on the steep generator (middle points at height 1/3): the curve expanded for the
// view, made into a picture and painted, at magnifications 10^0, 10^5, 10^10 and 10^15 about
// the curve's vertex (1/3, 1/3). The cost to hold it against is BM_BuildAndPaint's full buffer.
struct DetailScene {
    Generator g = ThreeSegments(1.0L / 3);
    CurveBuffer fixed = NewCurveBuffer();
    ViewState view;
    PictureStyle style;
    explicit DetailScene(int log10magnify) {
        BuildCurve(g, 11, *fixed);
        SetPictureSize(view, ImageWidth, ImageHeight);
        ResetViewState(view, ImageWidth, ImageHeight);
        view.CenterE = PointE(1.0L / 3, 1.0L / 3);
        view.Center = TPoint{ImageWidth / 2, ImageHeight / 2};
        long double magnify = 1;
        for (int k = 0; k < log10magnify; ++k) {
            magnify *= 10;
        }
        view.Scale *= magnify;
    }
};

void BM_DetailBuildAndPaint(benchmark::State& state) {
    const DetailScene s(static_cast<int>(state.range(0)));
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    std::size_t points = 0;
    for (auto _ : state) {
        DetailPicture detail = BuildDetailPicture(s.g, FigureSettings{}, 11, *s.fixed, s.view,
                                                  s.style, ImageWidth, ImageHeight);
        detail.picture.paintOnto(image);
        points = detail.curve.offsets.size();
        benchmark::ClobberMemory();
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_DetailBuildAndPaint)
    ->Apply(Magnifications)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The two halves of a detail picture apart: the expansion for the view alone (plain 1: the
// plain recursion, for comparison), and the painting of the finished picture alone, at the same
// magnifications.
void BM_DetailExpand(benchmark::State& state) {
    const DetailScene s(static_cast<int>(state.range(0)));
    const DetailView detail = DetailViewFor(
        s.view, ComputePictureFit(*s.fixed, s.view, s.style.fit), ImageWidth, ImageHeight);
    const DetailLimits limits = DetailLimitsFor(s.view, s.style, 11, ImageWidth, ImageHeight);
    std::size_t points = 0;
    for (auto _ : state) {
        const DetailCurve curve = state.range(1) != 0 ? ExpandForViewReference(s.g, detail, limits)
                                                      : ExpandForView(s.g, detail, limits);
        points = curve.offsets.size();
        benchmark::ClobberMemory();
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_DetailExpand)
    ->ArgNames({"log10magnify", "plain"})
    ->ArgsProduct({{0, 5, 10, 15}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DetailPaintOnto(benchmark::State& state) {
    const DetailScene s(static_cast<int>(state.range(0)));
    const DetailPicture detail = BuildDetailPicture(s.g, FigureSettings{}, 11, *s.fixed, s.view,
                                                    s.style, ImageWidth, ImageHeight);
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        detail.picture.paintOnto(image);
        benchmark::ClobberMemory();
    }
    state.counters["points"] = static_cast<double>(detail.curve.offsets.size());
    state.counters["pixelSize"] = static_cast<double>(detail.curve.pixelSize);
    state.counters["polylines"] = detail.picture.polylineCount();
}
BENCHMARK(BM_DetailPaintOnto)->Apply(Magnifications)->Unit(benchmark::kMillisecond)->UseRealTime();

// Deep zoom that refines, on the steep curve (0,0) (1/3,1/3) (2/3,-1/3) (1,0) with the rules
// forwards-left, backwards-right, forwards-left: the budgeted picture first, then the sharp one
// made in the background. Arguments: the magnification (10^0, 10^3, 10^6, 10^15; about
// (0.4, 0.1), at 10^15 about the vertex (1/3, 1/3)) and the chord size in hundredths of a pixel
// (200: the first step, 50: the sharp picture). Real time, from the budgeted picture's request to
// the refined image.
struct RefineScene {
    PictureRequest request;
    explicit RefineScene(int log10magnify) {
        request.generator = testgen::SteepCurve();
        request.depth = 11;
        SetPictureSize(request.view, ImageWidth, ImageHeight);
        ResetViewState(request.view, ImageWidth, ImageHeight);
        request.view.CenterE = log10magnify >= 15 ? PointE(1.0L / 3, 1.0L / 3) : PointE(0.4L, 0.1L);
        request.view.Center = TPoint{ImageWidth / 2, ImageHeight / 2};
        for (int k = 0; k < log10magnify; ++k) {
            request.view.Scale *= 10;
        }
        request.width = ImageWidth;
        request.height = ImageHeight;
        request.detail = true;
    }
};

void BM_DetailRefine(benchmark::State& state) {
    const RefineScene s(static_cast<int>(state.range(0)));
    const long double pixelSize = static_cast<long double>(state.range(1)) / 100;
    long double budgeted = 0;
    for (auto _ : state) {
        const ShownPicture quick = BuildShownPicture(s.request);
        budgeted = quick.detailCurve.pixelSize;
        if (quick.refinement) {
            benchmark::DoNotOptimize(RefineDetailImage(*quick.refinement, pixelSize).bits());
        }
    }
    state.counters["budgetedPixelSize"] = static_cast<double>(budgeted);
}
BENCHMARK(BM_DetailRefine)
    ->ArgNames({"log10magnify", "centipixels"})
    ->ArgsProduct({{0, 3, 6, 15}, {200, 50}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// A hostile curve with the thinnest pen: nine lines from far outside the guard band crossing the
// image, cut to the image before the painter walks them; the plain painter for comparison.
void BM_EnormousThinLines(benchmark::State& state) {
    auto line = NewCurveBuffer();
    line->Init();
    for (int k = 0; k <= 9; ++k) {
        line->add(PointE(0.1L * k, (k % 2 == 0 ? 1 : -1) * 1e1199L));
    }
    ViewState view;
    SetPictureSize(view, ImageWidth, ImageHeight);
    ResetViewState(view, ImageWidth, ImageHeight);
    PictureStyle style;
    style.penWidthItem = 0;
    const CurvePicture pic = CurvePicture::Build(*line, view, style);
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        if (state.range(0) != 0) {
            PaintStretchedPlain(pic, image, true);
        } else {
            pic.paintOnto(image);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EnormousThinLines)
    ->ArgName("plain")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The plain way, for comparison, on either generator as BM_ZoomBuildAndPaint draws it before
// any click: antialiased or not.
void BM_PlainPainter(benchmark::State& state) {
    const ZoomScene s(static_cast<int>(state.range(0)), 0);
    const CurvePicture pic = CurvePicture::Build(*s.line, s.view, s.style);
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        PaintStretchedPlain(pic, image, state.range(1) != 0);
        benchmark::ClobberMemory();
    }
    state.counters["polylines"] = pic.polylineCount();
}
BENCHMARK(BM_PlainPainter)
    ->ArgNames({"gen", "antialiased"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Rounded corners (argument: the rounding in hundredths) on either three-segment generator
// (middle points at height 1/4, depth 12 cut to the buffer's 200 001 points; or 1/3, depth 11,
// 177 148 points whose longest segments are some 20 pixels long), after 0 or 3 zoom clicks:
// building the picture, which flattens the corners' curves into chords, and painting it, what a
// zoom click or a step of the rounding slider costs.
void BM_RoundedBuildAndPaint(benchmark::State& state) {
    struct RoundedScene {
        CurveBuffer line = NewCurveBuffer();
        ViewState view;
    };
    const bool third = state.range(1) != 0;
    const int clicks = static_cast<int>(state.range(2));
    RoundedScene s;
    BuildCurve(ThreeSegments(third ? 1.0L / 3 : 0.25L), third ? 11 : 12, *s.line);
    SetPictureSize(s.view, ImageWidth, ImageHeight);
    ResetViewState(s.view, ImageWidth, ImageHeight);
    for (int k = 0; k < clicks; ++k) {
        ZoomAtRelease(s.view, TPoint{400, 500}, MouseButton::Left, 0, ImageWidth, ImageHeight);
    }
    PictureStyle style;
    style.cornerRounding = static_cast<double>(state.range(0)) / 100;
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    std::size_t points = 0;
    for (auto _ : state) {
        const CurvePicture pic = CurvePicture::Build(*s.line, s.view, style);
        pic.paintOnto(image);
        points = pic.points().size();
        benchmark::ClobberMemory();
    }
    state.counters["points"] = s.line->lastPOintNo + 1;
    state.counters["drawn"] = static_cast<double>(points);
}
BENCHMARK(BM_RoundedBuildAndPaint)
    ->ArgNames({"round", "gen", "clicks"})
    ->ArgsProduct({{0, 25, 50}, {0, 1}, {0, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The SVG and the PDF of the scene with rounded corners: every corner a curve of its own.
void BM_VectorBytesRounded(benchmark::State& state) {
    const Scene& s = TheScene();
    PictureStyle style;
    style.cornerRounding = 0.25;
    const ExactCurve curve = ExactCurve::Build(*s.line, s.view, style);
    for (auto _ : state) {
        const QByteArray bytes =
            state.range(0) == 0 ? SvgBytes(curve, s.size) : PdfBytes(curve, s.size);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_VectorBytesRounded)
    ->ArgName("pdf")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The screen path with the colour along the curve (the polylines cut at every change of colour,
// drawn by the painter), argument the pen width item.
void BM_PaintOntoGradient(benchmark::State& state) {
    const Scene& s = TheScene();
    PictureStyle style;
    style.penWidthItem = static_cast<int>(state.range(0));
    style.gradient = true;
    style.penEndColor = 0x00FF0000;
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        const CurvePicture pic = CurvePicture::Build(*s.line, s.view, style);
        pic.paintOnto(image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintOntoGradient)
    ->ArgName("item")
    ->Arg(0)
    ->Arg(2)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The document that once froze the window: twenty segments between heights +1 and -1 (the
// renderer's test document zigzag.kvr), every rule forwards-left, at depth 3 on the renderer's
// default 630 x 624 image: 8000 long lines crossing each other all over it, for pen items 0, 1
// and 2. The thinnest pen must cost no more than item 2.
void BM_ZigzagPen(benchmark::State& state) {
    Generator g;
    InitGenerator(g);
    g.GenNo = 20;
    for (int i = 0; i <= 20; ++i) {
        g.GenPoints[i] = PointE(i / 20.0L, i == 0 || i == 20 ? 0.0L : (i % 2 != 0 ? 1.0L : -1.0L));
    }
    for (int k = 1; k <= 20; ++k) {
        g.LineAttr[k] = TLineAttr::Forwards(SideLeft);
    }
    NormalizeGenerator(g);
    CurveBuffer line = NewCurveBuffer();
    BuildCurve(g, 3, *line);
    constexpr int Width = 630;
    constexpr int Height = 624;
    ViewState view;
    SetPictureSize(view, Width, Height);
    ResetViewState(view, Width, Height);
    PictureStyle style;
    style.penWidthItem = static_cast<int>(state.range(0));
    const CurvePicture pic = CurvePicture::Build(*line, view, style);
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        pic.paintOnto(image);
        benchmark::ClobberMemory();
    }
    state.counters["points"] = line->lastPOintNo + 1;
}
BENCHMARK(BM_ZigzagPen)
    ->ArgName("item")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// (c) The vector files. The floor: the exact curve's coordinates written with std::to_chars
// alone, as "x,y " pairs (the SVG's), and as "x y l" lines compressed by libdeflate at its
// fastest level (the PDF's). The writers are held to at most twice their floor.
std::string FloorText(const ExactCurve& curve, bool pdf) {
    const std::vector<double>& xy = curve.xy();
    std::string text(xy.size() * 24 + 16, '\0');
    char* p = text.data();
    char* const end = text.data() + text.size();
    for (std::size_t i = 0; i < xy.size(); i += 2) {
        p = std::to_chars(p, end, xy[i], std::chars_format::fixed).ptr;
        *p++ = pdf ? ' ' : ',';
        p = std::to_chars(p, end, xy[i + 1], std::chars_format::fixed).ptr;
        if (pdf) {
            *p++ = ' ';
            *p++ = 'l';
            *p++ = '\n';
        } else {
            *p++ = ' ';
        }
    }
    text.resize(static_cast<std::size_t>(p - text.data()));
    return text;
}

void BM_SvgFloor(benchmark::State& state) {
    const Scene& s = TheScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloorText(*s.exact, false));
    }
    state.counters["points"] = s.exact->pointCount();
}
BENCHMARK(BM_SvgFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdfFloor(benchmark::State& state) {
    const Scene& s = TheScene();
    for (auto _ : state) {
        const std::string text = FloorText(*s.exact, true);
        const std::size_t bound = libdeflate_zlib_compress_bound(s.fastest.get(), text.size());
        std::string packed(bound, '\0');
        benchmark::DoNotOptimize(libdeflate_zlib_compress(s.fastest.get(), text.data(), text.size(),
                                                          packed.data(), bound));
    }
}
BENCHMARK(BM_PdfFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The curve in picture units for the vector files: every point through the view, in long
// double, exact repeats dropped, colour runs.
void BM_ExactCurve(benchmark::State& state) {
    const Scene& s = TheScene();
    for (auto _ : state) {
        const ExactCurve curve = ExactCurve::Build(*s.line, s.view, s.style);
        benchmark::DoNotOptimize(curve.xy().data());
    }
}
BENCHMARK(BM_ExactCurve)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SvgBytes(benchmark::State& state) {
    const Scene& s = TheScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SvgBytes(*s.exact, s.size));
    }
}
BENCHMARK(BM_SvgBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdfBytes(benchmark::State& state) {
    const Scene& s = TheScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PdfBytes(*s.exact, s.size));
    }
}
BENCHMARK(BM_PdfBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The writers along a gradient from the pen colour to blue: a path per colour run.
void BM_VectorBytesGradient(benchmark::State& state) {
    const Scene& s = TheScene();
    PictureStyle style;
    style.gradient = true;
    style.penEndColor = 0x00FF0000;
    const ExactCurve curve = ExactCurve::Build(*s.line, s.view, style);
    for (auto _ : state) {
        benchmark::DoNotOptimize(state.range(0) == 0 ? SvgBytes(curve, s.size)
                                                     : PdfBytes(curve, s.size));
    }
    state.counters["runs"] = static_cast<double>(curve.runs().size());
}
BENCHMARK(BM_VectorBytesGradient)
    ->ArgName("pdf")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The files written whole, the disk included.
void BM_ExportSvg(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExportSvg(*s.exact, s.size, s.dir.filePath("a.svg")));
    }
}
BENCHMARK(BM_ExportSvg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportEmf(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExportEmf(*s.picture, s.size, s.dir.filePath("a.emf")));
    }
}
BENCHMARK(BM_ExportEmf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportPdf(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ExportPdf(*s.exact, s.size, s.dir.filePath("a.pdf")));
    }
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngExport(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteWholeFile(
            s.dir.filePath("a.png"), PngBytes(s.picture->toImage(QSize(ImageWidth, ImageHeight)))));
    }
}
BENCHMARK(BM_PngExport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The PNG stage alone on the painted image: our writer, its floor (the same pixels already as
// unfiltered RGB rows, compressed by libdeflate at level 1: the writer is held to at most 1.5
// times it) and Qt's writer for comparison. Each reports the file's size.
const QImage& PaintedImage() {
    static const QImage image = TheScene().picture->toImage(QSize(ImageWidth, ImageHeight));
    return image;
}

void BM_PngBytes(benchmark::State& state) {
    const QImage& image = PaintedImage();
    qsizetype size = 0;
    for (auto _ : state) {
        size = PngBytes(image).size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PngBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngFloor(benchmark::State& state) {
    const QImage& image = PaintedImage();
    const std::size_t row = 1 + 3 * static_cast<std::size_t>(ImageWidth);
    std::vector<unsigned char> raw(row * ImageHeight);
    for (int y = 0; y < ImageHeight; ++y) {
        unsigned char* out = raw.data() + row * static_cast<std::size_t>(y);
        *out++ = 0;
        for (int x = 0; x < ImageWidth; ++x) {
            const QRgb p = image.pixel(x, y);
            *out++ = static_cast<unsigned char>(qRed(p));
            *out++ = static_cast<unsigned char>(qGreen(p));
            *out++ = static_cast<unsigned char>(qBlue(p));
        }
    }
    libdeflate_compressor* c = TheScene().fastest.get();
    std::vector<unsigned char> packed(libdeflate_zlib_compress_bound(c, raw.size()));
    std::size_t size = 0;
    for (auto _ : state) {
        size = libdeflate_zlib_compress(c, raw.data(), raw.size(), packed.data(), packed.size());
        benchmark::DoNotOptimize(size);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PngFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtPngWriter(benchmark::State& state) {
    const QImage& image = PaintedImage();
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        size = bytes.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_QtPngWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClipboardPayload(benchmark::State& state) {
    const Scene& s = TheScene();
    for (auto _ : state) {
        const ExactCurve curve = ExactCurve::Build(*s.line, s.view, s.style);
        std::unique_ptr<QMimeData> data(
            MakeClipboardPayload(*s.picture, curve, QSize(ImageWidth, ImageHeight)));
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_ClipboardPayload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks<QGuiApplication>(argc, argv);
}
