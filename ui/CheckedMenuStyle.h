#pragma once

#include <QProxyStyle>

namespace kelvoran {

// A menu style whose checked items show a check mark at their right end as well. Styles that
// draw items with icons show a checked one only as a faint frame around its icon, which is hard
// to see; the icons stay as they are.
class CheckedMenuStyle : public QProxyStyle {
public:
    CheckedMenuStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

    // The room the check mark takes at the right end of every checkable item.
    static constexpr int CheckMarkWidth = 18;
};

} // namespace kelvoran
