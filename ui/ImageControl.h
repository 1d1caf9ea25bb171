#pragma once

#include "ViewTransform.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace kelvoran {

// An image control: a widget that shows a picture of its own size, drawn by its owner, and
// reports presses, moves and releases with the pixel position and the keys and buttons held.
// A popup menu can be attached; a right click opens it after the release has been reported.
class ImageControl : public QWidget {
    Q_OBJECT

public:
    // How a new picture starts: blank (white), or as its memory happens to be, for an owner
    // that paints every pixel of it before control returns to the event loop (a window-sized
    // image is megabytes to fill).
    enum class Start { Blank, PaintedByOwner };

    // The picture is made at the given size (at least one pixel each way, so that it can always
    // be painted on).
    ImageControl(QWidget* parent, QSize size, Start start = Start::Blank);

    QImage& picture() { return picture_; }

    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    QMenu* popupMenu() const { return popupMenu_; }

signals:
    void mouseDown(kelvoran::MouseButton button, kelvoran::ShiftState shift, int X, int Y);
    void mouseMove(kelvoran::ShiftState shift, int X, int Y);
    void mouseUp(kelvoran::MouseButton button, kelvoran::ShiftState shift, int X, int Y);
    // A double click; only when something listens, otherwise it is one more press.
    void mouseDoubleClick(kelvoran::MouseButton button, kelvoran::ShiftState shift, int X, int Y);
    // Whole notches of the wheel (positive away from the user) at a pixel; only when something
    // listens. Fractions of a notch from fine-grained wheels add up until a whole one.
    void wheelTurned(int notches, int X, int Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QImage picture_;
    QPointer<QMenu> popupMenu_;
    int wheelEighths_ = 0; // wheel turn not yet a whole notch, in eighths of a degree
};

// The keys held and the buttons down, as the mouse handlers receive them.
ShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

} // namespace kelvoran
