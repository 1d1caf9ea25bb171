#pragma once

#include "Generator.h"

#include <string>
#include <string_view>

namespace kelvoran {

enum class LoadError {
    None,
    Unreadable, // the file could not be opened or read
    BadHeader,  // line 1 is not exactly "Kelvoran"
    BadCount,   // the segment count is outside 1..20
    NonFinite,  // a coordinate read, or a rebuilt point, is infinite or NaN
    ZeroChord,  // the rebuilt chord has zero length: its first and last points coincide
    // The rebuilt chord does not normalize although its ends differ: its squared length
    // overflows, or underflows, the extended range; or a point lies so far from a chord of
    // that length that its normalized coordinates overflow.
    ChordTooLong,
    ChordTooShort,
    PointTooFar,
    TooLarge, // the file is far larger than any document
};

// Why a document was refused, in words for the user (English): the renderer prints it and the
// window shows it beside its own message.
std::string DescribeLoadError(LoadError error);

struct LoadResult {
    LoadError error = LoadError::None;
    Generator generator; // meaningful only when error is None
};

// Reads a whole document into a fresh generator: the first and last point, the count, the
// normalized points and the rules. GenPoints are then rebuilt by laying the normalized points
// onto the stored first and last point, and normalized again, which is the state the editor
// holds after a load. Label lines are not looked at; missing values read as 0 and invalid
// tokens as described for NumberTokenValue and IntegerTokenValue. A count outside 1..20,
// a non-finite coordinate and a chord that does not normalize are refused, since none of
// them gives a generator that can be edited or expanded.
LoadResult ParseDocument(std::string_view bytes);

} // namespace kelvoran
