// Detail mode seen through the window: off by default and then without effect; ticked, the
// curve is expanded for the view and re-expanded by zoom clicks and resizes; a generator
// without a provable bound is drawn at its depth with a note, and a curve that fills the view is
// drawn coarser with a note.
#include "ColumnBand.h"
#include "WindowFixture.h"

#include "CurvePicture.h"
#include "ImageControl.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QStatusBar>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// Points of the picture inside it, where they show.
int PointsInside(const CurvePicture& picture) {
    int n = 0;
    for (const QPoint& p : picture.points()) {
        n += p.x() >= 0 && p.x() <= picture.width() && p.y() >= 0 && p.y() <= picture.height();
    }
    return n;
}

} // namespace

class DetailTest : public QObject {
    Q_OBJECT

private slots:
    void offByDefaultInTheColumnsBand();
    void tickedExpandsForTheViewAndZoomsReExpand();
    void unboundedGeneratorKeepsItsDepthWithANote();
    void fillingCurveIsDrawnCoarserWithANote();
    void coarsePictureIsMadeSharpInTheBackground();
};

void DetailTest::offByDefaultInTheColumnsBand() {
    WindowFixture f;
    auto* box = f.child<QCheckBox>("cboxDetail");
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(), QStringLiteral("細部を展開"));
    QVERIFY(!box->isChecked());
    // In the column's band below the credits, after the figure's controls.
    QVERIFY(f.w().columnBand()->isAncestorOf(box));
    QCOMPARE(f.w().columnBand()->parentWidget()->objectName(), QStringLiteral("Panel4"));
    QVERIFY(box->y() > f.w().previousDepthBox()->y());
    QVERIFY(!f.child<QLabel>("lblDetailNote")->isVisible());
    // Unticked, the depth-1 picture is the generator itself, as always.
    f.click("SpeedButton1");
    QCOMPARE(f.w().picture()->points(), (std::vector<QPoint>{{2000, 5283}, {6000, 5283}}));
}

void DetailTest::tickedExpandsForTheViewAndZoomsReExpand() {
    WindowFixture f;
    f.w().LoadFile(QStringLiteral(KELVORAN_EXAMPLES_DIR "/koch.kvr"));
    f.click("SpeedButton2");
    f.click("SpeedButton4"); // view mode: the curve image is shown
    const int fixed = PointsInside(*f.w().picture());
    f.click("cboxDetail");
    const int detailed = PointsInside(*f.w().picture());
    QVERIFY2(detailed > 10 * fixed, qPrintable(QString::number(detailed)));
    // Sixteen zoom clicks beside the vertex (1/3, 0), half a pixel from it at first, magnify
    // 256 times with the vertex still in the image: the fixed curve is a few straight lines
    // there, the detail curve has the curve's texture down to the pixel.
    for (int i = 0; i < 16; ++i) {
        QTest::mouseClick(f.curve(), Qt::LeftButton, {}, QPoint(263, 416));
    }
    QVERIFY2(PointsInside(*f.w().picture()) > 200,
             qPrintable(QString::number(PointsInside(*f.w().picture()))));
    QVERIFY(!f.child<QLabel>("lblDetailNote")->isVisible());
    // Unticked again: the fixed-depth curve through the same view.
    f.click("cboxDetail");
    QVERIFY(PointsInside(*f.w().picture()) < 10);
}

void DetailTest::unboundedGeneratorKeepsItsDepthWithANote() {
    WindowFixture f;
    f.click("SpeedButton3");
    f.click("cboxDetail");
    // The default generator is one segment as long as its chord: no bound.
    QCOMPARE(f.w().picture()->points(), (std::vector<QPoint>{{2000, 5283}, {6000, 5283}}));
    QVERIFY(!f.child<QLabel>("lblDetailNote")->isHidden());
    QCOMPARE(f.child<QLabel>("lblDetailNote")->text(),
             QStringLiteral("この図形は段数どおりに描きます"));
    QCOMPARE(f.w().statusText(), QStringLiteral("この図形は段数どおりに描きます"));
}

void DetailTest::fillingCurveIsDrawnCoarserWithANote() {
    WindowFixture f;
    f.w().LoadFile(QStringLiteral(KELVORAN_EXAMPLES_DIR "/peano.kvr"));
    f.click("SpeedButton2");
    f.click("SpeedButton4");
    f.click("cboxDetail");
    // Down to half a pixel, the Peano curve would take millions of points to fill its square.
    const int points = PointsInside(*f.w().picture());
    QVERIFY2(points > 1000, qPrintable(QString::number(points)));
    QVERIFY2(points < 60000, qPrintable(QString::number(points)));
    QVERIFY(!f.child<QLabel>("lblDetailNote")->isHidden());
    QCOMPARE(f.child<QLabel>("lblDetailNote")->text(),
             QStringLiteral("描く量の上限のため粗く描きます"));
    QCOMPARE(f.w().statusText(), QStringLiteral("描く量の上限のため粗く描きます"));
}

void DetailTest::coarsePictureIsMadeSharpInTheBackground() {
    WindowFixture f;
    f.w().LoadFile(QStringLiteral(KELVORAN_EXAMPLES_DIR "/peano.kvr"));
    f.click("SpeedButton2");
    f.click("SpeedButton4");
    f.click("cboxDetail");
    auto* note = f.child<QLabel>("lblDetailNote");
    QVERIFY(!note->isHidden());
    const QImage budgeted = f.w().curveImage()->picture().copy();
    const std::vector<QPoint> budgetedPoints = f.w().picture()->points();
    // Without another event from the user, the sharp picture replaces the budgeted one and the
    // note goes; the vector picture for the clipboard stays the budgeted one.
    QTRY_VERIFY_WITH_TIMEOUT(note->isHidden(), 120000);
    QVERIFY(f.w().curveImage()->picture() != budgeted);
    QCOMPARE(f.w().picture()->points(), budgetedPoints);
    // A zoom click (out, about the centre) shows its own budgeted picture at once, and is
    // refined in turn.
    QTest::mouseClick(f.curve(), Qt::RightButton, {}, f.curve()->rect().center());
    QVERIFY(!note->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(note->isHidden(), 120000);
    // Unticked, nothing is refined: the fixed-depth picture stays as drawn.
    f.click("cboxDetail");
    const QImage fixed = f.w().curveImage()->picture().copy();
    QTest::qWait(200);
    QCOMPARE(f.w().curveImage()->picture(), fixed);
}

QTEST_MAIN(DetailTest)
#include "DetailTest.moc"
