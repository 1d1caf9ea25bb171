#pragma once

#include "DocumentLook.h"
#include "FigureSettings.h"
#include "Generator.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvoran {

// A curve code: the generator, its figure settings and its look as one line of plain ASCII
// that is safe in a URL (letters, digits and "-._~" after the prefix) and reads back bit for
// bit:
//
//   kvr1:CCC M POINTS [~RULES [~SETTINGS]]
//
// CCC    three check characters over everything after them (a changed, lost or added
//        character is caught even where the rest still reads as a curve)
// M      "e": the short number forms below are exact as written; "d": each is then rounded as
//        a document row rounds it (15 significant digits), which is what a loaded document
//        holds. The "x" form is always exact.
// POINTS GenPoints[0..GenNo] joined by "_", x and y joined by ".". A number is "-" (the
//        negation of what follows, -0 included) and then either "x" with four and up to
//        sixteen upper-case hex digits (the 80-bit value's sign and exponent, then its
//        significand with trailing zeros left out), or (P + Q sqrt 3) / D written as
//        [P]["s"[-]Q]["o"D] with decimal digits: "1o3" is 1/3, "s1o6" sqrt 3 / 6, "2" is 2.
// RULES  one letter per segment's rule, the spare rule last: L forwards left, R forwards
//        right, l backwards left, r backwards right, S straight, s straight backwards, or
//        "n" SIDE "." ORDER "." for any other pair; rules left out at the end are L.
// SETTINGS the extension section's figure and look lines ("key=value") as "key.value" joined
//        by "_"; the known keys by one letter (i initiator, w inward, f fill, c fill_color,
//        p pen_end, g gradient, r round, L pen, B background, W pen_width); any byte but a
//        letter or digit as "-" and two upper-case hex digits. Exact points are never among
//        them: the points part is exact already.
//
// UnitPoints are not written: they are what NormalizeGenerator makes of GenPoints, as in the
// program's state after every change.
inline constexpr std::string_view CurveCodePrefix = "kvr1:";

std::string EncodeCurveCode(const Generator& g, const FigureSettings& figure,
                            const DocumentLook& look = {});

enum class CurveCodeError {
    None,
    NotACode,      // no "kvr1:" prefix (another version, or not a code at all)
    BadCharacter,  // a character that no code holds there
    BadNumber,     // a number out of its form, too many digits, or a zero denominator
    NotFinite,     // an "x" number that is infinite, NaN or not a valid 80-bit value
    BadPointCount, // fewer than 2 or more than 21 points, or a point without its y
    BadRule,       // a rule out of its form, or more rules than segments and the spare one
    BadSetting,    // a setting out of its form, or a value the document would refuse
    CheckMismatch, // the check characters do not match the rest of the code
    UnusableChord, // the first and last points give no chord the generator can be laid on
};

struct CurveCodeResult {
    CurveCodeError error = CurveCodeError::None;
    std::size_t position = 0; // 1-based character of the text where the fault lies
    std::string reason;       // an English sentence naming the fault and its position
    Generator generator;      // meaningful only without an error
    FigureSettings figure;
    DocumentLook look;
};

// Reads a code; blanks and line ends around it are allowed (a pasted line). On any error the
// generator and figure are the defaults and nothing is taken from the code.
CurveCodeResult DecodeCurveCode(std::string_view text);

} // namespace kelvoran
