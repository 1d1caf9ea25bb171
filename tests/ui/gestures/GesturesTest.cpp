// Random gestures over the window, as a careless user makes them: the depth player started
// during an edit drag and during undo, undo and redo storms, the detail box between zoom
// clicks, wheel zooms and pans, garbage typed into the coordinate dialog, depth buttons, the
// menu bar key, resizes down to a sliver and up to a large screen, figure and fill changes.
// After every gesture the session must be consistent, and at the end undoing everything gives
// the default generator back and redoing everything the last one.
#include "SameGenerator.h"
#include "WindowFixture.h"

#include "CoordinateDialog.h"
#include "CurvePicture.h"
#include "Generator.h"
#include "Initiator.h"
#include "PointE.h"
#include "SessionModel.h"
#include "ViewTransform.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// What is wrong with the window's state, or an empty text.
QString Inconsistency(const TMainform& w) {
    const Generator& g = w.generator();
    if (g.GenNo < 1 || g.GenNo > MaxSegments) {
        return QStringLiteral("%1 segments").arg(g.GenNo);
    }
    for (int i = 0; i <= g.GenNo; ++i) {
        if (!std::isfinite(g.GenPoints[i].x) || !std::isfinite(g.GenPoints[i].y)) {
            return QStringLiteral("point %1 is not finite").arg(i);
        }
    }
    for (int d = 1; d <= TMainform::DepthButtonCount; ++d) {
        const bool fits = FigureDepthEnabled(g, w.session().figure(), d);
        if (w.depthButton(d)->isEnabled() != fits) {
            return QStringLiteral("depth button %1 is %2 where the curve %3")
                .arg(d)
                .arg(fits ? "disabled" : "enabled", fits ? "fits" : "does not fit");
        }
    }
    const QUndoStack* undo = w.undoStack();
    if (undo->index() < 0 || undo->index() > undo->count()) {
        return QStringLiteral("undo index %1 of %2").arg(undo->index()).arg(undo->count());
    }
    if (w.nowMouseDown()) {
        return QStringLiteral("a button is still held after the gesture ended");
    }
    return {};
}

// Texts typed into the coordinate fields: garbage, extremes and a few good numbers.
const char* const TypedTexts[] = {
    "",      "abc",       "1e4932*10", "tan(90°)", "((((1", "1/0",   "0/0",       "-",
    "1e309", "1e-320",    "sqrt(-1)",  "９",       "٣",     "1,5",   "0.25",      "-0.5",
    "2",     "0.5+0.25i", "pi/4",      "cos(60°)", "1e15",  "-1e15", "1e-15",     "3^3^3",
    "1e300", "1e308*10",  "0",         "0.5 0.25", "°",     ")(",    "sin(pi/6)", "1.0000001",
};

class GestureRun {
public:
    GestureRun(WindowFixture& f, unsigned seed) : f_(f), random_(seed) {}

