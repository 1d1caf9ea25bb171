#include "DisabledButtonLook.h"

#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QToolButton>

namespace kelvoran {

namespace {

// The classic platform's colours for disabled text: the button shadow for the text, the
// button highlight for its etching.
const QColor DisabledText(128, 128, 128);
const QColor DisabledEtching(255, 255, 255);

// The application's style, with disabled text etched; everything else is passed on
// unchanged.
class EtchedDisabledTextStyle : public QProxyStyle {
public:
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole) const override {
        if (!enabled && !text.isEmpty()) {
            painter->save();
            painter->setPen(palette.color(QPalette::Disabled, QPalette::Light));
            painter->drawText(rect.translated(1, 1), flags, text);
            painter->restore();
        }
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
    }
};

} // namespace

void GiveClassicDisabledLook(const QList<QToolButton*>& buttons) {
    EtchedDisabledTextStyle* style = nullptr;
    for (QToolButton* button : buttons) {
        if (button == nullptr) {
            continue;
        }
        if (style == nullptr) {
            // Owned by the window, which outlives its buttons' painting.
            style = new EtchedDisabledTextStyle;
            style->setParent(button->window());
        }
        QPalette palette = button->palette();
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, DisabledText);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, DisabledText);
        palette.setColor(QPalette::Disabled, QPalette::Light, DisabledEtching);
        button->setPalette(palette);
        button->setStyle(style);
    }
}

} // namespace kelvoran
