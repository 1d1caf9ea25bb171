#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace kelvoran {

// About as much of a file's text as a message shows: enough to find the line, short enough for
// a terminal line or a dialog.
inline constexpr std::size_t MessageDetailCharacters = 200;

// Text from a file or a command line made safe to print in a message, for a terminal and for
// the window alike. Control characters cannot act: C0 (tab, line feed and carriage return as
// \t \n \r, the others and so ESC as \xHH), DEL, the C1 controls and the bidirectional
// controls (as \uHHHH), and bytes that are not UTF-8 (as \xHH); a backslash is doubled so the
// escapes read one way. Everything else passes as it is. A text longer than maxCharacters shown
// characters is cut there, never inside an escape or a character, and ends in
// " … (N bytes in all)".
std::string TextForMessage(std::string_view text,
                           std::size_t maxCharacters = std::numeric_limits<std::size_t>::max());

} // namespace kelvoran
