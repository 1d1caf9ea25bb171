#pragma once

#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <functional>

// The main of a benchmark that paints with Qt: the application object App (QGuiApplication or
// QApplication) on the offscreen platform unless another is asked for, then the benchmarks;
// beforeQuit runs while the application object still lives (to free widgets, for one).
template <class App>
int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeQuit) {
        beforeQuit();
    }
    return 0;
}
