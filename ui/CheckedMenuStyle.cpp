/*
 * Wraps the current style: the base style draws every menu item first, and a checked, checkable
 * item then gets a tick at its right end. sizeFromContents widens each checkable item by
 * CheckMarkWidth, which is the room that drawControl paints the tick into.
 */
#include "CheckedMenuStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

namespace kelvoran {

CheckedMenuStyle::CheckedMenuStyle() : QProxyStyle() {}

void CheckedMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    // The base drawing comes first so that the tick lies over the item's background and highlight.
    QProxyStyle::drawControl(element, option, painter, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || item == nullptr || !item->checked ||
        item->checkType == QStyleOptionMenuItem::NotCheckable) {
        return;
    }
    // A plain tick in the item's text colour, centred in the room kept for it.
    const QRect box(item->rect.right() - CheckMarkWidth, item->rect.top(), CheckMarkWidth - 4,
                    item->rect.height());
    // The tick spans 60% of the box's shorter side. With CheckMarkWidth 18 the box is 14 wide, so
    // a taller item gives s = 8.4, and the stroke runs from 4.2 left of centre to 4.2 right of it.
    const qreal s = std::min(box.width(), box.height()) * 0.6;
    const QPointF c = QRectF(box).center();
    QPainterPath tick;
    tick.moveTo(c.x() - s / 2, c.y());
    tick.lineTo(c.x() - s / 8, c.y() + s * 3 / 8);
    tick.lineTo(c.x() + s / 2, c.y() - s * 3 / 8);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // On a highlighted item the pen takes the highlighted-text colour, so the tick stays visible
    // against the highlight.
    const bool selected = item->state & State_Selected;
    painter->setPen(QPen(item->palette.color(selected ? QPalette::HighlightedText : QPalette::Text),
                         2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(tick);
    painter->restore();
}

QSize CheckedMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                         const QSize& size, const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item != nullptr &&
        item->checkType != QStyleOptionMenuItem::NotCheckable) {
        result.rwidth() += CheckMarkWidth;
    }
    return result;
}

} // namespace kelvoran
