/*
 * Parses option values with std::from_chars and accepts a number only when it spans the whole
 * text, so "12px", " 12" and "" are refused.
 */
#include "OptionNumbers.h"

#include <charconv>

namespace kelvoran {

std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // An int out of range gives result_out_of_range and so nothing.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> FixedNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace kelvoran
