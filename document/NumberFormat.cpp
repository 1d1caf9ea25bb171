#include "NumberFormat.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelvoran {

namespace {

constexpr int SignificantDigits = 15;
// Digits taken before the reduction to 15; the 16th decides the rounding of the 15th.
constexpr int ExtractedDigits = 18;

// The first 18 significant digits of |x| (x finite and non-zero), rounded half-even from the
// exact binary value, and the decimal exponent of the first one. printf converts exactly, which
// scaling by powers of ten in floating point would not over the whole extended range.
void ExtractDigits(long double x, char (&digits)[ExtractedDigits], int& exponent) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", ExtractedDigits - 1, std::fabs(x));
    // The text is d<decimal point>ddd...e<sign>ddd; the decimal point follows the locale and may
    // be more than one byte, so digits are picked out by kind rather than by position.
    int n = 0;
    const char* p = text;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && n < ExtractedDigits) {
            digits[n++] = *p;
        }
    }
    exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
}

// The first 15 significant digits of |x| (x finite and non-zero), the rest dropped, and the
// decimal exponent of the first one. printf follows the rounding mode, which makes the
// conversion exact in this direction too.
void TruncatedDigits(long double x, char (&digits)[ExtractedDigits], int& exponent) {
    char text[64];
    const int savedMode = std::fegetround();
    std::fesetround(FE_TOWARDZERO);
    std::snprintf(text, sizeof text, "%.*Le", SignificantDigits - 1, std::fabs(x));
    std::fesetround(savedMode);
    int n = 0;
    const char* p = text;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && n < SignificantDigits) {
            digits[n++] = *p;
        }
    }
    exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
}

std::string Compose(long double x, const char (&digits)[ExtractedDigits], int exponent) {
    std::string out;
    out.reserve(23);
    out += (x < 0) ? '-' : ' ';
    out += digits[0];
    out += '.';
    out.append(digits + 1, SignificantDigits - 1);
    out += 'E';
    out += (exponent >= 0) ? '+' : '-';
    // Extended values lie within 1e-4951 and 1e4933, so four exponent digits always suffice.
    const int magnitude = std::abs(exponent);
    for (int unit = 1000; unit >= 1; unit /= 10) {
        out += static_cast<char>('0' + magnitude / unit % 10);
    }
    return out;
}

std::string NonFiniteForm(long double x) {
    if (std::isnan(x)) {
        return std::string(20, ' ') + "Nan";
    }
    return std::string(19, ' ') + (x > 0 ? "+Inf" : "-Inf");
}

// The 23-character form of x, its digits of a nonzero finite x given by digitsOf.
template <typename DigitsOf> std::string FormWith(long double x, DigitsOf digitsOf) {
    if (!std::isfinite(x)) {
        return NonFiniteForm(x);
    }
    char digits[ExtractedDigits];
    int exponent = 0;
    if (x == 0) {
        for (char& d : digits) {
            d = '0';
        }
    } else {
        digitsOf(digits, exponent);
    }
    return Compose(x, digits, exponent);
}

} // namespace

std::string FormatNumberTowardZero(long double x) {
    return FormWith(x, [x](char(&digits)[ExtractedDigits], int& exponent) {
        TruncatedDigits(x, digits, exponent);
    });
}

std::string FormatNumber(long double x) {
    return FormWith(x, [x](char(&digits)[ExtractedDigits], int& exponent) {
        ExtractDigits(x, digits, exponent);
        if (digits[SignificantDigits] >= '5') {
            int k = SignificantDigits - 1;
            while (k >= 0 && digits[k] == '9') {
                digits[k--] = '0';
            }
            if (k >= 0) {
                ++digits[k];
            } else {
                // 9.99...9 rounded up: the zeros are already in place.
                digits[0] = '1';
                ++exponent;
            }
        }
    });
}

} // namespace kelvoran
