#pragma once

class QToolButton;

namespace kelvoran {

// Resamples the speed button's glyph to GlyphScale times its size (each side rounded) and
// gives it back to the button with its glyph count. Nothing happens when CtrlScale is 1 or the
// button has no glyph. Each call scales the current glyph again.
void ScaleButtonGlyph(QToolButton* button);

} // namespace kelvoran
