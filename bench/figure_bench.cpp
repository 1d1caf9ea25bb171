// Time per stored point of a whole figure, every side through the fast expansion, against the
// plain recursion.

#include "BuildFigure.h"
#include "Initiator.h"
#include "TestGenerators.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

using namespace kelvoran;

namespace {

template <void (*Build)(const Generator&, const FigureSettings&, std::int32_t, Tpolyline&)>
void BM_Figure(benchmark::State& state) {
    const int sides = static_cast<int>(state.range(0));
    const int segments = static_cast<int>(state.range(1));
    const int depth = static_cast<int>(state.range(2));
    const Generator g = testgen::ZigZag(segments);
    FigureSettings figure;
    figure.initiatorSides = sides;
    auto line = std::make_unique<Tpolyline>();
    Build(g, figure, depth, *line); // touch the buffer once before timing
    for (auto _ : state) {
        Build(g, figure, depth, *line);
        benchmark::DoNotOptimize(line->LinePoints.data());
        benchmark::ClobberMemory();
    }
    const double points = line->lastPOintNo + 1;
    state.counters["points"] = points;
    state.counters["time_per_point"] = benchmark::Counter(
        points, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

// (sides, segments, depth): the single curve of 4^8 segments, the snowflake-sized triangle of
// three such sides, and twelve sides of 2^14 segments, each near the buffer's capacity.
void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"sides", "segments", "depth"});
    b->Args({1, 4, 8});
    b->Args({3, 4, 8});
    b->Args({12, 2, 14});
    b->UseRealTime();
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Figure<BuildFigure>)->Name("BuildFigure")->Apply(Cases);
BENCHMARK(BM_Figure<BuildFigureReference>)->Name("BuildFigureReference")->Apply(Cases);

BENCHMARK_MAIN();
