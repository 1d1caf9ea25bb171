/*
 * Tests the long double to integer helpers: half-to-even rounding into 64 bits, zero for
 * non-finite or out-of-range input, and 32-bit results keeping the low half.
 */
#include "Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvoran;

TEST(Numbers, RoundsHalfToEvenInto64Bits) {
    struct Case {
        long double in;
        std::int64_t out;
    };
    // Ties go to the even neighbour: 157.5 to 158 but 472.5 to 472, -3.5 to -4.
    const Case cases[] = {
        {157.5L, 158},
        {472.5L, 472},
        {0.5L, 0},
        {1.5L, 2},
        {-0.5L, 0},
        {-2.5L, -2},
        {-3.5L, -4},
        {2.4999999L, 2},
        {1e15L + 0.5L, 1000000000000000},
        {4294967296.0L + 7, 4294967303LL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven64(c.in), c.out) << static_cast<double>(c.in);
    }
}

TEST(Numbers, NonFiniteAndHugeValuesBecomeZero) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    for (long double v : {inf, -inf, nan, 1e30L, -1e30L}) {
        EXPECT_EQ(RoundHalfEven64(v), 0);
        EXPECT_EQ(RoundToInt32(v), 0);
    }
}

TEST(Numbers, ThirtyTwoBitTargetsKeepTheLowHalf) {
    EXPECT_EQ(RoundToInt32(2147483647.0L), 2147483647);
    // 2^31 does not fit, so its low half reads as the minimum int32.
    EXPECT_EQ(RoundToInt32(2147483648.0L), -2147483647 - 1);
    EXPECT_EQ(RoundToInt32(4294967296.0L + 5), 5);
    // -4294967298.5 rounds to -4294967298, whose low 32 bits are -2.
    EXPECT_EQ(RoundToInt32(-4294967296.0L - 2.5L), -2);
    EXPECT_EQ(RoundToInt32(-7.5L), -8);
}
