#pragma once

#include <string_view>

namespace kelvoran {

// Why an expression has no value.
enum class ExpressionError {
    None,
    Empty,               // nothing but blanks
    UnexpectedCharacter, // a character that starts nothing here
    MissingOperand,      // an operator or the input ends where a value should come
    MissingParenthesis,  // a '(' without its ')'
    UnknownName,         // a name other than pi, sqrt, sin, cos, tan
    MissingArgument,     // a function name not followed by '('
    NotFinite,           // the value is infinite or not a number (1/0, sqrt(-1))
    TooDeep,             // parentheses, signs or powers nested more than MaxExpressionNesting
};

// How deeply parentheses, signs and powers may nest. Far beyond any coordinate a person
// writes, and small enough that reading never runs short of stack.
inline constexpr int MaxExpressionNesting = 256;

// The value of an expression, or why there is none and where (in characters from the start,
// counting a UTF-8 sequence as one character).
struct ExpressionResult {
    long double value = 0;
    ExpressionError error = ExpressionError::None;
    int position = 0;
    bool ok() const { return error == ExpressionError::None; }
};

// Evaluates a coordinate typed by the user, in long double throughout:
//   numbers (12, 0.5, .5, 1e-3), + - * / with the usual precedence, ^ binding tighter and to
//   the right (2^3^2 = 2^9, -2^2 = -4), unary minus and plus, parentheses, the constant pi,
//   the functions sqrt sin cos tan of a parenthesized argument (radians), and degrees written
//   with a trailing degree sign U+00B0 (cos(60°) = 1/2). The minus sign U+2212 is read as '-'.
//   Blanks between tokens are ignored. Anything else, full-width digits and letters of other
//   scripts included, is an unexpected character. Every error has its position; a value that is
//   not finite in long double is an error, never a result.
ExpressionResult EvaluateExpression(std::string_view text);

} // namespace kelvoran
