#pragma once

#include "DocumentLook.h"
#include "FigureSettings.h"
#include "PointE.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvoran {

// The optional section after a document's last data row: the marker line, then one
// "key=value" line per setting that differs from its default, each ended by CR LF. Settings at
// their defaults write nothing at all, so such a document is byte for byte the plain one.
//   initiator=1..12    inward=0|1    fill=off|evenodd|nonzero    fill_color=RRGGBB
//   pen_end=RRGGBB     gradient=0|1
//   round=F            rounded corners, F a plain decimal from 0 to 0.5 (CornerRounding.h)
// Colours are red first, as on the web. pen_end alone turns the colour along the curve on;
// "gradient=0" is written beside it only when its colour is kept while it is off. The rule of
// a fill that is off is not kept.
// The look of the curve, each written when it differs from DocumentLook's default:
//   pen=RRGGBB         the line colour, where a colour along the curve starts
//   background=RRGGBB  pen_width=0..10 (the pen width list's item)
// A generator point that the data rows cannot give back bit for bit is kept exactly as well:
//   exact_point_I=X Y  I = 0..20, the point GenPoints[I]; X and Y in the form of ExactNumber.h
// The rows stay the authority: the reader takes such a point only while it still rounds to
// what the rows hold (see ParseDocument).
inline constexpr std::string_view ExtensionMarker = "[Kelvoran extensions]";

// One generator point kept exactly.
struct ExactPoint {
    int index = 0; // 0..MaxSegments
    TPointE point;
};

std::string WriteExtensionSection(const FigureSettings& figure, const DocumentLook& look = {},
                                  const std::vector<ExactPoint>& exactPoints = {});

struct ExtensionOutcome {
    bool ok = true;
    std::string badLine; // the offending "key=value" when not ok
};

// Reads the lines that follow the marker into figure, look and exactPoints (in the order of
// their lines; a point given twice keeps its last line). Unknown keys, blank lines and lines
// without "=" are passed over; a known key with a value outside its form makes the outcome
// not ok, and figure, look and exactPoints are then left as they were. Keys and values are
// taken exactly as written: no blanks are trimmed and nothing is unescaped, so "fill = off" is
// an unknown key and a value holding a backslash or a control character is outside every form.
// A key given more than once takes its last value, as it would on reading the lines in order
// (the writer never repeats a key; a hand-edited file that does keeps opening).
ExtensionOutcome ReadExtensionLines(std::string_view text, FigureSettings& figure,
                                    DocumentLook& look, std::vector<ExactPoint>& exactPoints);

} // namespace kelvoran
