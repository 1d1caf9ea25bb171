#include "ParallelSplit.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <future>
#include <new>
#include <thread>
#include <vector>

using namespace kelvoran;

TEST(ParallelSplit, SmallStepsStayOnOneThread) {
    EXPECT_EQ(PartsFor(0), 1);
    EXPECT_EQ(PartsFor(MinParallelWork - 1), 1);
    EXPECT_LE(PartsFor(MinParallelWork), 2);
}

// Every part of every phase runs once, and a phase sees everything the previous one wrote, in
// both parts - whether one thread or two do the work.
TEST(ParallelSplit, PhasesFinishBeforeTheNextBegins) {
    for (int parts : {1, 2}) {
        SCOPED_TRACE(parts);
        std::array<int, 2> written{};
        std::array<int, 2> seen{};
        std::atomic<int> calls{0};
        RunParts(parts, {[&](int part, int n) {
                             EXPECT_EQ(n, parts);
                             written[part] = 10 + part;
                             ++calls;
                         },
                         [&](int part, int) {
                             seen[part] = written[0] + written[1];
                             ++calls;
                         }});
        EXPECT_EQ(calls.load(), 2 * parts);
        for (int part = 0; part < parts; ++part) {
            EXPECT_EQ(seen[part], parts == 2 ? 21 : 10);
        }
    }
}

// Threads that wait for each other - at the end of a phase, or the helper for its next step -
// spin a little and then sleep. Whether a part is done at once, within the spin or long after
// it, and whether the next step comes at once or after the helper has gone to sleep, every
// phase still sees the whole of the one before.
TEST(ParallelSplit, PhasesMeetWhetherTheWaitingThreadSpinsOrSleeps) {
    using std::chrono::microseconds;
    const microseconds delays[] = {microseconds(0), microseconds(100), microseconds(3000)};
    for (const microseconds late : delays) {
        for (int latePart : {0, 1}) {
            SCOPED_TRACE(testing::Message() << late.count() << " us late, part " << latePart);
            constexpr int Phases = 6;
            // Each part marks its phases done and notes whether the other had done the one
            // before.
            std::array<std::array<int, 2>, Phases> done{};
            std::array<std::array<int, 2>, Phases> sawPrevious{};
            std::vector<SplitPhase> phases;
            for (int phase = 0; phase < Phases; ++phase) {
                phases.push_back([&, phase](int part, int) {
                    if (part == latePart) {
                        std::this_thread::sleep_for(late);
                    }
                    const auto k = static_cast<std::size_t>(phase);
                    const auto p = static_cast<std::size_t>(part);
                    sawPrevious[k][p] = phase == 0 ? 1 : done[k - 1][1 - p];
                    done[k][p] = 1;
                });
            }
            std::this_thread::sleep_for(late); // the helper may have gone to sleep meanwhile
            RunParts(2, {phases[0], phases[1], phases[2], phases[3], phases[4], phases[5]});
            for (int phase = 0; phase < Phases; ++phase) {
                const auto k = static_cast<std::size_t>(phase);
                EXPECT_EQ(done[k][0] + done[k][1], 2) << "phase " << phase;
                EXPECT_EQ(sawPrevious[k][0] + sawPrevious[k][1], 2) << "phase " << phase;
            }
        }
    }
}

// The pool's helpers are kept: the second part of every step runs on the same thread, not on
// one started for it.
TEST(ParallelSplit, StepsReuseOneHelperThread) {
    if (PartsFor(MinParallelWork) < 2) {
        GTEST_SKIP() << "one processor: every step runs on the caller";
    }
    std::vector<std::thread::id> helpers;
    for (int step = 0; step < 20; ++step) {
        std::thread::id id;
        RunParts(2, {[&](int part, int) {
                     if (part == 1) {
                         id = std::this_thread::get_id();
                     }
                 }});
        helpers.push_back(id);
    }
    EXPECT_NE(helpers[0], std::this_thread::get_id());
    for (const std::thread::id& id : helpers) {
        EXPECT_EQ(id, helpers[0]);
    }
}

