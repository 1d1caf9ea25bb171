#pragma once

#include <QDialog>

namespace kelvoran {

// The help window: what the mouse and the keys do, in the editor and on the curve. Not
// modal: it can stay open beside the window.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent);

    // The gestures and keys as the window shows them, one "what: how" line each.
    static QString GuideText();
};

} // namespace kelvoran
