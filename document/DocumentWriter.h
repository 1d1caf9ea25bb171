#pragma once

#include "DocumentLook.h"
#include "FigureSettings.h"
#include "Generator.h"

#include <string>

namespace kelvoran {

// The document of a generator, byte for byte: header, first and last point, segment count and
// one row per normalized point with the rule of the segment that starts there (side before
// order); every line ends with CR LF. GenNo must be 1..20. UnitPoints are written as they
// stand, so the generator should have been normalized since its last change. Numbers are
// rounded to 15 digits, except in the rare document whose rounded values would rebuild into a
// point beyond the extended range: there the digits beyond the 15th are dropped, so that what
// is written reads back.
// Settings of the figure and of the look that differ from their defaults follow in the
// extension section, and so does every point of GenPoints that the rows, read back, do not
// give bit for bit (a point typed as sqrt(3)/6, say): with the settings at their defaults and
// every point given back by the rows, the document is exactly the plain one.
std::string WriteDocument(const Generator& g, const FigureSettings& figure = {},
                          const DocumentLook& look = {});

} // namespace kelvoran
