#include "BuiltCurve.h"

#include <cmath>

namespace kelvoran {

namespace {

// The same number down to the sign of a zero, which the expansion carries into its points. A
// NaN matches nothing, so it is always built again.
bool SameNumber(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

bool SamePoint(TPointE a, TPointE b) {
    return SameNumber(a.x, b.x) && SameNumber(a.y, b.y);
}

bool SameExpansionInputs(const Generator& a, const Generator& b) {
    if (a.GenNo != b.GenNo || a.GenNo < 1 || a.GenNo > MaxSegments) {
        return false;
    }
    for (int i = 0; i <= a.GenNo; ++i) {
        if (!SamePoint(a.GenPoints[i], b.GenPoints[i]) ||
            !SamePoint(a.UnitPoints[i], b.UnitPoints[i])) {
            return false;
        }
    }
    for (int k = 0; k <= a.GenNo + 1; ++k) {
        if (!(a.LineAttr[k] == b.LineAttr[k])) {
            return false;
        }
    }
    return true;
}

// Rounded corners are drawn, not expanded: the same points whatever the rounding.
bool SameExpandedFigure(const FigureSettings& a, const FigureSettings& b) {
    FigureSettings roundedAlike = b;
    roundedAlike.cornerRounding = a.cornerRounding;
    return a == roundedAlike;
}

} // namespace

bool BuiltCurve::holds(const Generator& g, const FigureSettings& figure, int depth) const {
    return inputs_ && inputs_->depth == depth && SameExpandedFigure(inputs_->figure, figure) &&
           SameExpansionInputs(inputs_->generator, g);
}

void BuiltCurve::record(const Generator& g, const FigureSettings& figure, int depth) {
    inputs_ = Inputs{g, figure, depth};
}

} // namespace kelvoran
