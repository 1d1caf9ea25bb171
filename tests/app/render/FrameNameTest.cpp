#include "FrameName.h"

#include <gtest/gtest.h>

using kelvoran::FrameName;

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
        ASSERT_TRUE(name) << c.pattern;
        EXPECT_EQ(name->For(c.depth), c.name) << c.pattern;
    }
}

TEST(FrameName, RefusesEverythingElse) {
    for (const char* pattern : {"frame.png", "%%d", "%d%d", "%s", "%x", "%-2d", "%+d", "% d", "%ld",
                                "%2$d", "%*d", "%.2d", "%123d", "%", "a%", "%0", "%02"}) {
        EXPECT_FALSE(FrameName::Parse(pattern)) << pattern;
    }
}
