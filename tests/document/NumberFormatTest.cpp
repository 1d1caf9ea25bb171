#include "NumberFormat.h"
#include "DocumentScanner.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace kelvoran {
namespace {

struct FormatCase {
    long double value;
    const char* text;
};

// Expected texts computed separately with exact rational arithmetic: the value rounded
// half-even to 18 significant digits, then the 16th digit rounding the 15th up when 5 or more.
const FormatCase FormatCases[] = {
    {0.0L, " 0.00000000000000E+0000"},
    {1.0L, " 1.00000000000000E+0000"},
    {0.5L, " 5.00000000000000E-0001"},
    {-0.5L, "-5.00000000000000E-0001"},
    {12.5L, " 1.25000000000000E+0001"},
    {1.0L / 3, " 3.33333333333333E-0001"},
    {2.0L / 3, " 6.66666666666667E-0001"},
    {0.123456789012345678L, " 1.23456789012346E-0001"},
    {9.9999999999999999L, " 1.00000000000000E+0001"},
    {0.1L, " 1.00000000000000E-0001"},
    {-1234.5L, "-1.23450000000000E+0003"},
    {1.234567890123455L, " 1.23456789012346E+0000"},
    // Halfway at the 18th digit: ties go to the even 18-digit value, which then decides the
    // 16th digit.
    {1234567890123454995.0L, " 1.23456789012346E+0018"},
    {1234567890123454985.0L, " 1.23456789012345E+0018"},
    {1234567890123454999.0L, " 1.23456789012346E+0018"},
    {999999999999999499.0L, " 9.99999999999999E+0017"},
    {999999999999999500.0L, " 1.00000000000000E+0018"},
    // Just below 5 in the 16th digit, but 5 once rounded to 18 digits.
    {1.2345678901234549999e4000L, " 1.23456789012346E+4000"},
    {1.2345678901234549999e-4000L, " 1.23456789012346E-4000"},
    {1.2345678901234550001e-4000L, " 1.23456789012346E-4000"},
    {LDBL_MAX, " 1.18973149535723E+4932"},
    {-LDBL_MAX, "-1.18973149535723E+4932"},
    {LDBL_MIN, " 3.36210314311209E-4932"},
    {std::numeric_limits<long double>::denorm_min(), " 3.64519953188247E-4951"},
    {0x1.8p-16440L, " 1.74969577530359E-4949"},
    {1e-4950L, " 1.09355985956474E-4950"},
    {1.234567890123454999e-4940L, " 1.23456789014019E-4940"},
    {1e-4000L, " 1.00000000000000E-4000"},
    {-1e-4000L, "-1.00000000000000E-4000"},
    {1e4000L, " 1.00000000000000E+4000"},
    {1e4932L, " 1.00000000000000E+4932"},
    {9.99999999999999949e4931L, " 1.00000000000000E+4932"},
    {1e15L, " 1.00000000000000E+0015"},
    {1e17L, " 1.00000000000000E+0017"},
    {1e18L, " 1.00000000000000E+0018"},
    {1e100L, " 1.00000000000000E+0100"},
    {1e-100L, " 1.00000000000000E-0100"},
    // The largest values below a power of ten carry into the next exponent.
    {std::nextafter(1.0L, 0.0L), " 1.00000000000000E+0000"},
    {std::nextafter(10.0L, 0.0L), " 1.00000000000000E+0001"},
    {10.0L - 6 * 0x1p-60L, " 1.00000000000000E+0001"},
    {std::nextafter(1e20L, 0.0L), " 1.00000000000000E+0020"},
    {std::nextafter(1e-20L, 0.0L), " 1.00000000000000E-0020"},
    {std::nextafter(1e4000L, 0.0L), " 1.00000000000000E+4000"},
    {std::nextafter(1e-4000L, 0.0L), " 1.00000000000000E-4000"},
    {0.99999999999999949L, " 9.99999999999999E-0001"},
    {0.9999999999999995L, " 1.00000000000000E+0000"},
};

TEST(NumberFormat, FormatsValuesOverTheWholeRange) {
    for (const FormatCase& c : FormatCases) {
        EXPECT_EQ(FormatNumber(c.value), c.text) << "value " << static_cast<double>(c.value);
    }
}

TEST(NumberFormat, EveryFormIsTwentyThreeCharacters) {
    for (const FormatCase& c : FormatCases) {
        EXPECT_EQ(FormatNumber(c.value).size(), 23u);
    }
}

TEST(NumberFormat, NegativeZeroHasABlankSign) {
    EXPECT_EQ(FormatNumber(-0.0L), " 0.00000000000000E+0000");
}

TEST(NumberFormat, InfinitiesAndNaNHaveTheirOwnForms) {
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(FormatNumber(inf), "                   +Inf");
    EXPECT_EQ(FormatNumber(-inf), "                   -Inf");
    EXPECT_EQ(FormatNumber(std::numeric_limits<long double>::quiet_NaN()),
              "                    Nan");
}

} // namespace
} // namespace kelvoran

