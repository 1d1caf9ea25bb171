// Undo and redo with the window's keys, driven by real mouse and key events. The default
// generator in the reset view of the 630 x 624 image has its points at pixels (158, 416)
// and (472, 416); world (0.5, 0) is pixel (315, 416).
#include "DefaultEditorPoints.h"
#include "DocumentWriter.h"
#include "SameGenerator.h"
#include "TestDocuments.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>

#include <fstream>
#include <optional>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

constexpr QPoint Raised(315, 258); // where the first split's point is dragged

void Key(WindowFixture& f, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    f.w().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.w()));
    QTest::keyClick(&f.w(), key, modifiers);
}
void Undo(WindowFixture& f) {
    Key(f, Qt::Key_Z, Qt::ControlModifier);
}
void Redo(WindowFixture& f) {
    Key(f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}
void RedoY(WindowFixture& f) {
    Key(f, Qt::Key_Y, Qt::ControlModifier);
}

int Steps(WindowFixture& f) {
    return f.w().undoStack()->count();
}

// Undoes and redoes the last step and checks the generator before and after it each way.
void CheckUndoRedo(WindowFixture& f, const Generator& before, const Generator& after) {
    QVERIFY(Same(f.w().generator(), after));
    Undo(f);
    QVERIFY(Same(f.w().generator(), before));
    Redo(f);
    QVERIFY(Same(f.w().generator(), after));
    Undo(f);
    QVERIFY(Same(f.w().generator(), before));
    RedoY(f);
    QVERIFY(Same(f.w().generator(), after));
}

} // namespace

class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void splitWithItsDragIsOneStep();
    void wholeDragsOfEveryPointAreOneStepEach();
    void dragEndingWhereItBeganAddsNoStep();
    void deletionRuleChangeAndResetAreSteps();
    void refusedResetAddsNoStep();
    void documentsOpenedEveryWayAreSteps();
    void undoingAnOpenGivesTheFigureSettingsBack();
    void typedCoordinatesAreAStep();
    void undoInViewModeRebuildsAtTheSameDepthAndZoom();
    void undoInViewModeReturnsToEditWhenTheDepthIsGone();
    void aThousandStepsAreKept();
    void keysDoNothingDuringADrag();
};

void UndoTest::splitWithItsDragIsOneStep() {
    WindowFixture f;
    const Generator before = f.w().generator();
    f.hoverEditor(Middle);
    QTest::mousePress(f.editor(), Qt::LeftButton, {}, Middle);
    QTest::mouseMove(f.editor(), QPoint(300, 350));
    QTest::mouseMove(f.editor(), QPoint(310, 300));
    QTest::mouseMove(f.editor(), Raised);
    QTest::mouseRelease(f.editor(), Qt::LeftButton, {}, Raised);
    QCOMPARE(f.w().generator().GenNo, 2);
    QCOMPARE(Steps(f), 1);
    CheckUndoRedo(f, before, Generator(f.w().generator()));
    QCOMPARE(Steps(f), 1);
}

void UndoTest::wholeDragsOfEveryPointAreOneStepEach() {
    WindowFixture f;
    f.dragEditor(Middle, Raised);
    // The last point turns and scales, the first carries everything, the interior point moves
    // alone: each drag of several moves is one step.
    const struct {
        int point;
        QPoint via, to;
    } drags[] = {{2, QPoint(460, 380), QPoint(450, 350)},
                 {0, QPoint(170, 420), QPoint(180, 430)},
                 {1, QPoint(320, 250), QPoint(330, 240)}};
    int steps = 1;
    for (const auto& d : drags) {
        const Generator before = f.w().generator();
        const TPoint at = WorldToScreen(f.w().view(), before.GenPoints[d.point]);
        const QPoint from(at.X, at.Y);
        f.hoverEditor(from);
        QCOMPARE(f.w().onPointNo(), d.point);
        QTest::mousePress(f.editor(), Qt::LeftButton, {}, from);
        QTest::mouseMove(f.editor(), d.via);
        QTest::mouseMove(f.editor(), d.to);
        QTest::mouseRelease(f.editor(), Qt::LeftButton, {}, d.to);
        QVERIFY(!Same(f.w().generator(), before));
        QCOMPARE(Steps(f), ++steps);
        CheckUndoRedo(f, before, Generator(f.w().generator()));
    }
}

