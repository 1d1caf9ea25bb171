#include "Polyline.h"

namespace kelvoran {

void Tpolyline::Init() {
    lastPOintNo = -1;
    Lx = 100000;
    Hx = -100000;
    Ly = 100000;
    Hy = -100000;
}

} // namespace kelvoran
