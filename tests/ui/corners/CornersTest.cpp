// Rounded corners in the window: the slider in the column's band and the 図形 menu's steps
// write the session's figure, redraw the curve with its corners rounded, make one undo step
// each, and a saved document keeps the rounding.
#include "WindowFixture.h"

#include "ColumnBand.h"
#include "CurvePicture.h"
#include "SessionModel.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// Splits the chord in its middle, drags the new point up and shows depth 3: eight segments,
// whose corners are large on the screen.
void ShowBentCurve(WindowFixture& f) {
    f.bendChordUp();
    f.click("SpeedButton3");
    QVERIFY(!f.w().nowEdit());
}

// Where the slider's handle is drawn, as its style lays it out.
QRect HandleRect(QSlider* s) {
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.singleStep = s->singleStep();
    opt.pageStep = s->pageStep();
    opt.upsideDown = s->invertedAppearance();
    opt.subControls = QStyle::SC_All;
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
}

double Rounding(WindowFixture& f) {
    return f.w().session().figure().cornerRounding;
}

std::size_t PicturePoints(WindowFixture& f) {
    return f.w().picture()->points().size();
}

} // namespace

class CornersTest : public QObject {
    Q_OBJECT

private slots:
    void sliderSitsInTheBandAndTheMenuHoldsTheSteps();
    void keysMakeOneStepEach();
    void aDragIsOneStep();
    void menuStepsMoveTheSlider();
    void documentsKeepTheRounding();
};

void CornersTest::sliderSitsInTheBandAndTheMenuHoldsTheSteps() {
    WindowFixture f(TallClientSize, WindowKind::WithMenuBar);
    QSlider* slider = f.w().roundingSlider();
    QVERIFY(slider != nullptr);
    QVERIFY(f.w().columnBand()->isAncestorOf(slider));
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 50); // hundredths, up to a half
    QCOMPARE(slider->value(), 0);
    QVERIFY(!slider->statusTip().isEmpty());
    auto* label = f.child<QLabel>("lblRound");
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), QStringLiteral("角を丸める"));
    QCOMPARE(label->buddy(), slider);
    QCOMPARE(slider->accessibleName(), QStringLiteral("角を丸める"));
    QCOMPARE(f.child<QLabel>("lblRoundValue")->text(), QStringLiteral("0.00"));
    // Below the credits, as the figure's other controls.
    const QWidget* contents = f.w().columnBand()->widget();
    QVERIFY(slider->mapTo(contents, QPoint(0, 0)).y() >
            f.w().initiatorList()->mapTo(contents, QPoint(0, 0)).y());

    auto* figureMenu = f.w().menuBar()->findChild<QMenu*>(QStringLiteral("menuFigure"));
    QVERIFY(figureMenu != nullptr);
    auto* steps = figureMenu->findChild<QMenu*>(QStringLiteral("menuRound"));
    QVERIFY(steps != nullptr);
    QCOMPARE(steps->title(), QStringLiteral("角を丸める"));
    QVERIFY(!steps->menuAction()->statusTip().isEmpty());
    QStringList names;
    for (QAction* a : steps->actions()) {
        names << a->objectName();
        QVERIFY(!a->statusTip().isEmpty());
        QVERIFY(a->isCheckable());
    }
    QCOMPARE(names, (QStringList{"actionRound0", "actionRound10", "actionRound20", "actionRound25",
                                 "actionRound30", "actionRound40", "actionRound50"}));
    QVERIFY(f.w().action("actionRound0")->isChecked());
}

