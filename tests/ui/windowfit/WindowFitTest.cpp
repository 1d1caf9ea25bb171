// The whole window, frame included, within the screen's work area: the fit's arithmetic from
// hand-worked cases, and the scaled window on a screen it would overflow.
#include "WindowFit.h"
#include "WindowFixture.h"

#include <QScreen>

using namespace kelvoran;
using namespace kelvoran::test;

class WindowFitTest : public QObject {
    Q_OBJECT

private slots:
    void fitsFrameAndClientIntoTheWorkArea_data();
    void fitsFrameAndClientIntoTheWorkArea();
    void scaledWindowStaysWithinTheScreen();
    void shownWindowKeepsItsFrameOnTheScreen();
};

void WindowFitTest::fitsFrameAndClientIntoTheWorkArea_data() {
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QMargins>("frame"); // left, top, right, bottom
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("clientTopLeft");

    // No frame, fits: kept, centred: (1600 - 1324) / 2 = 138.
    QTest::newRow("fits, no frame") << QRect(0, 0, 1600, 1000) << QMargins() << QSize(1324, 1000)
                                    << QSize(1324, 1000) << QPoint(138, 0);
    // The frame measured under a window manager (20 above, 5 below, 1 each side): 1200 - 25
    // = 1175 rows are left; the frame, 1002 wide, starts at (1600 - 1002) / 2 = 299.
    QTest::newRow("too tall under a frame")
        << QRect(0, 0, 1600, 1200) << QMargins(1, 20, 1, 5) << QSize(1000, 1200)
        << QSize(1000, 1175) << QPoint(300, 20);
    // The scaled window 1618 wide on a 1600-wide screen.
    QTest::newRow("too wide, no frame") << QRect(0, 0, 1600, 1200) << QMargins()
                                        << QSize(1618, 1200) << QSize(1600, 1200) << QPoint(0, 0);
    QTest::newRow("too wide and too tall under a frame")
        << QRect(0, 0, 1600, 1200) << QMargins(1, 20, 1, 5) << QSize(1618, 1200)
        << QSize(1598, 1175) << QPoint(1, 20);
    // A panel of 30 rows above the work area; the frame, 808 x 628, is centred in it:
    // left (1600 - 808) / 2 = 396, top 30 + (1170 - 628) / 2 = 301.
    QTest::newRow("work area below a panel")
        << QRect(0, 30, 1600, 1170) << QMargins(4, 24, 4, 4) << QSize(800, 600) << QSize(800, 600)
        << QPoint(400, 325);
    // Odd leftovers round down: (1601 - 100) / 2 = 750, (1201 - 100) / 2 = 550.
    QTest::newRow("odd leftovers") << QRect(0, 0, 1601, 1201) << QMargins() << QSize(100, 100)
                                   << QSize(100, 100) << QPoint(750, 550);
    // A frame taller than the work area: no client rows, the frame at the work area's top.
    QTest::newRow("frame larger than the work area")
        << QRect(0, 0, 100, 50) << QMargins(10, 40, 10, 20) << QSize(300, 300) << QSize(80, 0)
        << QPoint(10, 40);
    QTest::newRow("empty client") << QRect(0, 0, 1600, 1200) << QMargins() << QSize(0, 0)
                                  << QSize(0, 0) << QPoint(800, 600);
    // A second screen to the left of the first.
    QTest::newRow("screen left of the origin")
        << QRect(-1280, 0, 1280, 1024) << QMargins(2, 2, 2, 2) << QSize(1400, 1100)
        << QSize(1276, 1020) << QPoint(-1278, 2);
}

void WindowFitTest::fitsFrameAndClientIntoTheWorkArea() {
    QFETCH(QRect, workArea);
    QFETCH(QMargins, frame);
    QFETCH(QSize, wanted);
    QFETCH(QSize, client);
    QFETCH(QPoint, clientTopLeft);
    const WindowFit fit = FitIntoWorkArea(workArea, frame, wanted);
    QCOMPARE(fit.client, client);
    QCOMPARE(fit.clientTopLeft, clientTopLeft);
}

void WindowFitTest::scaledWindowStaysWithinTheScreen() {
    // 144 pixels per inch: factor 1.4375. As tall as the work area, 1200 rows: the image
    // panel is 1200 - round(22 x 1.4375) = 1200 - 32 = 1168 high, and 1.2 times that,
    // 1402 (1401.6 rounded), with the 216-pixel column (150 x 1.4375 = 215.6) would make
    // 1618; the window is cut to the screen's 1600.
    Main state;
    FakeDialogs dialogs;
    TMainform w(state, dialogs, ClassicWindow());
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(avail, QRect(0, 0, 1600, 1200));
    QCOMPARE(w.frameGeometry(), avail);
    QCOMPARE(w.size(), QSize(1600, 1200));
    const QWidget* panel = w.findChild<QWidget*>(QStringLiteral("ImagePanel"));
    QCOMPARE(panel->size(), QSize(1600 - 216, 1168));
    QCOMPARE(w.editorImage()->size(), QSize(1600 - 216 - 16, 1168 - 16));
}

void WindowFitTest::shownWindowKeepsItsFrameOnTheScreen() {
    // Once shown, the platform's frame (if it draws one) is fitted in as well.
    Main state;
    FakeDialogs dialogs;
    TMainform w(state, dialogs, ClassicWindow());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(avail.contains(w.frameGeometry()), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                               .arg(w.frameGeometry().x())
                                                               .arg(w.frameGeometry().y())
                                                               .arg(w.frameGeometry().width())
                                                               .arg(w.frameGeometry().height())));
    QCOMPARE(w.frameGeometry().height(), avail.height());
    w.hide();
}

QTEST_MAIN(WindowFitTest)
#include "WindowFitTest.moc"
