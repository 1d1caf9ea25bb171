/*
 * Checks conversion between colours packed as 0x00BBGGRR integers and QColor: red in the low byte
 * both ways, the high byte ignored on reading, and other colour specs or alpha reduced to plain
 * RGB on writing.
 */
#include "Colors.h"

#include <gtest/gtest.h>

using namespace kelvoran;

TEST(Colors, RedIsInTheLowByte) {
    struct Case {
        std::uint32_t bbggrr;
        int r, g, b;
    };
    const Case cases[] = {
        {11587839, 255, 208, 176}, // $00B0D0FF, the default background
        {160, 160, 0, 0},          // $000000A0, the default pen
        {0x00000000, 0, 0, 0},     {0x00FFFFFF, 255, 255, 255}, {0x00123456, 0x56, 0x34, 0x12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToQColor(c.bbggrr), QColor(c.r, c.g, c.b)) << c.bbggrr;
        EXPECT_EQ(FromQColor(QColor(c.r, c.g, c.b)), c.bbggrr);
    }
}

TEST(Colors, HighByteIsIgnoredAndOtherSpecsConvert) {
    EXPECT_EQ(ToQColor(0xFF0000A0u), QColor(160, 0, 0));
    // Hue 0 at full saturation and value is pure red.
    EXPECT_EQ(FromQColor(QColor::fromHsv(0, 255, 255)), 0x000000FFu);
    EXPECT_EQ(FromQColor(QColor(10, 20, 30, 7)), 0x001E140Au);
}
