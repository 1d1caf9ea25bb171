#pragma once

#include <QIcon>

class QImage;

namespace kelvoran {

// The icon a speed button shows for its glyph: glyphCount images (1..4) side by side, the
// first for the normal state, the second for the disabled one and the fourth for the button
// held down. Every pixel of the colour of the glyph's bottom-left pixel is transparent.
QIcon GlyphIcon(const QImage& glyph, int glyphCount = 1);

// The glyph with its transparent colour (that of its bottom-left pixel) made transparent.
QImage TransparentGlyph(const QImage& glyph);

} // namespace kelvoran
