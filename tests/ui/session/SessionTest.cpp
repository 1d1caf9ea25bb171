// The session model and the window's commands: actions triggered by name, the menu bar and its
// switch, the curve's wheel, drag and keys with the magnification, the editor's keys, and
// documents that never overwrite or lose anything.
#include "AppSettings.h"
#include "CurveCode.h"
#include "CurveGestures.h"
#include "DocumentFile.h"
#include "GalleryDialog.h"
#include "GeneratorStep.h"
#include "SessionModel.h"
#include "TestDocuments.h"
#include "WindowFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// The question the window asks before a new document would drop unsaved changes; the fake dialogs
// record each question asked, and the cases compare that record against this one entry.
const QString DiscardQuestion = QStringLiteral("未記録データを消去します");
// One wheel notch, click or zoom key multiplies or divides the view scale by this factor; it is
// kept in long double so Near compares at full precision.
const long double Root2 = std::sqrt(2.0L);

// A missing action name stops the whole run through qFatal instead of handing a null pointer to
// the caller.
QAction* Act(WindowFixture& f, const char* name) {
    QAction* a = f.w().action(QString::fromLatin1(name));
    if (a == nullptr) {
        qFatal("no action %s", name);
    }
    return a;
}

// A point of the default chord, which spans the middle half of the editor's width at two
// thirds of its height: fx = 0 at its first point, 1 at its last.
QPoint OnChord(WindowFixture& f, double fx) {
    // Example: with a 630 x 624 editor, fx 0 gives x = lround(157.5) = 158 and y = lround(416.0) =
    // 416, and fx 0.5 gives (315, 416).
    const int w = f.editor()->width();
    return QPoint(int(std::lround(w / 4.0 + fx * w / 2.0)),
                  int(std::lround(f.editor()->height() * 2.0 / 3.0)));
}

// Where BendGenerator leaves the new point.
QPoint BentPoint(WindowFixture& f) {
    // With the 630 x 624 editor this is (315, 300): 116 pixels straight above the chord's middle.
    return OnChord(f, 0.5) - QPoint(0, 116);
}

// Bends the default generator with a drag in the editor: a change not yet saved.
void BendGenerator(WindowFixture& f) {
    // Dragging the chord's middle adds one interior point, so GenNo goes from 1 to 2. If the
    // comparison fails, it returns only from this helper, and the caller goes on with the failure
    // recorded.
    f.dragEditor(OnChord(f, 0.5), BentPoint(f));
    QCOMPARE(f.w().generator().GenNo, 2);
}

// The mime data lives on the stack and is shared by both events; they are sent synchronously, so
// it outlives them.
void DropFile(TMainform& w, const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The drag-enter goes first, in the order a real drag delivers it, then the drop at the same
    // window position.
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &enter);
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &drop);
}

// The angle delta is in eighths of a degree, so 120 is one notch; no pixel delta is given. The
// global position is mapped from the local one so both positions of the event agree.
void Wheel(QWidget* w, QPoint at, int angle) {
    QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// A relative tolerance of 1e-12 of the larger magnitude plus an absolute 1e-15, so two values at
// or near zero still count as equal. Example: a = b = 0 gives 0 <= 1e-15.
bool Near(long double a, long double b) {
    return std::fabs(a - b) <= 1e-12L * std::max(std::fabs(a), std::fabs(b)) + 1e-15L;
}

} // namespace

// Each case builds its own window, but the menu bar switch is stored in AppSettings and outlives a
// window, which menuBarSwitchIsRememberedButNotByClassic relies on.
class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void actionsByNameDriveTheSession();
    void buttonsAndActionsShareTheirState();
    void menuBarOffersEveryCommand();
    void menuBarSwitchIsRememberedButNotByClassic();
    void wheelZoomsAboutThePointer();
    void dragPansAndClickStillZooms();
    void keysZoomAboutTheCentreAndPan();
    // Supplies the rows that magnificationText runs once each.
    void magnificationText_data();
    void magnificationText();
    void escapePutsADraggedPointBack();
    void deleteRemovesTheHoveredInteriorPoint();
    // Supplies the three ways of opening a file, one run of the case for each.
    void everyWayInAsksBeforeDroppingChanges_data();
    void everyWayInAsksBeforeDroppingChanges();
    void galleryOpensAnExampleAsAnUndoableStep();
    void curveCodeGoesThroughTheClipboard();
    void undoPastOpenBringsBackTheName();
    void saveKeepsTheBytesOfAName();
    void copySaysSoInTheStatusBar();
    void helpAndAbout();
};

