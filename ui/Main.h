#pragma once

#include "CurveBuffer.h"
#include "FigureSettings.h"
#include "Generator.h"
#include "Polyline.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvoran {

// The program-wide state of the main module: the one generator, the curve buffer and the
// editor's sizes in pixels. The window reads and writes it directly; the program has one
// instance (TheMain), tests make their own.
class Main {
public:
    Generator Gen;
    // How the generator is laid out as a whole figure; a document carries it with the
    // generator, and a reset brings back the defaults (the chord alone).
    FigureSettings Figure;

    // Created by the window's start-up before anything can change the window's size; size
    // events that come earlier find it empty and are ignored.
    CurveBuffer CurveLine;

    std::int32_t MarkRadius = 0; // radius of the editor's point circles
    std::int32_t HitRange = 0;   // hit tolerance of the editor, twice MarkRadius

    // The process's arguments as the platform split them, the program's own path first, in
    // the file system's encoding. The program entry fills it; the window's start-up opens the
    // document they name. Empty (or the program alone) opens nothing.
    std::vector<std::string> CommandLine;
};

// The instance the program runs with.
Main& TheMain();

} // namespace kelvoran