    // Runs the steps; returns the first inconsistency with the gesture that caused it.
    QString Run(int steps) {
        for (step_ = 0; step_ < steps; ++step_) {
            const int kind = Pick(0, 15);
            name_ = QString::number(kind);
            Gesture(kind);
            if (trace_) {
                const CurvePicture* picture = w().picture();
                qInfo("step %d: %s; depth %d, scale %Lg, %d segments, fill %d, %zu fill points",
                      step_, qPrintable(name_), w().nowDepth(), w().view().Scale,
                      w().generator().GenNo, int(w().session().figure().fill),
                      picture != nullptr ? picture->fillPolygon().size() : 0);
            }
            const QString wrong = Inconsistency(f_.w());
            if (!wrong.isEmpty()) {
                return QStringLiteral("step %1 (%2): %3").arg(step_).arg(name_, wrong);
            }
        }
        return {};
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool Coin() { return Pick(0, 1) == 1; }

    TMainform& w() { return f_.w(); }
    void Trigger(const QString& name) {
        if (QAction* a = w().action(name); a != nullptr && a->isEnabled()) {
            a->trigger();
        }
    }
    void Tick() { QMetaObject::invokeMethod(w().depthPlayer(), "timeout"); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(&w(), key, modifiers);
    }

    QPoint RandomIn(QWidget* image) {
        const QSize s = image->size();
        return {Pick(-4, std::max(0, s.width() + 4)), Pick(-4, std::max(0, s.height() + 4))};
    }
    // A point of the generator or the middle of a segment, in editor pixels.
    QPoint GeneratorPixel() {
        const Generator& g = w().generator();
        const int i = Pick(0, g.GenNo);
        TPointE p = g.GenPoints[i];
        if (i > 0 && Coin()) {
            p = PointE((p.x + g.GenPoints[i - 1].x) / 2, (p.y + g.GenPoints[i - 1].y) / 2);
        }
        const TPoint t = WorldToScreen(w().view(), p);
        return {t.X, t.Y};
    }

    void EnsureEditMode() {
        if (!w().nowEdit()) {
            f_.click("SBEdit");
        }
    }

    // An edit drag with the player, an undo key or a tick in the middle of it.
    void EditDrag() {
        name_ = QStringLiteral("edit drag");
        EnsureEditMode();
        QWidget* editor = f_.editor();
        if (!editor->isVisible()) {
            return;
        }
        const QPoint from = GeneratorPixel();
        WindowFixture::hover(editor, from);
        QTest::mousePress(editor, Qt::LeftButton, {}, from);
        QTest::mouseMove(editor, RandomIn(editor));
        switch (Pick(0, 5)) {
        case 0:
            name_ += QStringLiteral(" + play");
            f_.click("SBPlay");
            break;
        case 1:
            name_ += QStringLiteral(" + tick");
            Tick();
            break;
        case 2:
            name_ += QStringLiteral(" + undo key");
            Key(Qt::Key_Z, Qt::ControlModifier);
            break;
        case 3:
            name_ += QStringLiteral(" + escape");
            Key(Qt::Key_Escape, {});
            break;
        default:
            break;
        }
        const QPoint to = RandomIn(editor);
        QTest::mouseMove(editor, to);
        QTest::mouseRelease(editor, Qt::LeftButton, {}, to);
    }

    void UndoStorm(bool withPlayer) {
        name_ =
            withPlayer ? QStringLiteral("undo storm while playing") : QStringLiteral("undo storm");
        if (withPlayer && !w().depthPlayer()->isActive()) {
            f_.click("SBPlay");
        }
        const int n = Pick(1, 12);
        for (int i = 0; i < n; ++i) {
            switch (Pick(0, 4)) {
            case 0:
                Trigger(QStringLiteral("actionRedo"));
                break;
            case 1:
                Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case 2:
                Key(Qt::Key_Z, Qt::ControlModifier);
                break;
            default:
                Trigger(QStringLiteral("actionUndo"));
                break;
            }
            if (withPlayer) {
                Tick();
            }
        }
    }

    // Garbage typed into the real dialog; what it would give (nothing for garbage) answers
    // the window's question.
    void TypedCoordinates() {
        name_ = QStringLiteral("coordinates");
        EnsureEditMode();
        CoordinateDialog dialog;
        dialog.xField()->setText(QString::fromUtf8(TypedTexts[Pick(0, std::size(TypedTexts) - 1)]));
        dialog.yField()->setText(QString::fromUtf8(TypedTexts[Pick(0, std::size(TypedTexts) - 1)]));
        name_ += QStringLiteral(" '%1' '%2'").arg(dialog.xField()->text(), dialog.yField()->text());
        f_.dialogs.coordinates.push_back(dialog.point());
        WindowFixture::hover(f_.editor(), GeneratorPixel());
        Trigger(QStringLiteral("actionCoordinates"));
        f_.dialogs.coordinates.clear();
    }

    void CurveGesture() {
        QWidget* curve = f_.curve();
        if (!curve->isVisible()) {
            name_ = QStringLiteral("depth for the curve");
            Trigger(QStringLiteral("actionDepth%1").arg(Pick(1, 6)));
            return;
        }
        const QPoint p = RandomIn(curve);
        switch (Pick(0, 3)) {
        case 0:
            name_ = QStringLiteral("zoom click");
            QTest::mouseClick(curve, Coin() ? Qt::LeftButton : Qt::RightButton, {}, p);
            break;
        case 1: {
            name_ = QStringLiteral("wheel");
            const int delta = Pick(-3, 3) * 120;
            QWheelEvent wheel(p, curve->mapToGlobal(p), {}, {0, delta}, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(curve, &wheel);
            break;
        }
        default: {
            name_ = QStringLiteral("pan");
            const Qt::MouseButton button = Coin() ? Qt::LeftButton : Qt::MiddleButton;
            WindowFixture::hover(curve, p);
            QTest::mousePress(curve, button, {}, p);
            QTest::mouseMove(curve, RandomIn(curve));
            const QPoint to = RandomIn(curve);
            QTest::mouseMove(curve, to);
            QTest::mouseRelease(curve, button, {}, to);
            break;
        }
        }
    }

    void Resize() {
        name_ = QStringLiteral("resize");
        static const QSize sizes[] = {{200, 150}, {1, 1}, {400, 300}, {796, 662}, {2400, 1600}};
        const QSize s =
            Coin() ? sizes[Pick(0, std::size(sizes) - 1)] : QSize(Pick(100, 1900), Pick(80, 1200));
        name_ += QStringLiteral(" %1x%2").arg(s.width()).arg(s.height());
        w().resize(s);
        QCoreApplication::processEvents();
    }

    void Figure() {
        switch (Pick(0, 3)) {
        case 0:
            name_ = QStringLiteral("initiator");
            Trigger(QStringLiteral("actionInitiator%1").arg(Pick(1, 12)));
            break;
        case 1:
            name_ = QStringLiteral("inward");
            Trigger(QStringLiteral("actionInward"));
            break;
        default: {
            name_ = QStringLiteral("fill");
            const char* fills[] = {"actionFillOff", "actionFillEvenOdd", "actionFillNonZero"};
            Trigger(QString::fromLatin1(fills[Pick(0, 2)]));
            break;
        }
        }
    }

    void Gesture(int kind) {
        switch (kind) {
        case 0:
        case 1:
        case 2:
            EditDrag();
            break;
        case 3:
            name_ = QStringLiteral("play");
            f_.click("SBPlay");
            break;
        case 4:
            name_ = QStringLiteral("ticks");
            for (int i = Pick(1, 20); i > 0; --i) {
                Tick();
            }
            break;
        case 5:
            UndoStorm(Coin());
            break;
        case 6:
            name_ = QStringLiteral("detail");
            f_.click("cboxDetail");
            break;
        case 7:
        case 8:
            CurveGesture();
            break;
        case 9:
            TypedCoordinates();
            break;
        case 10:
            name_ = QStringLiteral("depth button");
            f_.click(qPrintable(QStringLiteral("SpeedButton%1").arg(Pick(1, 16))));
            break;
        case 11:
            name_ = QStringLiteral("menu bar key");
            Key(Qt::Key_M, Qt::ControlModifier);
            break;
        case 12:
            Resize();
            break;
        case 13:
            Figure();
            break;
        case 14: {
            name_ = QStringLiteral("view command");
            const char* names[] = {"actionZoomIn", "actionZoomOut",       "actionResetView",
                                   "actionFit",    "actionPreviousDepth", "actionEditMode"};
            Trigger(QString::fromLatin1(names[Pick(0, 5)]));
            break;
        }
        default:
            name_ = QStringLiteral("reset");
            f_.dialogs.yesNo.push_back(Coin());
            Trigger(QStringLiteral("actionReset"));
            f_.dialogs.yesNo.clear();
            break;
        }
        if (Pick(0, 7) == 0) {
            QTest::qWait(Pick(0, 3)); // lets the player's timer and background work run
        }
    }

    WindowFixture& f_;
    std::mt19937 random_;
    int step_ = 0;
    QString name_;
    bool trace_ = qEnvironmentVariableIsSet("KELVORAN_GESTURE_TRACE");
};

int FromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

class GesturesTest : public QObject {
    Q_OBJECT

private slots:
    void randomGesturesKeepTheSessionConsistent_data();
    void randomGesturesKeepTheSessionConsistent();
    void deepFilledCurveThatCrossesItselfIsDrawn();
};

void GesturesTest::randomGesturesKeepTheSessionConsistent_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("steps");
    const int steps = FromEnvironment("KELVORAN_GESTURE_STEPS", 150);
    if (qEnvironmentVariableIsSet("KELVORAN_GESTURE_SEED")) {
        const auto seed = unsigned(FromEnvironment("KELVORAN_GESTURE_SEED", 0));
        QTest::addRow("seed %u", seed) << seed << steps;
        return;
    }
    for (unsigned seed : {21u, 2026u}) {
        QTest::addRow("seed %u", seed) << seed << steps;
    }
}

void GesturesTest::randomGesturesKeepTheSessionConsistent() {
    QFETCH(unsigned, seed);
    QFETCH(int, steps);
    WindowFixture f;
    f.w().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.w()));
    GestureRun run(f, seed);
    const QString wrong = run.Run(steps);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("seed %1, %2").arg(seed).arg(wrong)));

    // Stop playing; then the newest step is reached by redoing, everything undone is the
    // default generator (unless the run filled the undo stack and so lost its first steps, as
    // it should), and redoing everything passes the same generators again up to the newest.
    if (f.w().depthPlayer()->isActive()) {
        f.click("SBPlay");
    }
    QUndoStack* undo = f.w().undoStack();
    while (undo->canRedo()) {
        undo->redo();
        QVERIFY(Inconsistency(f.w()).isEmpty());
    }
    const bool whole = undo->count() < undo->undoLimit();
    std::vector<Generator> passed{f.w().generator()};
    while (undo->canUndo()) {
        undo->undo();
        QVERIFY(Inconsistency(f.w()).isEmpty());
        passed.push_back(f.w().generator());
    }
    if (whole) {
        QVERIFY(Same(f.w().generator(), DefaultGenerator()));
    }
    passed.pop_back();
    while (undo->canRedo()) {
        undo->redo();
        QVERIFY(Inconsistency(f.w()).isEmpty());
        QVERIFY2(Same(f.w().generator(), passed.back()),
                 qPrintable(QStringLiteral("seed %1, redo to %2").arg(seed).arg(undo->index())));
        passed.pop_back();
    }
    QVERIFY(passed.empty());
}

