#pragma once

class QWidget;

namespace kelvoran {

// Scales the window's controls, their fonts and its client area by CtrlScale, with the extra
// factor X on widths and left edges only. Run once at start-up, after InitScale.
//
// The controls are the window's named descendant widgets (as the form creates them; Qt's own
// helper widgets, unnamed or named "qt_...", and separate windows such as menus and dialogs
// are left out), visited depth first with children in creation order, which for a form is the
// order in which it created them. For each one, in this order:
//  - explicit minimum and maximum sizes are scaled (so that fixed sizes follow), then, unless
//    a layout places it, width, height, left and top;
//  - if it has a font of its own in pixels and is a label, a panel (a QFrame or QGroupBox, or a
//    widget whose class info "kelvoranControlKind" is "panel"), a line edit, a combo box, a
//    check box, a push button, a speed button (a tool button outside a tool bar) or a status
//    bar: its pixel size;
//  - a speed button's glyph is resampled (ScaleButtonGlyph).
// Then the window's width, its height and, if it has one of its own, its font. Widgets that
// inherit their font follow it. Fonts given in points are left alone: Qt already converts them
// by the screen's resolution.
//
// A scaled value outside the 32-bit range throws std::range_error and ends the scaling there.
void ScaleForm(QWidget* window, float X);

} // namespace kelvoran
