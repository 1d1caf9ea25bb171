// Snapping with Shift, typed coordinates, the dimension readout and the two hints found when
// the editor was tried as a new user would, driven by real mouse and key events. The default
// generator in the reset view of the 630 x 624 image has its points at pixels (158, 416) and
// (472, 416); one world unit is 315 pixels and world (0.5, 0) is pixel (315, 416).
#include "ColumnBand.h"
#include "CoordinateDialog.h"
#include "DefaultEditorPoints.h"
#include "TestDocuments.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>

#include <cmath>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// A drag whose moves and release hold Shift; the press holds it when pressShift is set.
void ShiftDrag(WindowFixture& f, QPoint from, QPoint to, bool pressShift = false) {
    f.hoverEditor(from);
    QTest::mousePress(f.editor(), Qt::LeftButton, pressShift ? Qt::ShiftModifier : Qt::NoModifier,
                      from);
    if (to != from) {
        QTest::mouseEvent(QTest::MouseMove, f.editor(), Qt::NoButton, Qt::ShiftModifier, to);
    }
    QTest::mouseRelease(f.editor(), Qt::LeftButton, Qt::ShiftModifier, to);
}

void ChooseLattice(WindowFixture& f, const QString& caption) {
    QComboBox* box = f.w().snapControl();
    const int index = box->findText(caption);
    QVERIFY2(index >= 0, qPrintable(caption));
    box->setCurrentIndex(index);
}

#define QCOMPARE_POINT(p, X, Y)                                                                    \
    do {                                                                                           \
        QVERIFY2((p).x == (X), qPrintable(QString::number(double((p).x), 'g', 21)));               \
        QVERIFY2((p).y == (Y), qPrintable(QString::number(double((p).y), 'g', 21)));               \
    } while (false)

