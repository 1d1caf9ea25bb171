/*
 * Reads a typed coordinate by recursive descent. Run rejects blank input, asks sum for the value,
 * then rejects leftover text and results that are not finite. Each grammar rule calls the next
 * tighter one, from sum through product, signedValue, power and degrees to primary, and
 * parenthesized and named enter sum again. All rules share one cursor and one error slot. After
 * the first fail, no rule consumes further input, and each returns 0 as the calls unwind; the
 * error's byte offset becomes a character position only in result.
 */
#include "ExpressionEvaluator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace kelvoran {

namespace {

constexpr std::string_view DegreeSign = "\xC2\xB0";    // U+00B0
constexpr std::string_view MinusSign = "\xE2\x88\x92"; // U+2212

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The power of ten of a decimal number's first non-zero digit (0 for "5", -3 for "0.005",
// 4 for "5e4"), kept within a billion either way, for a number without its sign.
long long LeadingDigitExponent(std::string_view number) {
    constexpr long long Bound = 1'000'000'000;
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    long long lead = 0;
    // Without a point, all of the mantissa's digits are integer digits, so the point is taken to
    // stand at its end.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstNonZero = mantissa.find_first_of("123456789");
    if (firstNonZero != std::string_view::npos) {
        // Example: "123.4" has its first non-zero digit 3 places before the point, giving 2;
        // "0.005" has it 3 places after, giving -3.
        lead = firstNonZero < point ? static_cast<long long>(point - firstNonZero) - 1
                                    : -static_cast<long long>(firstNonZero - point);
    }
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::size_t i = e + 1;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+')) {
            ++i;
        }
        for (; i < number.size() && IsDigit(number[i]); ++i) {
            // The exponent is clamped at a billion with each digit, so an exponent string of any
            // length cannot overflow, and the returned sum stays within two billion either way.
            exponent = std::min(Bound, exponent * 10 + (number[i] - '0'));
        }
        exponent = negative ? -exponent : exponent;
    }
    return std::clamp(lead, -Bound, Bound) + exponent;
}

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
        // NotFinite is set here directly rather than through fail, so its position is 0 rather
        // than the place where reading stopped.
        if (ok() && !std::isfinite(v)) {
            errorPos_ = 0;
            error_ = ExpressionError::NotFinite;
        }
        ExpressionResult r = result();
        // On any error the value is 0, whatever was computed before the error.
        r.value = ok() ? v : 0;
        return r;
    }

private:
    // One level deeper for the life of a grammar rule; too deep stops the reading where the
    // level was entered.
    class NestingLevel {
    public:
        explicit NestingLevel(Parser& parser) : parser_(parser) {
            // The count rises even past the limit, because the destructor always lowers it again.
            // Blanks are skipped first so the recorded position is the next token, not the blanks
            // before it.
            if (++parser_.depth_ > MaxExpressionNesting) {
                parser_.skipBlanks();
                parser_.fail(ExpressionError::TooDeep);
            }
        }
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;
        ~NestingLevel() { --parser_.depth_; }

    private:
        Parser& parser_;
    };

    bool ok() const { return error_ == ExpressionError::None; }

    void fail(ExpressionError e) {
        // Only the first error is kept, with the offset where it was found; later calls during
        // unwinding change nothing.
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
            // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so only ASCII and lead bytes
            // are counted: "2°" is 3 bytes but 2 characters.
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

    // Both the ASCII hyphen and the minus sign U+2212 count as minus.
    bool takeMinus() { return take("-") || take(MinusSign); }

    // sum := product (('+' | '-') product)*
    long double sum() {
        long double v = product();
        // The loop stops as soon as an operand has failed, so no further operators are consumed
        // after an error.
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
    // Every way back into the grammar passes through here, so the nesting is counted here.
    long double signedValue() {
        const NestingLevel level(*this);
        if (!ok()) {
            return 0;
        }
        if (takeMinus()) {
            // Each sign recurses one level, so a long run of signs also meets the nesting limit;
            // power is read below the sign, so -2^2 is -(2^2) = -4.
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
            // The exponent is a signedValue, which reads a power again, so 2^3^2 is 2^(3^2) = 512,
            // and 2^-1 is accepted.
            const long double exponent = signedValue();
            return std::pow(base, exponent);
        }
        return base;
    }

    // degrees := primary '°'*
    long double degrees() {
        long double v = primary();
        // Each degree sign multiplies by pi/180 once more, so a value followed by two signs is
        // converted twice.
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
        // An operator or ')' where a value belongs means an operand is missing; any other
        // character starts nothing here.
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
        // A '(' left open at the end of the text is a missing parenthesis; any other character
        // there is unexpected, and its position is taken after the blanks.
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
        // from_chars matched no number here, as for a lone '.'.
        if (ec == std::errc::invalid_argument) {
            fail(ExpressionError::UnexpectedCharacter);
            return 0;
        }
        // Out of range leaves v unset: the number is too small for the type (it is 0) or too
        // large (caught below as not finite). Which one the size of its leading digit says:
        // "0.000…1" is as small as "1e-99999".
        if (ec == std::errc::result_out_of_range) {
            // Example: "1e-99999" has leading exponent -99999 and becomes 0; "1e99999" has 99999
            // and becomes infinite, which Run then reports as NotFinite.
            const std::string_view digits(first, static_cast<std::size_t>(end - first));
            v = LeadingDigitExponent(digits) < 0 ? 0 : HUGE_VALL;
        }
        // from_chars sets end past the matched text even when the value is out of range, so the
        // cursor moves past the whole number.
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
            // The cursor goes back to the name's start, so the error's position is the name
            // itself, not what follows it.
            pos_ = start;
            fail(ExpressionError::UnknownName);
            return 0;
        }
        // take skips blanks, so "sin (x)" is accepted. pi needs no parenthesis, and a '(' after it
        // is left for Run to reject as unexpected.
        if (!take("(")) {
            fail(ExpressionError::MissingArgument);
            return 0;
        }
        const long double argument = parenthesized();
        // The function is not applied to the 0 returned after an error.
        return ok() ? function(argument) : 0;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    ExpressionError error_ = ExpressionError::None;
    // A byte offset into text_; result turns it into a count of characters.
    std::size_t errorPos_ = 0;
    int depth_ = 0;
};

} // namespace

ExpressionResult EvaluateExpression(std::string_view text) {
    return Parser(text).Run();
}

} // namespace kelvoran
