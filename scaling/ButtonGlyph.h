#pragma once

#include <QImage>

class QToolButton;

namespace kelvoran {

// A speed button's glyph: the picture it was given (glyph count images side by side, drawn
// with the colour of the bottom-left pixel transparent). The button keeps the picture itself,
// not only the icon made from it, so that display scaling can resample it.

// Gives the button its glyph, keeping its glyph count; shows it as the button's icon at its
// own size. A null image removes the glyph.
void SetButtonGlyph(QToolButton* button, const QImage& glyph);

// The button's glyph; a null image when it has none.
QImage ButtonGlyph(const QToolButton* button);

// The number of images side by side in the glyph, 1 when never set.
int ButtonGlyphCount(const QToolButton* button);

// Sets the glyph count; a count outside 1..4 throws std::range_error.
void SetButtonGlyphCount(QToolButton* button, int count);

} // namespace kelvoran
