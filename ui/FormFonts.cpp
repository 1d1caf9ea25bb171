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
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::ButtonText, c);
        p.setColor(QPalette::Text, c);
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

} // namespace kelvoran