void UndoTest::dragEndingWhereItBeganAddsNoStep() {
    WindowFixture f;
    f.dragEditor(Middle, Raised);
    const Generator split = f.w().generator();
    // Away and back to the pixel the point was put at.
    f.hoverEditor(Raised);
    QTest::mousePress(f.editor(), Qt::LeftButton, {}, Raised);
    QTest::mouseMove(f.editor(), QPoint(400, 200));
    QTest::mouseMove(f.editor(), Raised);
    QTest::mouseRelease(f.editor(), Qt::LeftButton, {}, Raised);
    QVERIFY(Same(f.w().generator(), split));
    QCOMPARE(Steps(f), 1);
    // A click on the first point, and a press on empty space, move nothing either.
    f.hoverEditor(First);
    QTest::mouseClick(f.editor(), Qt::LeftButton, {}, First);
    f.dragEditor(QPoint(100, 100), QPoint(120, 130));
    QCOMPARE(Steps(f), 1);
}

void UndoTest::deletionRuleChangeAndResetAreSteps() {
    WindowFixture f;
    f.dragEditor(Middle, Raised);
    const Generator split = f.w().generator();

    f.choose(f.rightClickEditor(QPoint(236, 337)), "N5"); // (-1, -1) on the first segment
    QCOMPARE(f.w().generator().LineAttr[1], MakeAttr(-1, -1));
    QCOMPARE(Steps(f), 2);
    CheckUndoRedo(f, split, Generator(f.w().generator()));
    const Generator ruled = f.w().generator();

    f.choose(f.rightClickEditor(Raised), "ImDeletePoint");
    QCOMPARE(f.w().generator().GenNo, 1);
    QCOMPARE(Steps(f), 3);
    CheckUndoRedo(f, ruled, Generator(f.w().generator()));
    const Generator deleted = f.w().generator();

    // The reset of a one-segment generator asks nothing; its rule (-1, -1) goes back to the
    // default.
    f.click("SBInit");
    QVERIFY(Same(f.w().generator(), DefaultGenerator()));
    QCOMPARE(Steps(f), 4);
    CheckUndoRedo(f, deleted, DefaultGenerator());

    // A confirmed reset of a bigger generator.
    Undo(f);
    Undo(f);
    Undo(f);
    QVERIFY(Same(f.w().generator(), split));
    f.dialogs.yesNo.push_back(true);
    f.click("SBInit");
    QCOMPARE(f.dialogs.questions.size(), 1);
    QCOMPARE(Steps(f), 2); // the redo steps gave way to the new one
    CheckUndoRedo(f, split, DefaultGenerator());
}

void UndoTest::refusedResetAddsNoStep() {
    WindowFixture f;
    f.dragEditor(Middle, Raised);
    f.dialogs.yesNo.push_back(false);
    f.click("SBInit");
    QCOMPARE(f.w().generator().GenNo, 2);
    QCOMPARE(Steps(f), 1);
}

