#pragma once

class QWidget;

namespace kelvoran {

// Sets the factors in force from the resolution of the screen that shows the window, or from
// Alt and a digit held on the keyboard at this moment. Run once, first thing at start-up: the
// factors never change afterwards, also when the window moves to another screen.
void InitScale(QWidget* window);

} // namespace kelvoran
