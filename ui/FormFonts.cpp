#include "FormFonts.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace kelvoran {

namespace {

void ApplyTo(QWidget* w) {
    const QVariant height = w->property("pixelHeight");
    if (height.isValid()) {
        QFont f = w->font();
        f.setPixelSize(height.toInt());
        w->setFont(f);
    }
    const QVariant color = w->property("textColor");
    if (color.isValid()) {
        QPalette p = w->palette();
        const QColor c = color.value<QColor>();
        // Enabled only: a disabled control keeps the grey of disabled text, so that it does
        // not look as if it would answer a click.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::WindowText, c);
            p.setColor(group, QPalette::ButtonText, c);
            p.setColor(group, QPalette::Text, c);
        }
        w->setPalette(p);
    }
}

} // namespace

void ApplyFormFonts(QWidget* root) {
    ApplyTo(root);
    // findChildren lists every widget before the widgets inside it.
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children) {
        ApplyTo(w);
    }
}

QFont ColumnControlFont() {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(13);
    font.setBold(false);
    return font;
}

} // namespace kelvoran
