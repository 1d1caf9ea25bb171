#include "ImageControl.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace kelvoran {

namespace {

std::optional<MouseButton> ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

ShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    ShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) {
        s |= ssShift;
    }
    if (modifiers & Qt::ControlModifier) {
        s |= ssCtrl;
    }
    if (modifiers & Qt::AltModifier) {
        s |= ssAlt;
    }
    if (buttons & Qt::LeftButton) {
        s |= ssLeft;
    }
    if (buttons & Qt::RightButton) {
        s |= ssRight;
    }
    if (buttons & Qt::MiddleButton) {
        s |= ssMiddle;
    }
    return s;
}

ImageControl::ImageControl(QWidget* parent, QSize size)
    : QWidget(parent),
      picture_(std::max(size.width(), 1), std::max(size.height(), 1), QImage::Format_RGB32) {
    picture_.fill(Qt::white);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hovering marks points and segments, so moves without a button matter too.
    setMouseTracking(true);
    resize(size);
}

void ImageControl::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawImage(event->rect(), picture_, event->rect());
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    const auto button = ButtonOf(event->button());
    if (!button) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    emit mouseDown(*button, ShiftStateOf(event->modifiers(), event->buttons()), pos.x(), pos.y());
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    emit mouseMove(ShiftStateOf(event->modifiers(), event->buttons()), pos.x(), pos.y());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = ButtonOf(event->button());
    if (!button) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    // The release reports the buttons still down, without the one released.
    emit mouseUp(*button, ShiftStateOf(event->modifiers(), event->buttons()), pos.x(), pos.y());
    // The menu opens on the release, after the release has ended any drag: opening it on the
    // press would let the menu swallow the releases of a drag in progress.
    if (*button == MouseButton::Right && popupMenu_) {
        popupMenu_->popup(global);
    }
}

void ImageControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!isSignalConnected(QMetaMethod::fromSignal(&ImageControl::mouseDoubleClick))) {
        mousePressEvent(event);
        return;
    }
    const auto button = ButtonOf(event->button());
    if (!button) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    emit mouseDoubleClick(*button, ShiftStateOf(event->modifiers(), event->buttons()), pos.x(),
                          pos.y());
}

void ImageControl::contextMenuEvent(QContextMenuEvent* event) {
    // Right clicks are handled on their release; the keyboard's menu key opens nothing, as
    // an image never holds the keyboard focus.
    event->accept();
}

void ImageControl::wheelEvent(QWheelEvent* event) {
    if (!isSignalConnected(QMetaMethod::fromSignal(&ImageControl::wheelTurned))) {
        QWidget::wheelEvent(event);
        return;
    }
    // One notch is 15 degrees, in eighths of a degree.
    constexpr int EighthsPerNotch = 120;
    wheelEighths_ += event->angleDelta().y();
    const int notches = wheelEighths_ / EighthsPerNotch;
    wheelEighths_ -= notches * EighthsPerNotch;
    if (notches != 0) {
        const QPoint at = event->position().toPoint();
        emit wheelTurned(notches, at.x(), at.y());
    }
    event->accept();
}

} // namespace kelvoran
