#pragma once

#include "PointE.h"

#include <QColor>
#include <QString>

#include <optional>

namespace kelvoran {

// Every dialog and message box the window shows goes through here, so that tests can answer
// them without a modal loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The save dialog, preset with a file name; nothing when cancelled.
    virtual std::optional<QString> AskSaveName(const QString& preset) = 0;
    // The open dialog; nothing when cancelled.
    virtual std::optional<QString> AskOpenName() = 0;
    // The colour dialog, preset with a colour; nothing when cancelled.
    virtual std::optional<QColor> AskColor(const QColor& preset) = 0;
    // A warning box with a single OK button.
    virtual void Warn(const QString& text) = 0;
    // A warning box with a single OK button and, beneath its text, the particulars (which
    // file, and why) in smaller print.
    virtual void WarnWithDetail(const QString& text, const QString& detail) = 0;
    // An information box with a title and a single OK button.
    virtual void Inform(const QString& title, const QString& text) = 0;
    // A warning box with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // The system's information sound.
    virtual void Beep() = 0;
    // The typed coordinates of generator point pointNo, preset with where it is; nothing when
    // cancelled.
    virtual std::optional<TPointE> AskCoordinates(int pointNo, TPointE current) = 0;
};

} // namespace kelvoran
