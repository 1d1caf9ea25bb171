/*
 * Encodes a generator with its figure and look settings as one text code, and decodes such a code
 * back. Encoding writes the points in exact hex or in short rational and sqrt 3 forms, keeping
 * whichever mode gives the shorter text. Rules are written as letters with the trailing L ones
 * dropped, and settings come from the extension section with known keys shortened to letters.
 * Three check characters derived from a CRC go before the body. Decoding trims blanks, checks the
 * prefix, character set and mode, and splits up to three '~' parts. It parses each part, verifies
 * the check, then normalizes the generator and reads the settings through the extension-section
 * reader. Each refusal carries the default generator and a 1-based position.
 */
#include "CurveCode.h"

#include "DocumentScanner.h"
#include "ExtensionSection.h"
#include "MessageText.h"
#include "NumberFormat.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace kelvoran {

namespace {

constexpr std::size_t CheckLength = 3;
// 32 symbols, so each check character carries 5 bits and the three together carry the CRC's low 15
// bits.
constexpr char CheckAlphabet[] = "0123456789abcdefghjkmnpqrstvwxyz";
constexpr int MaxDigits = 15;                // P, Q and D stay exact in the extended type
constexpr std::int64_t MaxDenominator = 240; // how far the encoder looks for short forms
constexpr char ExactMode = 'e';
constexpr char DocumentMode = 'd';

// The known settings keys and their letters in a code.
constexpr std::array<std::pair<std::string_view, char>, 10> KeyLetters = {{
    {"initiator", 'i'},
    {"inward", 'w'},
    {"fill", 'f'},
    {"fill_color", 'c'},
    {"pen_end", 'p'},
    {"gradient", 'g'},
    {"round", 'r'},
    {"pen", 'L'},
    {"background", 'B'},
    {"pen_width", 'W'},
}};

// Compares only the 10 bytes of the 80-bit value, so padding is ignored while +0 and -0 still
// differ.
bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Most significant 5 bits first. Example: low 15 CRC bits 0x1234 (4660) give indexes 4, 17 and 20,
// that is "4hm".
std::string CheckCharacters(std::string_view body) {
    const std::uint32_t crc = Crc32(body);
    std::string out;
    for (std::size_t i = 0; i < CheckLength; ++i) {
        out += CheckAlphabet[(crc >> (5 * (CheckLength - 1 - i))) & 31u];
    }
    return out;
}

long double Sqrt3() {
    return std::sqrt(3.0L);
}

// What a document row makes of a value: its 15-digit form read back.
long double DocumentRounded(long double v) {
    // FormatNumber may pad with leading spaces, which are skipped before the token is read back.
    std::string text = FormatNumber(v);
    const std::size_t start = text.find_first_not_of(' ');
    return NumberTokenValue(std::string_view(text).substr(start == std::string::npos ? 0 : start));
}

// (P + Q sqrt 3) / D, negated when asked, rounded as a document row in that mode.
struct ShortForm {
    bool negative = false;
    std::uint64_t p = 0;
    bool hasQ = false;
    std::int64_t q = 0;
    std::uint64_t d = 1;
};

// Encoder and decoder both call this, in this order (P + Q sqrt 3, divided by D, rounded in
// document mode, then signed), so a form that matched while encoding reads back with the same
// bits.
long double Evaluate(const ShortForm& f, char mode) {
    long double v = static_cast<long double>(f.p);
    if (f.hasQ) {
        v = v + static_cast<long double>(f.q) * Sqrt3();
    }
    if (f.d != 1) {
        v = v / static_cast<long double>(f.d);
    }
    if (mode == DocumentMode) {
        v = DocumentRounded(v);
    }
    return f.negative ? -v : v;
}

// Grammar: optional '-', P (left out when a sqrt 3 term is present and P is 0), 's' then Q, 'o'
// then D. Examples: 3/4 is "3o4", sqrt 3/6 is "s1o6", 5 is "5".
std::string Text(const ShortForm& f) {
    std::string out = f.negative ? "-" : "";
    if (!f.hasQ || f.p != 0) {
        out += std::to_string(f.p);
    }
    if (f.hasQ) {
        out += "s" + std::to_string(f.q);
    }
    if (f.d != 1) {
        out += "o" + std::to_string(f.d);
    }
    return out;
}

// 'x', four hex digits of the exponent with the sign bit cleared, then the significand's 16 hex
// digits with trailing zeros dropped; the sign is a leading '-'. Example: 1.0 has exponent 3FFF
// and significand 8000000000000000, giving "x3FFF8"; 0 gives "x0000".
std::string HexNumber(long double v) {
    unsigned char bytes[10];
    std::memcpy(bytes, &v, 10);
    std::uint64_t significand = 0;
    std::memcpy(&significand, bytes, 8);
    // Bytes 8 and 9 hold the sign bit and the 15-bit exponent, the significand with its explicit
    // integer bit sits in bytes 0 to 7.
    const unsigned signExponent = bytes[8] | (bytes[9] << 8);
    static const char digits[] = "0123456789ABCDEF";
    std::string out = (signExponent & 0x8000u) ? "-x" : "x";
    const unsigned exponent = signExponent & 0x7FFFu;
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += digits[(exponent >> shift) & 0xFu];
    }
    std::string tail;
    for (int shift = 60; shift >= 0; shift -= 4) {
        tail += digits[(significand >> shift) & 0xFu];
    }
    while (!tail.empty() && tail.back() == '0') {
        tail.pop_back();
    }
    return out + tail;
}