// A double click as the platform delivers it: a click, then a second press with the double
// click, then the release.
void DoubleClick(WindowFixture& f, QPoint p) {
    f.hoverEditor(p);
    QTest::mouseClick(f.editor(), Qt::LeftButton, {}, p);
    QTest::mousePress(f.editor(), Qt::LeftButton, {}, p);
    QTest::mouseEvent(QTest::MouseDClick, f.editor(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(f.editor(), Qt::LeftButton, {}, p);
}

} // namespace

class SnappingTest : public QObject {
    Q_OBJECT

private slots:
    void shiftSnapsEveryKindOfDragToEighths();
    void withoutShiftNothingSnaps();
    void triangularSixthsMakeTheExactKochGenerator();
    void aChosenLatticeIsDrawnAndTheDefaultLooksAsBefore();
    void doubleClickTypesTheEndPointsAsADragWould();
    void typedCollapseOfTheChordIsRefused();
    void dialogRefusesABadExpression();
    void dimensionReadoutFollowsEdits();
    void refusedSplitSaysWhy();
    void ruleMenuChecksTheCurrentRule();
    void latticeControlIsBelowTheCreditsOutOfSightAtTheDesignsSize();
};

void SnappingTest::shiftSnapsEveryKindOfDragToEighths() {
    WindowFixture f;
    // A split with Shift held at the press puts the new point on a node too: world
    // (0.5159, 0) -> (1/2, 0); its drag to world (0.5794, 0.3683) -> (5/8, 3/8).
    ShiftDrag(f, QPoint(320, 416), QPoint(340, 300), true);
    QCOMPARE(f.w().generator().GenNo, 2);
    QCOMPARE_POINT(f.w().generator().GenPoints[1], 5.0L / 8, 3.0L / 8);

    // The first point to world (0.1349, 0.1143) -> (1/8, 1/8): everything moves by (1/8, 1/8).
    ShiftDrag(f, First, QPoint(200, 380));
    const Generator& g = f.w().generator();
    QCOMPARE_POINT(g.GenPoints[0], 1.0L / 8, 1.0L / 8);
    QCOMPARE_POINT(g.GenPoints[1], 6.0L / 8, 4.0L / 8);
    QCOMPARE_POINT(g.GenPoints[2], 9.0L / 8, 1.0L / 8);

    // The last point, now at pixel (512, 377), to world (1.2016, 0.5016) -> (10/8, 4/8).
    ShiftDrag(f, QPoint(512, 376), QPoint(536, 258));
    QCOMPARE_POINT(f.w().generator().GenPoints[2], 10.0L / 8, 4.0L / 8);
}

void SnappingTest::withoutShiftNothingSnaps() {
    WindowFixture f;
    f.dragEditor(QPoint(320, 416), QPoint(340, 300));
    const TPointE p = f.w().generator().GenPoints[1];
    QCOMPARE(p.x, (340 - 315) / 315.0L + 0.5L);
    QCOMPARE(p.y, -(300 - 416) / 315.0L);
}

void SnappingTest::triangularSixthsMakeTheExactKochGenerator() {
    WindowFixture f;
    ChooseLattice(f, QStringLiteral("三角格子 1/6"));
    QCOMPARE(f.w().snapLattice(), (SnapLattice{SnapLattice::Kind::Triangular, 6}));
    ShiftDrag(f, QPoint(262, 416), QPoint(262, 416), true); // world 0.3317 -> 4/12
    ShiftDrag(f, QPoint(367, 416), QPoint(367, 416), true); // world 0.6651 -> 8/12
    ShiftDrag(f, Middle, QPoint(315, 325), true);           // (0.5, 0.2889) -> row 2, column 6
    const Generator& g = f.w().generator();
    QCOMPARE(g.GenNo, 4);
    // The Koch generator, written out independently: (1/2, sqrt(3)/6) is the apex.
    QCOMPARE_POINT(g.GenPoints[0], 0.0L, 0.0L);
    QCOMPARE_POINT(g.GenPoints[1], 1.0L / 3, 0.0L);
    QCOMPARE_POINT(g.GenPoints[2], 0.5L, std::sqrt(3.0L) / 6);
    QCOMPARE_POINT(g.GenPoints[3], 2.0L / 3, 0.0L);
    QCOMPARE_POINT(g.GenPoints[4], 1.0L, 0.0L);
    // The same numbers as the apex typed in the coordinate dialog.
    CoordinateDialog typed;
    typed.xField()->setText(QStringLiteral("1/2"));
    typed.yField()->setText(QStringLiteral("sqrt(3)/6"));
    QCOMPARE_POINT(g.GenPoints[2], typed.point()->x, typed.point()->y);
    QCOMPARE(f.w().dimensionReadout()->text(), QStringLiteral("次元 1.2619"));
}

void SnappingTest::aChosenLatticeIsDrawnAndTheDefaultLooksAsBefore() {
    WindowFixture f;
    const QImage before = f.editor()->picture().copy();
    // World y = 0.6 is pixel row 227; x = 1/8 is column 197 (an eighth), x = 1/3 column 262/263.
    const QColor white(255, 255, 255);
    QCOMPARE(f.editor()->picture().pixelColor(197, 227), white);
    ChooseLattice(f, QStringLiteral("正方格子 1/3"));
    const QImage& thirds = f.editor()->picture();
    QVERIFY(thirds.pixelColor(197, 227) != white);
    QVERIFY(thirds.pixelColor(262, 227) == white || thirds.pixelColor(263, 227) == white);
    // Triangular: the row y = sqrt(3)/4 (n = 2, row 1) is pixel row 416 - 136.4 = 280.
    ChooseLattice(f, QStringLiteral("三角格子 1/2"));
    QVERIFY(f.editor()->picture().pixelColor(200, 279) == white ||
            f.editor()->picture().pixelColor(200, 280) == white);
    ChooseLattice(f, QStringLiteral("既定 (1/8)"));
    QCOMPARE(f.editor()->picture(), before);
}

void SnappingTest::doubleClickTypesTheEndPointsAsADragWould() {
    WindowFixture f;
    f.dragEditor(Middle, QPoint(315, 258)); // point 1 near (1/2, 1/2)
    const TPointE u = f.w().generator().UnitPoints[1];
    const TPointE p1 = f.w().generator().GenPoints[1];

    // The first point to (1, 1): everything moves by (1, 1).
    f.dialogs.coordinates.push_back(PointE(1, 1));
    DoubleClick(f, First);
    QCOMPARE(f.dialogs.coordinatePoints, QList<int>{0});
    QCOMPARE_POINT(f.dialogs.coordinatePresets[0], 0.0L, 0.0L);
    QCOMPARE_POINT(f.w().generator().GenPoints[0], 1.0L, 1.0L);
    QCOMPARE_POINT(f.w().generator().GenPoints[1], (p1.x + 1) - 0, (p1.y + 1) - 0);
    QCOMPARE_POINT(f.w().generator().GenPoints[2], 2.0L, 1.0L);
    QCOMPARE(f.w().undoStack()->count(), 2);

    // The last point (pixel (787, 101)) to (1, 2): the chord turns a quarter to the left
    // about (1, 1), so the unit point u goes to (1 - u.y, 1 + u.x).
    f.dialogs.coordinates.push_back(PointE(1, 2));
    DoubleClick(f, QPoint(787, 101));
    QCOMPARE(f.dialogs.coordinatePoints, (QList<int>{0, 2}));
    QCOMPARE_POINT(f.w().generator().GenPoints[2], 1.0L, 2.0L);
    QCOMPARE_POINT(f.w().generator().GenPoints[1], 1 - u.y, 1 + u.x);
    QCOMPARE(f.w().undoStack()->count(), 3);

    // A double click on empty space asks nothing.
    DoubleClick(f, QPoint(60, 60));
    QCOMPARE(f.dialogs.coordinatePoints.size(), 2);
    QCOMPARE(f.w().undoStack()->count(), 3);
}

void SnappingTest::typedCollapseOfTheChordIsRefused() {
    WindowFixture f;
    f.dialogs.coordinates.push_back(PointE(0, 0)); // the last point onto the first
    DoubleClick(f, Last);
    QCOMPARE_POINT(f.w().generator().GenPoints[1], 1.0L, 0.0L);
    QCOMPARE(f.w().undoStack()->count(), 0);
    QVERIFY(f.w().statusText().startsWith(QStringLiteral("  ")));
}

void SnappingTest::dialogRefusesABadExpression() {
    CoordinateDialog d;
    d.setPoint(PointE(1.0L / 3, -0.1L));
    // The preset reads back to the very same numbers.
    QCOMPARE_POINT(*d.point(), 1.0L / 3, -0.1L);
    QPushButton* ok = d.buttons()->button(QDialogButtonBox::Ok);
    QVERIFY(ok->isEnabled());

    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.xField()->selectAll();
    QTest::keyClicks(d.xField(), QStringLiteral("cos(60°) +"));
    QVERIFY(!ok->isEnabled());
    QCOMPARE(d.xReason()->text(), QStringLiteral("11文字目：数か式が必要です"));
    QVERIFY(d.yReason()->text().isEmpty());
    QVERIFY(!d.point());
    // Enter does not accept it either.
    QTest::keyClick(d.xField(), Qt::Key_Return);
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));

    QTest::keyClicks(d.xField(), QStringLiteral(" 1"));
    QVERIFY(ok->isEnabled());
    QVERIFY(d.xReason()->text().isEmpty());
    QVERIFY(std::fabs(d.point()->x - 1.5L) < 1e-18L);

    d.yField()->selectAll();
    QTest::keyClicks(d.yField(), QStringLiteral("foo"));
    QCOMPARE(d.yReason()->text(), QStringLiteral("1文字目：知らない名前です"));
    QVERIFY(!ok->isEnabled());
    d.yField()->setText(QStringLiteral("1/0"));
    QCOMPARE(d.yReason()->text(), QStringLiteral("値が有限になりません"));
    d.yField()->setText(QStringLiteral("1e4932*10"));
    QCOMPARE(d.yReason()->text(), QStringLiteral("値が有限になりません"));
    // As many parentheses as the field holds: refused where the nesting passes its limit,
    // long before the stack runs short.
    const int half = d.yField()->maxLength() / 2;
    d.yField()->setText(QString(half, u'(') + QString(half, u')'));
    QCOMPARE(d.yReason()->text(), QStringLiteral("257文字目：括弧や符号の入れ子が深すぎます"));
    QVERIFY(!ok->isEnabled());
    d.yField()->clear();
    QCOMPARE(d.yReason()->text(), QStringLiteral("式がありません"));
    QVERIFY(!ok->isEnabled());
}

