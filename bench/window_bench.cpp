// How long the window takes, from the user's action to the picture painted, for a curve of
// 177147 segments (three replaced segments at depth 11) on an image area of 1200 x 1000
// pixels: a depth button, a zoom click, and one change of the window's size (which resets the
// view, renders the curve again and redraws the editor).
#include "FakeDialogs.h"
#include "ImageControl.h"
#include "Main.h"
#include "TMainform.h"
#include "TestDocuments.h"
#include "TestGenerators.h"

#include "QtBenchmarkMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace kelvoran;

namespace {

constexpr QSize ImageArea(1200, 1000);
// 8 pixels of bevel on every side, the 150-pixel control column, the 22-pixel status bar.
constexpr QSize ClientSize(ImageArea.width() + 16 + 150, ImageArea.height() + 16 + 22);

// One window with the three-segment generator (0,0) (1/3,1/3) (2/3,-1/3) (1,0), every rule
// (+1,+1), shown at depth 11.
struct Session {
    Main state;
    test::FakeDialogs dialogs;
    std::unique_ptr<TMainform> window;

    Session() {
        QTemporaryDir dir;
        const QString path = test::WriteTestDocument(dir, QStringLiteral("three.kvr"),
                                                     testgen::ThreeSegments(1.0L / 3));

        window = std::make_unique<TMainform>(state, dialogs);
        window->resize(ClientSize);
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        window->LoadFile(path);
        QTest::mouseClick(window->depthButton(11), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Lets the window paint what the last action changed.
    static void Paint() { QCoreApplication::processEvents(); }
};

// The window must go before the application object does, so it is not a static object.
std::unique_ptr<Session> theSession;

Session& TheSession() {
    if (!theSession) {
        theSession = std::make_unique<Session>();
    }
    return *theSession;
}

// Depth 11 after depth 10, each time: pressed again, the button that is shown already would
// keep the curve it has.
void BM_DepthButtonToPicture(benchmark::State& st) {
    Session& s = TheSession();
    QToolButton* button = s.window->depthButton(11);
    for (auto _ : st) {
        st.PauseTiming();
        QTest::mouseClick(s.window->depthButton(10), Qt::LeftButton);
        Session::Paint();
        st.ResumeTiming();
        QTest::mouseClick(button, Qt::LeftButton);
        Session::Paint();
    }
    st.counters["points"] = s.state.CurveLine->lastPOintNo + 1;
}
BENCHMARK(BM_DepthButtonToPicture)->Unit(benchmark::kMillisecond);

// Zoom clicks to the picture, in and out by turns, so the view stays where the curve is.
void ZoomInAndOut(Session& s, benchmark::State& st) {
    const QPoint at(ImageArea.width() / 3, ImageArea.height() / 2);
    bool zoomIn = true;
    for (auto _ : st) {
        QTest::mouseClick(s.window->curveImage(), zoomIn ? Qt::LeftButton : Qt::RightButton, {},
                          at);
        Session::Paint();
        zoomIn = !zoomIn;
    }
}

void BM_ZoomClickToPicture(benchmark::State& st) {
    Session& s = TheSession();
    QTest::mouseClick(s.window->depthButton(11), Qt::LeftButton);
    ZoomInAndOut(s, st);
}
BENCHMARK(BM_ZoomClickToPicture)->Unit(benchmark::kMillisecond);

// A zoom click with the corners rounded (argument: the rounding in hundredths, set by the
// 図形 menu's step), and a step of the rounding slider by the keyboard, each to the picture.
void BM_ZoomClickToPictureRounded(benchmark::State& st) {
    Session& s = TheSession();
    QTest::mouseClick(s.window->depthButton(11), Qt::LeftButton);
    s.window->action(QStringLiteral("actionRound%1").arg(st.range(0)))->trigger();
    Session::Paint();
    ZoomInAndOut(s, st);
    s.window->action(QStringLiteral("actionRound0"))->trigger();
    Session::Paint();
}
BENCHMARK(BM_ZoomClickToPictureRounded)->Arg(0)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_RoundingSliderStep(benchmark::State& st) {
    Session& s = TheSession();
    QTest::mouseClick(s.window->depthButton(11), Qt::LeftButton);
    s.window->action(QStringLiteral("actionRound25"))->trigger();
    Session::Paint();
    QSlider* slider = s.window->roundingSlider();
    slider->setFocus();
    bool up = true;
    for (auto _ : st) {
        QTest::keyClick(slider, up ? Qt::Key_Right : Qt::Key_Left);
        Session::Paint();
        up = !up;
    }
    s.window->action(QStringLiteral("actionRound0"))->trigger();
    Session::Paint();
}
BENCHMARK(BM_RoundingSliderStep)->Unit(benchmark::kMillisecond);

void BM_WindowResize(benchmark::State& st) {
    Session& s = TheSession();
    QTest::mouseClick(s.window->depthButton(11), Qt::LeftButton);
    bool wider = true;
    for (auto _ : st) {
        s.window->resize(ClientSize + (wider ? QSize(1, 1) : QSize(0, 0)));
        Session::Paint();
        wider = !wider;
    }
}
BENCHMARK(BM_WindowResize)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks<QApplication>(argc, argv, [] { theSession.reset(); });
}
