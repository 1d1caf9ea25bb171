/*
 * Checks FrameName::Parse on frame-name templates and FrameName::For on the names it builds. A
 * template is accepted only with exactly one %d field, which may have a 0 flag and a width of one
 * or two digits, beside any number of %% pairs. For then fills in the depth as printf would. Every
 * other template must be refused, and the reason Parse gives is compared in full.
 */
#include "FrameName.h"

#include <gtest/gtest.h>

using kelvoran::FrameName;

// "%3d" pads 5 with spaces to "a  5". "%1d" is only a minimum width, so 16 is not cut and gives
// "x16".
TEST(FrameName, FillsInTheDepth) {
    struct Case {
        const char* pattern;
        int depth;
        const char* name;
    } cases[] = {
        {"frame-%02d.png", 3, "frame-03.png"},
        {"frame-%02d.png", 12, "frame-12.png"},
        {"%d.svg", 7, "7.svg"},
        {"a%3d", 5, "a  5"},
        {"100%%-%d.emf", 9, "100%-9.emf"},
        {"%%%d%%", 1, "%1%"},
        {"x%1d", 16, "x16"},
    };
    for (const Case& c : cases) {
        const auto name = FrameName::Parse(c.pattern);
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(name) << c.pattern;
        EXPECT_EQ(name->For(c.depth), c.name) << c.pattern;
    }
}

TEST(FrameName, RefusesEverythingElse) {
    // "%%d" is an escaped percent sign followed by a plain d, so it has no field. "%0" and "%02"
    // never reach a conversion. Flags other than 0, length modifiers, precision, positional and
    // star widths, and the three-digit width "%123d" are all refused.
    for (const char* pattern : {"frame.png", "%%d", "%d%d", "%s", "%x", "%-2d", "%+d", "% d", "%ld",
                                "%2$d", "%*d", "%.2d", "%123d", "%", "a%", "%0", "%02"}) {
        EXPECT_FALSE(FrameName::Parse(pattern)) << pattern;
    }
}

// Hostile templates: each is refused with its reason, and no width is added up before its
// digits are counted (UBSan saw a signed overflow on the thirteen-digit one).
TEST(FrameName, RefusalsSayWhy) {
    struct Case {
        const char* pattern;
        const char* why;
    } cases[] = {
        {"f%n.png", "'%n' is not a depth field"},
        {"f%s.png", "'%s' is not a depth field"},
        {"f%*d.png", "'%*' is not a depth field"},
        {"f%999999d.png", "the width of its depth field has more than two digits"},
        {"f%0400000000000d.png", "the width of its depth field has more than two digits"},
        {"f%99999999999999999999999999d", "the width of its depth field has more than two digits"},
        {"%d-%d.png", "it has more than one depth field"},
        {"%02d%s", "it has more than one depth field"},
        {"100%%.png", "it has no depth field"},
        {"f%", "'%' is not a depth field"},
    };
    for (const Case& c : cases) {
        std::string why;
        // The reason is compared word for word, so rewording any refusal message breaks this test.
        EXPECT_FALSE(FrameName::Parse(c.pattern, &why)) << c.pattern;
        EXPECT_EQ(why, c.why) << c.pattern;
    }
    // The widest width there is, and "%%" beside it.
    const auto widest = FrameName::Parse("%%%099d%%");
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->For(16), "%" + std::string(97, '0') + "16%");
}