void SnappingTest::dimensionReadoutFollowsEdits() {
    WindowFixture f;
    QLabel* readout = f.w().dimensionReadout();
    // Hidden until asked for, so that the status bar looks as it always did.
    QVERIFY(!readout->isVisible());
    f.w().showDimensionAction()->trigger();
    QVERIFY(readout->isVisible());
    // The unit segment replaced by itself never shrinks.
    QCOMPARE(readout->text(), QStringLiteral("次元 —"));
    QVERIFY(readout->toolTip().contains(QStringLiteral("弦より短くない")));
    QVERIFY(readout->toolTip().contains(QStringLiteral("ハウスドルフ次元")));
    // The dragon: (1/2, 1/2) typed for a split point.
    f.dragEditor(Middle, QPoint(315, 300));
    f.dialogs.coordinates.push_back(PointE(0.5L, 0.5L));
    f.choose(f.rightClickEditor(QPoint(315, 300)), "ImCoordinates");
    QCOMPARE(readout->text(), QStringLiteral("次元 2.0000"));
    QVERIFY(!readout->toolTip().contains(QStringLiteral("弦より短くない")));
    // Both segments straight: nothing is replaced.
    f.choose(f.rightClickEditor(QPoint(236, 337)), "N3");
    f.choose(f.rightClickEditor(QPoint(394, 337)), "N3");
    QCOMPARE(readout->text(), QStringLiteral("次元 1.0000"));
    // And undo follows as well.
    f.w().undoStack()->undo();
    f.w().undoStack()->undo();
    QCOMPARE(readout->text(), QStringLiteral("次元 2.0000"));
    // The status text keeps its place and its two blanks.
    f.hoverEditor(QPoint(60, 60));
    QVERIFY(f.w().statusText().startsWith(QStringLiteral("  ")));
}

