#pragma once

#include "Generator.h"

namespace kelvoran::test {

// The same segments, points (to the bit) and rules, the spare rule included.
inline bool Same(const Generator& a, const Generator& b) {
    if (a.GenNo != b.GenNo) {
        return false;
    }
    for (int i = 0; i <= a.GenNo; ++i) {
        if (a.GenPoints[i].x != b.GenPoints[i].x || a.GenPoints[i].y != b.GenPoints[i].y) {
            return false;
        }
    }
    for (int k = 1; k <= a.GenNo + 1; ++k) {
        if (!(a.LineAttr[k] == b.LineAttr[k])) {
            return false;
        }
    }
    return true;
}

} // namespace kelvoran::test
