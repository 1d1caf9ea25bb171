#include "RealDialogs.h"

#include "AppSettings.h"

#include "CoordinateDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace kelvoran {

namespace {

const QString DocumentFilter = QStringLiteral("Kelvoran (*.kvr)");

// The warning boxes' caption, in the window's language.
QString WarningTitle() {
    return QCoreApplication::translate("kelvoran::RealDialogs", "警告");
}

} // namespace

std::optional<QString> RealDialogs::AskSaveName(const QString& preset) {
    // The overwrite prompt concerns the name as chosen; no default suffix is added here, the
    // save command applies its own extension rule afterwards.
    QFileDialog dialog(parent_, QString(), QString(), DocumentFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!preset.isEmpty()) {
        dialog.selectFile(preset);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> RealDialogs::AskOpenName() {
    // A name that names no file is passed on as well; loading it then fails.
    // It opens in the folder the last document came from.
    QFileDialog dialog(parent_, QString(), AppSettings().lastFolder(), DocumentFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> RealDialogs::AskColor(const QColor& preset) {
    const QColor chosen = QColorDialog::getColor(preset, parent_);
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return chosen;
}

void RealDialogs::Warn(const QString& text) {
    QMessageBox::warning(parent_, WarningTitle(), text, QMessageBox::Ok);
}

void RealDialogs::WarnWithDetail(const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::Warning, WarningTitle(), text, QMessageBox::Ok, parent_);
    box.setInformativeText(detail);
    box.exec();
}

void RealDialogs::Inform(const QString& title, const QString& text) {
    QMessageBox::about(parent_, title, text);
}

bool RealDialogs::AskYesNo(const QString& text) {
    return QMessageBox::warning(parent_, WarningTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Yes) == QMessageBox::Yes;
}

void RealDialogs::Beep() {
    QApplication::beep();
}

std::optional<TPointE> RealDialogs::AskCoordinates(int, TPointE current) {
    CoordinateDialog dialog(parent_);
    dialog.setPoint(current);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.point();
}

} // namespace kelvoran
