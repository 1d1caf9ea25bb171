// The window and its frame inside the screen's work area. The start-up sizing runs before the
// window is shown, when the window manager's frame is not known yet (it is none at all
// without a window manager); once the frame is known, the sizing runs once more with it.
#include "TMainform.h"

#include "WindowFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace kelvoran {

QMargins TMainform::FrameMargins() const {
    // Asked of the platform window each time: the platform reads the window manager's frame
    // extents again when they may have changed, and uses what it read to place the window.
    const QWindow* window = windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

void TMainform::KeepWithinWorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const WindowFit fit = FitIntoWorkArea(screen->availableGeometry(), FrameMargins(), size());
    if (fit.client != size()) {
        resize(fit.client);
        SizeChanged(); // a hidden window gets its size event only when shown
    }
}

void TMainform::WatchForFrame(QEvent::Type type) {
    // The frame shows up in the events that follow the window manager's taking the window:
    // its moves, size changes and first paints. The check runs after the event, outside any
    // painting.
    if (frameFitted_ || frameCheckQueued_) {
        return;
    }
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Paint &&
        type != QEvent::Show && type != QEvent::WindowActivate) {
        return;
    }
    frameCheckQueued_ = true;
    QTimer::singleShot(0, this, &TMainform::FitFrameIntoWorkArea);
}

void TMainform::FitFrameIntoWorkArea() {
    frameCheckQueued_ = false;
    if (frameFitted_ || !isVisible() ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        return;
    }
    if (FrameMargins().isNull()) {
        return; // not known yet, or no frame: the start-up sizing stands
    }
    frameFitted_ = true;
    if (size() != startupSize_) {
        return; // sized since by someone else (the user, or the program's caller): left so
    }
    // The start-up sizing again, now that the frame is known: as tall as the work area, frame
    // included, the image panel 1.2 times as wide as high, within the work area's width, and
    // centred.
    FitHeightToWorkArea();
    FitWidthToImageHeight();
    KeepWithinWorkArea();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const WindowFit fit = FitIntoWorkArea(screen->availableGeometry(), FrameMargins(), size());
        // Placed by its client area, which is what the fit gives; the platform turns that
        // into the frame's place with the frame it knows.
        if (QWindow* window = windowHandle()) {
            window->setGeometry(QRect(fit.clientTopLeft, fit.client));
        }
    }
}

} // namespace kelvoran
