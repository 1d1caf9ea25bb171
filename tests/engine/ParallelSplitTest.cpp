#include "ParallelSplit.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>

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
