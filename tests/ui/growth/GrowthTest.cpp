// The depth player's smooth growth: 表示 → なめらかに再生 chosen, ▶ shows each depth growing into
// the next through in-between frames and ends each step on the deeper depth's own picture;
// anything that draws the picture anew stops it; unchosen, ▶ steps as before. The frames are
// driven by a clock of the test's own and beats sent to the pacer's timer: no waiting.
#include "TestDocuments.h"
#include "TestGenerators.h"
#include "WindowFixture.h"

#include "Colors.h"
#include "FaintUnderlay.h"
#include "GrowthPacer.h"
#include "ViewTransform.h"

#include <QAction>
#include <QTimer>
#include <QTimerEvent>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <vector>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// A tent: (0, 0) (1/2, 3/10) (1, 0), both segments replaced, forwards, on the left.
Generator Tent() {
    return testgen::MakeGenerator({{0, 0}, {0.5L, 0.3L}, {1, 0}},
                                  {TLineAttr::Forwards(SideLeft), TLineAttr::Forwards(SideLeft)});
}

// One window with the tent loaded, its own clock for the pacer, and what the depths look like.
struct Player {
    WindowFixture f{FormClientSize, WindowKind::WithMenuBar};
    std::int64_t now = 0; // the pacer's clock, in milliseconds
    QTemporaryDir dir;
    QImage depth1, depth2;
    // The tent's first segment's midpoint at depth 1, and the point of depth 2 that grows out of
    // it: the first segment's halves are equally long, so the point starts at its middle.
    TPointE middle = PointE(0.25L, 0.15L);
    TPointE grown;

    Player() {
        f.w().growthPacer()->setClock([this] { return now; });
        f.w().LoadFile(WriteTestDocument(dir, QStringLiteral("tent.kvr"), Tent()));
        f.click("SpeedButton2");
        depth2 = f.curve()->picture().copy();
        grown = f.state.CurveLine->LinePoints[1];
        f.click("SpeedButton1");
        depth1 = f.curve()->picture().copy();
    }

    QAction* smooth() { return f.w().action(QStringLiteral("actionSmoothGrowth")); }
    QToolButton* play() { return f.w().depthPlayButton(); }
    QImage shown() { return f.curve()->picture().copy(); }

    void choose(bool on) {
        if (smooth()->isChecked() != on) {
            smooth()->trigger();
        }
        QCOMPARE(smooth()->isChecked(), on);
    }

    // One beat of the pacer's timer at the time frame k of the step falls due.
    void beatAtFrame(int frame) {
        now += GrowthPacer::FrameTime(frame) - GrowthPacer::FrameTime(framesIntoStep_);
        framesIntoStep_ = frame % GrowthPacer::FramesPerStep;
        beat();
    }
    void beat() {
        QTimer* timer = f.w().growthPacer()->timer();
        QVERIFY(timer->isActive());
        QTimerEvent event(timer->timerId());
        QCoreApplication::sendEvent(timer, &event);
    }

    // Whether a pixel other than the background lies within radius pixels of p.
    bool inkNear(TPointE p, int radius = 2) {
        const QImage image = shown();
        const TPoint at = WorldToScreen(f.w().view(), p);
        const QRgb bg = ToQColor(f.w().backgroundColor()).rgb() | 0xFF000000u;
        for (int y = at.Y - radius; y <= at.Y + radius; ++y) {
            for (int x = at.X - radius; x <= at.X + radius; ++x) {
                if (image.valid(x, y) && (image.pixel(x, y) | 0xFF000000u) != bg) {
                    return true;
                }
            }
        }
        return false;
    }

    TPointE between(long double t) const {
        return PointE(middle.x + t * (grown.x - middle.x), middle.y + t * (grown.y - middle.y));
    }

private:
    int framesIntoStep_ = 0;
};

} // namespace

class GrowthTest : public QObject {
    Q_OBJECT

private slots:
    void pacerSkipsFramesThatFellDue();
    void offByDefaultAndStepsAsBefore();
    void choiceIsRememberedExceptInTheClassicWindow();
    void growsFromOneDepthIntoTheNext();
    void lateBeatShowsTheFrameDueNow();
    void holdsWhereNothingGrows();
    void growsOverTheFaintDepthItGrowsFrom();
    void interactionsStopIt();
};

