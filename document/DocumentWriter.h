#pragma once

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
// Settings of the figure that differ from their defaults follow in the extension section; with
// all of them at their defaults the document is exactly the plain one.
std::string WriteDocument(const Generator& g, const FigureSettings& figure = {});

} // namespace kelvoran
