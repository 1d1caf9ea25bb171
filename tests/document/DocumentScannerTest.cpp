/*
 * Tests the scanner that reads a document's text and the functions that turn its tokens into
 * values. DocumentScanner walks one byte string in order: ReadLine and SkipLine work by line
 * feeds, while ReadToken, ReadNumber and ReadInteger skip separator bytes and read one token,
 * leaving the byte that ended it for the next call. Any read at the end of the text, or after a
 * control-Z, gives an empty line, an empty token or zero. NumberTokenValue and IntegerTokenValue
 * take the longest valid leading part of a token. Out-of-range numbers become infinities or zeros,
 * and out-of-range integers become 0.
 */
#include "DocumentScanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kelvoran {
namespace {

using namespace std::string_literals;

// Each case reads two lines. A carriage return is dropped wherever it stands, so one with no line
// feed joins its neighbours: "Kelvoran\rnext\n" gives "Kelvorannext" and then an empty line from
// the end. Blanks and tabs inside the line are kept.
TEST(DocumentScanner, ReadLineEndsAtLineFeedAndDropsCarriageReturns) {
    struct Case {
        std::string bytes;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"Kelvoran\r\nnext\r\n", "Kelvoran", "next"},
        {"Kelvoran\nnext", "Kelvoran", "next"},
        {"Kelvoran\r\r\nnext", "Kelvoran", "next"},
        {"Kel\rvoran\nnext", "Kelvoran", "next"},
        {"Kelvoran\rnext\n", "Kelvorannext", ""},
        {"Kelvoran", "Kelvoran", ""},
        {"", "", ""},
        {"\nnext", "", "next"},
        {" Kelvoran \t\nnext", " Kelvoran \t", "next"},
    };
    // Streaming the bytes into the message names the case that failed.
    for (const Case& c : cases) {
        DocumentScanner in(c.bytes);
        EXPECT_EQ(in.ReadLine(), c.first) << c.bytes;
        EXPECT_EQ(in.ReadLine(), c.second) << c.bytes;
    }
}

// ReadInteger stops before the line feed after 7, so the second skip ends that line and the third
// takes the last line, which has no line feed. A further skip at the end changes nothing.
TEST(DocumentScanner, SkipLineConsumesThroughTheLineFeed) {
    DocumentScanner in("label\r\n7\nrest without end");
    in.SkipLine();
    EXPECT_EQ(in.ReadInteger(), 7);
    in.SkipLine();
    in.SkipLine();
    EXPECT_TRUE(in.AtEnd());
    in.SkipLine();
    EXPECT_TRUE(in.AtEnd());
}

// Every byte from 0 to 32 separates tokens, line ends included. 0x7F and 0xE9 lie above 32, so
// they stay inside "d\x7f\xe9". Once the text is used up, the token is empty.
TEST(DocumentScanner, TokensSkipEveryByteUpTo32AcrossLines) {
    // The literal is split after "\x02" because a hexadecimal escape would otherwise go on to
    // swallow the digit b. The s suffix builds the std::string.
    DocumentScanner in("  a\x01\x02"
                       "b\tc\r\n\n\x1f d\x7f\xe9 e"s);
    EXPECT_EQ(in.ReadToken(64), "a");
    EXPECT_EQ(in.ReadToken(64), "b");
    EXPECT_EQ(in.ReadToken(64), "c");
    EXPECT_EQ(in.ReadToken(64), "d\x7f\xe9");
    EXPECT_EQ(in.ReadToken(64), "e");
    EXPECT_EQ(in.ReadToken(64), "");
}

TEST(DocumentScanner, TokenEndIsNotConsumed) {
    // The line feed after 12 is still there for the skip, so the next line is read whole.
    DocumentScanner in("12\nnext\n");
    EXPECT_EQ(in.ReadNumber(), 12);
    in.SkipLine();
    EXPECT_EQ(in.ReadLine(), "next");
}

// A number token is cut at 64 bytes: 63 zeros and "1" read as 1, and the rest, "25", as 25.
// Integer tokens are cut at 32 bytes: 31 zeros and "5", then 31 zeros and "6", then "7", and then
// 0 at the end.
TEST(DocumentScanner, LongRunsAreCutIntoTokens) {
    DocumentScanner numbers(std::string(63, '0') + "125");
    EXPECT_EQ(numbers.ReadNumber(), 1); // 63 zeros and "1"
    EXPECT_EQ(numbers.ReadNumber(), 25);
    EXPECT_TRUE(numbers.AtEnd());

    const std::string integers = std::string(31, '0') + "5" + std::string(31, '0') + "6" + "7";
    DocumentScanner in(integers);
    EXPECT_EQ(in.ReadInteger(), 5);
    EXPECT_EQ(in.ReadInteger(), 6);
    EXPECT_EQ(in.ReadInteger(), 7);
    EXPECT_EQ(in.ReadInteger(), 0);
}

// A run of exactly the limit is not split: 64 bytes for a number token and 32 for an integer token
// come back whole.
TEST(DocumentScanner, ExactlyMaximalTokensAreWhole) {
    DocumentScanner in(std::string(63, '0') + "1 " + std::string(31, '0') + "2");
    EXPECT_EQ(in.ReadToken(MaxNumberTokenLength).size(), 64u);
    EXPECT_EQ(in.ReadToken(MaxIntegerTokenLength).size(), 32u);
}

