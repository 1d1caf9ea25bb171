#pragma once

#include <optional>
#include <string>

namespace kelvoran {

// Numbers as the renderer's options take them: the whole text, nothing before or after it.

// A whole number in the range of int.
std::optional<int> WholeNumber(const std::string& text);
// A plain decimal number such as 12.5: no exponent, no sign other than a leading minus.
std::optional<double> FixedNumber(const std::string& text);

} // namespace kelvoran
