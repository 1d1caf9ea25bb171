// Edit mode and view mode, and how every event of the window moves between them: depth
// buttons, the edit button, the reset with its question, resizing, the auto-size box and
// closing.
#include "TestDocuments.h"
#include "WindowFixture.h"

#include "CurvePicture.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QToolButton>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

constexpr QPoint Middle(315, 416);
const QString ResetQuestion = QStringLiteral("未記録データを消去します");
const QString CloseQuestion = QStringLiteral("終了しますよ");

void ExpectEditMode(WindowFixture& f) {
    QVERIFY(f.w().nowEdit());
    QVERIFY(f.editor()->isVisible());
    QVERIFY(!f.curve()->isVisible());
    QVERIFY(f.child("SBEdit")->isChecked());
}

void ExpectViewMode(WindowFixture& f, int depth) {
    QVERIFY(!f.w().nowEdit());
    QVERIFY(!f.editor()->isVisible());
    QVERIFY(f.curve()->isVisible());
    QVERIFY(!f.child("SBEdit")->isChecked());
    QVERIFY(f.w().depthButton(depth)->isChecked());
    QCOMPARE(f.w().nowDepth(), depth);
}

// The reset view of the 630 x 624 image.
void ExpectResetView(WindowFixture& f) {
    QCOMPARE(double(f.w().view().Scale), 315.0);
    QCOMPARE(f.w().view().Center, (TPoint{315, 416}));
    QCOMPARE(double(f.w().view().CenterE.x), 0.5);
    QCOMPARE(double(f.w().view().CenterE.y), 0.0);
}

void MakeTwoSegments(WindowFixture& f) {
    f.dragEditor(Middle, QPoint(315, 258));
    QCOMPARE(f.w().generator().GenNo, 2);
}

void Zoom(WindowFixture& f) {
    QTest::mouseClick(f.curve(), Qt::LeftButton, {}, QPoint(100, 100));
}

} // namespace

class ModesTest : public QObject {
    Q_OBJECT

private slots:
    void depthButtonEntersViewModeAndBuildsTheCurve();
    void anotherDepthKeepsTheView();
    void sameDepthAgainKeepsTheCurveAndTheView();
    void editButtonReturnsWithTheDefaultView();
    void editButtonInEditModeChangesNothingVisible();
    void resetWithOneSegmentAsksNothing();
    void resetAnsweredNoChangesNothing();
    void resetAnsweredYesReturnsToEditMode();
    void closingAsksOnlyForSeveralSegments();
    void resizeInViewModeLosesTheZoom();
    void resizeInEditModeRedrawsTheEditor();
    void shrinkingToNothingKeepsRunning();
    void depthFarBeyondCapacityStopsAtTheBuffer();
};

void ModesTest::depthButtonEntersViewModeAndBuildsTheCurve() {
    WindowFixture f;
    MakeTwoSegments(f);
    f.click("SpeedButton10");
    ExpectViewMode(f, 10);
    // Two replaced segments, ten levels: 2^10 segments, one point more.
    QCOMPARE(f.state.CurveLine->lastPOintNo, 1024);
    QVERIFY(f.w().picture() != nullptr);
    // Polylines start every 49 points and share their joining points: 21 of them.
    QCOMPARE(f.w().picture()->polylineCount(), 21);
    QCOMPARE(f.w().picture()->points().size(), size_t(1025 + 20));
}

void ModesTest::anotherDepthKeepsTheView() {
    WindowFixture f;
    f.click("SpeedButton10");
    Zoom(f);
    const ViewState zoomed = f.w().view();
    f.click("SpeedButton12");
    ExpectViewMode(f, 12);
    QCOMPARE(f.w().view().Scale, zoomed.Scale);
    QCOMPARE(f.w().view().Center, zoomed.Center);
}

