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

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fill_);
    p.setPen(QPen(outline_, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Accepting the press makes this swatch receive the release that follows.
void ColorSwatch::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit released();
}

} // namespace kelvoran
