/*
 * Writes and reads the key=value lines after a document's data rows. WriteExtensionSection
 * compares each figure and look setting with a default-constructed one, writes only those that
 * differ, adds one line per exact point, and prefixes the marker only when some line was written.
 * ReadExtensionLines fills working copies by passing each line to ApplySetting and then to
 * ApplyDocumentSetting; each of them passes over keys it does not own. The copies replace the
 * caller's objects only when no known key was refused, and a flag carries the first pass's
 * gradient lines into the second pass's pen_end lines.
 */
#include "ExtensionSection.h"

#include "CornerRounding.h"
#include "ExactNumber.h"
#include "Generator.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace kelvoran {

namespace {

constexpr const char* LineEnd = "\r\n";
// Default-constructed settings: the writer leaves out anything equal to them, and reading fill=off
// restores their fill rule.
const FigureSettings Defaults{};
const DocumentLook DefaultLook{};
constexpr std::string_view ExactPointKey = "exact_point_";

// The stored value keeps red in its low byte, but the text puts red first, so 0x00FF8040 is
// written 4080FF. The buffer holds the six digits and the terminator.
std::string WebColor(std::uint32_t bbggrr) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", bbggrr & 0xFF, (bbggrr >> 8) & 0xFF,
                  (bbggrr >> 16) & 0xFF);
    return text;
}

// Reads exactly six hexadecimal digits of either case and puts them back in the stored order, so
// 4080FF gives 0xFF8040, the inverse of WebColor.
std::optional<std::uint32_t> ParseWebColor(std::string_view text) {
    if (text.size() != 6) {
        return std::nullopt;
    }
    std::uint32_t rgb = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

std::optional<bool> ParseFlag(std::string_view text) {
    if (text == "0") {
        return false;
    }
    if (text == "1") {
        return true;
    }
    return std::nullopt;
}

// from_chars keeps leading zeros, so 03 reads as 3, and the result must lie in
// 1..MaxInitiatorSides. The empty check comes first, so text[0] is never read on empty text.
std::optional<int> ParseSides(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || text[0] == '+' || ec != std::errc() || ptr != end || value < 1 ||
        value > MaxInitiatorSides) {
        return std::nullopt;
    }
    return value;
}

// A plain decimal in first..last, without sign or leading zeros.
std::optional<int> ParseSmallCount(std::string_view text, int first, int last) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // A lone 0 is allowed but 07 is refused, so each exact_point index has only one spelling.
    // from_chars also refuses empty text and values that do not fit an int.
    if (text.empty() || (text.size() > 1 && text[0] == '0') || ec != std::errc() || ptr != end ||
        value < first || value > last) {
        return std::nullopt;
    }
    return value;
}

// The corner rounding as a plain decimal: digits, then a point and digits if it has a fraction
// (no sign, no exponent), from 0 to MaxCornerRounding.
std::optional<double> ParseRounding(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // The character checks come first because fixed-format from_chars would also accept a minus
    // sign. They refuse .5, 5., inf and nan, and the range test after them refuses anything above
    // MaxCornerRounding.
    if (!digits(whole) || (point != std::string_view::npos && !digits(fraction))) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != end || !(value >= 0 && value <= MaxCornerRounding)) {
        return std::nullopt;
    }
    return value;
}

// The shortest plain decimal that reads back as the same number.
std::string RoundingText(double value) {
    char text[64];
    // With no precision given, to_chars writes the shortest fixed text that reads back to the same
    // double, so 0.25 stays 0.25 and ParseRounding returns the same value.
    const auto [ptr, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, ptr) : std::string("0");
}

