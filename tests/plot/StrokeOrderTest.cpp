// Ordering strokes for short pen-up travel.
#include "StrokeOrder.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

using namespace kelvoran;

TEST(StrokeOrder, ShuffledDashesAreDrawnInARow) {
    // Ten dashes along the x axis, dash k from (2k, 0) to (2k + 1, 0), given shuffled and some
    // backwards: the best order draws them left to right (or right to left) with nine jumps of
    // length 1.
    std::vector<double> xy;
    for (int k = 0; k < 10; ++k) {
        xy.insert(xy.end(), {2.0 * k, 0, 2.0 * k + 1, 0});
    }
    const std::vector<int> shuffled = {0, 7, 3, 9, 1, 5, 8, 2, 6, 4};
    std::vector<Stroke> strokes;
    for (std::size_t i = 0; i < shuffled.size(); ++i) {
        const int k = shuffled[i];
        strokes.push_back(i % 2 ? Stroke{{2 * k + 1, 2 * k}, k} : Stroke{{2 * k, 2 * k + 1}, k});
    }
    const double before = PenUpTravel(strokes, xy);
    OrderForTravel(strokes, xy);
    EXPECT_DOUBLE_EQ(PenUpTravel(strokes, xy), 9.0);
    EXPECT_LT(9.0, before);
    SortAlongCurve(strokes);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(strokes[k].firstPosition, k);
    }
}

TEST(StrokeOrder, NeverLongerThanGivenAndKeepsEveryStroke) {
    // Random short strokes in the unit square, a fixed seed: the travel shrinks and every
    // stroke stays, each forwards or backwards.
    std::mt19937 random(19);
    std::uniform_real_distribution<double> place(0, 1);
    for (int n : {2, 3, 50, 3000}) {
        SCOPED_TRACE(n);
        std::vector<double> xy;
        std::vector<Stroke> strokes;
        for (int k = 0; k < n; ++k) {
            const double x = place(random), y = place(random);
            xy.insert(xy.end(), {x, y, x + 0.01, y + 0.005});
            strokes.push_back(Stroke{{2 * k, 2 * k + 1}, k});
        }
        const double before = PenUpTravel(strokes, xy);
        OrderForTravel(strokes, xy, 2'000'000);
        EXPECT_LE(PenUpTravel(strokes, xy), before);
        if (n >= 50) {
            EXPECT_LT(PenUpTravel(strokes, xy), before / 4);
        }
        std::vector<int> seen(n, 0);
        for (const Stroke& s : strokes) {
            ASSERT_EQ(s.vertices.size(), 2u);
            const int k = s.vertices[0] / 2;
            EXPECT_EQ(s.vertices[1] / 2, k);
            ++seen[k];
        }
        EXPECT_EQ(std::accumulate(seen.begin(), seen.end(), 0), n);
        EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), 1);
    }
}