void ModesTest::sameDepthAgainKeepsTheCurveAndTheView() {
    WindowFixture f;
    MakeTwoSegments(f);
    f.click("SpeedButton3");
    Zoom(f);
    const ViewState zoomed = f.w().view();
    // The same inputs: the buffer is kept as it is, as a mark put in it shows.
    const TPointE built = f.state.CurveLine->LinePoints[1];
    f.state.CurveLine->LinePoints[1].x += 1;
    f.click("SpeedButton3");
    QCOMPARE(double(f.state.CurveLine->LinePoints[1].x), double(built.x + 1));
    f.state.CurveLine->LinePoints[1] = built;
    ExpectViewMode(f, 3);
    QCOMPARE(f.state.CurveLine->lastPOintNo, 8);
    QCOMPARE(f.w().view().Scale, zoomed.Scale);
    // After an edit the same button builds the curve of the new generator.
    f.click("SBEdit");
    f.dragEditor(QPoint(315, 258), QPoint(315, 300));
    f.click("SpeedButton3");
    ExpectViewMode(f, 3);
    QCOMPARE(f.state.CurveLine->lastPOintNo, 8);
    QVERIFY(f.state.CurveLine->LinePoints[1].y != built.y);
}

void ModesTest::editButtonReturnsWithTheDefaultView() {
    WindowFixture f;
    MakeTwoSegments(f);
    f.click("SpeedButton5");
    Zoom(f);
    f.click("SBEdit");
    ExpectEditMode(f);
    ExpectResetView(f);
    QCOMPARE(f.w().nowDepth(), 5);
    // The curve behind is rebuilt at the same depth.
    QCOMPARE(f.state.CurveLine->lastPOintNo, 32);
}

void ModesTest::editButtonInEditModeChangesNothingVisible() {
    WindowFixture f;
    MakeTwoSegments(f);
    f.hoverEditor(QPoint(50, 50)); // no mark
    const QImage before = f.editor()->picture().copy();
    f.state.CurveLine->Init();
    f.click("SBEdit");
    ExpectEditMode(f);
    QCOMPARE(f.editor()->picture(), before);
    QCOMPARE(f.w().generator().GenNo, 2);
    // The hidden curve is rebuilt, at depth 0 before any depth button: the generator itself.
    QCOMPARE(f.state.CurveLine->lastPOintNo, 2);
}

void ModesTest::resetWithOneSegmentAsksNothing() {
    WindowFixture f;
    // One segment, its end dragged: the reset still does not ask.
    f.dragEditor(QPoint(472, 416), QPoint(400, 300));
    f.click("SpeedButton7");
    f.click("SBInit");
    QCOMPARE(f.dialogs.beeps, 0);
    QVERIFY(f.dialogs.questions.isEmpty());
    ExpectEditMode(f);
    QCOMPARE(f.w().generator().GenPoints[1].x, 1.0L);
    QCOMPARE(f.w().generator().GenPoints[1].y, 0.0L);
    QCOMPARE(f.w().nowDepth(), 7);
    QVERIFY(!f.w().depthButton(7)->isChecked());
}

void ModesTest::resetAnsweredNoChangesNothing() {
    for (bool viewMode : {false, true}) {
        WindowFixture f;
        MakeTwoSegments(f);
        if (viewMode) {
            f.click("SpeedButton6");
        }
        f.dialogs.yesNo.push_back(false);
        f.click("SBInit");
        QCOMPARE(f.dialogs.beeps, 1);
        QCOMPARE(f.dialogs.questions, QStringList{ResetQuestion});
        QCOMPARE(f.w().generator().GenNo, 2);
        if (viewMode) {
            ExpectViewMode(f, 6);
        } else {
            ExpectEditMode(f);
        }
    }
}

void ModesTest::resetAnsweredYesReturnsToEditMode() {
    WindowFixture f;
    MakeTwoSegments(f);
    f.click("SpeedButton9");
    Zoom(f);
    f.dialogs.yesNo.push_back(true);
    f.click("SBInit");
    QCOMPARE(f.dialogs.questions, QStringList{ResetQuestion});
    ExpectEditMode(f);
    ExpectResetView(f);
    QCOMPARE(f.w().generator().GenNo, 1);
    // The editor, hidden until now, is shown drawn: the one segment through the middle.
    QCOMPARE(f.editor()->picture().pixelColor(300, 416), QColor(0, 0, 255));
    QVERIFY(!f.w().depthButton(9)->isChecked());
    QCOMPARE(f.w().nowDepth(), 9);
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran1.3"));
}

