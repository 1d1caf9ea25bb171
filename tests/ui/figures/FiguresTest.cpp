// Whole figures and successive depths in the window: the controls below the credits, the
// starting figure and its fill, the depth buttons of the whole figure, the faint sides in the
// editor, documents that keep the figure, the depth player and the previous depth drawn faintly.
#include "ColumnBand.h"
#include "WindowFixture.h"

#include "ColorSwatch.h"
#include "Colors.h"
#include "CurvePicture.h"
#include "EditorCanvas.h"
#include "Polyline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// Ticks a check box on its box.
void Tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Chooses item index of a closed combo box with the keyboard, as a user would.
void ChooseItem(QComboBox* box, int index) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) {
        QTest::keyClick(box, Qt::Key_Down);
    }
    QCOMPARE(box->currentIndex(), index);
}

// One beat of the depth player, delivered as its timer would deliver it.
void Beat(WindowFixture& f) {
    QTimer* timer = f.w().depthPlayer();
    QVERIFY(timer->isActive());
    QTimerEvent beat(timer->timerId());
    QCoreApplication::sendEvent(timer, &beat);
}

int CountPixels(const QImage& image, QRgb color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += (image.pixel(x, y) | 0xFF000000u) == (color | 0xFF000000u);
        }
    }
    return n;
}

} // namespace

class FiguresTest : public QObject {
    Q_OBJECT

private slots:
    void controlsSitInTheirBandBelowTheCredits();
    void defaultsChangeNothing();
    void triangleClosesTheCurve();
    void depthButtonsFollowTheWholeFigure();
    void editorShowsTheOtherSidesFaintly();
    void inwardPutsThePolygonOnTheLeft();
    void fillRuleAndColour();
    void documentsKeepTheFigure();
    void resetBringsBackTheChord();
    void playerStepsThroughTheEnabledDepths();
    void playerStopsInEditMode();
    void previousDepthIsDrawnFaintlyUnderneath();
};

void FiguresTest::controlsSitInTheirBandBelowTheCredits() {
    WindowFixture f(TallClientSize);
    QWidget* panel = f.child<QWidget>("Panel4");
    QVERIFY(panel != nullptr);
    const QList<QWidget*> controls = {f.w().initiatorList(),
                                      f.w().inwardBox(),
                                      f.w().fillList(),
                                      f.w().fillSwatch(),
                                      f.w().depthPlayButton(),
                                      f.w().previousDepthBox(),
                                      f.child<QWidget>("lblInitiator")};
    // In the band below the credits, below the lattice control and within the band's width.
    QCOMPARE(f.w().columnBand()->parentWidget(), panel);
    const QWidget* contents = f.w().columnBand()->widget();
    for (QWidget* c : controls) {
        QVERIFY(c != nullptr);
        QVERIFY2(f.w().columnBand()->isAncestorOf(c), qPrintable(c->objectName()));
        const QRect at(c->mapTo(contents, QPoint(0, 0)), c->size());
        QVERIFY2(at.top() > f.w().snapControl()->y(), qPrintable(c->objectName()));
        QVERIFY2(at.left() >= 0 && at.right() < contents->width(), qPrintable(c->objectName()));
        QVERIFY(c->isVisible());
    }
    QCOMPARE(f.w().initiatorList()->count(), 12);
    QCOMPARE(f.w().initiatorList()->itemText(0), QStringLiteral("線分"));
    QCOMPARE(f.w().initiatorList()->itemText(2), QStringLiteral("三角形"));
    QCOMPARE(f.w().initiatorList()->itemText(11), QStringLiteral("十二角形"));
    QCOMPARE(f.w().depthPlayButton()->text(), QStringLiteral("▶"));
    QCOMPARE(f.w().fillList()->itemText(0), QStringLiteral("塗らない"));
}

void FiguresTest::defaultsChangeNothing() {
    WindowFixture f;
    QCOMPARE(f.w().initiatorList()->currentIndex(), 0);
    QVERIFY(!f.w().inwardBox()->isChecked());
    QCOMPARE(f.w().fillList()->currentIndex(), 0);
    QVERIFY(!f.w().previousDepthBox()->isChecked());
    QVERIFY(!f.w().depthPlayer()->isActive());
    QCOMPARE(f.state.Figure, FigureSettings{});
    f.bendChordUp();
    f.click("SpeedButton3");
    QCOMPARE(f.state.CurveLine->lastPOintNo, 8);
}

void FiguresTest::triangleClosesTheCurve() {
    WindowFixture f(TallClientSize);
    f.bendChordUp();
    ChooseItem(f.w().initiatorList(), 2);
    QCOMPARE(f.state.Figure.initiatorSides, 3);
    f.click("SpeedButton3");
    // Three sides of eight segments each, and the first point again.
    const Tpolyline& line = *f.state.CurveLine;
    QCOMPARE(line.lastPOintNo, 24);
    QCOMPARE(line.LinePoints[24].x, line.LinePoints[0].x);
    QCOMPARE(line.LinePoints[24].y, line.LinePoints[0].y);
    // In view mode a new figure is built at once.
    ChooseItem(f.w().initiatorList(), 3);
    QCOMPARE(f.state.CurveLine->lastPOintNo, 32);
}

