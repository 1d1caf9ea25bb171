#pragma once

#include <string_view>

namespace kelvoran {

// The first line of every document, exactly; the reader refuses a file without it.
inline constexpr std::string_view DocumentHeader = "Kelvoran";

} // namespace kelvoran
