#pragma once

#include "FigureSettings.h"

#include <string>
#include <string_view>

namespace kelvoran {

// The optional section after a document's last data row: the marker line, then one
// "key=value" line per setting that differs from its default, each ended by CR LF. Settings at
// their defaults write nothing at all, so such a document is byte for byte the plain one.
//   initiator=1..12    inward=0|1    fill=off|evenodd|nonzero    fill_color=RRGGBB
//   pen_end=RRGGBB     gradient=0|1
// Colours are red first, as on the web. pen_end alone turns the colour along the curve on;
// "gradient=0" is written beside it only when its colour is kept while it is off. The rule of
// a fill that is off is not kept.
inline constexpr std::string_view ExtensionMarker = "[Kelvoran extensions]";

std::string WriteExtensionSection(const FigureSettings& figure);

struct ExtensionOutcome {
    bool ok = true;
    std::string badLine; // the offending "key=value" when not ok
};

// Reads the lines that follow the marker into figure. Unknown keys, blank lines and lines
// without "=" are passed over; a known key with a value outside its form makes the outcome
// not ok, and figure is then left as it was. Keys and values are taken exactly as written: no
// blanks are trimmed and nothing is unescaped, so "fill = off" is an unknown key and a value
// holding a backslash or a control character is outside every form. A key given more than
// once takes its last value, as it would on reading the lines in order (the writer never
// repeats a key; a hand-edited file that does keeps opening).
ExtensionOutcome ReadExtensionLines(std::string_view text, FigureSettings& figure);

} // namespace kelvoran
