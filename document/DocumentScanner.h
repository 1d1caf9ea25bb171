#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvoran {

// Longest tokens read as one; a longer run of characters is cut and the rest read as the next
// token.
inline constexpr std::size_t MaxNumberTokenLength = 64;
inline constexpr std::size_t MaxIntegerTokenLength = 32;

// Reads a document's bytes as text: whole lines, skipped lines and blank-separated tokens.
// A control-Z byte ends the text. Nothing here fails: past the end, lines and tokens are empty
// and values are 0.
class DocumentScanner {
public:
    explicit DocumentScanner(std::string_view bytes);

    // Everything up to the next LF, which is consumed; carriage returns are left out (a CR
    // before the LF is part of the line end, any other CR is dropped).
    std::string ReadLine();

    // Consumes everything up to and including the next LF.
    void SkipLine();

    // Skips every byte of code 32 or below, across line ends, then takes the run of bytes
    // above 32, at most maxLength of them. The byte after the token is not consumed. Empty at
    // the end of the text; the view lives as long as the scanner.
    std::string_view ReadToken(std::size_t maxLength);

    long double ReadNumber();
    std::int32_t ReadInteger();

    bool AtEnd() const { return pos_ >= text_.size(); }

private:
    std::string text_; // a copy, so that a scanner may be built from a temporary
    std::size_t pos_ = 0;
};

// The value of a number token: an optional sign, digits with an optional "." and fraction
// digits (at least one digit in all), and an optional exponent ("E" or "e", optional sign,
// digits). "." is the decimal separator whatever the locale. A token that is not entirely of
// this form takes the value of its longest leading part that is ("12abc" is 12, "1.5.2" is
// 1.5, "1e+x" is 1); with no such part ("abc", "+Inf", "Nan", ".e1") the value is 0. Values
// beyond the extended range become infinities, values below it zero.
long double NumberTokenValue(std::string_view token);

// The value of an integer token: an optional sign and decimal digits. As for numbers, a token
// with trailing garbage takes the value of its leading integer ("12abc" and "1.5" give 12 and
// 1) and one without leading digits gives 0. A value outside the signed 32-bit range gives 0.
std::int32_t IntegerTokenValue(std::string_view token);

} // namespace kelvoran
