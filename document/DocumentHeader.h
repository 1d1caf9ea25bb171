#pragma once

#include <string_view>

namespace kelvoran {

// The first line of every document, exactly; the reader refuses a file without it.
inline constexpr std::string_view DocumentHeader = "Kelvoran";

// A byte of this value (control-Z) ends the file for the reader.
inline constexpr char ControlZ = 26;

} // namespace kelvoran