// The shortest text that reads back as exactly v in the mode.
std::string NumberText(long double v, char mode) {
    // The hex form always reads back exactly, so it is the fallback every shorter candidate must
    // beat.
    std::string best = HexNumber(v);
    if (!std::isfinite(v)) {
        return best;
    }
    const bool negative = std::signbit(v);
    const long double a = negative ? -v : v;
    constexpr long double Limit = 1e15L;
    auto consider = [&](ShortForm f) {
        f.negative = negative;
        if (SameBits(Evaluate(f, mode), v)) {
            const std::string text = Text(f);
            if (text.size() < best.size()) {
                best = text;
            }
            return true;
        }
        return false;
    };
    // Whole numbers below 10^15 are tried first. A negative zero becomes "-0", because Evaluate
    // negates after rounding and SameBits sees the sign.
    if (a < Limit && a == std::floor(a) &&
        consider(ShortForm{false, static_cast<std::uint64_t>(a)})) {
        return best;
    }
    // Larger values and zero have no shorter fraction to try.
    if (!(a < Limit) || a == 0) {
        return best;
    }
    // Close enough to try exactly: a document row keeps 15 digits, the search needs fewer.
    auto near = [&](long double candidate) { return std::fabs(candidate - a) <= a * 1e-12L; };
    // The first denominator whose form reads back ends the loop, so the smallest such d is kept.
    // Example: 0.5 matches at d = 2 as "1o2", three characters against six for "x3FFE8".
    for (std::int64_t d = 2; d <= MaxDenominator; ++d) {
        const long double p = std::nearbyint(a * static_cast<long double>(d));
        if (p >= 1 && p < Limit && near(p / static_cast<long double>(d)) &&
            consider(ShortForm{false, static_cast<std::uint64_t>(p), false, 0,
                               static_cast<std::uint64_t>(d)})) {
            break;
        }
    }
    const long double root3 = Sqrt3();
    for (std::int64_t d = 1; d <= MaxDenominator; ++d) {
        // Only pure multiples of sqrt 3 are tried here (P stays 0), although the reader also
        // accepts P and Q together.
        const long double q = std::nearbyint(a * static_cast<long double>(d) / root3);
        if (q >= 1 && q < Limit && near(q * root3 / static_cast<long double>(d)) &&
            consider(ShortForm{false, 0, true, static_cast<std::int64_t>(q),
                               static_cast<std::uint64_t>(d)})) {
            break;
        }
    }
    return best;
}

// Number text never holds '.' or '_', so the reader can split points on '_' and coordinates on
// '.'. Example: (0.5, 0) gives "1o2.0".
std::string PointsText(const Generator& g, char mode) {
    std::string out;
    for (std::int32_t i = 0; i <= g.GenNo; ++i) {
        if (i > 0) {
            out += '_';
        }
        out += NumberText(g.GenPoints[i].x, mode) + "." + NumberText(g.GenPoints[i].y, mode);
    }
    return out;
}

