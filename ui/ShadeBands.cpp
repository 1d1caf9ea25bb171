#include "ShadeBands.h"

#include <qdrawutil.h>

#include <algorithm>

namespace kelvoran {

namespace {

// A one-pixel line from (x1, y1) to (x2, y2), both ends included, across or down.
void Band(QPainter& p, int x1, int y1, int x2, int y2, const QColor& colour) {
    p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                     QPoint(std::max(x1, x2), std::max(y1, y2))),
               colour);
}

} // namespace

void DrawShadeBands(QPainter& p, const QRect& r, const QPalette& palette, bool sunken,
                    int lineWidth) {
    if (p.device() == nullptr || p.device()->devicePixelRatio() != 1.0) {
        qDrawShadePanel(&p, r, palette, sunken, lineWidth, nullptr);
        return;
    }
    if (r.width() == 0 || r.height() == 0) {
        return;
    }
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    const QColor light = palette.light().color();
    const QColor dark = palette.dark().color();
    const QColor& topLeft = sunken ? dark : light;
    const QColor& bottomRight = sunken ? light : dark;
    // Top and left first; bottom and right over them, each band one pixel further in. The
    // left bands reach up to the last top band, the right ones down to the last bottom band.
    for (int i = 0; i < lineWidth; ++i) {
        Band(p, x, y + i, x + w - 2 - i, y + i, topLeft);
    }
    for (int i = 0; i < lineWidth; ++i) {
        Band(p, x + i, y + h - 2, x + i, y + lineWidth - i, topLeft);
    }
    for (int i = 0; i < lineWidth; ++i) {
        Band(p, x + i, y + h - 1 - i, x + w - 1, y + h - 1 - i, bottomRight);
    }
    for (int i = 0; i < lineWidth; ++i) {
        Band(p, x + w - 1 - i, y + i, x + w - 1 - i, y + h - lineWidth - 1, bottomRight);
    }
}

} // namespace kelvoran
