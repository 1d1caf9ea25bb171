/*
 * Parses a name pattern with one printf-style depth field into the literal text before and after
 * it, plus a zero flag and a width, and fills a depth in. Parse refuses a second field, any other
 * "%" conversion and widths of three or more digits.
 */
#include "FrameName.h"

namespace kelvoran {

namespace {

// Widths up to 99: ample for depths, and a name never grows past a few hundred characters.
constexpr std::size_t MaxWidthDigits = 2;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<FrameName> FrameName::Parse(const std::string& pattern, std::string* why) {
    auto refuse = [&](std::string reason) -> std::optional<FrameName> {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    FrameName name;
    bool found = false;
    std::string text; // the literal text read so far, "%%" already turned into "%"
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            text += pattern[i];
            continue;
        }
        const std::size_t start = i;
        ++i;
        // A doubled percent is literal text and does not count as the field.
        if (i < pattern.size() && pattern[i] == '%') {
            text += '%';
            continue;
        }
        if (found) {
            return refuse("it has more than one depth field");
        }
        if (i < pattern.size() && pattern[i] == '0') {
            name.zeroPad_ = true;
            ++i;
        }
        // The digits are counted before they are added up, so no width can overflow.
        const std::size_t digitsStart = i;
        while (i < pattern.size() && IsDigit(pattern[i])) {
            ++i;
        }
        const std::size_t digits = i - digitsStart;
        if (digits > MaxWidthDigits) {
            return refuse("the width of its depth field has more than two digits");
        }
        if (i >= pattern.size() || pattern[i] != 'd') {
            // The quoted part runs from the '%' through the offending character, or to the end of
            // the name.
            return refuse("'" + pattern.substr(start, i + 1 - start) + "' is not a depth field");
        }
        for (std::size_t k = digitsStart; k < i; ++k) {
            name.width_ = name.width_ * 10 + (pattern[k] - '0');
        }
        found = true;
        name.before_ = text;
        text.clear();
    }
    if (!found) {
        return refuse("it has no depth field");
    }
    // With "f%%-%03d.png", before_ is "f%-", after_ is ".png", and For(7) gives "f%-007.png".
    name.after_ = text;
    return name;
}

std::string FrameName::For(int depth) const {
    std::string number = std::to_string(depth);
    // A number already as wide as the field is never cut: width 2 and depth 123 give "123"; "%0d"
    // has width 0 and so pads nothing.
    if (static_cast<int>(number.size()) < width_) {
        number.insert(0, static_cast<std::size_t>(width_) - number.size(), zeroPad_ ? '0' : ' ');
    }
    return before_ + number + after_;
}

} // namespace kelvoran