// Each action is triggered by object name, and the case checks that the session and the matching
// control follow.
void SessionTest::actionsByNameDriveTheSession() {
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    SessionModel& s = f.w().session();
    QVERIFY(s.editMode());
    QCOMPARE(s.depth(), 0);
    QVERIFY(!s.modified());

    // Choosing a depth leaves edit mode for view mode and checks that depth's speed button.
    Act(f, "actionDepth3")->trigger();
    QCOMPARE(s.depth(), 3);
    QVERIFY(!s.editMode());
    QVERIFY(f.child("SpeedButton3")->isChecked());
    Act(f, "actionEditMode")->trigger();
    QVERIFY(s.editMode());
    QVERIFY(f.child("SBEdit")->isChecked());

    // Item 5 of the pen width list is mirrored as combo box index 5.
    Act(f, "actionPenWidth5")->trigger();
    QCOMPARE(s.penWidthItem(), 5);
    QCOMPARE(f.child<QComboBox>("cboxPenWidth")->currentIndex(), 5);
    QVERIFY(s.modified()); // the look is part of what is saved

    f.dialogs.colors.push_back(QColor(10, 20, 30));
    Act(f, "actionBackgroundColor")->trigger();
    // The colour is stored with red in the low byte: red 10, green 20 and blue 30 give 0x1E140A.
    QCOMPARE(s.backgroundColor(), 0x1E140Au);
    f.dialogs.colors.push_back(QColor(200, 0, 0));
    Act(f, "ImPenEndColor")->trigger();
    // Red 200 gives 0x0000C8; the end colour is optional and, once set, holds a value.
    QCOMPARE(s.penEndColor(), std::optional<std::uint32_t>(0x0000C8u));
    // Turning off the gradient empties the optional end colour.
    Act(f, "ImNoGradient")->trigger();
    QCOMPARE(s.penEndColor(), std::nullopt);

    Act(f, "actionInitiator3")->trigger();
    QCOMPARE(s.figure().initiatorSides, 3);
    Act(f, "actionFillNonZero")->trigger();
    QVERIFY(s.figure().fill);
    QCOMPARE(s.figure().fillRule, FillRule::NonZero);
    Act(f, "actionInward")->trigger();
    QVERIFY(s.figure().initiatorInward);

    Act(f, "actionDetail")->trigger();
    QVERIFY(s.detailMode());
    Act(f, "actionPreviousDepth")->trigger();
    QVERIFY(s.previousDepthShown());
    Act(f, "actionFit")->trigger();
    QVERIFY(s.fitToImage());
}

void SessionTest::buttonsAndActionsShareTheirState() {
    // The reverse direction: a control changed directly moves the session and checks the menu
    // item.
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    // A control changed by the user: the session and the menu item follow.
    f.click("cboxDetail");
    QVERIFY(f.w().session().detailMode());
    QVERIFY(Act(f, "actionDetail")->isChecked());
    f.click("SpeedButton2");
    QVERIFY(Act(f, "actionDepth2")->isChecked());
    // The initiator list is zero-based, so index 4 is five sides (actionInitiator5).
    f.w().initiatorList()->setCurrentIndex(4);
    QVERIFY(Act(f, "actionInitiator5")->isChecked());
    // The lattice control's index matches the action number: index 3 checks actionLattice3.
    f.w().snapControl()->setCurrentIndex(3);
    QVERIFY(Act(f, "actionLattice3")->isChecked());
    // Depths the buffer cannot hold are offered neither as buttons nor as items.
    QTemporaryDir dir;
    // After a twenty-segment generator is loaded, depth 4 stays available and depth 5 is disabled.
    f.w().LoadFile(WriteTestDocument(dir, QStringLiteral("twenty.kvr"), TwentySegments()));
    QVERIFY(Act(f, "actionDepth4")->isEnabled());
    QVERIFY(!Act(f, "actionDepth5")->isEnabled());
}

