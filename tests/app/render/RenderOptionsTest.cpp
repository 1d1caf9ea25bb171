/*
 * Checks ParseRenderOptions, which turns the render command's argument list into a ParseOutcome:
 * an options record, plus an error text that stays empty on success. The tests cover the defaults,
 * accepted values, the byte order of ParseWebColor, and lists of refused arguments for which only
 * a non-empty error is required. The last test pins the bound that the magnification puts on a
 * centre.
 */
#include "RenderOptions.h"

#include <gtest/gtest.h>

using namespace kelvoran;

TEST(RenderOptions, Defaults) {
    // An empty list names no document and no output file, so no picture is wanted. WantsPicture
    // turns true once an output such as --svg is named, as in GoodValues.
    const ParseOutcome p = ParseRenderOptions({});
    EXPECT_TRUE(p.error.empty());
    EXPECT_EQ(p.options.depth, 0);
    EXPECT_EQ(p.options.width, 630);
    EXPECT_EQ(p.options.height, 624);
    EXPECT_EQ(p.options.bgColor, 11587839u);
    EXPECT_EQ(p.options.penColor, 160u);
    EXPECT_EQ(p.options.penWidthItem, 2);
    EXPECT_FALSE(p.options.document);
    EXPECT_FALSE(p.options.WantsPicture());
}

