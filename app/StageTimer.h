#pragma once

#include <chrono>
#include <cstdio>

namespace kelvoran {

// Prints "stage: ms" lines on a stream when enabled; the clock starts at construction and at
// every report.
class StageTimer {
public:
    StageTimer(bool enabled, std::FILE* err) : enabled_(enabled), err_(err) {}

    void Report(const char* stage) {
        const auto now = std::chrono::steady_clock::now();
        if (enabled_) {
            const std::chrono::duration<double, std::milli> ms = now - start_;
            std::fprintf(err_, "%s: %.3f\n", stage, ms.count());
        }
        start_ = std::chrono::steady_clock::now();
    }

private:
    bool enabled_;
    std::FILE* err_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace kelvoran
