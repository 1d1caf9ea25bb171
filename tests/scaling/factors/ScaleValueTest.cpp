/*
 * Checks that ScaleCtrl and ScaleGlyph multiply a value by the control or glyph factor set through
 * SetScaleFactors and round it to the nearest int, with ties going to the even neighbour. A result
 * outside the 32-bit int range, or an infinite or NaN input, throws std::range_error. The factors
 * are shared state, so each test sets them with Use and TearDown puts back the default
 * ScaleFactors before the next test runs.
 */
#include "ScaleValue.h"
#include "ScaleState.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace kelvoran;

namespace {

class ScaleValueTest : public ::testing::Test {
protected:
    // Takes the control factor first and the glyph factor second, which is the reverse of
    // UseFactors in the form tests.
    void Use(long double ctrl, long double glyph) {
        ScaleFactors f;
        f.CtrlScale = ctrl;
        f.GlyphScale = glyph;
        SetScaleFactors(f);
    }
    void TearDown() override { SetScaleFactors(ScaleFactors{}); }
};

struct ValueCase {
    long double in;
    int out;
};

TEST_F(ScaleValueTest, CtrlAt120ppi) {
    // With 1.1875, 796 gives 945.25 and becomes 945, -13 gives -15.4375 and becomes -15, and 50
    // gives 59.375 and becomes 59.
    Use(1.1875L, 1.125L);
    const ValueCase cases[] = {
        {-15, -18}, {15, 18}, {-13, -15}, {13, 15}, {-17, -20}, {17, 20}, {796, 945},
        {662, 786}, {42, 50}, {20, 24},   {6, 7},   {0, 0},     {18, 21}, {50, 59},
    };
    for (const ValueCase& c : cases) {
        // Streams the input so that a failing case names the value it came from.
        EXPECT_EQ(ScaleCtrl(c.in), c.out) << static_cast<double>(c.in);
    }
}

TEST_F(ScaleValueTest, GlyphAt120ppi) {
    Use(1.1875L, 1.125L);
    // 15 -> 16.875, 19 -> 21.375, 21 -> 23.625, 41 -> 46.125, 17 -> 19.125, 24 -> 27
    const ValueCase cases[] = {{15, 17}, {19, 21}, {21, 24}, {41, 46}, {17, 19}, {24, 27}};
    for (const ValueCase& c : cases) {
        EXPECT_EQ(ScaleGlyph(c.in), c.out) << static_cast<double>(c.in);
    }
}

// Ties go to the even neighbour: 8 x 1.0625 = 8.5, 24 x 1.0625 = 25.5, 4 x 1.125 = 4.5.
TEST_F(ScaleValueTest, TiesToEven) {
    Use(1.0625L, 1.125L);
    EXPECT_EQ(ScaleCtrl(8), 8);
    // 25.5 lies between 25 and 26, and the even 26 is the one chosen.
    EXPECT_EQ(ScaleCtrl(24), 26);
    EXPECT_EQ(ScaleCtrl(-8), -8);
    EXPECT_EQ(ScaleCtrl(-24), -26);
    EXPECT_EQ(ScaleGlyph(4), 4);
    EXPECT_EQ(ScaleGlyph(12), 14); // 13.5
}

TEST_F(ScaleValueTest, ResultsBeyond32BitsAreRangeErrors) {
    // With factor 1 the result is just the input rounded, so these cases test the int limits on
    // their own.
    Use(1, 1);
    EXPECT_EQ(ScaleCtrl(2147483647.0L), 2147483647);
    EXPECT_EQ(ScaleCtrl(-2147483648.0L), -2147483647 - 1);
    EXPECT_EQ(ScaleCtrl(-2147483648.5L), -2147483647 - 1);    // tie to the even -2^31
    EXPECT_THROW(ScaleCtrl(2147483647.5L), std::range_error); // tie to the even 2^31
    EXPECT_THROW(ScaleCtrl(-2147483649.0L), std::range_error);
    EXPECT_THROW(ScaleCtrl(1e30L), std::range_error);
    EXPECT_THROW(ScaleCtrl(-1e30L), std::range_error);
    EXPECT_THROW(ScaleCtrl(std::numeric_limits<long double>::infinity()), std::range_error);
    EXPECT_THROW(ScaleCtrl(std::numeric_limits<long double>::quiet_NaN()), std::range_error);
    Use(1.1875L, 1.125L);
    EXPECT_THROW(ScaleCtrl(2000000000), std::range_error);  // 2.375e9
    EXPECT_THROW(ScaleGlyph(2000000000), std::range_error); // 2.25e9
    // 2137500000 is still below 2^31 - 1 = 2147483647, so the glyph factor alone does not overflow
    // here.
    EXPECT_EQ(ScaleGlyph(1900000000), 2137500000);
}

} // namespace