void SessionTest::menuBarOffersEveryCommand() {
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    QMenuBar* bar = f.w().menuBar();
    QVERIFY(bar->isVisible());
    QStringList titles;
    // Collects the top-level menu titles in their order on the bar.
    for (QAction* menu : bar->actions()) {
        titles << menu->text();
    }
    QCOMPARE(titles,
             (QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "図形(&G)", "ヘルプ(&H)"}));
    // Every action with a text is in some menu, with a status tip.
    QSet<QAction*> inMenus;
    // findChildren searches recursively, so actions in submenus count as being in a menu too.
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        for (QAction* a : menu->actions()) {
            inMenus.insert(a);
        }
    }
    // Every window action except the drag-cancel key must appear in some menu and carry a status
    // tip.
    for (QAction* a : f.w().actions()) {
        if (a->objectName() == QLatin1String("actionCancelDrag")) {
            continue; // Escape during a drag: a key, not a menu command
        }
        QVERIFY2(inMenus.contains(a), qPrintable(a->objectName()));
        QVERIFY2(!a->statusTip().isEmpty(), qPrintable(a->objectName()));
    }
    const struct {
        const char* name;
        QKeySequence keys;
    } shortcuts[] = {
        {"actionOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"actionSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"actionSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"actionCopy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"actionQuit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"actionUndo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"actionRedo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"actionDeletePoint", QKeySequence(Qt::Key_Delete)},
        {"actionZoomIn", QKeySequence(Qt::Key_Plus)},
        {"actionZoomOut", QKeySequence(Qt::Key_Minus)},
        {"actionShowMenuBar", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"actionHelp", QKeySequence(Qt::Key_F1)},
    };
    // contains() allows extra bindings; Redo's second shortcut, Ctrl+Y, is checked on its own
    // below.
    for (const auto& row : shortcuts) {
        QVERIFY2(Act(f, row.name)->shortcuts().contains(row.keys), row.name);
    }
    QVERIFY(Act(f, "actionRedo")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    // The design's icons where the window has them.
    for (const char* name : {"actionOpen", "actionSave", "actionCopy", "actionEditMode"}) {
        QVERIFY2(!Act(f, name)->icon().isNull(), name);
    }
}

// Three windows in turn share one stored setting: the first hides the menu bar, the second starts
// from what was stored, and the classic window neither reads nor writes it.
void SessionTest::menuBarSwitchIsRememberedButNotByClassic() {
    {
        WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
        const int imageHeight = f.editor()->height();
        // Ctrl+M toggles the menu bar and stores the new state.
        QTest::keyClick(&f.w(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(f.w().menuBar()->isHidden());
        // The image area takes the menu bar's rows back.
        QVERIFY(f.editor()->height() > imageHeight);
        // With the bar hidden, the image panel moves up to the top of the client area.
        QCOMPARE(f.child<QWidget>("ImagePanel")->y(), 0);
        QVERIFY(!AppSettings().menuBarShown());
    }
    {
        WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
        // The hidden state stored by the first window is read at start-up.
        QVERIFY(f.w().menuBar()->isHidden()); // remembered
        f.w().action(QStringLiteral("actionShowMenuBar"))->trigger();
        QVERIFY(!f.w().menuBar()->isHidden());
        QVERIFY(f.child<QWidget>("ImagePanel")->y() > 0);
        QVERIFY(AppSettings().menuBarShown());
    }
    {
        // The classic window starts without it and leaves what is remembered alone.
        WindowFixture f;
        // The classic window hides the bar whatever is stored, and its image area keeps the 630 x
        // 624 it has without one.
        QVERIFY(f.w().menuBar()->isHidden());
        QCOMPARE(f.editor()->size(), QSize(630, 624));
        // Still true from the second window, so the classic window wrote nothing.
        QVERIFY(AppSettings().menuBarShown());
        // Its status bar stays one plain text part in view mode too.
        f.click("SpeedButton2");
        // The magnification label stays hidden even in view mode in this window.
        QVERIFY(f.child<QLabel>("lblMagnification")->isHidden());
    }
}

// SpeedButton2 switches to view mode, where the curve widget takes the wheel.
void SessionTest::wheelZoomsAboutThePointer() {
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    f.click("SpeedButton2");
    const ViewState start = f.w().view();
    const QPoint at(100, 150);
    // The world point under the pointer before zooming; it must stay under the same pixel
    // afterwards.
    const TPointE under = ScreenToWorld(start, TPoint{at.x(), at.y()});
    Wheel(f.curve(), at, 120);
    QVERIFY(Near(f.w().view().Scale, start.Scale * Root2));
    const TPointE still = ScreenToWorld(f.w().view(), TPoint{at.x(), at.y()});
    QVERIFY(Near(still.x, under.x) && Near(still.y, under.y));
    // Two notches out: half of where it was.
    Wheel(f.curve(), at, -240);
    QVERIFY(Near(f.w().view().Scale, start.Scale / Root2));
    // Half a notch at a time adds up.
    Wheel(f.curve(), at, 60);
    QVERIFY(Near(f.w().view().Scale, start.Scale / Root2));
    Wheel(f.curve(), at, 60);
    QVERIFY(Near(f.w().view().Scale, start.Scale));
    // Magnification 1 corresponds to the view's starting scale.
    QVERIFY(Near(f.w().session().magnification(), 1));
}

void SessionTest::dragPansAndClickStillZooms() {
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    f.click("SpeedButton2");
    const ViewState start = f.w().view();
    // The world point under the press; after the drag it must lie under the release point, with
    // the scale unchanged.
    const TPointE atPress = ScreenToWorld(start, TPoint{300, 300});
    QTest::mousePress(f.curve(), Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(f.curve(), QPoint(320, 310));
    QTest::mouseMove(f.curve(), QPoint(360, 340));
    QTest::mouseRelease(f.curve(), Qt::LeftButton, {}, QPoint(360, 340));
    // The scale stays, and the point pressed on now lies under the release.
    QCOMPARE(f.w().view().Scale, start.Scale);
    const TPointE atRelease = ScreenToWorld(f.w().view(), TPoint{360, 340});
    QVERIFY(Near(atRelease.x, atPress.x) && Near(atRelease.y, atPress.y));
    // A press that moves two pixels is still a click: it zooms.
    QTest::mousePress(f.curve(), Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(f.curve(), QPoint(202, 201));
    QTest::mouseRelease(f.curve(), Qt::LeftButton, {}, QPoint(202, 201));
    QVERIFY(Near(f.w().view().Scale, start.Scale * Root2));
    QCOMPARE(f.child<QLabel>("lblMagnification")->text(), QStringLiteral("倍率 1.41"));
}

void SessionTest::keysZoomAboutTheCentreAndPan() {
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    f.click("SpeedButton2");
    const ViewState start = f.w().view();
    // Integer halves of the curve widget's size, the centre that key zooms keep fixed.
    const TPoint middle{f.curve()->width() / 2, f.curve()->height() / 2};
    const TPointE atMiddle = ScreenToWorld(start, middle);
    QTest::keyClick(&f.w(), Qt::Key_Plus);
    QVERIFY(Near(f.w().view().Scale, start.Scale * Root2));
    const TPointE stillMiddle = ScreenToWorld(f.w().view(), middle);
    QVERIFY(Near(stillMiddle.x, atMiddle.x) && Near(stillMiddle.y, atMiddle.y));
    QTest::keyClick(&f.w(), Qt::Key_Minus);
    QVERIFY(Near(f.w().view().Scale, start.Scale));
    QCOMPARE(f.child<QLabel>("lblMagnification")->text(), QStringLiteral("倍率 1.00"));
    // Right arrow: the view moves right, by a tenth of the image's shorter side.
    const int step = std::min(f.curve()->width(), f.curve()->height()) / 10;
    const TPointE before = ScreenToWorld(f.w().view(), middle);
    QTest::keyClick(&f.w(), Qt::Key_Right);
    const TPointE after = ScreenToWorld(f.w().view(), middle);
    // A screen step of `step` pixels moves the world point under the middle by step / Scale in x,
    // and leaves y unchanged.
    QVERIFY(Near(after.x - before.x, step / f.w().view().Scale));
    QVERIFY(Near(after.y, before.y));
    QTest::keyClick(&f.w(), Qt::Key_Up);
    QVERIFY(Near(ScreenToWorld(f.w().view(), middle).y - after.y, step / f.w().view().Scale));
    // In edit mode the keys leave the shared view alone.
    f.click("SBEdit");
    const ViewState editView = f.w().view();
    QTest::keyClick(&f.w(), Qt::Key_Plus);
    QCOMPARE(f.w().view().Scale, editView.Scale);
    QVERIFY(f.child<QLabel>("lblMagnification")->isHidden());
}

// The row names count zoom clicks of √2: sixteen give 2^8 = 256, forty give 2^20 = 1048576. Below
// ten thousand the text is plain (2048 and 256 stay whole); from ten thousand up, and for very
// small values, it is three significant digits with an exponent.
void SessionTest::magnificationText_data() {
    QTest::addColumn<double>("magnification");
    QTest::addColumn<QString>("text");
    QTest::newRow("reset") << 1.0 << "1.00";
    QTest::newRow("one click") << 1.4142135623730951 << "1.41";
    QTest::newRow("sixteen clicks") << 256.0 << "256";
    QTest::newRow("forty clicks") << 1048576.0 << "1.05e6";
    QTest::newRow("forty-one clicks") << 1482910.4 << "1.48e6";
    QTest::newRow("2^20.5") << 1482910.40 << "1.48e6";
    QTest::newRow("sqrt2 * 10^6") << 1414213.56 << "1.41e6";
    QTest::newRow("one click out") << 0.70710678 << "0.707";
    QTest::newRow("far out") << 7.0710678e-5 << "7.07e-5";
    QTest::newRow("thousands") << 2048.0 << "2048";
    QTest::newRow("ten thousands") << 11585.2 << "1.16e4";
}

void SessionTest::magnificationText() {
    QFETCH(double, magnification);
    QFETCH(QString, text);
    // MagnificationText returns a std::string, so it is converted before the comparison.
    QCOMPARE(QString::fromStdString(MagnificationText(magnification)), text);
}

void SessionTest::escapePutsADraggedPointBack() {
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    BendGenerator(f);
    const Generator bent = f.w().generator();
    const QPoint point = BentPoint(f);
    // Hovering first updates the hit test, so the press lands on the bent point and starts a point
    // drag.
    f.hoverEditor(point);
    QTest::mousePress(f.editor(), Qt::LeftButton, {}, point);
    // The generator changes live during the drag, before any release.
    QTest::mouseMove(f.editor(), QPoint(200, 200));
    QVERIFY(!SameGenerator(f.w().generator(), bent));
    QTest::keyClick(&f.w(), Qt::Key_Escape);
    QVERIFY(SameGenerator(f.w().generator(), bent));
    // The rest of the drag moves nothing, and records no step.
    const int steps = f.w().undoStack()->count();
    QTest::mouseMove(f.editor(), QPoint(180, 180));
    QTest::mouseRelease(f.editor(), Qt::LeftButton, {}, QPoint(180, 180));
    QVERIFY(SameGenerator(f.w().generator(), bent));
    QCOMPARE(f.w().undoStack()->count(), steps);
}

void SessionTest::deleteRemovesTheHoveredInteriorPoint() {
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    BendGenerator(f);
    // Over an end point, Delete does nothing.
    f.hoverEditor(OnChord(f, 0));
    QTest::keyClick(&f.w(), Qt::Key_Delete);
    QCOMPARE(f.w().generator().GenNo, 2);
    // Over the interior point it removes it, as one undoable step.
    f.hoverEditor(BentPoint(f));
    // Index 1 is the interior point added by BendGenerator.
    QCOMPARE(f.w().onPointNo(), 1);
    QTest::keyClick(&f.w(), Qt::Key_Delete);
    QCOMPARE(f.w().generator().GenNo, 1);
    // Undo restores the deleted point, so the deletion was one step.
    f.w().action(QStringLiteral("actionUndo"))->trigger();
    QCOMPARE(f.w().generator().GenNo, 2);
}

void SessionTest::everyWayInAsksBeforeDroppingChanges_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("dialog") << "dialog";
    QTest::newRow("recent file") << "recent";
    QTest::newRow("drop") << "drop";
}

// Each way must ask before discarding a modified generator, and a No must stop before any file
// dialog opens.
void SessionTest::everyWayInAsksBeforeDroppingChanges() {
    QFETCH(QString, way);
    QTemporaryDir dir;
    const QString koch = QStringLiteral(KELVORAN_EXAMPLES_DIR "/koch.kvr");
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    // Known as a recent file.
    f.w().LoadFile(WriteTestDocument(dir, QStringLiteral("twenty.kvr"), TwentySegments()));
    // Loading koch after twenty makes it the first recent file, which the "recent" way triggers.
    f.w().LoadFile(koch);
    // Resetting koch's four segments asks first; a Yes is queued for it, and its question is then
    // cleared so only questions from enter() are counted.
    f.dialogs.yesNo.push_back(true); // the reset asks: four segments
    f.w().action(QStringLiteral("actionReset"))->trigger();
    f.dialogs.questions.clear();
    BendGenerator(f);
    QVERIFY(f.w().session().modified());
    // Runs the chosen way into koch.kvr; the dialog way first queues koch as the name the fake
    // open dialog returns.
    const auto enter = [&] {
        if (way == QLatin1String("dialog")) {
            f.dialogs.openNames.push_back(koch);
            f.w().action(QStringLiteral("actionOpen"))->trigger();
        } else if (way == QLatin1String("recent")) {
            f.w().findChild<QAction*>(QStringLiteral("actionRecent1"))->trigger();
        } else {
            DropFile(f.w(), koch);
        }
    };
    // No: the bent generator stays, and nothing was asked for a file.
    f.dialogs.yesNo.push_back(false);
    enter();
    QCOMPARE(f.dialogs.questions, QStringList{DiscardQuestion});
    QCOMPARE(f.w().generator().GenNo, 2);
    // No file dialog was opened: the discard question comes before it.
    QCOMPARE(f.dialogs.openAsked, 0);
    // Yes: the document opens.
    f.dialogs.yesNo.push_back(true);
    enter();
    QCOMPARE(f.dialogs.questions.size(), 2);
    // Yes opens koch, whose generator has four segments, and the fresh document counts as
    // unmodified.
    QCOMPARE(f.w().generator().GenNo, 4);
    QVERIFY(!f.w().session().modified());
    // Nothing to lose: no question.
    enter();
    QCOMPARE(f.dialogs.questions.size(), 2);
}

// The one gallery the window has open (a closed one may wait for its deletion).
GalleryDialog* OpenGallery(WindowFixture& f) {
    for (auto* gallery : f.w().findChildren<GalleryDialog*>()) {
        if (gallery->isVisible()) {
            return gallery;
        }
    }
    return nullptr;
}

void ChooseExample(GalleryDialog* gallery, const QString& file) {
    // Each example button's object name is "gallery:" followed by its file name. Space on the
    // focused button activates it as a click would.
    auto* button = gallery->findChild<QToolButton*>(QStringLiteral("gallery:") + file);
    QVERIFY2(button != nullptr, qPrintable(file));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

void SessionTest::galleryOpensAnExampleAsAnUndoableStep() {
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    BendGenerator(f);
    QAction* examples = Act(f, "actionOpenExample");
    QVERIFY(examples->isEnabled());
    // Run from the build tree: the source folder's examples, all of them.
    examples->trigger();
    GalleryDialog* gallery = OpenGallery(f);
    QVERIFY(gallery != nullptr);
    // Run from the build tree, the gallery lists the examples of the source folder, at least 30 of
    // them.
    QVERIFY(gallery->exampleCount() >= 30);
    // No to the question: the bent generator stays, and the gallery closes.
    f.dialogs.yesNo.push_back(false);
    ChooseExample(gallery, QStringLiteral("koch.kvr"));
    QCOMPARE(f.dialogs.questions, QStringList{DiscardQuestion});
    QCOMPARE(f.w().generator().GenNo, 2);
    QVERIFY(f.w().session().modified());
    // Choosing an example closes the gallery even when the answer is No.
    QVERIFY(OpenGallery(f) == nullptr);
    // Yes: the dragon opens, its own document with its name.
    examples->trigger();
    f.dialogs.yesNo.push_back(true);
    ChooseExample(OpenGallery(f), QStringLiteral("dragon.kvr"));
    const QString dragon = QDir(QStringLiteral(KELVORAN_EXAMPLES_DIR)).filePath("dragon.kvr");
    QCOMPARE(QFileInfo(f.w().fileName()).canonicalFilePath(),
             QFileInfo(dragon).canonicalFilePath());
    // The reference is read straight from the file, so the opened generator is compared exactly,
    // coordinate by coordinate.
    const LoadResult expected = LoadDocumentFile(QFile::encodeName(dragon).toStdString());
    QVERIFY(expected.error == LoadError::None);
    const Generator& opened = f.w().session().generator();
    QCOMPARE(opened.GenNo, expected.generator.GenNo);
    // A generator with GenNo segments has GenNo + 1 points, so the index runs through GenNo
    // inclusive; LineAttr is checked over the same range.
    for (int i = 0; i <= opened.GenNo; ++i) {
        QVERIFY(opened.GenPoints[i].x == expected.generator.GenPoints[i].x);
        QVERIFY(opened.GenPoints[i].y == expected.generator.GenPoints[i].y);
        QVERIFY(opened.LineAttr[i] == expected.generator.LineAttr[i]);
    }
    QVERIFY(!f.w().session().modified());
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : dragon.kvr"));
    // One undo brings back the bent generator without a name.
    Act(f, "actionUndo")->trigger();
    QCOMPARE(f.w().generator().GenNo, 2);
    QVERIFY(f.w().fileName().isEmpty());
    QCOMPARE(f.dialogs.questions.size(), 2);
}

void SessionTest::curveCodeGoesThroughTheClipboard() {
    const QString koch = QStringLiteral(KELVORAN_EXAMPLES_DIR "/koch.kvr");
    // The code expected on the clipboard is built from the file's own generator, figure and look.
    const LoadResult doc = LoadDocumentFile(QFile::encodeName(koch).toStdString());
    QVERIFY(doc.error == LoadError::None);
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString code;
    {
        WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
        f.w().LoadFile(koch);
        Act(f, "actionCopyCode")->trigger();
        code = clipboard->text();
        QCOMPARE(code,
                 QString::fromStdString(EncodeCurveCode(doc.generator, doc.figure, doc.look)));
        QCOMPARE(f.w().statusText(),
                 QStringLiteral("  曲線のコードをクリップボードにコピーしました"));
    }
    // The first window is gone at the end of its scope; a second one starts from the default
    // generator and is bent.
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    BendGenerator(f);
    QVERIFY(Act(f, "actionOpenCode")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_V)));
    // Codes that do not read: a warning with the place, no question, nothing changed.
    QString changed = code;
    // Flips one character of the code between '7' and '8' so it no longer decodes. The place
    // expected in the warning is the position DecodeCurveCode itself reports for it.
    changed[8] = changed[8] == QLatin1Char('7') ? QLatin1Char('8') : QLatin1Char('7');
    const struct {
        QString text;
        QString place;
    } bad[] = {
        {QStringLiteral("hello"), QStringLiteral("1文字目：")},
        {QStringLiteral("kvr2:") + code.mid(5), QStringLiteral("4文字目：")}, // another version
        {changed,
         QStringLiteral("%1文字目：").arg(DecodeCurveCode(changed.toStdString()).position)},
    };
    for (const auto& row : bad) {
        // Each row must really fail to decode, so the warning is not due to something else.
        QVERIFY(DecodeCurveCode(row.text.toStdString()).error != CurveCodeError::None);
        clipboard->setText(row.text);
        // Both records are cleared so first() holds this row's detail.
        f.dialogs.warnings.clear();
        f.dialogs.warningDetails.clear();
        Act(f, "actionOpenCode")->trigger();
        QCOMPARE(f.dialogs.warnings,
                 QStringList{QStringLiteral("このコードからは図形を作れません")});
        // The detail starts with the character number where reading failed: "hello" fails at
        // character 1, and a code whose first five characters are replaced by "kvr2:" fails at
        // character 4.
        QVERIFY2(f.dialogs.warningDetails.first().startsWith(row.place),
                 qPrintable(f.dialogs.warningDetails.first()));
        QVERIFY(f.dialogs.questions.isEmpty());
        QCOMPARE(f.w().generator().GenNo, 2);
    }
    // A good code with blanks around it, as pasted: No keeps the bent generator, Yes opens the
    // curve without a name and unsaved, as one step.
    clipboard->setText(QStringLiteral("  ") + code + QStringLiteral("\n"));
    f.dialogs.yesNo.push_back(false);
    // Ctrl+V is the open-code shortcut, so this asks the discard question and, answered No, keeps
    // GenNo 2.
    QTest::keyClick(&f.w(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.dialogs.questions, QStringList{DiscardQuestion});
    QCOMPARE(f.w().generator().GenNo, 2);
    f.dialogs.yesNo.push_back(true);
    Act(f, "actionOpenCode")->trigger();
    const Generator& opened = f.w().session().generator();
    QCOMPARE(opened.GenNo, doc.generator.GenNo);
    for (int i = 0; i <= opened.GenNo; ++i) {
        QVERIFY(opened.GenPoints[i].x == doc.generator.GenPoints[i].x);
        QVERIFY(opened.GenPoints[i].y == doc.generator.GenPoints[i].y);
        QVERIFY(opened.LineAttr[i] == doc.generator.LineAttr[i]);
    }
    QVERIFY(f.w().session().figure() == doc.figure);
    QVERIFY(f.w().fileName().isEmpty());
    // A curve opened from a code has no file behind it, so it counts as modified.
    QVERIFY(f.w().session().modified());
    Act(f, "actionUndo")->trigger();
    QCOMPARE(f.w().generator().GenNo, 2);
}

void SessionTest::undoPastOpenBringsBackTheName() {
    QTemporaryDir dir;
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    const QString koch = QStringLiteral(KELVORAN_EXAMPLES_DIR "/koch.kvr");
    const QString twenty = WriteTestDocument(dir, QStringLiteral("twenty.kvr"), TwentySegments());
    // Each load is an undo step that carries its file name.
    f.w().LoadFile(koch);
    f.w().LoadFile(twenty);
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : twenty.kvr"));
    // Undoing the second load brings back koch's four segments together with its name and title.
    f.w().action(QStringLiteral("actionUndo"))->trigger();
    QCOMPARE(f.w().generator().GenNo, 4);
    QCOMPARE(f.w().fileName(), koch);
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : koch.kvr"));
    // The next save goes to the document the generator came from.
    f.dialogs.saveNames.push_back(std::nullopt);
    f.w().action(QStringLiteral("actionSaveAs"))->trigger();
    QCOMPARE(f.dialogs.savePresets.last(), koch);
    // Undoing the first load returns to the unnamed default document and its plain title.
    f.w().action(QStringLiteral("actionUndo"))->trigger();
    QVERIFY(f.w().fileName().isEmpty());
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran1.3"));
    // Two redos replay both loads, ending at twenty with its name.
    f.w().action(QStringLiteral("actionRedo"))->trigger();
    f.w().action(QStringLiteral("actionRedo"))->trigger();
    QCOMPARE(f.w().fileName(), twenty);
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : twenty.kvr"));
    // An edit after a save keeps the saved name when it is undone.
    const QString saved = dir.filePath(QStringLiteral("saved.kvr"));
    f.dialogs.saveNames.push_back(saved);
    // Save As names the document saved.kvr; the reset that follows is confirmed with the queued
    // Yes and clears the name.
    f.w().action(QStringLiteral("actionSaveAs"))->trigger();
    f.dialogs.yesNo.push_back(true);
    f.w().action(QStringLiteral("actionReset"))->trigger();
    QVERIFY(f.w().fileName().isEmpty());
    // Undoing the reset brings back the name saved.kvr, not the twenty the generator was loaded
    // from.
    f.w().action(QStringLiteral("actionUndo"))->trigger();
    QCOMPARE(f.w().fileName(), saved);
}

void SessionTest::saveKeepsTheBytesOfAName() {
    QTemporaryDir dir;
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    // "bad" + 0xFF + ".kvr": not UTF-8.
    const std::string path = QFile::encodeName(dir.path()).toStdString() + "/bad\xff.kvr";
    {
        // Copies koch.kvr in its own scope so both streams are closed before the file is loaded.
        std::ifstream koch(KELVORAN_EXAMPLES_DIR "/koch.kvr", std::ios::binary);
        std::ofstream(path, std::ios::binary) << koch.rdbuf();
    }
    f.w().LoadLocalFile(path);
    // The session keeps the path as the exact bytes it was loaded from.
    QCOMPARE(f.w().session().filePath(), path);
    f.w().action(QStringLiteral("actionInitiator3"))->trigger();
    // Save: the same bytes; and the dialog's name, offered back unchanged, means them too.
    f.w().action(QStringLiteral("actionSave"))->trigger();
    // The QString form of the name is offered back unchanged by the fake dialog; Save As must map
    // it to the same bytes.
    f.dialogs.saveNames.push_back(f.w().fileName());
    f.w().action(QStringLiteral("actionSaveAs"))->trigger();
    const auto files = std::distance(
        std::filesystem::directory_iterator(QFile::encodeName(dir.path()).toStdString()),
        std::filesystem::directory_iterator());
    // Both saves went to the one file, so the directory still holds exactly one entry.
    QCOMPARE(files, 1);
    QVERIFY(f.dialogs.warnings.isEmpty());
    // The initiator is changed in memory, so the three sides read back on reload can only come
    // from the saved file.
    f.w().action(QStringLiteral("actionInitiator1"))->trigger();
    f.w().LoadLocalFile(path);
    QCOMPARE(f.w().session().figure().initiatorSides, 3);
}

void SessionTest::copySaysSoInTheStatusBar() {
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    f.click("SpeedButton2");
    f.w().action(QStringLiteral("actionCopy"))->trigger();
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
    // The status text starts with two spaces, as the curve code message does.
    QCOMPARE(f.w().statusText(), QStringLiteral("  画像をクリップボードにコピーしました"));
}

void SessionTest::helpAndAbout() {
    WindowFixture f(FormClientSize, WindowKind::WithMenuBar);
    QTest::keyClick(&f.w(), Qt::Key_F1);
    // F1 opens a dialog named HelpWindow as a child of the window.
    auto* help = f.w().findChild<QDialog*>(QStringLiteral("HelpWindow"));
    QVERIFY(help != nullptr && help->isVisible());
    const QString guide = help->findChild<QTextBrowser*>()->toPlainText();
    // The guide must mention each interaction covered above: wheel, drag, Delete, Esc, Ctrl+M and
    // F1.
    for (const char* words : {"ホイール", "ドラッグ", "Delete", "Esc", "Ctrl+M", "F1"}) {
        QVERIFY2(guide.contains(QString::fromUtf8(words)), words);
    }
    help->close();
    f.w().action(QStringLiteral("actionAbout"))->trigger();
    QCOMPARE(f.dialogs.informTitles, QStringList{QStringLiteral("Kelvoran について")});
    // The about text carries the version of the Qt library running, from qVersion(), and the
    // program's 1.3.
    QVERIFY(f.dialogs.informTexts.first().contains(QString::fromLatin1(qVersion())));
    QVERIFY(f.dialogs.informTexts.first().contains(QStringLiteral("1.3")));
}

// QTEST_MAIN builds the application object and runs the private slots in the order they are
// declared.
QTEST_MAIN(SessionTest)
#include "SessionTest.moc"
