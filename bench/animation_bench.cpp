// Animations: a 200-frame GIF of the Koch curve at 600 x 600 (depths 1 to 5, 50 frames a step,
// 201 frames), made in memory as kelvoran-render makes it: every frame built and painted as the
// PNG is, then quantized and compressed by the GIF encoder. The frames alone and the other
// encoders are measured beside it. Real time counts: the painter uses both cores.
#include "AnimationEncoder.h"
#include "AnimationJob.h"
#include "AnimationPalette.h"
#include "Generator.h"
#include "RenderOptions.h"
#include "ViewTransform.h"

#include "QtBenchmarkMain.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace kelvoran;

namespace {

constexpr int Side = 600;

Generator Koch() {
    Generator g;
    InitGenerator(g);
    g.GenNo = 4;
    const long double h = std::sqrt(3.0L) / 6;
    const TPointE points[] = {{0, 0}, {1.0L / 3, 0}, {0.5L, h}, {2.0L / 3, 0}, {1, 0}};
    for (int i = 0; i <= 4; ++i) {
        g.GenPoints[i] = points[i];
    }
    NormalizeGenerator(g);
    return g;
}

struct Animation {
    RenderOptions options;
    Generator g = Koch();
    FigureSettings figure;
    ViewState view;
    PictureStyle style;

    Animation() {
        options.width = options.height = Side;
        options.figure.firstDepth = 1;
        options.figure.lastDepth = 5;
        options.makers.framesPerStep = 50;
        SetPictureSize(view, Side, Side);
        ResetViewState(view, Side, Side);
    }

    // Every frame to the sink; the number of frames.
    int Run(const std::function<bool(const QImage&)>& sink) {
        int frames = 0;
        MakeAnimationFrames(options, g, figure, view, style, stderr, [&](const QImage& frame) {
            ++frames;
            return sink(frame);
        });
        return frames;
    }
};

void Encode(benchmark::State& state,
            const std::function<std::unique_ptr<AnimationEncoder>(const Animation&)>& make) {
    Animation a;
    std::size_t bytes = 0;
    int frames = 0;
    for (auto _ : state) {
        const std::unique_ptr<AnimationEncoder> encoder = make(a);
        frames = a.Run([&](const QImage& frame) { return encoder->add(frame); });
        const auto file = encoder->finish();
        bytes = file ? file->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["frames"] = frames;
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_KochGif200Frames(benchmark::State& state) {
    Encode(state, [](const Animation& a) {
        return MakeGifEncoder(Side, Side, AnimationTiming{}, AnimationPalette(a.style));
    });
}
BENCHMARK(BM_KochGif200Frames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KochWebp200Frames(benchmark::State& state) {
    Encode(state, [](const Animation&) { return MakeWebpEncoder(Side, Side, AnimationTiming{}); });
}
BENCHMARK(BM_KochWebp200Frames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KochMp4200Frames(benchmark::State& state) {
    Encode(state, [](const Animation& a) {
        return MakeVideoEncoder(Side, Side, AnimationTiming{}, false, a.style.bgColor);
    });
}
BENCHMARK(BM_KochMp4200Frames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frames alone: building the in-betweens and painting them.
void BM_KochFramesOnly(benchmark::State& state) {
    Animation a;
    int frames = 0;
    for (auto _ : state) {
        frames = a.Run([](const QImage& frame) {
            benchmark::DoNotOptimize(frame.constBits());
            return true;
        });
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_KochFramesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks<QGuiApplication>(argc, argv);
}
