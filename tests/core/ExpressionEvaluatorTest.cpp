#include "ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

using namespace kelvoran;

namespace {

constexpr long double Pi = std::numbers::pi_v<long double>;

struct ValueCase {
    const char* text;
    long double expected;
};

// Cases whose value is exact, or is the same long double operation written out here.
TEST(ExpressionEvaluatorTest, EvaluatesExactly) {
    const ValueCase cases[] = {
        {"0", 0},
        {"12", 12},
        {"0.5", 0.5L},
        {".25", 0.25L},
        {"1e-3", 1e-3L},
        {"2.5E2", 250},
        {"0.1", 0.1L}, // read as a long double, not as a double
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"7 - 2 - 1", 4},
        {"8 / 4 / 2", 1},
        {"2^3^2", 512},
        {"(2^3)^2", 64},
        {"-2^2", -4},
        {"(-2)^2", 4},
        {"2^-1", 0.5L},
        {"2 * -3", -6},
        {"--3", 3},
        {"+4", 4},
        {"3 \xE2\x88\x92 1", 2}, // U+2212 minus sign
        {"1/3", 1.0L / 3},
        {"sqrt(3)/6", std::sqrt(3.0L) / 6},
        {"sqrt(2)", std::sqrt(2.0L)},
        {"pi", Pi},
        {"2*pi", 2 * Pi},
        {"sin(pi/6)", std::sin(Pi / 6)},
        {"  ( 1 )  ", 1},
        {"1/2 + 1/4", 0.75L},
    };
    for (const ValueCase& c : cases) {
        const ExpressionResult r = EvaluateExpression(c.text);
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_EQ(r.value, c.expected) << c.text;
    }
}

// Degrees and trigonometry round somewhere; these agree to a few units in the last place.
TEST(ExpressionEvaluatorTest, EvaluatesDegreesAndFunctions) {
    const ValueCase cases[] = {
        {"cos(60\xC2\xB0)", 0.5L},
        {"sin(30\xC2\xB0)", 0.5L},
        {"sin(60\xC2\xB0)", std::sqrt(3.0L) / 2},
        {"tan(45\xC2\xB0)", 1},
        {"180\xC2\xB0", Pi},
        {"cos(pi/3)", 0.5L},
        {"sqrt(3)^2", 3},
        {"tan(1)", 1.5574077246549022305L},
        {"1e-99999", 0},
    };
    for (const ValueCase& c : cases) {
        const ExpressionResult r = EvaluateExpression(c.text);
        ASSERT_TRUE(r.ok()) << c.text;
        EXPECT_NEAR(r.value, c.expected, 1e-18L) << c.text;
    }
}

struct ErrorCase {
    const char* text;
    ExpressionError error;
    int position; // in characters
};

TEST(ExpressionEvaluatorTest, SaysWhyAndWhere) {
    const ErrorCase cases[] = {
        {"", ExpressionError::Empty, 0},
        {"   ", ExpressionError::Empty, 3},
        {"1 +", ExpressionError::MissingOperand, 3},
        {"*2", ExpressionError::MissingOperand, 0},
        {"2 * / 3", ExpressionError::MissingOperand, 4},
        {"(1 + 2", ExpressionError::MissingParenthesis, 6},
        {"sqrt(2", ExpressionError::MissingParenthesis, 6},
        {"1 + 2)", ExpressionError::UnexpectedCharacter, 5},
        {"1 2", ExpressionError::UnexpectedCharacter, 2},
        {"2 # 3", ExpressionError::UnexpectedCharacter, 2},
        {"x + 1", ExpressionError::UnknownName, 0},
        {"1 + log(2)", ExpressionError::UnknownName, 4},
        {"sqrt 2", ExpressionError::MissingArgument, 5},
        {"1/0", ExpressionError::NotFinite, 0},
        {"sqrt(-1)", ExpressionError::NotFinite, 0},
        {"1e99999", ExpressionError::NotFinite, 0},
        // Positions count characters: the degree sign is one.
        {"60\xC2\xB0 ?", ExpressionError::UnexpectedCharacter, 4},
        {"\xC2\xB0", ExpressionError::MissingOperand, 0},
    };
    for (const ErrorCase& c : cases) {
        const ExpressionResult r = EvaluateExpression(c.text);
        EXPECT_EQ(r.error, c.error) << '"' << c.text << '"';
        EXPECT_EQ(r.position, c.position) << '"' << c.text << '"';
        EXPECT_FALSE(r.ok()) << c.text;
    }
}

} // namespace

namespace {

std::string Repeated(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) {
        s += piece;
    }
    return s;
}

std::string Nested(int depth) {
    return Repeated("(", depth) + "1" + Repeated(")", depth);
}