void FiguresTest::depthButtonsFollowTheWholeFigure() {
    WindowFixture f(TallClientSize);
    f.bendChordUp();
    for (int d = 1; d <= 16; ++d) {
        QVERIFY(f.w().depthButton(d)->isEnabled());
    }
    // Twelve sides of 2^d segments fit while 12 * 2^d < 200000: up to depth 14.
    ChooseItem(f.w().initiatorList(), 11);
    for (int d = 1; d <= 16; ++d) {
        QCOMPARE(f.w().depthButton(d)->isEnabled(), d <= 14);
    }
    ChooseItem(f.w().initiatorList(), 0);
    QVERIFY(f.w().depthButton(16)->isEnabled());
}

void FiguresTest::editorShowsTheOtherSidesFaintly() {
    WindowFixture f(TallClientSize);
    const QImage chordAlone = f.editor()->picture().copy();
    const QRgb faint = ToQColor(EditorCanvas::FigureSideColor).rgb();
    QCOMPARE(CountPixels(chordAlone, faint), 0);
    ChooseItem(f.w().initiatorList(), 3); // a square below the chord
    const QImage square = f.editor()->picture().copy();
    QVERIFY(CountPixels(square, faint) > 100);
    // Below the chord's right end, the square's right side; nothing of it above the chord.
    const TPoint end = WorldToScreen(f.w().view(), PointE(1, 0));
    const TPoint below = WorldToScreen(f.w().view(), PointE(1, -0.5L));
    bool found = false;
    for (int y = below.Y - 6; y <= below.Y + 6; ++y) {
        found = found || (square.pixel(below.X, y) | 0xFF000000u) == (faint | 0xFF000000u);
    }
    QVERIFY(found);
    QVERIFY(end.Y < below.Y);
    ChooseItem(f.w().initiatorList(), 0);
    QCOMPARE(f.editor()->picture(), chordAlone);
}

void FiguresTest::inwardPutsThePolygonOnTheLeft() {
    WindowFixture f(TallClientSize);
    ChooseItem(f.w().initiatorList(), 3);
    f.click("SpeedButton1");
    QCOMPARE(double(f.state.CurveLine->Ly), -1.0);
    QCOMPARE(double(f.state.CurveLine->Hy), 0.0);
    Tick(f.w().inwardBox());
    QVERIFY(f.state.Figure.initiatorInward);
    QCOMPARE(double(f.state.CurveLine->Ly), 0.0);
    QCOMPARE(double(f.state.CurveLine->Hy), 1.0);
}

void FiguresTest::fillRuleAndColour() {
    WindowFixture f(TallClientSize);
    ChooseItem(f.w().fillList(), 2);
    QVERIFY(f.state.Figure.fill);
    QCOMPARE(f.state.Figure.fillRule, FillRule::NonZero);
    ChooseItem(f.w().fillList(), 1);
    QCOMPARE(f.state.Figure.fillRule, FillRule::EvenOdd);
    f.dialogs.colors.push_back(QColor(0x12, 0x34, 0x56));
    QTest::mouseClick(f.w().fillSwatch(), Qt::LeftButton);
    QCOMPARE(f.dialogs.colorPresets.last(), ToQColor(FigureSettings{}.fillColor));
    QCOMPARE(f.state.Figure.fillColor, 0x00563412u);
    QCOMPARE(f.w().fillSwatch()->fillColor(), QColor(0x12, 0x34, 0x56));
    // A cancelled dialog keeps the colour.
    QTest::mouseClick(f.w().fillSwatch(), Qt::LeftButton);
    QCOMPARE(f.state.Figure.fillColor, 0x00563412u);
    ChooseItem(f.w().fillList(), 0);
    QVERIFY(!f.state.Figure.fill);
}

