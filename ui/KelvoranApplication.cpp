#include "KelvoranApplication.h"

#include <QMessageBox>

#include <exception>

namespace kelvoran {

KelvoranApplication::KelvoranApplication(int& argc, char** argv) : QApplication(argc, argv) {
    reportError = [](const QString& message) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("警告"), message);
    };
}

bool KelvoranApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportError(QStringLiteral("unknown error"));
    }
    return false;
}

} // namespace kelvoran
