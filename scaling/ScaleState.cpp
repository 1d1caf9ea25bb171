/*
 * The run's factors live in one file-level ScaleFactors that the getters read and SetScaleFactors
 * replaces.
 */
#include "ScaleState.h"

namespace kelvoran {

namespace {
ScaleFactors current;
}

long double CtrlScale() {
    return current.CtrlScale;
}

long double GlyphScale() {
    return current.GlyphScale;
}

void SetScaleFactors(const ScaleFactors& f) {
    current = f;
}

} // namespace kelvoran