void SnappingTest::refusedSplitSaysWhy() {
    QTemporaryDir dir;
    WindowFixture f;
    f.dialogs.openNames.push_back(
        WriteTestDocument(dir, QStringLiteral("twenty.kvr"), TwentySegments()));
    f.click("SBload");
    QCOMPARE(f.w().generator().GenNo, 20);
    // The first segment runs from (0, 0) to (1/20, 1/10): its middle is pixel (165, 400).
    f.hoverEditor(QPoint(165, 400));
    QCOMPARE(f.w().onLineNo(), 0);
    QTest::mousePress(f.editor(), Qt::LeftButton, {}, QPoint(165, 400));
    QCOMPARE(f.w().statusText(), QStringLiteral("  線分は20本までです"));
    QTest::mouseRelease(f.editor(), Qt::LeftButton, {}, QPoint(165, 400));
    QCOMPARE(f.w().generator().GenNo, 20);
}

void SnappingTest::ruleMenuChecksTheCurrentRule() {
    WindowFixture f;
    QMenu* menu = f.rightClickEditor(Middle);
    QVERIFY(menu != nullptr);
    QAction* checked = menu->actions().at(0); // N1, the default rule
    QVERIFY(checked->isChecked());
    QVERIFY(!checked->icon().isNull());
    // A tick at the right end of the checked item, none at the others'.
    const QImage shown = menu->grab().toImage();
    auto inkAtRightEnd = [&](QAction* a) {
        const QRect r = menu->actionGeometry(a);
        // Inside the item, clear of the menu's frame.
        const QColor back = shown.pixelColor(r.right() - 16, r.top() + 1);
        int ink = 0;
        for (int y = r.top() + 1; y <= r.bottom() - 1; ++y) {
            for (int x = r.right() - 16; x <= r.right() - 4; ++x) {
                if (shown.pixelColor(x, y) != back) {
                    ++ink;
                }
            }
        }
        return ink;
    };
    QVERIFY(inkAtRightEnd(checked) > 10);
    for (int i = 1; i < menu->actions().size(); ++i) {
        QCOMPARE(inkAtRightEnd(menu->actions().at(i)), 0);
    }
    menu->close();
}

void SnappingTest::latticeControlIsBelowTheCreditsOutOfSightAtTheDesignsSize() {
    {
        WindowFixture f; // 796 x 662: the credits panel ends above the band
        QComboBox* box = f.w().snapControl();
        QVERIFY(f.w().columnBand()->isAncestorOf(box));
        QCOMPARE(f.w().columnBand()->parentWidget()->objectName(), QStringLiteral("Panel4"));
        QVERIFY(box->visibleRegion().isEmpty());
        QVERIFY(f.child<QLabel>("lblSnap")->visibleRegion().isEmpty());
    }
    WindowFixture tall(QSize(FormClientSize.width(), 900));
    QVERIFY(!tall.w().snapControl()->visibleRegion().isEmpty());
    QCOMPARE(tall.w().snapControl()->currentText(), QStringLiteral("既定 (1/8)"));
}

QTEST_MAIN(SnappingTest)
#include "SnappingTest.moc"
