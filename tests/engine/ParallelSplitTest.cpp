#include "ParallelSplit.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <new>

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
