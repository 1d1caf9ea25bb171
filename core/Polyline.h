#pragma once

#include "PointE.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvoran {

inline constexpr int CurveCapacity = 200001; // indexes 0..200000
// Where Init starts the box: Lx and Ly at +BoxStart, Hx and Hy at -BoxStart. A curve lying
// entirely beyond it leaves a bound at its start.
inline constexpr long double BoxStart = 100000;

// The curve buffer with the bounding box of its points. It is large (6.4 MB): allocate it
// once, on the heap, and reuse it for every rebuild (NewCurveBuffer puts it in memory that is
// quick to touch).
class Tpolyline {
public:
    std::array<TPointE, CurveCapacity> LinePoints{};
    std::int32_t lastPOintNo = 0;
    bool Perror = false;
    long double Lx = 0;
    long double Hx = 0;
    long double Ly = 0;
    long double Hy = 0;

    // Empties the buffer and resets the box to its sentinels. Perror is kept.
    void Init();

    // Appends p and takes it into the box, or sets Perror when the buffer is full.
    void add(TPointE p) {
        if (lastPOintNo >= CurveCapacity - 1) {
            Perror = true;
            return;
        }
        ++lastPOintNo;
        LinePoints[lastPOintNo] = p;
        TakeIntoBox(p);
    }

    bool IsFull() const { return lastPOintNo >= CurveCapacity - 1; }

    // Four independent comparisons: a NaN coordinate changes no bound.
    void TakeIntoBox(TPointE p) {
        if (p.x < Lx) {
            Lx = p.x;
        }
        if (p.x > Hx) {
            Hx = p.x;
        }
        if (p.y < Ly) {
            Ly = p.y;
        }
        if (p.y > Hy) {
            Hy = p.y;
        }
    }
};

} // namespace kelvoran