void FiguresTest::documentsKeepTheFigure() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hexagon.kvr"));
    {
        WindowFixture f(TallClientSize);
        ChooseItem(f.w().initiatorList(), 5);
        Tick(f.w().inwardBox());
        ChooseItem(f.w().fillList(), 1);
        f.dialogs.saveNames.push_back(path);
        f.click("SBSave");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(
            bytes.endsWith("[Kelvoran extensions]\r\ninitiator=6\r\ninward=1\r\nfill=evenodd\r\n"));
    }
    WindowFixture g(TallClientSize);
    g.dialogs.openNames.push_back(path);
    g.click("SBload");
    QCOMPARE(g.state.Figure.initiatorSides, 6);
    QVERIFY(g.state.Figure.initiatorInward);
    QVERIFY(g.state.Figure.fill);
    QCOMPARE(g.w().initiatorList()->currentIndex(), 5);
    QVERIFY(g.w().inwardBox()->isChecked());
    QCOMPARE(g.w().fillList()->currentIndex(), 1);

    // A bad value refuses the document and changes nothing.
    const QString bad = dir.filePath(QStringLiteral("bad.kvr"));
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    bytes.replace("initiator=6", "initiator=60");
    QFile out(bad);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    ChooseItem(g.w().initiatorList(), 2);
    g.dialogs.yesNo.push_back(true); // the changed figure is not saved: asked first
    g.dialogs.openNames.push_back(bad);
    g.click("SBload");
    QCOMPARE(g.dialogs.warnings.last(), QStringLiteral("このファイルは開けません"));
    QCOMPARE(g.state.Figure.initiatorSides, 3);
    QCOMPARE(g.w().fileName(), path);

    // A bad line of a megabyte that would clear a terminal: the warning shows it escaped and
    // cut, never laid out in full.
    bytes.replace("initiator=60", "fill=\x1B[2J" + QByteArray(1000000, 'A'));
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();
    g.dialogs.yesNo.push_back(true); // still not saved: asked again
    g.dialogs.openNames.push_back(bad);
    g.click("SBload");
    QCOMPARE(g.dialogs.warnings.last(), QStringLiteral("このファイルは開けません"));
    const QString detail = g.dialogs.warningDetails.last();
    QVERIFY(detail.size() < bad.size() + 400);
    QVERIFY(!detail.contains(QChar(0x1B)));
    QVERIFY(detail.contains(QStringLiteral("fill=\\x1B[2JAAAA")));
    QVERIFY(detail.endsWith(QStringLiteral(" bytes in all)")));
    QCOMPARE(g.state.Figure.initiatorSides, 3);
}

void FiguresTest::resetBringsBackTheChord() {
    WindowFixture f(TallClientSize);
    ChooseItem(f.w().initiatorList(), 4);
    ChooseItem(f.w().fillList(), 2);
    f.click("SBInit"); // one segment: no question
    QCOMPARE(f.state.Figure, FigureSettings{});
    QCOMPARE(f.w().initiatorList()->currentIndex(), 0);
    QCOMPARE(f.w().fillList()->currentIndex(), 0);
}

void FiguresTest::playerStepsThroughTheEnabledDepths() {
    WindowFixture f(TallClientSize);
    f.bendChordUp();
    ChooseItem(f.w().initiatorList(), 11); // depths 1..14 enabled
    QToolButton* play = f.w().depthPlayButton();
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(play->isChecked());
    QVERIFY(f.w().depthPlayer()->isActive());
    QCOMPARE(f.w().depthPlayer()->interval(), 700);
    QVERIFY(!f.w().nowEdit());
    QCOMPARE(f.w().nowDepth(), 1);
    QVERIFY(f.w().depthButton(1)->isChecked());
    Beat(f);
    QCOMPARE(f.w().nowDepth(), 2);
    QCOMPARE(f.state.CurveLine->lastPOintNo, 12 * 4);
    // From 13 the next enabled depths are 14, then 1 again: 15 and 16 do not fit.
    f.click("SpeedButton13");
    Beat(f);
    QCOMPARE(f.w().nowDepth(), 14);
    Beat(f);
    QCOMPARE(f.w().nowDepth(), 1);
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(!play->isChecked());
    QVERIFY(!f.w().depthPlayer()->isActive());
    QCOMPARE(f.w().nowDepth(), 1);
}

void FiguresTest::playerStopsInEditMode() {
    WindowFixture f(TallClientSize);
    QTest::mouseClick(f.w().depthPlayButton(), Qt::LeftButton);
    QCOMPARE(f.w().nowDepth(), 1);
    f.click("SBEdit");
    Beat(f);
    QVERIFY(f.w().nowEdit());
    QVERIFY(!f.w().depthPlayer()->isActive());
    QVERIFY(!f.w().depthPlayButton()->isChecked());
}

void FiguresTest::previousDepthIsDrawnFaintlyUnderneath() {
    WindowFixture f(TallClientSize);
    f.bendChordUp();
    f.click("SpeedButton4");
    const QImage alone = f.curve()->picture().copy();
    Tick(f.w().previousDepthBox());
    const QImage layered = f.curve()->picture().copy();
    QVERIFY(layered != alone);
    // Every pixel the current curve drew stays; only bare background took the faint curve.
    const QRgb bg = ToQColor(f.w().backgroundColor()).rgb() | 0xFF000000u;
    int changed = 0;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            if (alone.pixel(x, y) != layered.pixel(x, y)) {
                QCOMPARE(alone.pixel(x, y) | 0xFF000000u, bg);
                ++changed;
            }
        }
    }
    QVERIFY(changed > 100);
    // At depth 1 there is no previous depth.
    f.click("SpeedButton1");
    QVERIFY(CountPixels(f.curve()->picture(), bg) > 0);
    Tick(f.w().previousDepthBox());
    f.click("SpeedButton4");
    QCOMPARE(f.curve()->picture(), alone);
}

QTEST_MAIN(FiguresTest)
#include "FiguresTest.moc"