void ModesTest::closingAsksOnlyForSeveralSegments() {
    {
        WindowFixture f;
        f.click("BBclose");
        QVERIFY(f.dialogs.questions.isEmpty());
        QCOMPARE(f.dialogs.beeps, 0);
        QVERIFY(!f.w().isVisible());
    }
    {
        WindowFixture f;
        MakeTwoSegments(f);
        f.dialogs.yesNo.push_back(false);
        f.click("BBclose");
        QCOMPARE(f.dialogs.questions, QStringList{CloseQuestion});
        QCOMPARE(f.dialogs.beeps, 1);
        QVERIFY(f.w().isVisible());
        // The window's own close request asks the same.
        f.dialogs.yesNo.push_back(true);
        QVERIFY(f.w().close());
        QCOMPARE(f.dialogs.questions.size(), 2);
        QVERIFY(!f.w().isVisible());
    }
}

void ModesTest::resizeInViewModeLosesTheZoom() {
    WindowFixture f;
    MakeTwoSegments(f);
    f.click("SpeedButton4");
    Zoom(f);
    f.w().resize(FormClientSize + QSize(100, 50));
    ExpectViewMode(f, 4);
    QCOMPARE(f.curve()->size(), QSize(730, 674));
    QCOMPARE(double(f.w().view().Scale), 365.0);
    QCOMPARE(f.w().view().Center, (TPoint{365, 449}));
    QCOMPARE(f.state.CurveLine->lastPOintNo, 16);
    QCOMPARE(f.w().view().MetaHeight, 7386); // 674 * 8000 / 730 = 7386.3
    QCOMPARE(f.curve()->picture().size(), QSize(730, 674));
    // The hidden editor has a new image of the new size, drawn when it is shown again (a resize
    // does not wait for it), after another zoom too: the first point's circle at the new reset
    // view's (182, 449) (182.5 rounded to even).
    QCOMPARE(f.editor()->picture().size(), QSize(730, 674));
    Zoom(f);
    f.click("SBEdit");
    ExpectEditMode(f);
    QCOMPARE(f.editor()->picture().pixelColor(182, 449 - 6), QColor(255, 0, 0));
    QCOMPARE(double(f.w().view().Scale), 365.0);
}

void ModesTest::resizeInEditModeRedrawsTheEditor() {
    WindowFixture f;
    ImageControl* old = f.editor();
    f.w().resize(FormClientSize + QSize(1, 1));
    ExpectEditMode(f);
    QVERIFY(f.editor() != old);
    QCOMPARE(f.editor()->size(), QSize(631, 625));
    // An odd width gives a half-integer scale.
    QCOMPARE(double(f.w().view().Scale), 315.5);
    QCOMPARE(f.w().view().Center, (TPoint{315, 416}));
    // The new editor image shows the generator: the blue segment through the middle.
    QCOMPARE(f.editor()->picture().pixelColor(300, 416), QColor(0, 0, 255));
    QCOMPARE(f.editor()->popupMenu(), nullptr);
}

void ModesTest::shrinkingToNothingKeepsRunning() {
    WindowFixture f;
    MakeTwoSegments(f);
    f.click("SpeedButton8");
    f.w().resize(QSize(100, 15));
    QCOMPARE(f.curve()->size(), QSize(0, 0));
    Zoom(f);
    f.click("SBEdit");
    f.hoverEditor(QPoint(0, 0));
    f.w().resize(FormClientSize);
    QCOMPARE(f.editor()->size(), QSize(630, 624));
    ExpectEditMode(f);
    ExpectResetView(f);
    QCOMPARE(f.editor()->picture().pixelColor(180, 394), QColor(0, 0, 255));
}

void ModesTest::depthFarBeyondCapacityStopsAtTheBuffer() {
    // A 20-segment document opened while depth 16 is chosen: every later rebuild at depth 16
    // stops as soon as the buffer is full.
    QTemporaryDir dir;
    const QString path = WriteTestDocument(dir, QStringLiteral("twenty.kvr"), TwentySegments());

    WindowFixture f;
    f.click("SpeedButton16");
    f.w().LoadFile(path);
    QVERIFY(!f.w().depthButton(16)->isEnabled());
    f.w().resize(FormClientSize + QSize(2, 2));
    QCOMPARE(f.state.CurveLine->lastPOintNo, 200000);
    QVERIFY(f.state.CurveLine->Perror);
    QTest::mouseClick(f.child<QCheckBox>("cboxWide"), Qt::LeftButton);
    QCOMPARE(f.state.CurveLine->lastPOintNo, 200000);
}

QTEST_MAIN(ModesTest)
#include "ModesTest.moc"
