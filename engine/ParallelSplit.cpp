#include "ParallelSplit.h"

#include "WorkerPool.h"

#include <barrier>
#include <cfenv>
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
    // Declared before the helpers, so that it outlives them: they are waited for first.
    std::barrier met(parts);
    std::fenv_t env;
    std::fegetenv(&env);
    const BorrowedHelpers helpers(parts - 1, [&](int part) {
        std::fesetenv(&env);
        for (const SplitPhase& phase : steps) {
            phase(part, parts);
            met.arrive_and_wait();
        }
    });
    if (helpers.count() == 0) {
        alone(); // no helper free or to be had
        return;
    }
    for (const SplitPhase& phase : steps) {
        phase(0, parts);
        met.arrive_and_wait();
    }
}

} // namespace kelvoran
