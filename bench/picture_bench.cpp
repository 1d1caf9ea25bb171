#include "CurvePicture.h"
#include "Expansion.h"
#include "Generator.h"
#include "ScreenPainter.h"
#include "ViewTransform.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace kelvoran;

namespace {

constexpr int ImageWidth = 1200;
constexpr int ImageHeight = 1000;

Generator BenchGenerator() {
    Generator g;
    InitGenerator(g);
    g.GenNo = 3;
    g.GenPoints[0] = PointE(0, 0);
    g.GenPoints[1] = PointE(1.0L / 3, 0.25L);
    g.GenPoints[2] = PointE(2.0L / 3, -0.25L);
    g.GenPoints[3] = PointE(1, 0);
    for (int k = 1; k <= 4; ++k) {
        g.LineAttr[k] = MakeAttr(1, 1);
    }
    NormalizeGenerator(g);
    return g;
}

struct Scene {
    std::unique_ptr<Tpolyline> line = std::make_unique<Tpolyline>();
    ViewState view;
    PictureStyle style;
    Scene() {
        BuildCurve(BenchGenerator(), 11, *line);
        SetPictureSize(view, ImageWidth, ImageHeight);
        ResetViewState(view, ImageWidth, ImageHeight);
    }
};

const Scene& TheScene() {
    static const Scene scene;
    return scene;
}

void BM_Build(benchmark::State& state) {
    const Scene& s = TheScene();
    for (auto _ : state) {
        CurvePicture pic = CurvePicture::Build(*s.line, s.view, s.style);
        benchmark::DoNotOptimize(pic);
    }
    state.counters["points"] = s.line->lastPOintNo + 1;
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PaintOnto(benchmark::State& state) {
    const Scene& s = TheScene();
    const CurvePicture pic = CurvePicture::Build(*s.line, s.view, s.style);
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        pic.paintOnto(image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaintOnto)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_Plain(benchmark::State& state) {
    const Scene& s = TheScene();
    const CurvePicture pic = CurvePicture::Build(*s.line, s.view, s.style);
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        PaintStretchedPlain(pic, image, state.range(0) != 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Plain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
