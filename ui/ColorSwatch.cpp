#include "ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvoran {

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {}

void ColorSwatch::setFillColor(const QColor& c) {
    fill_ = c;
    update();
}

void ColorSwatch::setOutlineColor(const QColor& c) {
    outline_ = c;
    update();
}

void ColorSwatch::setSecondFillColor(std::optional<QColor> c) {
    secondFill_ = c;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fill_);
    if (secondFill_) {
        p.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), *secondFill_);
    }
    p.setPen(QPen(outline_, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Accepting the press makes this swatch receive the release that follows.
void ColorSwatch::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Every plain click opens the colour dialog on its release; the menu takes a right press
    // with Shift or Ctrl held.
    menuPress_ = offersMenu_ && event->button() == Qt::RightButton &&
                 (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    if (menuPress_) {
        emit menuRequested(event->globalPosition().toPoint());
    }
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (menuPress_ && event->button() == Qt::RightButton) {
        menuPress_ = false;
        return;
    }
    emit released();
}

} // namespace kelvoran