TEST(RenderOptions, GoodValues) {
    // --width sets penWidthItem, not the image width; the pixel width and height come from --size
    // WxH, here 800 and 600.
    const ParseOutcome p = ParseRenderOptions({"curve.kvr", "--depth", "16", "--size", "800x600",
                                               "--bg", "ffd0b0", "--pen", "00ff00", "--width", "0",
                                               "--fit", "--svg", "a.svg", "--info"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(*p.options.document, "curve.kvr");
    EXPECT_EQ(p.options.depth, 16);
    EXPECT_EQ(p.options.width, 800);
    EXPECT_EQ(p.options.height, 600);
    // ParseWebColor puts red in the low byte, so --bg ffd0b0 stores the same number as the default
    // background.
    EXPECT_EQ(p.options.bgColor, 11587839u);
    EXPECT_EQ(p.options.penColor, 0x00FF00u);
    EXPECT_EQ(p.options.penWidthItem, 0);
    EXPECT_TRUE(p.options.fit);
    EXPECT_TRUE(p.options.info);
    EXPECT_TRUE(p.options.WantsPicture());
}

TEST(RenderOptions, WebColoursAreRedFirst) {
    // "A00000" gives 0xA0 = 160, the default pen colour, and "123456" gives 0x563412, its hex
    // pairs reversed.
    EXPECT_EQ(ParseWebColor("A00000"), 160u);
    EXPECT_EQ(ParseWebColor("0000FF"), 0xFF0000u);
    EXPECT_EQ(ParseWebColor("123456"), 0x563412u);
}

TEST(RenderOptions, BadValuesAreRefused) {
    // Each list is refused on its own: depths stop at 16 and pen width items at 10. Colours need
    // exactly six hex digits with no leading #. Sizes must be two positive integers joined by x.
    // An option may not lose its value, and a second document name is an error.
    const std::vector<std::vector<std::string>> bad = {
        {"--depth", "17"},   {"--depth", "-1"},    {"--depth", "x"},   {"--depth"},
        {"--width", "11"},   {"--width", "-1"},    {"--bg", "12345"},  {"--bg", "1234567"},
        {"--pen", "GGGGGG"}, {"--pen", "#A00000"}, {"--size", "0x10"}, {"--size", "10x"},
        {"--size", "10x-5"}, {"--size", "axb"},    {"--size", "640"},  {"--bogus"},
        {"a.kvr", "b.kvr"},
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(ParseRenderOptions(args).error.empty()) << args[0];
    }
}

TEST(RenderOptions, ColourAlongTheCurveFillAndPhysicalSize) {
    const ParseOutcome none = ParseRenderOptions({});
    EXPECT_FALSE(none.options.penEndColor);
    EXPECT_FALSE(none.options.figure.fill);
    EXPECT_FALSE(none.options.widthMm);

    const ParseOutcome p = ParseRenderOptions(
        {"--pen-end", "0000FF", "--fill", "nonzero", "--fill-color", "102030", "--mm", "123.5"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.penEndColor, 0xFF0000u);
    EXPECT_EQ(p.options.figure.fill, true);
    EXPECT_EQ(p.options.figure.fillRule, FillRule::NonZero);
    EXPECT_EQ(p.options.figure.fillColor, 0x302010u);
    EXPECT_EQ(p.options.widthMm, 123.5);
    EXPECT_EQ(ParseRenderOptions({"--fill", "evenodd"}).options.figure.fillRule, FillRule::EvenOdd);

    // --mm refuses 1e3 although 1000 is below the refused 10001, so exponent notation is not read
    // for it. Zero, negatives, nan and a missing value fail too.
    const std::vector<std::vector<std::string>> bad = {
        {"--pen-end", "12345"}, {"--pen-end"},     {"--fill", "odd"}, {"--fill"},
        {"--fill-color", "x"},  {"--mm", "0"},     {"--mm", "-5"},    {"--mm", "1e3"},
        {"--mm", "abc"},        {"--mm", "10001"}, {"--mm", "nan"},   {"--mm"},
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(ParseRenderOptions(args).error.empty()) << args[0] << " " << args.size();
    }
}

TEST(RenderOptions, ViewAndDetail) {
    const ParseOutcome none = ParseRenderOptions({});
    EXPECT_FALSE(none.options.centre);
    EXPECT_EQ(none.options.magnify, 1.0L);
    EXPECT_FALSE(none.options.detail);

    const ParseOutcome p =
        ParseRenderOptions({"--centre", "0.25,-1.5e-3", "--magnify", "1e15", "--detail"});
    ASSERT_TRUE(p.error.empty()) << p.error;
    ASSERT_TRUE(p.options.centre);
    EXPECT_EQ(p.options.centre->first, 0.25L);
    EXPECT_EQ(p.options.centre->second, -1.5e-3L);
    EXPECT_EQ(p.options.magnify, 1e15L);
    EXPECT_TRUE(p.options.detail);

    // Unlike --mm, --centre reads exponent notation (-1.5e-3 above), but it needs two finite
    // numbers on either side of one comma. --magnify accepts 1 and 1e15 but not 0.5 or 2e15.
    const std::vector<std::vector<std::string>> bad = {
        {"--centre", "1"},     {"--centre", "1,"},   {"--centre", ",1"},   {"--centre", "a,b"},
        {"--centre", "1,inf"}, {"--centre"},         {"--magnify", "0.5"}, {"--magnify", "2e15"},
        {"--magnify", "x"},    {"--magnify", "nan"}, {"--magnify"},
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(ParseRenderOptions(args).error.empty())
            << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

// The picture maps a world unit to 4000 x magnify picture units: a centre whose coordinate
// times the magnification passes 2.2e304 would put the picture beyond the double range.
TEST(RenderOptions, ACentreBeyondTheFilesNumbersIsRefused) {
    struct Case {
        std::vector<std::string> args;
        bool good;
    } cases[] = {
        {{"--centre", "0,1e309"}, false},
        {{"--centre", "-1e309,0"}, false},
        {{"--centre", "1e300,0", "--magnify", "1e15"}, false},
        {{"--magnify", "1e15", "--centre", "0,-2.3e289"}, false},
        {{"--centre", "2.3e304,0"}, false},
        {{"--centre", "2.1e304,0"}, true},
        {{"--centre", "2.1e289,-2.1e289", "--magnify", "1e15"}, true},
        {{"--centre", "0.5,0", "--magnify", "1e15"}, true},
    };
    // With --magnify 1e15, 2.1e289 gives 2.1e304, inside the bound, while 2.3e289 gives 2.3e304
    // and 1e300 gives 1e315, both refused. 1e309 is refused even at magnification 1, and the two
    // options may come in either order.
    for (const Case& c : cases) {
        const ParseOutcome p = ParseRenderOptions(c.args);
        EXPECT_EQ(p.error.empty(), c.good) << c.args[1] << ": " << p.error;
        if (!c.good) {
            EXPECT_NE(p.error.find("beyond the range of its numbers"), std::string::npos)
                << p.error;
        }
    }
}
