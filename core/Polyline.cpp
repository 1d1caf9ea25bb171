/*
 * Resets the curve buffer; the next add writes index 0.
 */
#include "Polyline.h"

namespace kelvoran {

void Tpolyline::Init() {
    lastPOintNo = -1;
    Lx = BoxStart;
    Hx = -BoxStart;
    Ly = BoxStart;
    Hy = -BoxStart;
}

} // namespace kelvoran
