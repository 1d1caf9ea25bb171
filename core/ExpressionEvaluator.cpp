#include "ExpressionEvaluator.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace kelvoran {

namespace {

constexpr std::string_view DegreeSign = "\xC2\xB0";    // U+00B0
constexpr std::string_view MinusSign = "\xE2\x88\x92"; // U+2212

// A recursive-descent reader; the first error found stops it.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    ExpressionResult Run() {
        skipBlanks();
        if (pos_ == text_.size()) {
            fail(ExpressionError::Empty);
            return result();
        }
        const long double v = sum();
        if (ok() && pos_ != text_.size()) {
            fail(ExpressionError::UnexpectedCharacter);
        }
        if (ok() && !std::isfinite(v)) {
            errorPos_ = 0;
            error_ = ExpressionError::NotFinite;
        }
        ExpressionResult r = result();
        r.value = ok() ? v : 0;
        return r;
    }

private:
    bool ok() const { return error_ == ExpressionError::None; }

    void fail(ExpressionError e) {
        if (ok()) {
            error_ = e;
            errorPos_ = pos_;
        }
    }

    ExpressionResult result() const {
        ExpressionResult r;
        r.error = error_;
        r.position = ok() ? 0 : characterIndex(errorPos_);
        return r;
    }

    // Characters (not bytes) before the byte offset.
    int characterIndex(std::size_t byteOffset) const {
        int n = 0;
        for (std::size_t i = 0; i < byteOffset && i < text_.size(); ++i) {
            if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
                ++n;
            }
        }
        return n;
    }

    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }

    bool at(std::string_view token) const { return text_.substr(pos_).starts_with(token); }

    // Accepts the token (after blanks) and moves past it.
    bool take(std::string_view token) {
        skipBlanks();
        if (at(token)) {
            pos_ += token.size();
            return true;
        }
        return false;
    }

    bool takeMinus() { return take("-") || take(MinusSign); }

    // sum := product (('+' | '-') product)*
    long double sum() {
        long double v = product();
        while (ok()) {
            if (take("+")) {
                v = v + product();
            } else if (takeMinus()) {
                v = v - product();
            } else {
                break;
            }
        }
        return v;
    }

    // product := signed (('*' | '/') signed)*
    long double product() {
        long double v = signedValue();
        while (ok()) {
            if (take("*")) {
                v = v * signedValue();
            } else if (take("/")) {
                v = v / signedValue();
            } else {
                break;
            }
        }
        return v;
    }

    // signed := ('-' | '+') signed | power
    long double signedValue() {
        if (takeMinus()) {
            return -signedValue();
        }
        if (take("+")) {
            return signedValue();
        }
        return power();
    }

    // power := degrees ('^' signed)?   (right-associative: the exponent may be a power)
    long double power() {
        const long double base = degrees();
        if (ok() && take("^")) {
            const long double exponent = signedValue();
            return std::pow(base, exponent);
        }
        return base;
    }

    // degrees := primary '°'*
    long double degrees() {
        long double v = primary();
        while (ok() && take(DegreeSign)) {
            v = v * (std::numbers::pi_v<long double> / 180);
        }
        return v;
    }

    // primary := number | name | name '(' sum ')' | '(' sum ')'
    long double primary() {
        skipBlanks();
        if (pos_ == text_.size()) {
            fail(ExpressionError::MissingOperand);
            return 0;
        }
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            return parenthesized();
        }
        if ((c >= '0' && c <= '9') || c == '.') {
            return number();
        }
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            return named();
        }
        if (c == ')' || c == '*' || c == '/' || c == '^' || c == '+' || c == '-' ||
            at(DegreeSign) || at(MinusSign)) {
            fail(ExpressionError::MissingOperand);
        } else {
            fail(ExpressionError::UnexpectedCharacter);
        }
        return 0;
    }

    // After '(': the inner sum and its ')'.
    long double parenthesized() {
        const long double v = sum();
        if (ok() && !take(")")) {
            skipBlanks();
            if (pos_ == text_.size()) {
                fail(ExpressionError::MissingParenthesis);
            } else {
                fail(ExpressionError::UnexpectedCharacter);
            }
        }
        return v;
    }

    long double number() {
        long double v = 0;
        const char* first = text_.data() + pos_;
        const char* last = text_.data() + text_.size();
        const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
        if (ec == std::errc::invalid_argument) {
            fail(ExpressionError::UnexpectedCharacter);
            return 0;
        }
        // Out of range leaves v unset: a negative exponent made the number too small for the
        // type (it is 0), otherwise too large (caught below as not finite).
        if (ec == std::errc::result_out_of_range) {
            const std::string_view digits(first, static_cast<std::size_t>(end - first));
            const std::size_t e = digits.find_first_of("eE");
            const bool tooSmall =
                e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
            v = tooSmall ? 0 : HUGE_VALL;
        }
        pos_ += static_cast<std::size_t>(end - first);
        return v;
    }

    long double named() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && ((text_[pos_] >= 'a' && text_[pos_] <= 'z') ||
                                       (text_[pos_] >= 'A' && text_[pos_] <= 'Z'))) {
            ++pos_;
        }
        const std::string_view name = text_.substr(start, pos_ - start);
        if (name == "pi") {
            return std::numbers::pi_v<long double>;
        }
        long double (*function)(long double) = nullptr;
        if (name == "sqrt") {
            function = [](long double x) { return std::sqrt(x); };
        } else if (name == "sin") {
            function = [](long double x) { return std::sin(x); };
        } else if (name == "cos") {
            function = [](long double x) { return std::cos(x); };
        } else if (name == "tan") {
            function = [](long double x) { return std::tan(x); };
        } else {
            pos_ = start;
            fail(ExpressionError::UnknownName);
            return 0;
        }
        if (!take("(")) {
            fail(ExpressionError::MissingArgument);
            return 0;
        }
        const long double argument = parenthesized();
        return ok() ? function(argument) : 0;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    ExpressionError error_ = ExpressionError::None;
    std::size_t errorPos_ = 0;
};

} // namespace

ExpressionResult EvaluateExpression(std::string_view text) {
    return Parser(text).Run();
}

} // namespace kelvoran