void UndoTest::documentsOpenedEveryWayAreSteps() {
    QTemporaryDir dir;
    const Generator twenty = TwentySegments();
    const QString path = WriteTestDocument(dir, QStringLiteral("twenty.kvr"), twenty);

    // From the command line: undo gives the default generator back.
    {
        Main state;
        FakeDialogs dialogs;
        state.CommandLine = {"kelvoran", QFile::encodeName(path).toStdString()};
        TMainform w(state, dialogs, ClassicWindow());
        QCOMPARE(w.generator().GenNo, 20);
        QCOMPARE(w.undoStack()->count(), 1);
        w.undoStack()->undo();
        QVERIFY(Same(w.generator(), DefaultGenerator()));
    }

    WindowFixture f;
    f.dragEditor(Middle, Raised);
    const Generator split = f.w().generator();
    // By the open dialog, over the unsaved split (asked first, and answered Yes).
    f.dialogs.yesNo.push_back(true);
    f.dialogs.openNames.push_back(path);
    f.click("SBload");
    QCOMPARE(f.w().generator().GenNo, 20);
    QCOMPARE(Steps(f), 2);
    CheckUndoRedo(f, split, Generator(f.w().generator()));
    // A document that is refused adds nothing.
    f.dialogs.openNames.push_back(dir.filePath(QStringLiteral("missing.kvr")));
    f.click("SBload");
    QCOMPARE(Steps(f), 2);

    // By a drop, over the split the undo brought back (asked first, and answered Yes).
    Undo(f);
    f.dialogs.yesNo.push_back(true);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    std::unique_ptr<QMimeData> owned(data);
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.w(), &enter);
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.w(), &drop);
    QCOMPARE(f.w().generator().GenNo, 20);
    QCOMPARE(Steps(f), 2);
    CheckUndoRedo(f, split, Generator(f.w().generator()));
}

void UndoTest::undoingAnOpenGivesTheFigureSettingsBack() {
    QTemporaryDir dir;
    FigureSettings snowflake;
    snowflake.initiatorSides = 3;
    snowflake.gradient = true;
    snowflake.penEndColor = 0x00FF0000;
    const QString path = dir.filePath(QStringLiteral("figure.kvr"));
    std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary)
        << WriteDocument(TwentySegments(), snowflake);

    WindowFixture f;
    f.dialogs.openNames.push_back(path);
    f.click("SBload");
    QCOMPARE(f.w().initiatorList()->currentIndex(), 2);
    QCOMPARE(f.w().penEndColor(), std::optional<std::uint32_t>(0x00FF0000));
    // The document came with its figure, and goes with it.
    Undo(f);
    QVERIFY(Same(f.w().generator(), DefaultGenerator()));
    QCOMPARE(f.w().initiatorList()->currentIndex(), 0);
    QCOMPARE(f.w().penEndColor(), std::optional<std::uint32_t>());
    Redo(f);
    QCOMPARE(f.w().generator().GenNo, 20);
    QCOMPARE(f.w().initiatorList()->currentIndex(), 2);
    QCOMPARE(f.w().penEndColor(), std::optional<std::uint32_t>(0x00FF0000));
}

void UndoTest::typedCoordinatesAreAStep() {
    WindowFixture f;
    f.dragEditor(Middle, Raised);
    const Generator split = f.w().generator();
    f.dialogs.coordinates.push_back(PointE(0.5L, 0.25L));
    f.choose(f.rightClickEditor(Raised), "ImCoordinates");
    QCOMPARE(f.dialogs.coordinatePoints, QList<int>{1});
    QCOMPARE(f.w().generator().GenPoints[1].x, 0.5L);
    QCOMPARE(f.w().generator().GenPoints[1].y, 0.25L);
    QCOMPARE(Steps(f), 2);
    CheckUndoRedo(f, split, Generator(f.w().generator()));
    // Cancelled: no step.
    f.choose(f.rightClickEditor(QPoint(315, 337)), "ImCoordinates");
    QCOMPARE(f.dialogs.coordinatePoints.size(), 2);
    QCOMPARE(Steps(f), 2);
}