void GrowthTest::pacerSkipsFramesThatFellDue() {
    GrowthPacer pacer;
    std::int64_t now = 5000;
    pacer.setClock([&now] { return now; });
    pacer.startStep();
    QVERIFY(pacer.isActive());
    // Frame k falls due at k * 1000 / 24 ms, rounded up: 41.67 -> 42, 500, 1000.
    struct Case {
        std::int64_t at;
        int frame;
    };
    const std::vector<Case> cases = {
        {5000, 0}, {5041, 0},  {5042, 1},  {5042, 0},  {5083, 0},
        {5084, 2}, {5500, 12}, {5999, 23}, {6000, 24}, {9000, 0},
    };
    for (const Case& c : cases) {
        now = c.at;
        QCOMPARE(pacer.takeDueFrame(), c.frame);
    }
    QCOMPARE(GrowthPacer::FrameTime(1), std::int64_t{42});
    QCOMPARE(GrowthPacer::FrameTime(24), std::int64_t{1000});
    // A new step counts from its own start.
    pacer.startStep();
    now += 42;
    QCOMPARE(pacer.takeDueFrame(), 1);
    pacer.stop();
    QVERIFY(!pacer.isActive());
}

void GrowthTest::offByDefaultAndStepsAsBefore() {
    Player p;
    QVERIFY(p.smooth() != nullptr);
    QVERIFY(p.smooth()->isCheckable());
    QVERIFY(!p.smooth()->isChecked());
    QVERIFY(!p.smooth()->statusTip().isEmpty());
    QTest::mouseClick(p.play(), Qt::LeftButton);
    QVERIFY(p.f.w().depthPlayer()->isActive());
    QVERIFY(!p.f.w().growthPacer()->isActive());
    QCOMPARE(p.f.w().nowDepth(), 2); // the player shows the next depth at once, as it always has
    // Choosing stops the player that runs.
    p.choose(true);
    QVERIFY(!p.f.w().depthPlayer()->isActive());
    QVERIFY(!p.play()->isChecked());
    p.choose(false);
}

void GrowthTest::choiceIsRememberedExceptInTheClassicWindow() {
    {
        Player p;
        p.choose(true);
    }
    {
        WindowFixture remembered(FormClientSize, WindowKind::WithMenuBar);
        QVERIFY(remembered.w().action(QStringLiteral("actionSmoothGrowth"))->isChecked());
    }
    {
        WindowFixture classic(FormClientSize, WindowKind::Classic);
        QVERIFY(!classic.w().action(QStringLiteral("actionSmoothGrowth"))->isChecked());
        // ▶ in the classic window steps through the depths as designed.
        QTest::mouseClick(classic.w().depthPlayButton(), Qt::LeftButton);
        QVERIFY(classic.w().depthPlayer()->isActive());
        QVERIFY(!classic.w().growthPacer()->isActive());
    }
    Player p;
    p.choose(false);
    WindowFixture forgotten(FormClientSize, WindowKind::WithMenuBar);
    QVERIFY(!forgotten.w().action(QStringLiteral("actionSmoothGrowth"))->isChecked());
}

void GrowthTest::growsFromOneDepthIntoTheNext() {
    Player p;
    p.choose(true);
    QTest::mouseClick(p.play(), Qt::LeftButton);
    QVERIFY(p.play()->isChecked());
    QVERIFY(p.f.w().growthPacer()->isActive());
    QVERIFY(!p.f.w().depthPlayer()->isActive());
    // Frame 0 is depth 1's own picture, pixel for pixel; a beat before frame 1 draws nothing.
    QCOMPARE(p.f.w().nowDepth(), 1);
    p.beat();
    QCOMPARE(p.shown(), p.depth1);

    // Half way the point stands half way between its start and its place at depth 2.
    p.beatAtFrame(12);
    QCOMPARE(p.f.w().nowDepth(), 1);
    const QImage half = p.shown();
    QVERIFY(half != p.depth1);
    QVERIFY(half != p.depth2);
    QVERIFY(p.inkNear(p.between(0.5L)));
    QVERIFY(!p.inkNear(p.grown));
    p.beatAtFrame(18);
    QVERIFY(p.inkNear(p.between(0.75L)));
    QVERIFY(!p.inkNear(p.between(0.5L), 1));

    // The step ends on depth 2's own picture, and the next one begins from it.
    p.beatAtFrame(GrowthPacer::FramesPerStep);
    QCOMPARE(p.f.w().nowDepth(), 2);
    QVERIFY(p.f.w().depthButton(2)->isChecked());
    QCOMPARE(p.shown(), p.depth2);
    QVERIFY(p.f.w().growthPacer()->isActive());
    QVERIFY(p.play()->isChecked());
    p.beatAtFrame(12);
    QCOMPARE(p.f.w().nowDepth(), 2);
    QVERIFY(p.shown() != p.depth2);
    p.choose(false);
}

void GrowthTest::lateBeatShowsTheFrameDueNow() {
    Player p;
    p.choose(true);
    QTest::mouseClick(p.play(), Qt::LeftButton);
    // A beat that comes late draws the frame due then, not the ones it missed.
    p.beatAtFrame(20);
    QVERIFY(p.inkNear(p.between(20.0L / 24)));
    QVERIFY(!p.inkNear(p.between(1.0L / 24), 1));
    const QImage late = p.shown();
    p.beat(); // the same time again: nothing new is due
    QCOMPARE(p.shown(), late);
    p.choose(false);
}

