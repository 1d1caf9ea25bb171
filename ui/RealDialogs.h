#pragma once

#include "Dialogs.h"

class QWidget;

namespace kelvoran {

// The platform's dialogs and message boxes, modal over a parent window.
class RealDialogs : public Dialogs {
public:
    // The parent may be set later (the window is created after its dialogs).
    explicit RealDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    std::optional<QString> AskSaveName(const QString& preset) override;
    std::optional<QString> AskOpenName() override;
    std::optional<QColor> AskColor(const QColor& preset) override;
    void Warn(const QString& text) override;
    void WarnWithDetail(const QString& text, const QString& detail) override;
    void Inform(const QString& title, const QString& text) override;
    bool AskYesNo(const QString& text) override;
    void Beep() override;
    std::optional<TPointE> AskCoordinates(int pointNo, TPointE current) override;

private:
    QWidget* parent_;
};

} // namespace kelvoran