// What a hostile or careless user types: every case ends in a value or an error with its
// position, and nesting far beyond any real coordinate is refused before the stack runs out.
TEST(ExpressionEvaluatorTest, HostileInputEndsInAValueOrAnError) {
    // The nesting limit counts every way back into the grammar: parentheses, signs and powers.
    // Level 1 is the whole expression, so MaxExpressionNesting - 1 openings still read.
    const std::string deepestParentheses = Nested(MaxExpressionNesting - 1);
    const ExpressionResult deepest = EvaluateExpression(deepestParentheses);
    ASSERT_TRUE(deepest.ok());
    EXPECT_EQ(deepest.value, 1);
    const std::string signs = Repeated("-", MaxExpressionNesting - 1) + "2";
    EXPECT_EQ(EvaluateExpression(signs).value, -2); // 255 minus signs: odd
    EXPECT_TRUE(EvaluateExpression(signs).ok());

    const std::string huge = Nested(100000);
    const std::string hugeSigns = Repeated("- ", 100000) + "1";
    const std::string towerOfPowers = Repeated("1^", 100000) + "1";
    const std::string fullWidthNumber = "\xEF\xBC\x91\xEF\xBC\x92"; // U+FF11 U+FF12
    const std::string accentedOne = "1\xCC\x81";                    // 1, U+0301
    const std::string greekPi = "2*\xCF\x80";                       // U+03C0
    const std::string latinName = "c\xC3\xB6s(1)";                  // U+00F6
    const std::string lonelyContinuation = "1+\x80";
    const std::string longDigits = Repeated("9", 100000);
    const std::string longFraction = "0." + Repeated("0", 100000) + "1";
    const std::string justTooDeep = Nested(MaxExpressionNesting);
    const ErrorCase cases[] = {
        // The first opening past the limit is where the reading stops.
        {huge.c_str(), ExpressionError::TooDeep, MaxExpressionNesting},
        {justTooDeep.c_str(), ExpressionError::TooDeep, MaxExpressionNesting},
        {hugeSigns.c_str(), ExpressionError::TooDeep, 2 * MaxExpressionNesting},
        {towerOfPowers.c_str(), ExpressionError::TooDeep, 2 * MaxExpressionNesting},
        // Past the long double range, or on a pole that long double rounding does not reach.
        {"1e4932*10", ExpressionError::NotFinite, 0},
        {"1e4933", ExpressionError::NotFinite, 0},
        {"-1e4932*-1e4932", ExpressionError::NotFinite, 0},
        {"0/0", ExpressionError::NotFinite, 0},
        {longDigits.c_str(), ExpressionError::NotFinite, 0},
        // Only the ASCII forms are read; anything else is refused where it stands, counted in
        // characters.
        {fullWidthNumber.c_str(), ExpressionError::UnexpectedCharacter, 0},
        {accentedOne.c_str(), ExpressionError::UnexpectedCharacter, 1},
        {greekPi.c_str(), ExpressionError::UnexpectedCharacter, 2},
        {latinName.c_str(), ExpressionError::UnknownName, 0},
        {lonelyContinuation.c_str(), ExpressionError::UnexpectedCharacter, 2},
        {"nan", ExpressionError::UnknownName, 0},
        {"inf", ExpressionError::UnknownName, 0},
        {"1\n", ExpressionError::UnexpectedCharacter, 1},
    };
    for (const ErrorCase& c : cases) {
        const ExpressionResult r = EvaluateExpression(c.text);
        const std::string shown = std::string(c.text).substr(0, 40);
        EXPECT_EQ(r.error, c.error) << shown;
        EXPECT_EQ(r.position, c.position) << shown;
        EXPECT_EQ(r.value, 0) << shown;
    }

    // tan(90°): pi/2 in long double is not the pole itself, so the value is large but finite,
    // 1/(pi/2 - fl(pi/2)) to its first digits.
    const ExpressionResult pole = EvaluateExpression("tan(90\xC2\xB0)");
    ASSERT_TRUE(pole.ok());
    EXPECT_TRUE(std::isfinite(pole.value));
    EXPECT_GT(std::fabs(pole.value), 1e18L);
    // Numbers too small for long double are 0, however they are written; too large ones are
    // not finite.
    const std::string smallNumbers[] = {longFraction, "1e-99999999999999999999", "0.0001e-4950",
                                        "-" + longFraction};
    for (const std::string& small : smallNumbers) {
        const ExpressionResult r = EvaluateExpression(small);
        ASSERT_TRUE(r.ok()) << small.substr(0, 40);
        EXPECT_EQ(r.value, 0) << small.substr(0, 40);
    }
    for (const char* large : {"1e99999999999999999999", "100000e4930", "0.1e4934"}) {
        EXPECT_EQ(EvaluateExpression(large).error, ExpressionError::NotFinite) << large;
    }
}

} // namespace
