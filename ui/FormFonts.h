#pragma once

class QWidget;

namespace kelvoran {

// The form description gives font heights in pixels and text colours as the dynamic
// properties "pixelHeight" and "textColor" (a form file can only give point sizes). This
// applies them to root and every widget below it, parents before children, so a child that
// gives no height of its own keeps its parent's.
void ApplyFormFonts(QWidget* root);

} // namespace kelvoran