void CornersTest::keysMakeOneStepEach() {
    WindowFixture f(TallClientSize);
    ShowBentCurve(f);
    QSlider* slider = f.w().roundingSlider();
    QUndoStack* undo = f.w().undoStack();
    const int stepsBefore = undo->count();
    const QImage sharp = f.curve()->picture().copy();
    const std::size_t sharpPoints = PicturePoints(f);

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_PageUp); // five hundredths
    QCOMPARE(slider->value(), 5);
    QCOMPARE(Rounding(f), 0.05);
    QCOMPARE(undo->count(), stepsBefore + 1);
    QCOMPARE(undo->undoText(), QStringLiteral("角を丸める"));
    QCOMPARE(f.child<QLabel>("lblRoundValue")->text(), QStringLiteral("0.05"));
    QVERIFY(f.w().session().modified());
    // The curve is redrawn with its corners' curves as points of their own.
    QVERIFY(PicturePoints(f) > sharpPoints);
    QVERIFY(f.curve()->picture() != sharp);
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(Rounding(f), 0.06);
    QCOMPARE(undo->count(), stepsBefore + 2);

    // Undo goes back a key at a time, the slider and the picture with it; the depth stays.
    f.w().action("actionUndo")->trigger();
    QCOMPARE(Rounding(f), 0.05);
    QCOMPARE(slider->value(), 5);
    f.w().action("actionUndo")->trigger();
    QCOMPARE(Rounding(f), 0.0);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(f.child<QLabel>("lblRoundValue")->text(), QStringLiteral("0.00"));
    QVERIFY(!f.w().nowEdit());
    QCOMPARE(f.w().nowDepth(), 3);
    QCOMPARE(PicturePoints(f), sharpPoints);
    QCOMPARE(f.curve()->picture(), sharp);
    f.w().action("actionRedo")->trigger();
    QCOMPARE(Rounding(f), 0.05);
    QCOMPARE(slider->value(), 5);
}

void CornersTest::aDragIsOneStep() {
    WindowFixture f(TallClientSize);
    ShowBentCurve(f);
    QSlider* slider = f.w().roundingSlider();
    f.w().columnBand()->reveal(slider);
    QUndoStack* undo = f.w().undoStack();
    const int stepsBefore = undo->count();
    const QPoint from = HandleRect(slider).center();
    const QPoint to(slider->width() - 1, from.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    QTest::mouseMove(slider, (from + to) / 2);
    const int halfway = slider->value();
    QVERIFY(halfway > 0);
    QCOMPARE(Rounding(f), halfway / 100.0); // the picture follows the drag
    QCOMPARE(undo->count(), stepsBefore);   // but the step waits for the release
    QTest::mouseMove(slider, to);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
    QCOMPARE(slider->value(), 50);
    QCOMPARE(Rounding(f), 0.5);
    QCOMPARE(undo->count(), stepsBefore + 1);
    f.w().action("actionUndo")->trigger();
    QCOMPARE(Rounding(f), 0.0);
    QCOMPARE(slider->value(), 0);
}

void CornersTest::menuStepsMoveTheSlider() {
    WindowFixture f(TallClientSize, WindowKind::WithMenuBar);
    ShowBentCurve(f);
    QUndoStack* undo = f.w().undoStack();
    const int stepsBefore = undo->count();
    f.w().action("actionRound25")->trigger();
    QCOMPARE(f.w().roundingSlider()->value(), 25);
    QCOMPARE(Rounding(f), 0.25);
    QVERIFY(f.w().action("actionRound25")->isChecked());
    QCOMPARE(undo->count(), stepsBefore + 1);
    // Between the menu's steps, none of them is checked.
    f.w().roundingSlider()->setFocus();
    QTest::keyClick(f.w().roundingSlider(), Qt::Key_Right);
    QCOMPARE(Rounding(f), 0.26);
    for (const char* name : {"actionRound0", "actionRound25", "actionRound30"}) {
        QVERIFY2(!f.w().action(QString::fromLatin1(name))->isChecked(), name);
    }
    f.w().action("actionRound0")->trigger();
    QCOMPARE(Rounding(f), 0.0);
    QCOMPARE(undo->count(), stepsBefore + 3);
    f.w().action("actionUndo")->trigger();
    QCOMPARE(Rounding(f), 0.26);
    f.w().action("actionUndo")->trigger();
    QVERIFY(f.w().action("actionRound25")->isChecked());
}

void CornersTest::documentsKeepTheRounding() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rounded.kvr"));
    {
        WindowFixture f(TallClientSize);
        ShowBentCurve(f);
        f.w().action("actionRound40")->trigger();
        f.dialogs.saveNames.push_back(path);
        f.click("SBSave");
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The dragged point may follow, kept exactly.
        const QByteArray bytes = saved.readAll();
        QVERIFY2(bytes.contains("\r\n[Kelvoran extensions]\r\nround=0.4\r\n"), bytes.constData());
    }
    WindowFixture g(TallClientSize);
    g.w().LoadFile(path);
    QCOMPARE(g.w().session().figure().cornerRounding, 0.4);
    QCOMPARE(g.w().roundingSlider()->value(), 40);
    QVERIFY(g.w().action("actionRound40")->isChecked());
}

QTEST_MAIN(CornersTest)
#include "CornersTest.moc"
