#pragma once

#include "DocumentLook.h"
#include "FigureSettings.h"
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
    TooLarge,     // the file is far larger than any document
    BadExtension, // a known key of the extension section has a value outside its form
};

struct LoadResult {
    LoadError error = LoadError::None;
    Generator generator;   // meaningful only when error is None
    FigureSettings figure; // from the extension section; the defaults without one
    DocumentLook look;     // likewise
    // BadExtension: the offending "key=value" line as a message shows it (TextForMessage):
    // control characters escaped and cut to about MessageDetailCharacters.
    std::string detail;
};

// Reads a whole document into a fresh generator: the first and last point, the count, the
// normalized points and the rules. GenPoints are then rebuilt by laying the normalized points
// onto the stored first and last point, and normalized again, which is the state the editor
// holds after a load. Label lines are not looked at; missing values read as 0 and invalid
// tokens as described for NumberTokenValue and IntegerTokenValue. A count outside 1..20,
// a non-finite coordinate and a chord that does not normalize are refused, since none of
// them gives a generator that can be edited or expanded.
// The data rows may be followed by the extension section (ExtensionSection.h): its marker must
// be the line right after the last row; anything else after the rows is ignored.
// Points the section keeps exactly replace the points the rows give as long as the rows still
// agree with them: every exact point, with the others as the rows give them, is normalized,
// and a point is taken only while its normalized coordinates (and, for the first and last
// point, its coordinates on line 3) written in the writer's form for those points (rounded, or
// cut in the rare documents RowNumberForm names) read as the values in the rows. A point whose
// row was edited by hand is therefore read from the rows, and the others are checked again
// without it.
LoadResult ParseDocument(std::string_view bytes);

} // namespace kelvoran
