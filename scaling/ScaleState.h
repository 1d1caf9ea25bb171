#pragma once

#include "ScaleFactors.h"

namespace kelvoran {

// The factors in force for this run: both 1 until InitScale sets them once at start-up.
long double CtrlScale();
long double GlyphScale();

// Makes f the factors in force (InitScale does this; tests set their own).
void SetScaleFactors(const ScaleFactors& f);

} // namespace kelvoran
