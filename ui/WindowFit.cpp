/*
 * Sizes and places a window so that the frame and client together fit inside the work area: the
 * client is cut to the room the frame leaves, then the framed window is centred.
 */
#include "WindowFit.h"

#include <algorithm>

namespace kelvoran {

WindowFit FitIntoWorkArea(const QRect& workArea, const QMargins& frame, const QSize& wanted) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    WindowFit fit;
    // Each side is clamped to [0, room]. With a 1920x1040 work area and frame margins adding up to
    // 2 by 31, a wanted 1000x2000 client becomes 1000x1009.
    fit.client =
        QSize(std::clamp(wanted.width(), 0, std::max(workArea.width() - frameWidth, 0)),
              std::clamp(wanted.height(), 0, std::max(workArea.height() - frameHeight, 0)));
    const int outerWidth = fit.client.width() + frameWidth;
    const int outerHeight = fit.client.height() + frameHeight;
    // The max keeps a window as large as the work area at the area's left or top edge. In the
    // example, left is (1920 - 1002) / 2 = 459 and the client starts at x 460.
    const int left = workArea.x() + std::max((workArea.width() - outerWidth) / 2, 0);
    const int top = workArea.y() + std::max((workArea.height() - outerHeight) / 2, 0);
    fit.clientTopLeft = QPoint(left + frame.left(), top + frame.top());
    return fit;
}

} // namespace kelvoran
