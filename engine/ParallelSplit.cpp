#include "ParallelSplit.h"

#include <barrier>
#include <cfenv>
#include <system_error>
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
    std::barrier met(2);
    std::fenv_t env;
    std::fegetenv(&env);
    std::thread helper;
    try {
        helper = std::thread([&] {
            std::fesetenv(&env);
            for (const SplitPhase& phase : steps) {
                phase(1, parts);
                met.arrive_and_wait();
            }
        });
    } catch (const std::system_error&) {
        alone(); // no second thread to be had
        return;
    }
    for (const SplitPhase& phase : steps) {
        phase(0, parts);
        met.arrive_and_wait();
    }
    helper.join();
}

} // namespace kelvoran
