#pragma once

class QFont;
class QWidget;

namespace kelvoran {

// The form description gives font heights in pixels and text colours as the dynamic
// properties "pixelHeight" and "textColor" (a form file can only give point sizes). This
// applies them to root and every widget below it, parents before children, so a child that
// gives no height of its own keeps its parent's.
void ApplyFormFonts(QWidget* root);

// The font of the column's small controls ("ＭＳ Ｐゴシック", 13 pixels, regular), for the
// controls of our own made in code below the credits, whose panel's own font is bold.
QFont ColumnControlFont();

} // namespace kelvoran