// A step started from inside a part finds the helper busy (with the very step that asks, or
// is the helper) and runs on its caller alone: every part once, nothing waits for anything.
TEST(ParallelSplit, AStepInsideAPartRunsOnItsCaller) {
    std::array<std::array<int, 2>, 2> inner{};
    std::array<std::thread::id, 2> outerThread;
    std::array<std::array<std::thread::id, 2>, 2> innerThread;
    RunParts(2, {[&](int outer, int) {
                 outerThread[outer] = std::this_thread::get_id();
                 RunParts(2, {[&](int part, int parts) {
                              EXPECT_EQ(parts, 2);
                              ++inner[outer][part];
                              innerThread[outer][part] = std::this_thread::get_id();
                          }});
             }});
    for (int outer = 0; outer < 2; ++outer) {
        for (int part = 0; part < 2; ++part) {
            EXPECT_EQ(inner[outer][part], 1);
            EXPECT_EQ(innerThread[outer][part], outerThread[outer]);
        }
    }
}

// Two threads step at once. The first holds the helper until the second's whole step has
// returned: had the second waited for the pool, neither would ever finish. The second runs
// every part itself, and both see every part of every phase done before their next phase.
TEST(ParallelSplit, ASecondThreadStepsAloneWhileTheHelperIsBusy) {
    if (PartsFor(MinParallelWork) < 2) {
        GTEST_SKIP() << "one processor: every step runs on the caller";
    }
    std::promise<void> secondDone;
    std::shared_future<void> secondDoneSeen = secondDone.get_future().share();
    std::promise<void> firstHoldsHelper;
    std::atomic<int> firstCalls{0};
    std::thread first([&] {
        RunParts(2, {[&](int part, int) {
                         if (part == 1) {
                             firstHoldsHelper.set_value();
                             secondDoneSeen.wait();
                         }
                         ++firstCalls;
                     },
                     [&](int, int) { ++firstCalls; }});
    });
    firstHoldsHelper.get_future().wait();
    std::array<int, 2> written{};
    std::array<int, 2> seen{};
    std::array<std::thread::id, 2> threads;
    RunParts(2, {[&](int part, int) { written[part] = 10 + part; },
                 [&](int part, int) {
                     seen[part] = written[0] + written[1];
                     threads[part] = std::this_thread::get_id();
                 }});
    secondDone.set_value();
    first.join();
    EXPECT_EQ(seen[0], 21);
    EXPECT_EQ(seen[1], 21);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], std::this_thread::get_id());
    EXPECT_EQ(firstCalls.load(), 4);
}

// The helper rounds as the caller does: the caller's rounding mode reaches it, on every step,
// whatever the one before used.
TEST(ParallelSplit, HelpersRoundAsTheCallerDoes) {
    for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TONEAREST, FE_TOWARDZERO}) {
        std::fesetround(mode);
        std::array<int, 2> seen{-1, -1};
        RunParts(2, {[&](int part, int) { seen[part] = std::fegetround(); }});
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(seen[0], mode);
        EXPECT_EQ(seen[1], mode);
    }
}
// A part that throws, on either thread, reaches the caller once both threads are done, and no
// later phase runs (the other part of the same phase may or may not have run).
TEST(ParallelSplit, APartThatThrowsEndsTheStepAndReachesTheCaller) {
    for (int parts : {1, 2}) {
        for (int thrower = 0; thrower < parts; ++thrower) {
            SCOPED_TRACE(testing::Message() << parts << " parts, part " << thrower << " throws");
            std::atomic<int> first{0};
            std::atomic<int> later{0};
            EXPECT_THROW(RunParts(parts, {[&](int part, int) {
                                              ++first;
                                              if (part == thrower) {
                                                  throw std::bad_alloc();
                                              }
                                          },
                                          [&](int, int) { ++later; }}),
                         std::bad_alloc);
            // The one-thread run stops at the throw.
            if (parts == 1) {
                EXPECT_EQ(first.load(), 1);
            } else {
                EXPECT_GE(first.load(), 1);
                EXPECT_LE(first.load(), 2);
            }
            EXPECT_EQ(later.load(), 0);
        }
    }
}
