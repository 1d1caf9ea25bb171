#pragma once

#include <QList>

class QToolButton;

namespace kelvoran {

// Draws the text of the given buttons, while they are disabled, as the classic platform
// draws a disabled button's caption: grey, etched with a white copy one pixel down and to the
// right. Enabled buttons look exactly as before. The style that does it belongs to the
// buttons' window.
void GiveClassicDisabledLook(const QList<QToolButton*>& buttons);

} // namespace kelvoran
