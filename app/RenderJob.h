#pragma once

#include "RenderOptions.h"

#include <cstdio>

namespace kelvoran {

// Exit statuses of kelvoran-render.
enum RenderStatus { RenderOk = 0, RenderWriteFailed = 1, RenderBadUsage = 2, RenderRefused = 3 };

// Loads, expands and writes what the options ask for, exactly as the window would show it.
// Pictures need a QGuiApplication to exist.
int RunRender(const RenderOptions& options, std::FILE* out, std::FILE* err);

} // namespace kelvoran