void GrowthTest::holdsWhereNothingGrows() {
    // From the last depth back to the first, and in detail mode (whose picture is expanded past
    // its depth), a step holds the depth's picture for its time, then shows the next depth.
    struct Case {
        const char* what;
        const char* startButton;
        bool detail;
        int next;
    };
    const std::vector<Case> cases = {
        {"from the last depth", "SpeedButton16", false, 1},
        {"in detail mode", "SpeedButton1", true, 2},
    };
    for (const Case& c : cases) {
        Player p;
        if (c.detail) {
            p.f.w().action(QStringLiteral("actionDetail"))->trigger();
        }
        p.f.click(c.startButton);
        const QImage held = p.shown();
        p.choose(true);
        QTest::mouseClick(p.play(), Qt::LeftButton);
        p.beatAtFrame(12);
        QVERIFY2(p.shown() == held, c.what);
        p.beatAtFrame(GrowthPacer::FramesPerStep);
        QCOMPARE(p.f.w().nowDepth(), c.next);
        QVERIFY2(p.f.w().growthPacer()->isActive(), c.what);
        p.choose(false);
        if (c.detail) {
            p.f.w().action(QStringLiteral("actionDetail"))->trigger();
        }
    }
}

void GrowthTest::growsOverTheFaintDepthItGrowsFrom() {
    Player p;
    p.f.w().action(QStringLiteral("actionPreviousDepth"))->trigger();
    p.f.click("SpeedButton3");
    const QImage depth3 = p.shown();
    p.f.click("SpeedButton2");
    const QRgb faint = ToQColor(FaintColor(p.f.w().penColor(), p.f.w().backgroundColor())).rgb();
    const auto faintPixels = [&p, faint] {
        const QImage image = p.shown();
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                n += (image.pixel(x, y) | 0xFF000000u) == (faint | 0xFF000000u);
            }
        }
        return n;
    };
    p.choose(true);
    QTest::mouseClick(p.play(), Qt::LeftButton);
    p.beatAtFrame(12);
    // Depth 2 lies faintly under the curve growing out of it, as under depth 3 itself.
    QVERIFY(faintPixels() > 100);
    p.beatAtFrame(GrowthPacer::FramesPerStep);
    QCOMPARE(p.f.w().nowDepth(), 3);
    QCOMPARE(p.shown(), depth3);
    p.choose(false);
    p.f.w().action(QStringLiteral("actionPreviousDepth"))->trigger();
}

void GrowthTest::interactionsStopIt() {
    struct Case {
        const char* what;
        std::function<void(Player&)> act;
        int depth; // the depth shown afterwards (0: edit mode)
    };
    const std::vector<Case> cases = {
        {"the stop button", [](Player& p) { QTest::mouseClick(p.play(), Qt::LeftButton); }, 1},
        {"a depth button", [](Player& p) { p.f.click("SpeedButton3"); }, 3},
        {"zooming in", [](Player& p) { p.f.w().action(QStringLiteral("actionZoomIn"))->trigger(); },
         1},
        {"a wheel notch",
         [](Player& p) {
             QWheelEvent wheel(QPointF(100, 100), p.f.curve()->mapToGlobal(QPointF(100, 100)),
                               QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(p.f.curve(), &wheel);
         },
         1},
        {"the edit button", [](Player& p) { p.f.click("SBEdit"); }, 0},
    };
    for (const Case& c : cases) {
        Player p;
        p.choose(true);
        QTest::mouseClick(p.play(), Qt::LeftButton);
        p.beatAtFrame(12);
        QVERIFY2(p.shown() != p.depth1, c.what);
        c.act(p);
        if (c.depth == 0 && p.f.w().growthPacer()->isActive()) {
            p.beat(); // the player finds the window back in the editor at its next beat
        }
        QVERIFY2(!p.f.w().growthPacer()->isActive(), c.what);
        QVERIFY2(!p.play()->isChecked(), c.what);
        QVERIFY2(!p.f.w().depthPlayer()->isActive(), c.what);
        QCOMPARE(p.f.w().nowEdit(), c.depth == 0);
        if (c.depth != 0) {
            QCOMPARE(p.f.w().nowDepth(), c.depth);
        }
        if (c.depth == 1 && std::string(c.what) == "the stop button") {
            // Stopped between two depths, the window shows the depth it is at.
            QCOMPARE(p.shown(), p.depth1);
        }
        if (c.depth == 3) {
            const QImage shown = p.shown();
            p.f.click("SpeedButton3");
            QCOMPARE(p.shown(), shown);
        }
        p.choose(false);
    }
}

QTEST_MAIN(GrowthTest)
#include "GrowthTest.moc"
