#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>

namespace kelvoran {

// Every step that may use the second processor - expansion, conversion to picture units,
// painting - asks here whether to, and runs through here.
//
// The work of a step is given in point units: one point expanded or converted is one unit, one
// point painted costs PaintedPointWork of them. A step of fewer than MinParallelWork units runs
// on the calling thread alone: starting a thread costs more than it saves.
inline constexpr std::size_t PaintedPointWork = 20;
inline constexpr std::size_t MinParallelWork = 20000;

// 2 when the step is large enough and there is a second processor, otherwise 1.
int PartsFor(std::size_t work);

// One phase of a step: called with the part to do, 0 or 1 of parts.
using SplitPhase = std::function<void(int part, int parts)>;

// Runs every phase for each of the parts, phase after phase: all parts of a phase are done
// before any part of the next begins. Part 0 runs on the calling thread, every other part on a
// helper borrowed from the engine's pool of persistent threads, which rounds as the calling
// thread does. When no helper is free - another thread's step holds it, or this step was
// started from inside a part of another one - or none can be started, the calling thread does
// every part itself, in order, without waiting for the pool; results must not depend on which
// thread runs a part.
void RunParts(int parts, std::initializer_list<SplitPhase> phases);

} // namespace kelvoran
