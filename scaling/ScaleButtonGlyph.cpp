#include "ScaleButtonGlyph.h"

#include "ButtonGlyph.h"
#include "ResampleGlyph.h"
#include "ScaleState.h"
#include "ScaleValue.h"

#include <QImage>
#include <QToolButton>

namespace kelvoran {

void ScaleButtonGlyph(QToolButton* button) {
    // Tested on CtrlScale: where GlyphScale is still 1 the glyph is filtered at its own size,
    // which makes its transparent colour white like the others.
    if (CtrlScale() == 1.0L) {
        return;
    }
    const QImage glyph = ButtonGlyph(button);
    if (glyph.isNull()) {
        return;
    }
    const int count = ButtonGlyphCount(button);
    const int width = ScaleGlyph(glyph.width());
    const int height = ScaleGlyph(glyph.height());
    QImage scaled(width, height, QImage::Format_RGB888);
    ResampleGlyph(scaled, glyph);
    SetButtonGlyph(button, scaled);
    SetButtonGlyphCount(button, count);
}

} // namespace kelvoran
