// Plotter-ready drawings: the distinct edges, the fewest strokes and their order for short
// pen-up travel, on examples/gosper.kvr at depth 5 (16 807 segments, a thousand drawn twice) and
// depth 6 (117 649 segments, about 52 000 drawn twice, some 5 900 strokes), whose points are
// laid out as the SVG's picture units. The 2-opt pass is bounded, so the largest curve stays
// within about a second.
#include "BuildCurve.h"
#include "CurveBuffer.h"
#include "DocumentFile.h"
#include "Generator.h"
#include "PlotterDrawing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace kelvoran;

namespace {

Generator Gosper() {
    return LoadDocumentFile(KELVORAN_EXAMPLES "/gosper.kvr").generator;
}

void BM_GosperPlotter(benchmark::State& state) {
    const Generator g = Gosper();
    auto line = NewCurveBuffer();
    BuildCurve(g, static_cast<int>(state.range(0)), *line);
    std::vector<double> xy;
    for (int i = 0; i <= line->lastPOintNo; ++i) {
        xy.push_back(static_cast<double>(line->LinePoints[i].x * 8000));
        xy.push_back(static_cast<double>(line->LinePoints[i].y * -8000));
    }
    PlotterFigures figures;
    for (auto _ : state) {
        const PlotterDrawing d = MakePlotterDrawing(xy, 1);
        figures = d.figures;
        benchmark::DoNotOptimize(d.layers.data());
    }
    state.counters["segments"] = line->lastPOintNo;
    state.counters["strokes"] = figures.strokes;
    state.counters["repeats"] = figures.repeatedEdges;
    state.counters["travel_ratio"] =
        figures.travelBefore > 0 ? figures.travelAfter / figures.travelBefore : 0;
}
BENCHMARK(BM_GosperPlotter)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
