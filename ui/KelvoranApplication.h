#pragma once

#include <QApplication>

#include <functional>

namespace kelvoran {

// The application object. An error that escapes an event handler ends that event only: it is
// reported in a warning box and the program goes on, instead of leaving the event loop and
// ending the program with whatever the user had not saved.
class KelvoranApplication : public QApplication {
public:
    KelvoranApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // How an escaped error is reported; a warning box by default, replaced in tests.
    std::function<void(const QString&)> reportError;
};

} // namespace kelvoran