// Upper case is forwards, lower case backwards; L, R and S are sides 1, -1 and 0. Any other pair
// becomes "n<side>.<order>.", side first as in document rows, for example order 2 side 1 gives
// "n1.2.".
std::string RuleText(TLineAttr rule) {
    if (rule.order == 1 || rule.order == -1) {
        const bool forwards = rule.order == 1;
        if (rule.side == 1) {
            return forwards ? "L" : "l";
        }
        if (rule.side == -1) {
            return forwards ? "R" : "r";
        }
        if (rule.side == 0) {
            return forwards ? "S" : "s";
        }
    }
    return "n" + std::to_string(rule.side) + "." + std::to_string(rule.order) + ".";
}

// ASCII letters and digits only, independent of locale.
bool IsPlain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Every other byte becomes '-' and two upper-case hex digits, so '.', '_' and '~' never appear
// raw. Example: "#FF0000" becomes "-23FF0000".
std::string Escaped(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (IsPlain(c)) {
            out += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            out += '-';
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

// Everything up to the first line break of the written section is skipped, and each later line
// with '=' becomes key.value, joined by '_'. Keys in KeyLetters shrink to their letter, others are
// escaped. A section without a line break gives an empty string.
std::string SettingsText(const FigureSettings& figure, const DocumentLook& look) {
    const std::string section = WriteExtensionSection(figure, look);
    std::string out;
    std::size_t start = section.find('\n');
    // start always points at a '\n'; the loop ends when that line break is the last character.
    while (start != std::string::npos && start + 1 < section.size()) {
        std::size_t end = section.find('\n', start + 1);
        std::string_view line(section.data() + start + 1,
                              (end == std::string::npos ? section.size() : end) - start - 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t equals = line.find('=');
        if (!line.empty() && equals != std::string_view::npos) {
            const std::string_view key = line.substr(0, equals);
            std::string keyText = Escaped(key);
            for (const auto& [name, letter] : KeyLetters) {
                if (name == key) {
                    keyText = std::string(1, letter);
                }
            }
            out += (out.empty() ? "" : "_") + keyText + "." + Escaped(line.substr(equals + 1));
        }
        start = end;
    }
    return out;
}

// Reading: a cursor over the body with positions in the caller's text.
struct Fault {
    CurveCodeError error;
    std::size_t index; // into the trimmed text
    std::string what;
};

// The characters a code may hold after its prefix; DecodeCurveCode checks every one before
// parsing.
bool IsUnreserved(char c) {
    return IsPlain(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// At most 15 digits, so the value stays below 10^15 and cannot overflow 64 bits. A sign, an empty
// text or any other character gives nothing.
std::optional<std::uint64_t> Digits(std::string_view text) {
    if (text.empty() || text.size() > MaxDigits) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// Upper case only, matching what HexNumber and Escaped write; lower case gives -1.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One number token starting at index `at` of the whole text.
std::optional<Fault> ReadNumber(std::string_view token, std::size_t at, char mode,
                                long double& value) {
    const auto bad = [&](std::string what) {
        return Fault{CurveCodeError::BadNumber, at, std::move(what)};
    };
    bool negative = false;
    std::string_view rest = token;
    if (!rest.empty() && rest.front() == '-') {
        negative = true;
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        return bad("a number is missing");
    }
    if (rest.front() == 'x') {
        rest.remove_prefix(1);
        if (rest.size() < 4 || rest.size() > 20) {
            return bad("an exact number needs 4 to 20 hex digits");
        }
        std::uint64_t significand = 0;
        unsigned signExponent = 0;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const int digit = HexDigit(rest[i]);
            if (digit < 0) {
                return Fault{CurveCodeError::BadNumber, at + (token.size() - rest.size()) + i,
                             "not an upper-case hex digit"};
            }
            // The first four digits are the sign-free exponent. The rest fill the significand from
            // its top nibble down (index 4 shifts by 60, index 19 by 0), with missing digits zero,
            // mirroring the zeros HexNumber dropped.
            if (i < 4) {
                signExponent = signExponent * 16 + static_cast<unsigned>(digit);
            } else {
                significand |= static_cast<std::uint64_t>(digit) << (4 * (19 - i));
            }
        }
        if (signExponent > 0x7FFFu) {
            return bad("the exponent is larger than the extended type holds (write the sign "
                       "as '-')");
        }
        const bool integerBit = (significand >> 63) != 0;
        // An all-ones exponent is infinity or NaN. The explicit integer bit must be set exactly
        // when the exponent is nonzero; exponent 0 with the bit clear is a zero or denormal and
        // passes.
        if (signExponent == 0x7FFFu || (signExponent != 0) != integerBit) {
            return Fault{CurveCodeError::NotFinite, at,
                         "the number is infinite, not a number, or not a valid 80-bit value"};
        }
        unsigned char bytes[16] = {};
        std::memcpy(bytes, &significand, 8);
        bytes[8] = static_cast<unsigned char>(signExponent & 0xFF);
        bytes[9] = static_cast<unsigned char>(signExponent >> 8);
        long double v = 0;
        std::memcpy(&v, bytes, 10);
        value = negative ? -v : v;
        return std::nullopt;
    }
    ShortForm f;
    f.negative = negative;
    const std::size_t sPos = rest.find('s');
    const std::size_t oPos = rest.find('o');
    // 's' must come before 'o'. Example: "-s1o6" reads as negative, P 0, Q 1, D 6.
    if (oPos != std::string_view::npos && sPos != std::string_view::npos && sPos > oPos) {
        return bad("the sqrt 3 part comes before the denominator");
    }
    // std::min of two positions also works when either is npos, so P runs to the first of 's', 'o'
    // or the end.
    const std::string_view pText = rest.substr(0, std::min(sPos, oPos));
    if (!pText.empty()) {
        const auto p = Digits(pText);
        if (!p) {
            return bad("expected up to 15 digits");
        }
        f.p = *p;
    }
    if (sPos != std::string_view::npos) {
        std::string_view qText = rest.substr(
            sPos + 1, oPos == std::string_view::npos ? std::string_view::npos : oPos - sPos - 1);
        // Q carries its own sign, independent of the sign before the whole number.
        bool qNegative = false;
        if (!qText.empty() && qText.front() == '-') {
            qNegative = true;
            qText.remove_prefix(1);
        }
        const auto q = Digits(qText);
        if (!q) {
            return bad("expected up to 15 digits after 's'");
        }
        f.hasQ = true;
        f.q = qNegative ? -static_cast<std::int64_t>(*q) : static_cast<std::int64_t>(*q);
    } else if (pText.empty()) {
        return bad("a number needs digits");
    }
    if (oPos != std::string_view::npos) {
        // A second 'o' or 's' remains in the digit text and fails Digits.
        const auto d = Digits(rest.substr(oPos + 1));
        if (!d) {
            return bad("expected up to 15 digits after 'o'");
        }
        if (*d == 0) {
            return bad("the denominator is 0");
        }
        f.d = *d;
    }
    // Evaluated in the code's own mode, so a document-mode number is rounded to 15 digits just as
    // the encoder compared it.
    value = Evaluate(f, mode);
    return std::nullopt;
}

struct Parsed {
    std::vector<TPointE> points;
    std::vector<TLineAttr> rules;
    // The index lets a setting refused later by the extension reader be reported where it stood in
    // the code.
    std::vector<std::pair<std::string, std::size_t>> settings; // "key=value" and its index
};

std::optional<Fault> ReadPoints(std::string_view section, std::size_t at, char mode, Parsed& out) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = section.find('_', start);
        const std::string_view point = section.substr(start, end - start);
        const std::size_t dot = point.find('.');
        // Exactly one '.' per point; an empty section is one empty point and is refused here.
        if (dot == std::string_view::npos || point.find('.', dot + 1) != std::string_view::npos) {
            return Fault{CurveCodeError::BadPointCount, at + start,
                         "a point is two numbers joined by '.'"};
        }
        // Checked before reading, so the point past the limit is refused at its own start.
        if (out.points.size() == MaxSegments + 1) {
            return Fault{CurveCodeError::BadPointCount, at + start,
                         "more than 21 points (20 segments)"};
        }
        TPointE p;
        if (auto fault = ReadNumber(point.substr(0, dot), at + start, mode, p.x)) {
            return fault;
        }
        if (auto fault = ReadNumber(point.substr(dot + 1), at + start + dot + 1, mode, p.y)) {
            return fault;
        }
        out.points.push_back(p);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (out.points.size() < 2) {
        return Fault{CurveCodeError::BadPointCount, at + section.size(),
                     "a generator needs at least 2 points"};
    }
    return std::nullopt;
}

std::optional<Fault> ReadRules(std::string_view section, std::size_t at, Parsed& out) {
    // The spare rule is the one at index GenNo + 1, which EncodeCurveCode writes as well.
    const std::size_t allowed = out.points.size(); // one per segment and the spare one
    for (std::size_t i = 0; i < section.size();) {
        if (out.rules.size() == allowed) {
            return Fault{CurveCodeError::BadRule, at + i,
                         "more rules than segments and the spare rule"};
        }
        const char c = section[i];
        const std::string_view letters = "LRlrSs";
        const std::size_t known = letters.find(c);
        if (known != std::string_view::npos) {
            // The index in "LRlrSs" picks the side: L and l are 1, R and r are -1, S and s are 0;
            // the upper-case letters and S are forwards.
            const std::int32_t side = known < 2   ? (known == 0 ? 1 : -1)
                                      : known < 4 ? (known == 2 ? 1 : -1)
                                                  : 0;
            const std::int32_t order = (known == 0 || known == 1 || known == 4) ? 1 : -1;
            out.rules.push_back(MakeAttr(side, order));
            ++i;
            continue;
        }
        if (c != 'n') {
            return Fault{CurveCodeError::BadRule, at + i, "expected a rule letter (LRlrSs or n)"};
        }
        std::int64_t pair[2] = {0, 0};
        std::size_t j = i + 1;
        for (std::int64_t& number : pair) {
            const std::size_t dot = section.find('.', j);
            if (dot == std::string_view::npos) {
                return Fault{CurveCodeError::BadRule, at + i, "an 'n' rule ends with '.'"};
            }
            std::string_view text = section.substr(j, dot - j);
            const bool negative = !text.empty() && text.front() == '-';
            if (negative) {
                text.remove_prefix(1);
            }
            // Over 10 digits, an empty text or a non-digit sets v to INT64_MAX, so every bad
            // number fails the one range check. Example: "n-3.2." gives side -3, order 2.
            const auto digits = text.size() <= 10 ? Digits(text) : std::nullopt;
            const std::int64_t v = digits ? (negative ? -static_cast<std::int64_t>(*digits)
                                                      : static_cast<std::int64_t>(*digits))
                                          : INT64_MAX;
            if (v < INT32_MIN || v > INT32_MAX) {
                return Fault{CurveCodeError::BadRule, at + j, "expected a 32-bit whole number"};
            }
            number = v;
            j = dot + 1;
        }
        out.rules.push_back(
            MakeAttr(static_cast<std::int32_t>(pair[0]), static_cast<std::int32_t>(pair[1])));
        i = j;
    }
    return std::nullopt;
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsPlain(text[i])) {
            out += text[i];
            continue;
        }
        // A '-' must be followed by two upper-case hex digits; any other non-plain byte, a raw '.'
        // included, refuses the whole entry.
        if (text[i] != '-' || i + 2 >= text.size() || HexDigit(text[i + 1]) < 0 ||
            HexDigit(text[i + 2]) < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
        i += 2;
    }
    return out;
}

std::optional<Fault> ReadSettings(std::string_view section, std::size_t at, Parsed& out) {
    // An empty or missing part means no settings.
    if (section.empty()) {
        return std::nullopt;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = section.find('_', start);
        const std::string_view entry = section.substr(start, end - start);
        // The first '.' splits key from value; a '.' inside either part arrives escaped as "-2E".
        const std::size_t dot = entry.find('.');
        const auto key =
            dot == std::string_view::npos ? std::nullopt : Unescaped(entry.substr(0, dot));
        const auto value =
            dot == std::string_view::npos ? std::nullopt : Unescaped(entry.substr(dot + 1));
        if (!key || !value || key->empty()) {
            return Fault{CurveCodeError::BadSetting, at + start,
                         "a setting is a key and a value joined by '.', other bytes as '-HH'"};
        }
        std::string name = *key;
        for (const auto& [full, letter] : KeyLetters) {
            // Only a one-letter key that appears in the table is expanded; longer keys stay as
            // written.
            if (name.size() == 1 && name[0] == letter) {
                name = std::string(full);
            }
        }
        // The entries are handed on as "key=value" lines, so a line end or an '=' in the key would
        // split or shift them.
        if (name.find_first_of("=\r\n") != std::string::npos ||
            value->find_first_of("\r\n") != std::string::npos) {
            return Fault{CurveCodeError::BadSetting, at + start,
                         "a setting holds a line end or '=' in its key"};
        }
        out.settings.emplace_back(name + "=" + *value, at + start);
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// position is 1-based in the caller's untrimmed text.
std::string Describe(std::size_t position, std::string_view what) {
    return "at character " + std::to_string(position) + ": " + std::string(what);
}

} // namespace

std::string EncodeCurveCode(const Generator& g, const FigureSettings& figure,
                            const DocumentLook& look) {
    std::string rules;
    // Runs to GenNo + 1 to include the spare rule.
    for (std::int32_t k = 1; k <= g.GenNo + 1; ++k) {
        rules += RuleText(g.LineAttr[k]);
    }
    // The decoder fills missing rules with forwards-left, so trailing L rules are dropped. Only
    // whole rules go, since an 'n' rule ends with '.'.
    while (!rules.empty() && rules.back() == 'L') {
        rules.pop_back();
    }
    const std::string settings = SettingsText(figure, look);
    std::string points = std::string(1, ExactMode) + PointsText(g, ExactMode);
    const std::string rounded = std::string(1, DocumentMode) + PointsText(g, DocumentMode);
    // Both modes are written in full and the shorter wins; on a tie the exact form stays.
    if (rounded.size() < points.size()) {
        points = rounded;
    }
    std::string body = points;
    // The rules part is written, even when empty, whenever settings follow, since settings must be
    // the third part: for example "points~~settings".
    if (!rules.empty() || !settings.empty()) {
        body += "~" + rules;
    }
    if (!settings.empty()) {
        body += "~" + settings;
    }
    // The check covers the mode letter and everything after it, not the prefix, matching
    // code.substr(modeAt) in the decoder.
    return std::string(CurveCodePrefix) + CheckCharacters(body) + body;
}

CurveCodeResult DecodeCurveCode(std::string_view text) {
    CurveCodeResult result;
    const std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    const std::size_t offset = first == std::string_view::npos ? text.size() : first;
    std::string_view code = text.substr(offset);
    // For an all-blank text, find_last_not_of gives npos and npos + 1 wraps to 0, leaving an empty
    // code.
    code = code.substr(0, code.find_last_not_of(blanks) + 1);

    const auto fail = [&](const Fault& fault) {
        CurveCodeResult refused;
        refused.generator = DefaultGenerator();
        refused.error = fault.error;
        // Adds the trimmed blanks back and counts from 1. Example: two leading spaces and a fault
        // at index 0 give position 3.
        refused.position = offset + fault.index + 1;
        refused.reason = Describe(refused.position, fault.what);
        return refused;
    };
    // Compared character by character, so the fault points at the first one that differs.
    for (std::size_t i = 0; i < CurveCodePrefix.size(); ++i) {
        if (i >= code.size() || code[i] != CurveCodePrefix[i]) {
            return fail({CurveCodeError::NotACode, i,
                         "a curve code starts with \"kvr1:\" (is it from a later version?)"});
        }
    }
    for (std::size_t i = CurveCodePrefix.size(); i < code.size(); ++i) {
        if (!IsUnreserved(code[i])) {
            return fail(
                {CurveCodeError::BadCharacter, i, "a code holds only letters, digits and - . _ ~"});
        }
    }
    const std::size_t checkAt = CurveCodePrefix.size();
    const std::size_t modeAt = checkAt + CheckLength;
    // At least one character must follow the mode letter.
    if (code.size() <= modeAt + 1) {
        return fail(
            {CurveCodeError::BadPointCount, code.size(), "the code ends before its points"});
    }
    for (std::size_t i = checkAt; i < modeAt; ++i) {
        if (std::string_view(CheckAlphabet).find(code[i]) == std::string_view::npos) {
            return fail({CurveCodeError::BadCharacter, i, "not a check character"});
        }
    }
    const char mode = code[modeAt];
    if (mode != ExactMode && mode != DocumentMode) {
        return fail({CurveCodeError::BadCharacter, modeAt,
                     "expected 'e' (exact) or 'd' (document digits) before the points"});
    }
    // The sections: points, rules, settings.
    std::array<std::string_view, 3> sections;
    std::array<std::size_t, 3> starts{};
    std::size_t start = modeAt + 1;
    for (std::size_t s = 0;; ++s) {
        const std::size_t tilde = code.find('~', start);
        // A '~' after the third part is refused at the position of the '~' that began it.
        if (s == sections.size()) {
            return fail({CurveCodeError::BadCharacter, start - 1,
                         "a code has at most three parts joined by '~'"});
        }
        // Parts not present stay empty views, which ReadRules and ReadSettings take as none.
        sections[s] = code.substr(start, tilde == std::string_view::npos ? std::string_view::npos
                                                                         : tilde - start);
        starts[s] = start;
        if (tilde == std::string_view::npos) {
            break;
        }
        start = tilde + 1;
    }
    Parsed parsed;
    if (auto fault = ReadPoints(sections[0], starts[0], mode, parsed)) {
        return fail(*fault);
    }
    if (auto fault = ReadRules(sections[1], starts[1], parsed)) {
        return fail(*fault);
    }
    if (auto fault = ReadSettings(sections[2], starts[2], parsed)) {
        return fail(*fault);
    }
    // Checked only after all parts parse, so a syntax fault is reported at its own position rather
    // than as a mismatch.
    if (CheckCharacters(code.substr(modeAt)) != code.substr(checkAt, CheckLength)) {
        return fail({CurveCodeError::CheckMismatch, checkAt,
                     "the check characters do not match the rest of the code (a character was "
                     "changed, added or lost)"});
    }

    // Starting from the default generator keeps its values in every field the code does not set.
    Generator g = DefaultGenerator();
    g.GenNo = static_cast<std::int32_t>(parsed.points.size()) - 1;
    for (std::size_t i = 0; i < parsed.points.size(); ++i) {
        g.GenPoints[i] = parsed.points[i];
    }
    // Missing rules become forwards-left, the counterpart of the encoder dropping trailing L
    // rules.
    for (std::int32_t k = 1; k <= g.GenNo + 1; ++k) {
        g.LineAttr[k] = static_cast<std::size_t>(k) <= parsed.rules.size()
                            ? parsed.rules[k - 1]
                            : TLineAttr::Forwards(SideLeft);
    }
    if (!NormalizeGenerator(g)) {
        return fail({CurveCodeError::UnusableChord, starts[0],
                     "the first and last points give no chord to lay the generator on"});
    }
    // A chord that normalizes but is tiny against the points can still leave non-finite unit
    // points.
    for (std::int32_t i = 0; i <= g.GenNo; ++i) {
        if (!std::isfinite(g.UnitPoints[i].x) || !std::isfinite(g.UnitPoints[i].y)) {
            return fail({CurveCodeError::UnusableChord, starts[0],
                         "a point lies too far from a chord of that length"});
        }
    }
    FigureSettings figure;
    // The entries are rejoined as newline-ended lines and read by the same reader as a document's
    // extension section.
    std::string lines;
    for (const auto& [line, at] : parsed.settings) {
        lines += line + "\n";
    }
    DocumentLook look;
    std::vector<ExactPoint> exactPoints;
    const ExtensionOutcome outcome = ReadExtensionLines(lines, figure, look, exactPoints);
    // Exact points are allowed in a document's extension section but refused here, since a code
    // carries its points in the first part.
    if (outcome.ok && !exactPoints.empty()) {
        return fail({CurveCodeError::BadSetting, starts[2],
                     "points belong in the points part, not among the settings"});
    }
    if (!outcome.ok) {
        std::size_t at = starts[2];
        // The fault points at the entry equal to the bad line, the last one when several are
        // equal, or at the settings part otherwise.
        for (const auto& [line, lineAt] : parsed.settings) {
            if (line == outcome.badLine) {
                at = lineAt;
            }
        }
        return fail(
            {CurveCodeError::BadSetting, at,
             "the setting's value is outside its form: " + TextForMessage(outcome.badLine)});
    }
    // The result is filled in only after every check has passed.
    result.generator = g;
    result.figure = figure;
    result.look = look;
    return result;
}

} // namespace kelvoran