// Text made only of separators reads as zero numbers and an empty line.
TEST(DocumentScanner, EndOfTextGivesZero) {
    DocumentScanner in(" \r\n\t ");
    EXPECT_EQ(in.ReadNumber(), 0);
    EXPECT_EQ(in.ReadInteger(), 0);
    EXPECT_EQ(in.ReadLine(), "");
}

// Byte 0x1A ends the text, so the 2 and the 3 after it are never reached. ReadLine also stops
// there, before the carriage return that follows, and leaves the scanner at its end.
TEST(DocumentScanner, ControlZEndsTheText) {
    DocumentScanner in("1 \x1a 2\n3\n");
    EXPECT_EQ(in.ReadInteger(), 1);
    EXPECT_EQ(in.ReadInteger(), 0);
    EXPECT_TRUE(in.AtEnd());

    DocumentScanner line("Kelvoran\x1a\r\n");
    EXPECT_EQ(line.ReadLine(), "Kelvoran");
    EXPECT_TRUE(line.AtEnd());
}

// Values are compared with ==, so each long double must match exactly. A point needs a digit after
// it to stay valid: "5." gives 5, but "1.e5" stops before the point and gives 1. Leading zeros
// move the exponent, so 1e-55 times 1e4980 gives 1e4925, inside the range.
TEST(NumberToken, ValidFormsAndLeadingValidParts) {
    struct Case {
        const char* token;
        long double value;
    };
    const Case cases[] = {
        {"0", 0},
        {"1", 1},
        {"-2", -2},
        {"+3", 3},
        {"0.5", 0.5L},
        {".5", 0.5L},
        {"-.5", -0.5L},
        {"+.25", 0.25L},
        {"1e3", 1000},
        {"1E3", 1000},
        {"2.5e-1", 0.25L},
        {"2.5E+1", 25},
        {"0.1", 0.1L},
        {"1.23456789012346E-0001", 0.123456789012346L},
        {"-1.25000000000000E+0001", -12.5L},
        {"0000000000000000000000000000000000000000000000000000000000000001", 1},
        // Invalid tokens take the value of their longest valid leading part ...
        {"12abc", 12},
        {"1,5", 1},
        {"1.5.3", 1.5L},
        {"5.", 5},
        {"1.e5", 1},
        {"1e", 1},
        {"1e+", 1},
        {"1e5x", 100000},
        {"0x1A", 0},
        {"2-3", 2},
        // ... and 0 when no digit comes before the first invalid character.
        {"+Inf", 0},
        {"-Inf", 0},
        {"Nan", 0},
        {"inf", 0},
        {"abc", 0},
        {"-", 0},
        {"+", 0},
        {".", 0},
        {".e1", 0},
        {"--1", 0},
        {"", 0},
        // The extended range.
        {"1e4932", 1e4932L},
        {"-1.18973149535723176502e4932", -LDBL_MAX},
        {"3.36210314311209350626e-4932", LDBL_MIN},
        {"3.64519953188247460253e-4951", std::numeric_limits<long double>::denorm_min()},
        {"1e-4950", 1e-4950L},
        {"1e-5000", 0},
        {"0e999999999999999999999", 0},
        {"0.0000000000000000000000000000000000000000000000000000001e4980", 1e4925L},
        {"100000000000000000000000000000000000000000000000000e-5000", 1e-4950L},
    };
    // Each token is streamed into the message, so a failing row names its case.
    for (const Case& c : cases) {
        EXPECT_EQ(NumberTokenValue(c.token), c.value) << c.token;
    }
}

// Overflow gives an infinity of the token's sign; 1.2e4932 already lies above LDBL_MAX. Underflow
// gives zero with the sign kept, so "-1e-5000" and "-0" both give negative zero.
TEST(NumberToken, OutOfRangeValuesBecomeInfinitiesOrZeros) {
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(NumberTokenValue("1e5000"), inf);
    EXPECT_EQ(NumberTokenValue("-1e5000"), -inf);
    EXPECT_EQ(NumberTokenValue("1e99999999999999999999"), inf);
    EXPECT_EQ(NumberTokenValue("1.2e4932"), inf);
    EXPECT_EQ(NumberTokenValue("0.0000000000000000000000000000000000000000000000000000001e4990"),
              inf);
    EXPECT_EQ(NumberTokenValue("1e-5000"), 0);
    EXPECT_EQ(NumberTokenValue("1e-99999999999999999999"), 0);
    EXPECT_TRUE(std::signbit(NumberTokenValue("-1e-5000")));
    EXPECT_TRUE(std::signbit(NumberTokenValue("-0")));
}

// Out-of-range integers give 0 rather than the nearest limit. A 32-byte token with leading zeros
// still reads 2147483647. An integer token takes no point or exponent, so "1.5" and "1e3" both
// give 1.
TEST(IntegerToken, ValuesAndTheSigned32BitRange) {
    struct Case {
        const char* token;
        std::int32_t value;
    };
    const Case cases[] = {
        {"0", 0},
        {"1", 1},
        {"-1", -1},
        {"+1", 1},
        {"20", 20},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"00000000000000000000002147483647", 2147483647},
        // Out of range gives 0.
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999999999999999", 0},
        // Leading integer of an invalid token, or 0 without one.
        {"12abc", 12},
        {"1.5", 1},
        {"1e3", 1},
        {"3-", 3},
        {"abc", 0},
        {"-", 0},
        {"+", 0},
        {"0x10", 0},
        {"+Inf", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntegerTokenValue(c.token), c.value) << c.token;
    }
}

} // namespace
} // namespace kelvoran
