#pragma once

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace kelvoran {

// The pixels Qt's qDrawShadePanel draws without a fill - lineWidth bands of the light and the
// dark colour round the rectangle, sunken or raised - laid as rectangles: the painter draws
// them as lines, which costs several times as much where the paint region has holes (a panel
// round an opaque image). Painters of a device pixel ratio other than 1 go to qDrawShadePanel
// itself, which scales what it draws.
void DrawShadeBands(QPainter& p, const QRect& r, const QPalette& palette, bool sunken,
                    int lineWidth);

} // namespace kelvoran
