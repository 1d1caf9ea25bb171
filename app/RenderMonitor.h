#pragma once

#include <atomic>
#include <functional>

namespace kelvoran {

// What a caller that runs a render job off its own thread watches and steers it by. The job
// reports each finished step (a depth, a page, an animation frame) and looks at the cancel flag
// between steps. A monitored job holds its files back until every step is done: a cancelled
// job writes nothing, and the files it would have replaced stay as they were.
struct RenderMonitor {
    // Called on the job's thread after each step, done of total (total stays the same for
    // the whole job).
    std::function<void(int done, int total)> progress;
    // Set from any thread; the job stops at its next step.
    std::atomic<bool> cancelRequested{false};

    bool cancelled() const { return cancelRequested.load(std::memory_order_relaxed); }
    void report(int done, int total) const {
        if (progress) {
            progress(done, total);
        }
    }
};

} // namespace kelvoran
