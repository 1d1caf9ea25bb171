#include "ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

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
