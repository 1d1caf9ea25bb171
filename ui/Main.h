#pragma once

#include "Generator.h"
#include "Numbers.h"
#include "Polyline.h"

#include <cstdint>
#include <memory>

namespace kelvoran {

// The program-wide state of the main module: the one generator, the curve buffer and the
// editor's sizes in pixels. The window reads and writes it directly; the program has one
// instance (TheMain), tests make their own.
class Main {
public:
    Generator Gen;

    // Created by the window's start-up before anything can change the window's size; size
    // events that come earlier find it empty and are ignored.
    std::unique_ptr<Tpolyline> CurveLine;

    std::int32_t MarkRadius = 0; // radius of the editor's point circles
    std::int32_t HitRange = 0;   // hit tolerance of the editor, twice MarkRadius

    // The display's control scale factor; 1 until display scaling sets it.
    long double CtrlScale = 1;

    // x scaled by the control scale factor, rounded to the nearest integer (ties to even).
    std::int32_t ScaleCtrl(long double x) const { return RoundToInt32(x * CtrlScale); }
};

// The instance the program runs with.
Main& TheMain();

} // namespace kelvoran
