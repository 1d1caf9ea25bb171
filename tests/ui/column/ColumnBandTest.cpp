// The column's band below the credits: laid out without overlaps, and every control reachable
// by scrolling and by the keyboard, whatever the window's height.
#include "ColumnBand.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// The band's controls: every widget laid out in it.
QList<QWidget*> BandControls(ColumnBand* band) {
    QList<QWidget*> controls;
    for (QWidget* w : band->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isHidden()) {
            controls << w;
        }
    }
    return controls;
}

// The part of w the screen shows, in w's own pixels.
QRect ShownPart(QWidget* w) {
    return w->visibleRegion().boundingRect();
}

} // namespace

class ColumnBandTest : public QObject {
    Q_OBJECT

private slots:
    void controlsNeitherOverlapNorHideAtAnySize_data();
    void controlsNeitherOverlapNorHideAtAnySize();
    void keyboardReachesEveryControl();
    void notesWrapAndCarryTheirWholeText();
    void playButtonShowsPlayAndStop();
};

void ColumnBandTest::controlsNeitherOverlapNorHideAtAnySize_data() {
    QTest::addColumn<QSize>("clientSize");
    // A laptop's screen less a panel and a title bar, and a small window.
    QTest::newRow("1366x768") << QSize(1366, 768 - 30 - 28);
    QTest::newRow("700x500") << QSize(700, 500);
    QTest::newRow("design size") << FormClientSize;
}

void ColumnBandTest::controlsNeitherOverlapNorHideAtAnySize() {
    QFETCH(QSize, clientSize);
    WindowFixture f(clientSize, WindowKind::WithMenuBar);
    QCOMPARE(f.w().size(), clientSize);
    ColumnBand* band = f.w().columnBand();
    const QList<QWidget*> controls = BandControls(band);
    QVERIFY(controls.size() >= 10);
    for (const char* name : {"cboxSnap", "cboxInitiator", "cboxInward", "cboxFill", "shapeFill",
                             "SBPlay", "cboxPrevDepth", "cboxDetail"}) {
        QVERIFY2(controls.contains(f.child<QWidget>(name)), name);
    }
    // No two overlap.
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(controls[i]->objectName() + " / " + controls[j]->objectName()));
        }
    }
    // Each can be brought wholly into sight, and then stands inside the window.
    for (QWidget* c : controls) {
        band->reveal(c);
        QVERIFY2(
            ShownPart(c) == c->rect(),
            qPrintable(QStringLiteral("%1 at %2 in the band of height %3 (natural %4), "
                                      "column at %5 of %6; widths %7 %8 %9")
                           .arg(c->objectName())
                           .arg(c->y())
                           .arg(band->height())
                           .arg(band->naturalHeight())
                           .arg(f.child<QScrollArea>("ScrollBox1")->verticalScrollBar()->value())
                           .arg(f.child<QScrollArea>("ScrollBox1")->verticalScrollBar()->maximum())
                           .arg(band->width())
                           .arg(band->widget()->width())
                           .arg(band->widget()->minimumSizeHint().width())));
        const QRect inWindow(c->mapTo(&f.w(), QPoint(0, 0)), c->size());
        QVERIFY2(f.w().rect().contains(inWindow), qPrintable(c->objectName()));
    }
    // The design's own controls of the column too.
    auto* column = f.child<QScrollArea>("ScrollBox1");
    for (const char* name : {"SpeedButton16", "SBEdit", "cboxPenWidth", "cboxWide", "BBclose"}) {
        QWidget* c = f.child<QWidget>(name);
        column->ensureWidgetVisible(c, 0, 0);
        QCOMPARE(ShownPart(c), c->rect());
    }
}

void ColumnBandTest::keyboardReachesEveryControl() {
    WindowFixture f(QSize(700, 500), WindowKind::WithMenuBar);
    ColumnBand* band = f.w().columnBand();
    QList<QWidget*> wanted;
    for (QWidget* c : BandControls(band)) {
        if (c->focusPolicy() & Qt::TabFocus) {
            wanted << c;
        }
    }
    QVERIFY(wanted.size() >= 7);
    f.w().activateWindow();
    wanted.first()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> reached;
    for (int i = 0; i < 200 && reached.size() < wanted.size(); ++i) {
        QWidget* now = QApplication::focusWidget();
        if (wanted.contains(now) && !reached.contains(now)) {
            reached << now;
            // Reached with the keyboard, it is scrolled into sight.
            QCOMPARE(ShownPart(now), now->rect());
        }
        QTest::keyClick(now, Qt::Key_Tab);
    }
    for (QWidget* c : wanted) {
        QVERIFY2(reached.contains(c), qPrintable(c->objectName()));
        QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
    }
}

void ColumnBandTest::notesWrapAndCarryTheirWholeText() {
    WindowFixture f(QSize(1366, 710), WindowKind::WithMenuBar);
    f.w().LoadFile(QStringLiteral(KELVORAN_EXAMPLES_DIR "/peano.kvr"));
    f.click("SpeedButton4");
    f.click("cboxDetail");
    QCoreApplication::processEvents(); // the band lays the note out
    auto* note = f.child<QLabel>("lblDetailNote");
    QVERIFY(!note->isHidden());
    QVERIFY(note->wordWrap());
    QCOMPARE(note->toolTip(), note->text());
    f.w().columnBand()->reveal(note);
    // Wrapped within the band: the whole text is laid out, none of it cut off at the side.
    QVERIFY(note->width() <= f.w().columnBand()->viewport()->width());
    QVERIFY(note->height() >= note->heightForWidth(note->width()));
}

void ColumnBandTest::playButtonShowsPlayAndStop() {
    WindowFixture f(QSize(1366, 710), WindowKind::WithMenuBar);
    auto* play = f.w().depthPlayButton();
    QVERIFY(!play->icon().isNull());
    QCOMPARE(play->text(), QStringLiteral("▶"));
    const QImage stopped = play->icon().pixmap(16).toImage();
    f.w().action(QStringLiteral("actionPlayDepths"))->trigger();
    QVERIFY(play->isChecked());
    QCOMPARE(play->text(), QStringLiteral("■"));
    QVERIFY(play->icon().pixmap(16).toImage() != stopped);
    f.click("SBPlay");
    QVERIFY(!play->isChecked());
    QCOMPARE(play->text(), QStringLiteral("▶"));
    QVERIFY(!f.w().depthPlayer()->isActive());
}

QTEST_MAIN(ColumnBandTest)
#include "ColumnBandTest.moc"