namespace kelvoran {
namespace {

// Expected texts worked out by hand from the decimal expansions: the first 15 digits, the
// rest dropped whatever they are.
const FormatCase TowardZeroCases[] = {
    {0.0L, " 0.00000000000000E+0000"},
    {1.0L, " 1.00000000000000E+0000"},
    {-0.5L, "-5.00000000000000E-0001"},
    {2.0L / 3, " 6.66666666666666E-0001"},
    {-2.0L / 3, "-6.66666666666666E-0001"},
    {0.123456789012345678L, " 1.23456789012345E-0001"},
    {9.9999999999999999L, " 9.99999999999999E+0000"},
    {std::nextafter(1.0L, 0.0L), " 9.99999999999999E-0001"},
    {0.9999999999999995L, " 9.99999999999999E-0001"},
    {LDBL_MAX, " 1.18973149535723E+4932"},
    {-LDBL_MAX, "-1.18973149535723E+4932"},
    {1e4932L, " 1.00000000000000E+4932"}, // the nearest extended value lies above 10^4932
    {std::nextafter(1e4932L, 0.0L), " 9.99999999999999E+4931"},
    {LDBL_MIN, " 3.36210314311209E-4932"},
    {std::numeric_limits<long double>::denorm_min(), " 3.64519953188247E-4951"},
};

TEST(NumberFormat, TowardZeroDropsTheDigitsAfterTheFifteenth) {
    for (const FormatCase& c : TowardZeroCases) {
        EXPECT_EQ(FormatNumberTowardZero(c.value), c.text) << static_cast<double>(c.value);
    }
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(FormatNumberTowardZero(-inf), "                   -Inf");
}

// Every finite value is written, in either form, as a number that reads back finite, non-zero
// and of the same sign: at both ends of the range, just inside them and among the subnormals.
TEST(NumberFormat, ExtremeValuesReadBackAndKeepTheirText) {
    const long double denormMin = std::numeric_limits<long double>::denorm_min();
    const long double values[] = {
        LDBL_MAX,
        -LDBL_MAX,
        std::nextafter(LDBL_MAX, 0.0L),
        1.189731495357231e4932L,
        1.1897314953572315e4932L,
        9.999999999999995e4931L,
        LDBL_MIN,
        std::nextafter(LDBL_MIN, 0.0L),
        -std::nextafter(LDBL_MIN, 0.0L),
        denormMin,
        -denormMin,
        2 * denormMin,
        3 * denormMin,
        1e-4950L,
    };
    for (const long double x : values) {
        for (auto format : {&FormatNumber, &FormatNumberTowardZero}) {
            const std::string text = format(x);
            const long double back = NumberTokenValue(text.substr(text.find_first_not_of(' ')));
            EXPECT_TRUE(std::isfinite(back)) << text;
            EXPECT_NE(back, 0.0L) << text;
            EXPECT_EQ(std::signbit(back), std::signbit(x)) << text;
        }
        // The rounded form is the nearest 15-digit number, so reading it back and writing it
        // again gives the same digits.
        const std::string text = FormatNumber(x);
        EXPECT_EQ(FormatNumber(NumberTokenValue(text.substr(text.find_first_not_of(' ')))), text);
    }
}

} // namespace
} // namespace kelvoran
