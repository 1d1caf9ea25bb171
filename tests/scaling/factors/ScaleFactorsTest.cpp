/*
 * Checks the scale computation against a table of monitor resolutions and Alt+digit overrides.
 * ComputeScale turns pixels per inch, an Alt flag and an optional held digit into an x factor plus
 * glyph and control scales. SetScaleFactors installs those factors as shared state, which
 * CtrlScale, GlyphScale and ScaleCtrl then read. Because that state outlives a test, the table
 * fixture puts default factors back after each row. Separate tests cover the starting values,
 * rounding at the step boundaries, and resolutions that are not usable numbers.
 */
#include "ScaleFactors.h"
#include "ScaleState.h"
#include "ScaleValue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

using namespace kelvoran;

namespace {

// One expected row; source names the case in failure output and, after cleaning, in the generated
// test name.
struct FactorRow {
    const char* source;
    long double pixelsPerInch;
    bool alt;
    // The highest digit key held, or empty when no digit is down; it only counts when alt is set,
    // as the "digit without Alt" row shows.
    std::optional<int> digit;
    long double x; // as listed, to four decimals
    long double glyph;
    long double ctrl;
    // ScaleCtrl(6) follows ctrl: 6 x 1.1875 = 7.125 gives 7, 6 x 1.25 = 7.5 gives 8, and 6 x
    // 1.5625 = 9.375 gives 9.
    int markRadius; // ScaleCtrl(6)
};

// Every row of the factor table, plus the key combinations that must not override.
const FactorRow factorRows[] = {
    {"72 ppi", 72, false, {}, 1, 1, 1, 6},
    {"96 ppi", 96, false, {}, 1, 1, 1, 6},
    {"100 ppi", 100, false, {}, 1.0417L, 1, 1, 6},
    {"108 ppi", 108, false, {}, 1.125L, 1.125L, 1.0625L, 6},
    {"120 ppi", 120, false, {}, 1.25L, 1.125L, 1.1875L, 7},
    {"125 ppi", 125, false, {}, 1.3021L, 1.25L, 1.25L, 8},
    {"144 ppi", 144, false, {}, 1.5L, 1.375L, 1.4375L, 9},
    {"168 ppi", 168, false, {}, 1.75L, 1.625L, 1.6875L, 10},
    {"192 ppi", 192, false, {}, 2, 1.875L, 1.9375L, 12},
    {"240 ppi", 240, false, {}, 2.5L, 2.375L, 2.4375L, 15},
    {"288 ppi", 288, false, {}, 3, 2.875L, 2.9375L, 18},
    {"Alt+0", 96, true, 0, 1, 1, 1, 6},
    {"Alt+1", 96, true, 1, 1.125L, 1.125L, 1.0625L, 6},
    {"Alt+2", 96, true, 2, 1.25L, 1.125L, 1.1875L, 7},
    {"Alt+3", 96, true, 3, 1.375L, 1.375L, 1.3125L, 8},
    {"Alt+4", 96, true, 4, 1.5L, 1.375L, 1.4375L, 9},
    {"Alt+5", 96, true, 5, 1.625L, 1.625L, 1.5625L, 9},
    {"Alt+6", 96, true, 6, 1.75L, 1.625L, 1.6875L, 10},
    {"Alt+7", 96, true, 7, 1.875L, 1.875L, 1.8125L, 11},
    {"Alt+8", 96, true, 8, 2, 1.875L, 1.9375L, 12},
    {"Alt+9", 96, true, 9, 2.125L, 2.125L, 2.0625L, 12},
    // The override ignores the monitor, in both directions.
    {"Alt+0 at 192 ppi", 192, true, 0, 1, 1, 1, 6},
    {"Alt+9 at 72 ppi", 72, true, 9, 2.125L, 2.125L, 2.0625L, 12},
    // With 3 and 7 held the highest digit is the one passed: 7.
    {"Alt+3+7", 120, true, 7, 1.875L, 1.875L, 1.8125L, 11},
    {"digit without Alt", 120, false, 5, 1.25L, 1.125L, 1.1875L, 7},
    {"Alt without digit", 120, true, {}, 1.25L, 1.125L, 1.1875L, 7},
    // A failed resolution query reports 0.
    {"unknown resolution", 0, false, {}, 1, 1, 1, 6},
};

class ScaleFactorsTest : public ::testing::TestWithParam<FactorRow> {
protected:
    // Restores default factors so the global state set by one row cannot leak into the next row or
    // into the plain tests below.
    void TearDown() override { SetScaleFactors(ScaleFactors{}); }
};

TEST_P(ScaleFactorsTest, MatchesTable) {
    const FactorRow& row = GetParam();
    const ScaleFactors f = ComputeScale(row.pixelsPerInch, row.alt, row.digit);
    // x is checked within 5e-5 because the table lists it to four decimals; for example 100 / 96 =
    // 1.041666... is listed as 1.0417.
    EXPECT_NEAR(static_cast<double>(f.x), static_cast<double>(row.x), 5e-5);
    // Glyph and control scales are whole eighths and sixteenths, such as 9/8 and 19/16, which are
    // exact in binary, so exact equality is expected.
    EXPECT_EQ(f.GlyphScale, row.glyph);
    EXPECT_EQ(f.CtrlScale, row.ctrl);

    // The getters must return exactly what was installed, not a recomputed value.
    SetScaleFactors(f);
    EXPECT_EQ(CtrlScale(), row.ctrl);
    EXPECT_EQ(GlyphScale(), row.glyph);
    const int markRadius = ScaleCtrl(6);
    EXPECT_EQ(markRadius, row.markRadius);
    EXPECT_EQ(2 * markRadius, 2 * row.markRadius);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "Alt+3+7" becomes "Alt_3_7".
INSTANTIATE_TEST_SUITE_P(Table, ScaleFactorsTest, ::testing::ValuesIn(factorRows),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.source; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

// Default-constructed factors must read back as 1 through the getters.
TEST(ScaleFactors, StartAtOne) {
    SetScaleFactors(ScaleFactors{});
    EXPECT_EQ(CtrlScale(), 1.0L);
    EXPECT_EQ(GlyphScale(), 1.0L);
}

// Just below, on and just above the even step: 8x = 9.999.. rounds down to 9; 8x = 10 (even)
// gives 9; 8x = 11 (odd) keeps 11.
TEST(ScaleFactors, StepBoundaries) {
    EXPECT_EQ(ComputeScale(119.9L, false, {}).GlyphScale, 1.125L);
    EXPECT_EQ(ComputeScale(120, false, {}).GlyphScale, 1.125L);
    EXPECT_EQ(ComputeScale(132, false, {}).GlyphScale, 1.375L); // 8x = 11
    // 138 / 96 = 1.4375, so 16x = 23, which is odd and kept; at 144 ppi, 16x = 24 is even and
    // drops to 23, giving the same 1.4375.
    EXPECT_EQ(ComputeScale(138, false, {}).CtrlScale, 1.4375L); // 16x = 23
    EXPECT_EQ(ComputeScale(144, false, {}).CtrlScale, 1.4375L); // 16x = 24
}

TEST(ScaleFactors, ResolutionsThatAreNoNumberGiveOne) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    // NaN, both infinities and a negative resolution all fall back to scale 1, the same as a
    // failed query that reports 0.
    for (long double p : {nan, inf, -inf, -96.0L}) {
        const ScaleFactors f = ComputeScale(p, false, {});
        EXPECT_EQ(f.GlyphScale, 1.0L) << static_cast<double>(p);
        EXPECT_EQ(f.CtrlScale, 1.0L) << static_cast<double>(p);
    }
}

} // namespace
