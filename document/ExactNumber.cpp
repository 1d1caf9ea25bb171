#include "ExactNumber.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kelvoran {

namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the exact form holds the 64-bit significand of the extended type");

constexpr int SignificandBits = 64;
constexpr int FractionDigits = 16; // hexadecimal digits after the point, 4 bits each
constexpr int MaxExponentDigits = 5;
constexpr std::string_view HexDigits = "0123456789abcdef";

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string FormatExactNumber(long double x) {
    if (!std::isfinite(x)) {
        return {};
    }
    std::string out = std::signbit(x) ? "-0x" : "0x";
    if (x == 0) {
        return out + "0p+0";
    }
    // |x| = f * 2^e with f in [0.5, 1); f has at most 64 significant bits, subnormals included,
    // so f * 2^64 is an integer with its top bit set.
    int e = 0;
    const long double f = std::frexp(std::fabs(x), &e);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(f, SignificandBits));
    std::uint64_t fraction = significand << 1; // the bits after the leading one
    out += '1';
    if (fraction != 0) {
        out += '.';
        while (fraction != 0) {
            out += HexDigits[fraction >> 60];
            fraction <<= 4;
        }
    }
    const int exponent = e - 1;
    out += exponent < 0 ? "p-" : "p+";
    out += std::to_string(exponent < 0 ? -exponent : exponent);
    return out;
}

std::optional<long double> ParseExactNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text == "0x0p+0") {
        return negative ? -0.0L : 0.0L;
    }
    if (text.substr(0, 3) != "0x1") {
        return std::nullopt;
    }
    text.remove_prefix(3);

    // The fraction, left-aligned in 64 bits.
    std::uint64_t fraction = 0;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        int digits = 0;
        while (!text.empty() && HexValue(text.front()) >= 0) {
            if (++digits > FractionDigits) {
                return std::nullopt;
            }
            fraction |= static_cast<std::uint64_t>(HexValue(text.front()))
                        << (SignificandBits - 4 * digits);
            text.remove_prefix(1);
        }
        if (digits == 0) {
            return std::nullopt;
        }
    }
    if ((fraction & 1) != 0) {
        return std::nullopt; // a 65th bit
    }

    if (text.size() < 3 || text[0] != 'p' || (text[1] != '+' && text[1] != '-')) {
        return std::nullopt;
    }
    const bool negativeExponent = text[1] == '-';
    text.remove_prefix(2);
    if (text.size() > MaxExponentDigits) {
        return std::nullopt;
    }
    int exponent = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        exponent = exponent * 10 + (c - '0');
    }
    if (negativeExponent) {
        exponent = -exponent;
    }

    // value = significand * 2^(exponent - 63); the significand, 64 bits, is exact in the
    // extended type, and scaling back tells whether the result kept every bit.
    const std::uint64_t significand = (std::uint64_t{1} << 63) | (fraction >> 1);
    const long double whole = static_cast<long double>(significand);
    const int scale = exponent - (SignificandBits - 1);
    const long double value = std::ldexp(whole, scale);
    if (!std::isfinite(value) || value == 0 || std::ldexp(value, -scale) != whole) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace kelvoran
