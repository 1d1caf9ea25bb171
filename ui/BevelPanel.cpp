/*
 * Paints a widget filled with its own colour, framed by up to two shaded bevel bands, with an
 * optional caption centred inside them. Each setter stores its value, recomputes the contents
 * margins or the opaque-paint flag that depends on it, and schedules a repaint.
 */
#include "BevelPanel.h"

#include "ShadeBands.h"

#include <QPainter>
#include <QPalette>

namespace kelvoran {

BevelPanel::BevelPanel(QWidget* parent)
    : QWidget(parent), color_(palette().color(QPalette::Button)) {
    UpdateMargins();
    UpdateOpacity();
}

void BevelPanel::setBevelOuter(Bevel b) {
    outer_ = b;
    UpdateMargins();
    update();
}

void BevelPanel::setBevelInner(Bevel b) {
    inner_ = b;
    UpdateMargins();
    update();
}

void BevelPanel::setBevelWidth(int w) {
    width_ = std::max(w, 0);
    UpdateMargins();
    update();
}

void BevelPanel::setPanelColor(const QColor& c) {
    color_ = c;
    UpdateOpacity();
    update();
}

void BevelPanel::setCaption(const QString& text) {
    caption_ = text;
    update();
}

void BevelPanel::UpdateMargins() {
    // Each bevel that is not None takes width_ pixels on every side, so two bevels of width 2 give
    // margins of 4.
    const int m = (outer_ != None ? width_ : 0) + (inner_ != None ? width_ : 0);
    setContentsMargins(m, m, m, m);
}

void BevelPanel::UpdateOpacity() {
    // An opaque colour covers every pixel of the panel, so what lies behind it need not be
    // painted first.
    setAttribute(Qt::WA_OpaquePaintEvent, color_.alpha() == 255);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), color_);
    QRect r = rect();
    // The outer band is drawn at the edge, then the rectangle shrinks by width_ so the inner band
    // lies inside it. The caption is centred in whatever rectangle remains.
    for (Bevel b : {outer_, inner_}) {
        if (b == None || width_ == 0) {
            continue;
        }
        DrawShadeBands(p, r, palette(), b == Lowered, width_);
        r.adjust(width_, width_, -width_, -width_);
    }
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, caption_);
    }
}

} // namespace kelvoran