// "X Y", one blank between two exact numbers.
std::optional<TPointE> ParseExactPoint(std::string_view text) {
    // Only the first blank splits the text. A second blank stays in the y text, which
    // ParseExactNumber refuses, and a leading blank leaves x empty, which it also refuses.
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    const auto x = ParseExactNumber(text.substr(0, blank));
    const auto y = ParseExactNumber(text.substr(blank + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return TPointE{*x, *y};
}

void AppendSetting(std::string& out, std::string_view key, const std::string& value) {
    out += key;
    out += '=';
    out += value;
    out += LineEnd;
}

// Applies one known setting; false when the value is not of its form. Unknown keys are true.
bool ApplySetting(std::string_view key, std::string_view value, FigureSettings& f,
                  bool& gradientGiven) {
    if (key == "initiator") {
        const auto n = ParseSides(value);
        f.initiatorSides = n.value_or(f.initiatorSides);
        return n.has_value();
    }
    if (key == "inward") {
        const auto b = ParseFlag(value);
        f.initiatorInward = b.value_or(f.initiatorInward);
        return b.has_value();
    }
    if (key == "fill") {
        if (value == "off") {
            f.fill = false;
            // Reading off resets the rule, which matches a writer that writes nothing for a fill
            // that is off, so the rule of an unfilled figure is not kept.
            f.fillRule = Defaults.fillRule;
        } else if (value == "evenodd") {
            f.fill = true;
            f.fillRule = FillRule::EvenOdd;
        } else if (value == "nonzero") {
            f.fill = true;
            f.fillRule = FillRule::NonZero;
        } else {
            return false;
        }
        return true;
    }
    if (key == "fill_color" || key == "pen_end") {
        const auto c = ParseWebColor(value);
        if (!c) {
            return false;
        }
        if (key == "fill_color") {
            f.fillColor = *c;
        } else {
            f.penEndColor = *c;
            // pen_end turns the colour along the curve on unless a gradient line has already been
            // applied. The reader applies gradient lines in its first pass, so gradient=0 wins
            // wherever it stands in the text.
            if (!gradientGiven) {
                f.gradient = true;
            }
        }
        return true;
    }
    if (key == "round") {
        const auto r = ParseRounding(value);
        f.cornerRounding = r.value_or(f.cornerRounding);
        return r.has_value();
    }
    if (key == "gradient") {
        const auto b = ParseFlag(value);
        if (b) {
            f.gradient = *b;
            gradientGiven = true;
        }
        return b.has_value();
    }
    return true;
}

// Applies one setting of the look or one exact point; false when the value is not of its form.
// Every other key is true.
bool ApplyDocumentSetting(std::string_view key, std::string_view value, DocumentLook& look,
                          std::vector<ExactPoint>& exactPoints) {
    if (key == "pen" || key == "background") {
        const auto c = ParseWebColor(value);
        if (c) {
            (key == "pen" ? look.penColor : look.backgroundColor) = *c;
        }
        return c.has_value();
    }
    if (key == "pen_width") {
        const auto w = ParseSmallCount(value, 0, MaxPenWidthItem);
        look.penWidthItem = w.value_or(look.penWidthItem);
        return w.has_value();
    }
    // Any key that starts with exact_point_ counts as known, so exact_point_x, or an index beyond
    // MaxSegments, makes the section refused rather than passed over.
    if (key.substr(0, ExactPointKey.size()) == ExactPointKey) {
        const auto index = ParseSmallCount(key.substr(ExactPointKey.size()), 0, MaxSegments);
        const auto point = ParseExactPoint(value);
        if (!index || !point) {
            return false;
        }
        // A later line for the same index replaces every earlier point of that index.
        std::erase_if(exactPoints, [&](const ExactPoint& p) { return p.index == *index; });
        exactPoints.push_back({*index, *point});
        return true;
    }
    return true;
}

} // namespace

std::string WriteExtensionSection(const FigureSettings& f, const DocumentLook& look,
                                  const std::vector<ExactPoint>& exactPoints) {
    std::string body;
    if (f.initiatorSides != Defaults.initiatorSides) {
        AppendSetting(body, "initiator", std::to_string(f.initiatorSides));
    }
    if (f.initiatorInward != Defaults.initiatorInward) {
        AppendSetting(body, "inward", f.initiatorInward ? "1" : "0");
    }
    if (f.fill) {
        AppendSetting(body, "fill", f.fillRule == FillRule::NonZero ? "nonzero" : "evenodd");
    }
    if (f.fillColor != Defaults.fillColor) {
        AppendSetting(body, "fill_color", WebColor(f.fillColor));
    }
    // pen_end is written whenever the colour along the curve is on or its colour has changed. When
    // only the colour changed, gradient=0 follows, because pen_end read on its own would turn the
    // gradient on.
    if (f.gradient || f.penEndColor != Defaults.penEndColor) {
        AppendSetting(body, "pen_end", WebColor(f.penEndColor));
        if (!f.gradient) {
            AppendSetting(body, "gradient", "0");
        }
    }
    if (f.cornerRounding != Defaults.cornerRounding) {
        AppendSetting(body, "round", RoundingText(f.cornerRounding));
    }
    if (look.penColor != DefaultLook.penColor) {
        AppendSetting(body, "pen", WebColor(look.penColor));
    }
    if (look.backgroundColor != DefaultLook.backgroundColor) {
        AppendSetting(body, "background", WebColor(look.backgroundColor));
    }
    if (look.penWidthItem != DefaultLook.penWidthItem) {
        AppendSetting(body, "pen_width", std::to_string(look.penWidthItem));
    }
    for (const ExactPoint& p : exactPoints) {
        AppendSetting(body, std::string(ExactPointKey) + std::to_string(p.index),
                      FormatExactNumber(p.point.x) + ' ' + FormatExactNumber(p.point.y));
    }
    if (body.empty()) {
        return body;
    }
    return std::string(ExtensionMarker) + LineEnd + body;
}

ExtensionOutcome ReadExtensionLines(std::string_view text, FigureSettings& figure,
                                    DocumentLook& look, std::vector<ExactPoint>& exactPoints) {
    // These are working copies: a refused line returns before they reach the caller, so the
    // caller's objects change only when every line is accepted.
    FigureSettings read = figure;
    DocumentLook readLook = look;
    std::vector<ExactPoint> readPoints = exactPoints;
    bool gradientGiven = false;
    // gradient=0 may come before or after pen_end; look for it first.
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t pos = 0;
        // Each line ends at LF, and a trailing CR is cut off. The last line needs no LF, and once
        // pos moves past the end the loop stops.
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            // The key ends at the first =, so the value may itself hold =. Lines without =, blank
            // ones included, are passed over, and a line such as =x has an empty key, which no
            // handler knows.
            const std::size_t eq = line.find('=');
            if (eq == std::string_view::npos) {
                continue;
            }
            const std::string_view key = line.substr(0, eq);
            // Pass 0 takes only gradient lines and pass 1 takes every other line, so a refused
            // gradient line is reported before any other refused line.
            if ((pass == 0) != (key == "gradient")) {
                continue;
            }
            const std::string_view value = line.substr(eq + 1);
            if (!ApplySetting(key, value, read, gradientGiven) ||
                !ApplyDocumentSetting(key, value, readLook, readPoints)) {
                return {false, std::string(line)};
            }
        }
    }
    figure = read;
    look = readLook;
    exactPoints = std::move(readPoints);
    return {};
}

} // namespace kelvoran
