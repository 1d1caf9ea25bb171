/*
 * Keeps a button's glyph picture and glyph count as dynamic Qt properties on the button and
 * rebuilds its icon whenever either one changes. The getters read the same properties, so they
 * return whatever the setters stored.
 */
#include "ButtonGlyph.h"

#include "GlyphIcon.h"

#include <QToolButton>
#include <QVariant>

#include <stdexcept>

namespace kelvoran {

namespace {

constexpr char glyphProperty[] = "kelvoranGlyph";
constexpr char countProperty[] = "kelvoranGlyphCount";

void ShowGlyph(QToolButton* button) {
    const QImage glyph = ButtonGlyph(button);
    const int count = ButtonGlyphCount(button);
    button->setIcon(GlyphIcon(glyph, count));
    // The icon size is one image of the strip: 64 x 16 with a count of 4 gives 16 x 16. A null
    // glyph leaves the previous icon size in place.
    if (!glyph.isNull() && count >= 1 && count <= 4) {
        button->setIconSize(QSize(glyph.width() / count, glyph.height()));
    }
}

} // namespace

void SetButtonGlyph(QToolButton* button, const QImage& glyph) {
    // A null glyph is stored as an invalid QVariant, which reads back as a null image.
    button->setProperty(glyphProperty, glyph.isNull() ? QVariant() : QVariant(glyph));
    ShowGlyph(button);
}

QImage ButtonGlyph(const QToolButton* button) {
    return button->property(glyphProperty).value<QImage>();
}

int ButtonGlyphCount(const QToolButton* button) {
    const QVariant count = button->property(countProperty);
    return count.isValid() ? count.toInt() : 1;
}

void SetButtonGlyphCount(QToolButton* button, int count) {
    if (count < 1 || count > 4) {
        // The throw comes before anything is stored, so the old count and icon stay.
        throw std::range_error("glyph count out of range");
    }
    button->setProperty(countProperty, count);
    ShowGlyph(button);
}

} // namespace kelvoran
