#pragma once

#include <utility>
#include <vector>

namespace kelvoran::testdata {

// The generator (0,0) (1/2,1/2) (1,0), first segment (+1, +1), expanded three levels deep for
// each rule of its second segment. Worked out by hand: every point is a quarter-unit lattice
// point, so the expansion must reproduce them exactly.
struct TentCurve {
    const char* name; // also the name of its document: tent-<name>.kvr
    int order, side;  // the second segment's rule
    std::vector<std::pair<long double, long double>> depth3;
};

inline const std::vector<TentCurve>& TentCurves() {
    static const std::vector<TentCurve> curves = {
        {"forwards",
         1,
         1,
         {{0, 0},
          {-0.25L, 0.25L},
          {0, 0.5L},
          {0.25L, 0.75L},
          {0.5L, 0.5L},
          {0.75L, 0.75L},
          {1, 0.5L},
          {1.25L, 0.25L},
          {1, 0}}},
        {"backwards",
         -1,
         1,
         {{0, 0},
          {-0.25L, 0.25L},
          {0, 0.5L},
          {0.25L, 0.25L},
          {0.5L, 0.5L},
          {0.75L, 0.25L},
          {0.5L, 0},
          {0.75L, -0.25L},
          {1, 0}}},
        {"mirrored",
         1,
         -1,
         {{0, 0},
          {-0.25L, 0.25L},
          {0, 0.5L},
          {0.25L, 0.25L},
          {0.5L, 0.5L},
          {0.25L, 0.25L},
          {0.5L, 0},
          {0.75L, 0.25L},
          {1, 0}}},
    };
    return curves;
}

} // namespace kelvoran::testdata
