// What one step and one frame of the depth player's smooth growth cost on the window's 630 x 624
// image area: preparing a step (the figure one level deeper and where each of its points
// starts) and drawing one in-between frame (the curve half way, its picture, painted onto the
// image), for the Koch curve from depth 7 to 8 (depth 9 does not fit the buffer) and the dragon
// from 8 to 9 and from 16 to 17.
#include "BuildFigure.h"
#include "CurveBuffer.h"
#include "DepthInBetween.h"
#include "DocumentFile.h"
#include "Initiator.h"
#include "ShownPicture.h"
#include "ViewTransform.h"

#include "QtBenchmarkMain.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

using namespace kelvoran;

namespace {

constexpr int ImageWidth = 630;
constexpr int ImageHeight = 624;

// One document's step from a depth into the next, prepared once.
struct Step {
    LoadResult document;
    int depth = 0;
    CurveBuffer atDepth = NewCurveBuffer();
    CurveBuffer deeper = NewCurveBuffer();
    CurveBuffer between = NewCurveBuffer();
    std::optional<DepthInBetween> growth;
    PictureRequest request;
    QImage image{ImageWidth, ImageHeight, QImage::Format_RGB32};

    Step(const std::string& name, int from) : depth(from) {
        document = LoadDocumentFile(KELVORAN_EXAMPLES "/" + name + ".kvr");
        BuildFigure(document.generator, document.figure, depth, *atDepth);
        Prepare();
        request.generator = document.generator;
        request.figure = document.figure;
        request.depth = depth + 1;
        SetPictureSize(request.view, ImageWidth, ImageHeight);
        ResetViewState(request.view, ImageWidth, ImageHeight);
        request.width = ImageWidth;
        request.height = ImageHeight;
    }

    void Prepare() {
        BuildFigure(document.generator, document.figure, depth + 1, *deeper);
        growth = DepthInBetween::Make(*atDepth, *deeper, NextLevelCounts(document.generator, depth),
                                      InitiatorSideCount(document.figure));
    }
};

Step& StepOf(const std::string& name, int from) {
    static std::map<std::string, std::unique_ptr<Step>> steps;
    auto& step = steps[name + std::to_string(from)];
    if (!step) {
        step = std::make_unique<Step>(name, from);
    }
    return *step;
}

void BM_GrowthStep(benchmark::State& state, const std::string& name, int from) {
    Step& step = StepOf(name, from);
    for (auto _ : state) {
        step.Prepare();
        benchmark::DoNotOptimize(step.growth);
    }
    state.counters["points"] = static_cast<double>(step.deeper->lastPOintNo + 1);
}

void BM_GrowthFrame(benchmark::State& state, const std::string& name, int from) {
    Step& step = StepOf(name, from);
    if (!step.growth) {
        state.SkipWithError("no in-betweens for this step");
        return;
    }
    for (auto _ : state) {
        step.growth->At(0.5L, *step.between);
        step.request.figureAtDepth = step.between.get();
        const ShownPicture frame = BuildShownPicture(step.request);
        frame.paintOnto(step.image);
        benchmark::DoNotOptimize(step.image.constBits());
    }
    state.counters["points"] = static_cast<double>(step.between->lastPOintNo + 1);
}

BENCHMARK_CAPTURE(BM_GrowthStep, koch_7_to_8, std::string("koch"), 7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GrowthStep, dragon_8_to_9, std::string("dragon"), 8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GrowthStep, dragon_16_to_17, std::string("dragon"), 16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GrowthFrame, koch_7_to_8, std::string("koch"), 7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GrowthFrame, dragon_8_to_9, std::string("dragon"), 8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GrowthFrame, dragon_16_to_17, std::string("dragon"), 16)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks<QGuiApplication>(argc, argv);
}
