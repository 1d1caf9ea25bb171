#include "FrameName.h"

namespace kelvoran {

namespace {

constexpr std::size_t MaxWidthDigits = 2;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<FrameName> FrameName::Parse(const std::string& pattern) {
    FrameName name;
    bool found = false;
    std::string text; // the literal text read so far, "%%" already turned into "%"
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            text += pattern[i];
            continue;
        }
        ++i;
        if (i < pattern.size() && pattern[i] == '%') {
            text += '%';
            continue;
        }
        if (found) {
            return std::nullopt;
        }
        if (i < pattern.size() && pattern[i] == '0') {
            name.zeroPad_ = true;
            ++i;
        }
        std::size_t digits = 0;
        while (i < pattern.size() && IsDigit(pattern[i])) {
            name.width_ = name.width_ * 10 + (pattern[i] - '0');
            ++digits;
            ++i;
        }
        if (digits > MaxWidthDigits || i >= pattern.size() || pattern[i] != 'd') {
            return std::nullopt;
        }
        found = true;
        name.before_ = text;
        text.clear();
    }
    if (!found) {
        return std::nullopt;
    }
    name.after_ = text;
    return name;
}

std::string FrameName::For(int depth) const {
    std::string number = std::to_string(depth);
    if (static_cast<int>(number.size()) < width_) {
        number.insert(0, static_cast<std::size_t>(width_) - number.size(), zeroPad_ ? '0' : ' ');
    }
    return before_ + number + after_;
}

} // namespace kelvoran