void UndoTest::undoInViewModeRebuildsAtTheSameDepthAndZoom() {
    WindowFixture f;
    f.dragEditor(Middle, Raised);
    const Generator split = f.w().generator();
    f.choose(f.rightClickEditor(QPoint(236, 337)), "N3"); // the first segment straight
    const Generator ruled = f.w().generator();
    f.click("SpeedButton3");
    QVERIFY(!f.w().nowEdit());
    QTest::mouseClick(f.curve(), Qt::LeftButton, {}, QPoint(300, 300)); // zoom in
    f.dialogs.colors.push_back(QColor(10, 20, 30));
    QTest::mouseClick(f.child<QWidget>("ShapeP"), Qt::LeftButton);
    const ViewState view = f.w().view();
    const std::uint32_t pen = f.w().penColor();
    const std::uint32_t background = f.w().backgroundColor();
    const int points = f.state.CurveLine->lastPOintNo;
    QCOMPARE(points, 4); // depth 3: 1 straight + (1 straight + (1 + 1)) segments

    Undo(f);
    QVERIFY(Same(f.w().generator(), split));
    QVERIFY(!f.w().nowEdit());
    QCOMPARE(f.w().nowDepth(), 3);
    QCOMPARE(f.state.CurveLine->lastPOintNo, 8); // 2^3 segments
    QCOMPARE(f.w().view().Scale, view.Scale);
    QCOMPARE(f.w().view().CenterE.x, view.CenterE.x);
    QCOMPARE(f.w().penColor(), pen);
    QCOMPARE(f.w().backgroundColor(), background);
    QVERIFY(f.curve()->isVisible());

    Redo(f);
    QVERIFY(Same(f.w().generator(), ruled));
    QCOMPARE(f.state.CurveLine->lastPOintNo, points);
    QVERIFY(!f.w().nowEdit());
}

void UndoTest::undoInViewModeReturnsToEditWhenTheDepthIsGone() {
    WindowFixture f;
    // Three segments, then two: depth 16 fits only the two.
    f.dragEditor(Middle, Raised);
    f.dragEditor(QPoint(236, 337), QPoint(236, 300));
    QCOMPARE(f.w().generator().GenNo, 3);
    QVERIFY(!f.w().depthButton(16)->isEnabled());
    f.choose(f.rightClickEditor(QPoint(236, 300)), "ImDeletePoint");
    QVERIFY(f.w().depthButton(16)->isEnabled());
    f.click("SpeedButton16");
    QVERIFY(!f.w().nowEdit());

    Undo(f);
    QCOMPARE(f.w().generator().GenNo, 3);
    QVERIFY(f.w().nowEdit());
    QVERIFY(f.editor()->isVisible());
    QVERIFY(!f.curve()->isVisible());
    QVERIFY(f.child("SBEdit")->isChecked());
}

void UndoTest::aThousandStepsAreKept() {
    WindowFixture f;
    QVERIFY(f.w().undoStack()->undoLimit() >= 1000);
    f.dragEditor(Middle, Raised);
    const Generator split = f.w().generator();
    // A thousand drags of the new point, to and fro.
    QPoint at = Raised;
    for (int i = 0; i < 1000; ++i) {
        const QPoint to = (i % 2 == 0) ? QPoint(330, 240) : Raised;
        f.dragEditor(at, to);
        at = to;
    }
    QCOMPARE(Steps(f), 1000); // the split itself is the oldest and has gone
    for (int i = 0; i < 1000; ++i) {
        Undo(f);
    }
    QVERIFY(Same(f.w().generator(), split));
    Undo(f); // nothing older is kept
    QVERIFY(Same(f.w().generator(), split));
}

void UndoTest::keysDoNothingDuringADrag() {
    WindowFixture f;
    f.dragEditor(Middle, Raised);
    f.hoverEditor(Raised);
    QTest::mousePress(f.editor(), Qt::LeftButton, {}, Raised);
    QTest::mouseMove(f.editor(), QPoint(400, 300));
    Undo(f);
    QCOMPARE(f.w().generator().GenNo, 2);
    QTest::mouseRelease(f.editor(), Qt::LeftButton, {}, QPoint(400, 300));
    QCOMPARE(Steps(f), 2);
}

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