// Found by seed 1 after 1417 steps: the player showing a filled curve of seven segments that
// cross, at depth 6 (117 650 fill points), sat for minutes in the antialiasing rasterizer (and
// the test's watchdog ended it). Every depth of such a curve, both fill rules, is drawn.
void GesturesTest::deepFilledCurveThatCrossesItselfIsDrawn() {
    WindowFixture f;
    f.w().LoadFile(QStringLiteral(KELVORAN_EXAMPLES_DIR "/gosper.kvr"));
    QCOMPARE(f.w().generator().GenNo, 7);
    // The inner points as a star between (0, 0) and (1, 0): every segment crosses others.
    const TPointE star[] = {{0.9L, 0.5L}, {0.1L, -0.4L}, {0.8L, -0.3L},
                            {0.2L, 0.6L}, {0.95L, 0.1L}, {0.05L, -0.1L}};
    for (int i = 1; i <= 6; ++i) {
        const TPoint at = WorldToScreen(f.w().view(), f.w().generator().GenPoints[i]);
        WindowFixture::hover(f.editor(), QPoint(at.X, at.Y));
        f.dialogs.coordinates.push_back(star[i - 1]);
        f.w().action(QStringLiteral("actionCoordinates"))->trigger();
    }
    QCOMPARE(f.w().generator().GenPoints[6].x, 0.05L);
    // On a triangle, so that the curve closes and is filled: 3 x 7^5 segments at depth 5.
    f.w().action(QStringLiteral("actionInitiator3"))->trigger();
    QVERIFY(!f.w().depthButton(6)->isEnabled());
    for (const char* fill : {"actionFillEvenOdd", "actionFillNonZero"}) {
        f.w().action(QString::fromLatin1(fill))->trigger();
        f.click("SBPlay");
        for (int d = 2; d <= 5; ++d) {
            QMetaObject::invokeMethod(f.w().depthPlayer(), "timeout");
            QCOMPARE(f.w().nowDepth(), d);
            QVERIFY(Inconsistency(f.w()).isEmpty());
        }
        QVERIFY(f.w().picture()->fillPolygon().size() >= 3 * 16807);
        f.click("SBPlay");
    }
}

QTEST_MAIN(GesturesTest)
#include "GesturesTest.moc"
