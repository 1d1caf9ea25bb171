#include "DocumentScanner.h"

#include "DocumentHeader.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace kelvoran {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSign(char c) {
    return c == '+' || c == '-';
}

std::size_t SkipDigits(std::string_view s, std::size_t i) {
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
    }
    return i;
}

} // namespace

DocumentScanner::DocumentScanner(std::string_view bytes)
    : text_(bytes.substr(0, bytes.find(ControlZ))) {}

std::string DocumentScanner::ReadLine() {
    std::string line;
    while (pos_ < text_.size()) {
        const char c = text_[pos_++];
        if (c == '\n') {
            break;
        }
        if (c != '\r') {
            line += c;
        }
    }
    return line;
}

void DocumentScanner::SkipLine() {
    const std::size_t lf = text_.find('\n', pos_);
    pos_ = (lf == std::string::npos) ? text_.size() : lf + 1;
}

std::string_view DocumentScanner::ReadToken(std::size_t maxLength) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (pos_ < text_.size() && isBlank(text_[pos_])) {
        ++pos_;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && pos_ - start < maxLength && !isBlank(text_[pos_])) {
        ++pos_;
    }
    return std::string_view(text_).substr(start, pos_ - start);
}

long double DocumentScanner::ReadNumber() {
    return NumberTokenValue(ReadToken(MaxNumberTokenLength));
}

std::int32_t DocumentScanner::ReadInteger() {
    return IntegerTokenValue(ReadToken(MaxIntegerTokenLength));
}

long double NumberTokenValue(std::string_view token) {
    std::size_t i = 0;
    const bool negative = i < token.size() && token[i] == '-';
    if (i < token.size() && IsSign(token[i])) {
        ++i;
    }
    const std::size_t intStart = i;
    i = SkipDigits(token, i);
    const std::size_t intEnd = i;
    std::size_t fracStart = i;
    std::size_t fracEnd = i;
    if (i < token.size() && token[i] == '.') {
        const std::size_t afterDot = SkipDigits(token, i + 1);
        if (afterDot > i + 1) {
            fracStart = i + 1;
            fracEnd = afterDot;
            i = afterDot;
        }
        // A "." without digits after it ends the number ("5." is 5).
    }
    if (intEnd == intStart && fracEnd == fracStart) {
        return 0;
    }

    // The exponent counts only when digits follow the "E" and its sign.
    long exponent = 0;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        std::size_t j = i + 1;
        const bool expNegative = j < token.size() && token[j] == '-';
        if (j < token.size() && IsSign(token[j])) {
            ++j;
        }
        const std::size_t expEnd = SkipDigits(token, j);
        if (expEnd > j) {
            // Beyond this size the result is an infinity or zero anyway: tokens hold at most
            // 64 digits and the extended range ends near 1e4932 and 1e-4951.
            constexpr long Saturation = 1000000;
            for (std::size_t k = j; k < expEnd && exponent < Saturation; ++k) {
                exponent = exponent * 10 + (token[k] - '0');
            }
            if (expNegative) {
                exponent = -exponent;
            }
        }
    }

    // The digits go to strtold without a decimal point, as an integer mantissa with a shifted
    // exponent, so the locale's decimal separator never matters.
    std::string text;
    text.reserve(token.size() + 16);
    if (negative) {
        text += '-';
    }
    text.append(token.substr(intStart, intEnd - intStart));
    text.append(token.substr(fracStart, fracEnd - fracStart));
    text += 'e';
    text += std::to_string(exponent - static_cast<long>(fracEnd - fracStart));
    // Overflow gives an infinity and underflow zero or a subnormal; both set ERANGE, which is
    // of no interest here.
    const int savedErrno = errno;
    const long double value = std::strtold(text.c_str(), nullptr);
    errno = savedErrno;
    return value;
}

std::int32_t IntegerTokenValue(std::string_view token) {
    std::size_t i = 0;
    const bool negative = i < token.size() && token[i] == '-';
    if (i < token.size() && IsSign(token[i])) {
        ++i;
    }
    const std::size_t end = SkipDigits(token, i);
    if (end == i) {
        return 0;
    }
    // 32 digits at most: accumulate in 64 bits and stop once the magnitude is out of range.
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (std::size_t k = i; k < end; ++k) {
        magnitude = magnitude * 10 + (token[k] - '0');
        if (magnitude > Limit) {
            return 0;
        }
    }
    if (!negative && magnitude == Limit) {
        return 0;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace kelvoran
