#include "ParallelSplit.h"

#include <array>
#include <atomic>
#include <barrier>
#include <cfenv>
#include <exception>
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
    // A part that throws (an allocation that fails) ends the step: the phases after it are
    // skipped on both threads, which still meet after each one, and the exception goes to the
    // caller once the helper has finished.
    std::array<std::exception_ptr, 2> failure;
    std::atomic<bool> failed{false};
    auto run = [&](const SplitPhase& phase, int part) {
        if (failed.load()) {
            return;
        }
        try {
            phase(part, parts);
        } catch (...) {
            failure[part] = std::current_exception();
            failed = true;
        }
    };
    std::thread helper;
    try {
        helper = std::thread([&] {
            std::fesetenv(&env);
            for (const SplitPhase& phase : steps) {
                run(phase, 1);
                met.arrive_and_wait();
            }
        });
    } catch (const std::system_error&) {
        alone(); // no second thread to be had
        return;
    }
    for (const SplitPhase& phase : steps) {
        run(phase, 0);
        met.arrive_and_wait();
    }
    helper.join();
    for (const std::exception_ptr& e : failure) {
        if (e) {
            std::rethrow_exception(e);
        }
    }
}

} // namespace kelvoran
