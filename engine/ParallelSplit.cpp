#include "ParallelSplit.h"

#include "BriefSpin.h"
#include "WorkerPool.h"

#include <atomic>
#include <cfenv>
#include <exception>
#include <thread>
#include <vector>

namespace kelvoran {

int PartsFor(std::size_t work) {
    static const bool twoProcessors = std::thread::hardware_concurrency() > 1;
    return twoProcessors && work >= MinParallelWork ? 2 : 1;
}

void RunParts(int parts, std::initializer_list<SplitPhase> phases) {
    const std::vector<SplitPhase> steps(phases);
    auto alone = [&] {
        for (const SplitPhase& phase : steps) {
            for (int part = 0; part < parts; ++part) {
                phase(part, parts);
            }
        }
    };
    if (parts < 2) {
        alone();
        return;
    }
    // Declared before the helpers, so that they outlive them: the helpers are waited for first.
    PhaseBarrier met(parts);
    std::fenv_t env;
    std::fegetenv(&env);
    // A part that throws (an allocation that fails) ends the step: the phases after it are
    // skipped on every thread, which still meet after each one, and the exception goes to the
    // caller once the helpers have finished.
    std::vector<std::exception_ptr> failure(static_cast<std::size_t>(parts));
    std::atomic<bool> failed{false};
    auto run = [&](const SplitPhase& phase, int part) {
        if (failed.load()) {
            return;
        }
        try {
            phase(part, parts);
        } catch (...) {
            failure[static_cast<std::size_t>(part)] = std::current_exception();
            failed = true;
        }
    };
    {
        const BorrowedHelpers helpers(parts - 1, [&](int part) {
            std::fesetenv(&env);
            for (const SplitPhase& phase : steps) {
                run(phase, part);
                met.arriveAndWait();
            }
        });
        if (helpers.count() == 0) {
            alone(); // no helper free or to be had
            return;
        }
        for (const SplitPhase& phase : steps) {
            run(phase, 0);
            met.arriveAndWait();
        }
    } // the helpers are given back once they are done
    for (const std::exception_ptr& e : failure) {
        if (e) {
            std::rethrow_exception(e);
        }
    }
}

} // namespace kelvoran
