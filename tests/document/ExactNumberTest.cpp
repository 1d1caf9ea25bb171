#include "ExactNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace kelvoran {
namespace {

// Equal to the last bit, the sign of zero included.
bool SameBits(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

struct ExactCase {
    long double value;
    const char* text;
};

// The texts were worked out apart from the program: the value rounded to a 64-bit significand
// from its exact fraction (or a long run of its decimal digits), then written as 1.f * 2^e.
const ExactCase ExactCases[] = {
    {0.0L, "0x0p+0"},
    {-0.0L, "-0x0p+0"},
    {1.0L, "0x1p+0"},
    {-0.5L, "-0x1p-1"},
    {12.5L, "0x1.9p+3"},
    {1.0L / 3, "0x1.5555555555555556p-2"},
    {2.0L / 3, "0x1.5555555555555556p-1"},
    {-1.0L / 7, "-0x1.2492492492492492p-3"},
    {0.1L, "0x1.999999999999999ap-4"},
    // sqrt(3)/6 = 0.28867513459481288225457439025097872782380087563506...
    {0.28867513459481288225457439025097872782380087563506L, "0x1.279a74590331c4d2p-2"},
    // Every one of the 64 bits.
    {2 - 0x1p-63L, "0x1.fffffffffffffffep+0"},
    {1 + 0x1p-63L, "0x1.0000000000000002p+0"},
    // The ends of the range: the largest value, the smallest normal one, subnormals.
    {0x1.fffffffffffffffep+16383L, "0x1.fffffffffffffffep+16383"},
    {0x1p-16382L, "0x1p-16382"},
    {0x1p-16445L, "0x1p-16445"},
    {-3 * 0x1p-16445L, "-0x1.8p-16444"},
    {0x1p-16382L - 0x1p-16445L, "0x1.fffffffffffffffcp-16383"},
    {0x1.abcdef0123456788p+9999L, "0x1.abcdef0123456788p+9999"},
    {0x1.2p-9999L, "0x1.2p-9999"},
};

TEST(ExactNumber, WritesTheKnownTexts) {
    for (const ExactCase& c : ExactCases) {
        EXPECT_EQ(FormatExactNumber(c.value), c.text);
    }
}

TEST(ExactNumber, ReadsTheKnownTextsToTheLastBit) {
    for (const ExactCase& c : ExactCases) {
        SCOPED_TRACE(c.text);
        const auto read = ParseExactNumber(c.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(SameBits(*read, c.value));
    }
}

TEST(ExactNumber, HexadecimalDigitsOfEitherCase) {
    const auto upper = ParseExactNumber("0x1.279A74590331C4D2p-2");
    ASSERT_TRUE(upper.has_value());
    EXPECT_TRUE(SameBits(*upper, 0x1.279a74590331c4d2p-2L));
    const auto padded = ParseExactNumber("0x1.8000p+1"); // trailing zeros are allowed in
    ASSERT_TRUE(padded.has_value());
    EXPECT_EQ(*padded, 3.0L);
}

TEST(ExactNumber, RefusesTextsOutsideTheForm) {
    for (const char* text : {
             "",
             "0x",
             "1",
             "0.5",
             "1p+0",
             "0x1",
             "0x1p0",
             "0x1p",
             "0x1p+",
             "0x1.p+0",
             "0X1p+0",
             "0x2p+0",
             "0x01p+0",
             "+0x1p+0",
             "--0x1p+0",
             " 0x1p+0",
             "0x1p+0 ",
             "0x1.8p+0x",
             "0x1.gp+0",
             "0x0p-0",
             "0x0.8p+0",
             "0x0p+1",
             "nan",
             "inf",
             "-inf",
             "0x1p+123456",
             // 17 digits after the point, or a 65th bit.
             "0x1.00000000000000000p+0",
             "0x1.ffffffffffffffffp+0",
             "0x1.0000000000000001p+0",
             // Beyond the range, and bits below the smallest subnormal.
             "0x1p+16384",
             "-0x1p+16384",
             "0x1p-16446",
             "0x1.8p-16445",
             "0x1.0000000000000002p-16400",
         }) {
        EXPECT_FALSE(ParseExactNumber(text).has_value()) << text;
    }
}

TEST(ExactNumber, NonFiniteValuesHaveNoText) {
    EXPECT_EQ(FormatExactNumber(INFINITY), "");
    EXPECT_EQ(FormatExactNumber(-INFINITY), "");
    EXPECT_EQ(FormatExactNumber(NAN), "");
}

// Random extended values over the whole range, subnormals included: the text reads back to
// every bit, by this reader and by the C library's.
TEST(ExactNumber, RandomValuesComeBackBitForBit) {
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> exponent(-16445, 16383);
    for (int run = 0; run < 20000; ++run) {
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        long double value =
            std::ldexp(static_cast<long double>(significand), exponent(random) - 63);
        if (run % 2 == 1) {
            value = -value;
        }
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = FormatExactNumber(value);
        const auto read = ParseExactNumber(text);
        ASSERT_TRUE(read.has_value()) << text;
        ASSERT_TRUE(SameBits(*read, value)) << text;
        ASSERT_TRUE(SameBits(std::strtold(text.c_str(), nullptr), value)) << text;
    }
}

} // namespace
} // namespace kelvoran
