#include "HeaderMatcher.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvoran {
namespace {

// The matcher is only ever given each byte once; its verdict must then be the same however
// the bytes are cut, which is what lets the reader check the header as the file arrives
// without looking at earlier bytes again.
TEST(HeaderMatcher, VerdictDoesNotDependOnHowTheBytesArrive) {
    struct Case {
        std::string bytes;
        bool possible;
    };
    const Case cases[] = {
        {"", true},
        {"Kel", true},
        {"Kelvoran", true},
        {"Kelvoran\r\nFirstPoint", true},
        {"Kelvoran\nx", true},
        {"Kel\r\rvoran\r\r\n", true},
        {"Kelvoran\x1a", true},
        {std::string(5000, '\r') + "Kelvoran\n", true},
        {"Kelvoran" + std::string(5000, '\r'), true},
        {"kelvoran\n", false},
        {"Kelvoran \n", false},
        {"Kelvoran2\n", false},
        {"\xEF\xBB\xBFKelvoran\n", false},
        {"Kelvo\nran\n", false},
        {"Kelvoran" + std::string(5000, '\r') + "x", false},
    };
    for (const Case& c : cases) {
        HeaderMatcher whole;
        EXPECT_EQ(whole.Feed(c.bytes), c.possible) << c.bytes.size() << " bytes at once";
        HeaderMatcher byteByByte;
        bool possible = true;
        for (const char b : c.bytes) {
            possible = byteByByte.Feed(std::string_view(&b, 1));
        }
        EXPECT_EQ(possible, c.possible) << c.bytes.size() << " bytes one at a time";
    }
}

TEST(HeaderMatcher, VerdictStandsOnceTheFirstLineHasEnded) {
    HeaderMatcher good;
    ASSERT_TRUE(good.Feed("Kelvoran\r\n"));
    EXPECT_TRUE(good.Feed("anything at all"));
    HeaderMatcher bad;
    ASSERT_FALSE(bad.Feed("Kelvorab"));
    EXPECT_FALSE(bad.Feed("Kelvoran\r\n"));
}

} // namespace
} // namespace kelvoran
