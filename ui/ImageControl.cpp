#include "ImageControl.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

namespace kelvoran {

namespace {

// Pixel buffers of images that are gone, kept for the next ones: a window-sized image in fresh
// memory costs milliseconds of page faults the first time it is painted, and a resize makes
// two new images each time. A few are kept; the rest are let go.
class SpareImageBuffers {
public:
    static constexpr std::size_t Kept = 2;

    // An RGB32 image of this size on a kept buffer large enough (and not much larger), or on a
    // new one; its buffer comes back here when the image and every copy of it are gone.
    QImage image(QSize size) {
        const std::size_t bytes =
            static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4;
        void* buffer = nullptr;
        std::size_t capacity = bytes;
        {
            const std::lock_guard lock(mutex_);
            for (auto it = spare_.begin(); it != spare_.end(); ++it) {
                if (it->bytes >= bytes && it->bytes <= 2 * bytes) {
                    buffer = it->data;
                    capacity = it->bytes;
                    spare_.erase(it);
                    break;
                }
            }
        }
        if (buffer == nullptr) {
            buffer = std::malloc(bytes);
            if (buffer == nullptr) {
                return QImage(size, QImage::Format_RGB32); // Qt's own, or a null image
            }
        }
        auto* owned = new Owned{this, buffer, capacity};
        return QImage(static_cast<uchar*>(buffer), size.width(), size.height(), size.width() * 4,
                      QImage::Format_RGB32, &SpareImageBuffers::GiveBack, owned);
    }

    static SpareImageBuffers& Instance() {
        static SpareImageBuffers* spare = new SpareImageBuffers; // lives as long as any image
        return *spare;
    }

private:
    struct Buffer {
        void* data;
        std::size_t bytes;
    };
    struct Owned {
        SpareImageBuffers* spare;
        void* data;
        std::size_t bytes;
    };

    static void GiveBack(void* info) {
        auto* owned = static_cast<Owned*>(info);
        SpareImageBuffers& spare = *owned->spare;
        {
            const std::lock_guard lock(spare.mutex_);
            spare.spare_.push_back(Buffer{owned->data, owned->bytes});
            if (spare.spare_.size() > Kept) {
                std::free(spare.spare_.front().data);
                spare.spare_.erase(spare.spare_.begin());
            }
        }
        delete owned;
    }

    std::mutex mutex_;
    std::vector<Buffer> spare_;
};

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

ImageControl::ImageControl(QWidget* parent, QSize size, Start start)
    : QWidget(parent), picture_(SpareImageBuffers::Instance().image(
                           QSize(std::max(size.width(), 1), std::max(size.height(), 1)))) {
    if (start == Start::Blank) {
        picture_.fill(Qt::white);
    }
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
