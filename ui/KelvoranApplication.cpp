/*
 * Installs a warning-box reporter at construction and sends every event through notify, which
 * catches anything a handler throws, reports it through reportError, and lets the event loop carry
 * on.
 */
#include "KelvoranApplication.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <exception>

namespace kelvoran {

KelvoranApplication::KelvoranApplication(int& argc, char** argv) : QApplication(argc, argv) {
    reportError = [](const QString& message) {
        QMessageBox::warning(QApplication::activeWindow(),
                             QCoreApplication::translate("kelvoran::KelvoranApplication", "警告"),
                             message);
    };
}

bool KelvoranApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportError(QCoreApplication::translate("kelvoran::KelvoranApplication", "不明なエラー"));
    }
    // Reached only after an error was reported; false tells the sender that the event was not
    // handled.
    return false;
}

} // namespace kelvoran
