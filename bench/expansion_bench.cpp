// Time per stored curve point of the expansion, against the plain recursion and against a loop
// that only stores as many points into the buffer.

#include "BuildCurve.h"
#include "CurveBuffer.h"
#include "Expansion.h"
#include "TestGenerators.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

using namespace kelvoran;

namespace {

using testgen::ZigZag;

// Points stored for the curve of n replaced segments at depth.
std::int64_t StoredPoints(int n, int depth) {
    return std::min<std::int64_t>(std::int64_t{1} + CountSegments(ZigZag(n), depth), CurveCapacity);
}

// Reports the time per stored point (wall-clock time: the expansion may use two threads).
void CountPoints(benchmark::State& state, std::int64_t points) {
    state.SetItemsProcessed(state.iterations() * points);
    state.counters["time_per_point"] = benchmark::Counter(
        static_cast<double>(points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <void (*Build)(const Generator&, std::int32_t, Tpolyline&)>
void BM_Expansion(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int depth = static_cast<int>(state.range(1));
    const Generator g = ZigZag(n);
    auto line = NewCurveBuffer();
    Build(g, depth, *line); // touch the buffer once before timing
    for (auto _ : state) {
        Build(g, depth, *line);
        benchmark::DoNotOptimize(line->LinePoints.data());
        benchmark::ClobberMemory();
    }
    CountPoints(state, line->lastPOintNo + 1);
}

// The floor: store the same number of points, each computed by one addition.
void BM_StoreFloor(benchmark::State& state) {
    const std::int64_t points =
        StoredPoints(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto line = NewCurveBuffer();
    for (auto _ : state) {
        TPointE* out = line->LinePoints.data();
        long double x = 0;
        for (std::int64_t i = 0; i < points; ++i) {
            out[i] = PointE(x, x);
            x += 1;
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    CountPoints(state, points);
}

// (segments, depth): 177147 segments; 65536 segments; 20^16 segments, of which the buffer
// keeps the first 200001 points.
void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"segments", "depth"});
    b->Args({3, 11});
    b->Args({2, 16});
    b->Args({20, 16});
    b->UseRealTime();
    b->Unit(benchmark::kMicrosecond);
    // With --benchmark_repetitions, the fastest repetition shows the figure least disturbed by
    // other work on the machine.
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

} // namespace

BENCHMARK(BM_Expansion<BuildCurve>)->Name("BuildCurve")->Apply(Cases);
BENCHMARK(BM_Expansion<BuildCurveReference>)->Name("BuildCurveReference")->Apply(Cases);
BENCHMARK(BM_StoreFloor)->Name("StoreFloor")->Apply(Cases);

BENCHMARK_MAIN();
