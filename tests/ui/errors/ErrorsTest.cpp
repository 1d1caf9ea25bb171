// An error that escapes an event handler ends that event, is reported, and the program goes
// on handling events.
#include "KelvoranApplication.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace kelvoran;

class ErrorsTest : public QObject {
    Q_OBJECT

public:
    explicit ErrorsTest(KelvoranApplication& app) : app_(app) {
        // Every report the application makes is collected into reports_. The lambda captures this,
        // so main creates the test object after the application and keeps it alive through qExec.
        app_.reportError = [this](const QString& message) { reports_ << message; };
    }

private slots:
    // QtTest runs init before each test slot, so each case counts only its own reports.
    void init() { reports_.clear(); }

    void errorInAClickHandlerIsReportedAndTheProgramGoesOn() {
        QPushButton button(QStringLiteral("go"));
        int clicks = 0;
        bool fail = true;
        connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            if (fail) {
                throw std::runtime_error("the disk is full");
            }
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(reports_, QStringList{QStringLiteral("the disk is full")});
        // The handler stays connected after throwing. The second click must still reach it and
        // raise clicks to 2, while adding no further report.
        fail = false;
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(reports_.size(), 1);
    }

    void errorsOfEveryKindAreCaught() {
        struct Thrower : QObject {
            // Throwing an int rather than a std::exception checks that the reporting path catches
            // any thrown type, not only standard exceptions.
            bool event(QEvent*) override { throw 42; }
        } thrower;
        QEvent event(QEvent::User);
        // The throw ends delivery of the event, so sendEvent is expected to report it as not
        // handled. Exactly one report follows.
        QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);
        QCOMPARE(reports_.size(), 1);
    }

private:
    KelvoranApplication& app_;
    QStringList reports_;
};

int main(int argc, char** argv) {
    KelvoranApplication app(argc, argv);
    ErrorsTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "ErrorsTest.moc"
