#include "SimilarityDimension.h"
#include "TestGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kelvoran;
using kelvoran::testgen::MakeGenerator;

namespace {

// A few units in the last place of a long double around 2.
constexpr long double Tolerance = 1e-17L;

struct RatioCase {
    const char* name;
    std::vector<long double> ratios;
    long double expected; // from a closed form, not from the solver
};

TEST(SimilarityDimensionTest, SolvesTheSumOfPowersForKnownRatios) {
    const long double sqrtHalf = std::sqrt(0.5L);
    // 3x + x^2 = 1 with x = (1/2)^D: x = (sqrt(13) - 3) / 2, D = -log2(x).
    const long double unequalX = (std::sqrt(13.0L) - 3) / 2;
    const RatioCase cases[] = {
        {"Koch: four thirds",
         {1.0L / 3, 1.0L / 3, 1.0L / 3, 1.0L / 3},
         std::log(4.0L) / std::log(3.0L)},
        {"dragon: two of 1/sqrt2", {sqrtHalf, sqrtHalf}, 2},
        {"two halves: a line", {0.5L, 0.5L}, 1},
        {"nine thirds: the plane", std::vector<long double>(9, 1.0L / 3), 2},
        {"unequal 1/2 1/2 1/2 1/4", {0.5L, 0.5L, 0.5L, 0.25L}, -std::log2(unequalX)},
        {"one copy adds nothing", {0.5L}, 0},
        {"no copy", {}, 0},
    };
    for (const RatioCase& c : cases) {
        EXPECT_NEAR(SolveSimilarityDimension(c.ratios), c.expected, Tolerance) << c.name;
    }
    // The unequal case's value, as worked by hand to six digits.
    EXPECT_NEAR(SolveSimilarityDimension({0.5L, 0.5L, 0.5L, 0.25L}), 1.72368L, 5e-6L);
}

struct GeneratorCase {
    const char* name;
    Generator g;
    bool finite;
    long double expected;
    DimensionProblem problem;
};

TEST(SimilarityDimensionTest, FollowsTheGeneratorsRules) {
    const long double h = std::sqrt(3.0L) / 6;
    // (5/8, sqrt(15)/8) is half a unit from (1/2, 0) and from (3/4, 0).
    const long double apex = std::sqrt(15.0L) / 8;
    const long double unequalX = (std::sqrt(13.0L) - 3) / 2;
    const GeneratorCase cases[] = {
        {"Koch",
         MakeGenerator({{0, 0}, {1.0L / 3, 0}, {0.5L, h}, {2.0L / 3, 0}, {1, 0}},
                       {{1, 1}, {1, 1}, {1, 1}, {1, 1}}),
         true, std::log(4.0L) / std::log(3.0L), DimensionProblem::None},
        {"Heighway dragon", MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {{1, 1}, {-1, -1}}), true,
         2, DimensionProblem::None},
        {"unequal, mirrored and backwards rules count alike",
         MakeGenerator({{0, 0}, {0.5L, 0}, {0.625L, apex}, {0.75L, 0}, {1, 0}},
                       {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}),
         true, -std::log2(unequalX), DimensionProblem::None},
        {"nothing replaced", MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {{1, 0}, {1, 0}}), true,
         1, DimensionProblem::None},
        {"the default unit segment", DefaultGenerator(), false, 0,
         DimensionProblem::CopyNotSmaller},
        // Koch with its middle pair straight: D of two thirds is 0 < 1, so 1 is shown.
        {"straight segments present, D below 1",
         MakeGenerator({{0, 0}, {1.0L / 3, 0}, {0.5L, h}, {2.0L / 3, 0}, {1, 0}},
                       {{1, 1}, {1, 0}, {1, 0}, {1, 1}}),
         true, 1, DimensionProblem::None},
        // Nine segments of a third, three of them straight: six copies of a third, D = log6/log3.
        {"straight segments present, D above 1",
         MakeGenerator({{0, 0},
                        {1.0L / 3, 0},
                        {1.0L / 3, 1.0L / 3},
                        {2.0L / 3, 1.0L / 3},
                        {2.0L / 3, 0},
                        {2.0L / 3, -1.0L / 3},
                        {1.0L / 3, -1.0L / 3},
                        {1.0L / 3, 0},
                        {2.0L / 3, 0},
                        {1, 0}},
                       {{1, 1}, {1, 0}, {1, 1}, {1, 0}, {1, 1}, {1, 1}, {1, 0}, {1, 1}, {1, 1}}),
         true, std::log(6.0L) / std::log(3.0L), DimensionProblem::None},
        {"a replaced segment as long as the chord",
         MakeGenerator({{0, 0}, {1, 0}, {1, 1}, {1, 0}}, {{1, 1}, {1, 0}, {1, 0}}), false, 0,
         DimensionProblem::CopyNotSmaller},
        {"a replaced segment longer than the chord",
         MakeGenerator({{0, 0}, {0, 2}, {1, 0}}, {{1, 0}, {1, 1}}), false, 0,
         DimensionProblem::CopyNotSmaller},
        // A copy shrunk to a point adds nothing: the dragon stays 2.
        {"a replaced segment of length 0 is left out",
         MakeGenerator({{0, 0}, {0.5L, 0.5L}, {0.5L, 0.5L}, {1, 0}}, {{1, 1}, {1, 1}, {1, 1}}),
         true, 2, DimensionProblem::None},
        {"no chord", MakeGenerator({{0, 0}, {0.5L, 0.5L}, {0, 0}}, {{1, 1}, {1, 1}}), false, 0,
         DimensionProblem::NoChord},
    };
    for (const GeneratorCase& c : cases) {
        const DimensionResult r = SimilarityDimension(c.g);
        EXPECT_EQ(r.finite, c.finite) << c.name;
        EXPECT_EQ(r.problem, c.problem) << c.name;
        if (c.finite) {
            EXPECT_NEAR(r.value, c.expected, Tolerance) << c.name;
        }
    }
}

} // namespace
