#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kelvoran {

// Where a window goes and how large its client area may be so that the whole window, its
// frame included, lies in the work area.
struct WindowFit {
    QSize client;         // the wanted client size, cut to what the work area leaves
    QPoint clientTopLeft; // in screen coordinates: the frame centred in the work area
};

// workArea: the screen without its panels; frame: the window manager's frame around the
// client area (none under a system without one); wanted: the client size the window's own
// sizing rules ask for. A client that fits keeps its size; a frame larger than the work area
// leaves an empty client. The frame is centred in the work area, and never starts above or
// left of it.
WindowFit FitIntoWorkArea(const QRect& workArea, const QMargins& frame, const QSize& wanted);

} // namespace kelvoran
