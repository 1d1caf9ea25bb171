// The editing gestures on the editor image, driven by real mouse events. The default
// generator in the reset view of the 630 x 624 image has its points at pixels (158, 416)
// and (472, 416); one world unit is 315 pixels and world (0.5, 0) is pixel (315, 416).
#include "DefaultEditorPoints.h"
#include "TestDocuments.h"
#include "WindowFixture.h"

#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// The world point under pixel (X, Y) in the reset view: 315 pixels per unit about (315, 416).
TPointE World(int X, int Y) {
    return PointE((X - 315) / 315.0L + 0.5L, -(Y - 416) / 315.0L);
}

bool Near(TPointE p, TPointE q) {
    return std::fabs(p.x - q.x) < 1e-15L && std::fabs(p.y - q.y) < 1e-15L;
}

#define QVERIFY_NEAR(p, q)                                                                         \
    QVERIFY2(Near(p, q), qPrintable(QStringLiteral("(%1, %2) vs (%3, %4)")                         \
                                        .arg(double(p.x), 0, 'g', 17)                              \
                                        .arg(double(p.y), 0, 'g', 17)                              \
                                        .arg(double(q.x), 0, 'g', 17)                              \
                                        .arg(double(q.y), 0, 'g', 17)))

} // namespace

class EditingTest : public QObject {
    Q_OBJECT

private slots:
    void hoverMarksAndAttachesMenus();
    void pressOnSegmentSplitsAndDragsTheNewPoint();
    void draggingTheFirstPointMovesEverything();
    void draggingTheLastPointTurnsAndScales();
    void draggingAnInteriorPointMovesItAlone();
    void lastPointOntoFirstPointIsRefused();
    void rightReleaseEndsADrag();
    void deleteMenuRemovesAnInteriorPoint();
    void endPointsOfferNoDeleteMenu();
    void ruleMenuTicksAndSetsTheRule();
    void ruleMenuTicksNothingForARuleOnlyADocumentCarries();
    void splitKeepsTheRuleOnBothHalves();
    void ruleMenuAfterADragChangesNothing();
    void twentySegmentsRefuseASplit();
    void depthButtonsFollowEdits();
};

void EditingTest::hoverMarksAndAttachesMenus() {
    WindowFixture f;
    f.hoverEditor(Middle);
    QCOMPARE(f.w().onLineNo(), 0);
    QCOMPARE(f.w().onPointNo(), -1);
    QVERIFY(f.w().nowMarkOn());
    QCOMPARE(f.editor()->popupMenu(), f.w().ruleMenu());
    // The mark is a thick red line over the segment, drawn over the blue one.
    QCOMPARE(f.editor()->picture().pixelColor(250, 417), QColor(255, 0, 0));

    f.hoverEditor(QPoint(315, 100));
    QCOMPARE(f.w().onLineNo(), -1);
    QVERIFY(!f.w().nowMarkOn());
    QCOMPARE(f.editor()->popupMenu(), nullptr);
    QCOMPARE(f.editor()->picture().pixelColor(250, 417), QColor(0, 0, 255));

    f.hoverEditor(First);
    QCOMPARE(f.w().onPointNo(), 0);
    QVERIFY(f.w().nowMarkOn());
    QCOMPARE(f.editor()->popupMenu(), nullptr);
}

void EditingTest::pressOnSegmentSplitsAndDragsTheNewPoint() {
    WindowFixture f;
    f.hoverEditor(Middle);
    QTest::mousePress(f.editor(), Qt::LeftButton, {}, Middle);
    QVERIFY(f.w().nowMouseDown());
    QCOMPARE(f.w().generator().GenNo, 2);
    QCOMPARE(f.w().onPointNo(), 1);
    QCOMPARE(f.w().onLineNo(), -1);
    // The new point lies exactly under the mouse.
    QVERIFY_NEAR(f.w().generator().GenPoints[1], PointE(0.5L, 0));

    QTest::mouseMove(f.editor(), QPoint(315, 258));
    QVERIFY_NEAR(f.w().generator().GenPoints[1], World(315, 258));
    QVERIFY_NEAR(f.w().generator().GenPoints[0], PointE(0, 0));
    QVERIFY_NEAR(f.w().generator().GenPoints[2], PointE(1, 0));
    QTest::mouseRelease(f.editor(), Qt::LeftButton, {}, QPoint(315, 258));
    QVERIFY(!f.w().nowMouseDown());

    // The normalized generator follows the redraw: (0.5, 158/315) on the unit chord.
    QVERIFY_NEAR(f.w().generator().UnitPoints[1], PointE(0.5L, 158 / 315.0L));
    // Moving on without a button only hovers again.
    QTest::mouseMove(f.editor(), QPoint(320, 250));
    QVERIFY_NEAR(f.w().generator().GenPoints[1], World(315, 258));
}

void EditingTest::draggingTheFirstPointMovesEverything() {
    WindowFixture f;
    f.dragEditor(Middle, QPoint(315, 258)); // two segments first
    const TPointE before1 = f.w().generator().GenPoints[1];
    const TPointE before2 = f.w().generator().GenPoints[2];
    const TPointE target = World(200, 300);
    f.dragEditor(First, QPoint(200, 300));
    const Generator& g = f.w().generator();
    QVERIFY_NEAR(g.GenPoints[0], target);
    QVERIFY_NEAR(g.GenPoints[1], PointE(before1.x + target.x, before1.y + target.y));
    QVERIFY_NEAR(g.GenPoints[2], PointE(before2.x + target.x, before2.y + target.y));
}

void EditingTest::draggingTheLastPointTurnsAndScales() {
    WindowFixture f;
    f.dragEditor(Middle, QPoint(315, 258)); // point 1 at (1/2, 158/315)
    // The last point onto world (1/2, 0): the generator shrinks to half about the first point.
    f.dragEditor(Last, Middle);
    const Generator& g = f.w().generator();
    QVERIFY_NEAR(g.GenPoints[0], PointE(0, 0));
    QVERIFY_NEAR(g.GenPoints[2], PointE(0.5L, 0));
    QVERIFY_NEAR(g.GenPoints[1], PointE(0.25L, 79 / 315.0L));
    // The last point straight above the first: a quarter turn to the left.
    f.hoverEditor(Middle);
    QCOMPARE(f.w().onPointNo(), 2);
    f.dragEditor(Middle, QPoint(158, 258));
    const TPointE tip = World(158, 258);
    const Generator& h = f.w().generator();
    QVERIFY_NEAR(h.GenPoints[2], tip);
    // Point 1 is (1/2, 158/315) on the chord from the first point to the tip.
    const TPointE d = PointE(tip.x, tip.y);
    QVERIFY_NEAR(h.GenPoints[1],
                 PointE(d.x * 0.5L - d.y * (158 / 315.0L), d.y * 0.5L + d.x * (158 / 315.0L)));
}

void EditingTest::draggingAnInteriorPointMovesItAlone() {
    WindowFixture f;
    f.dragEditor(Middle, QPoint(315, 258));
    f.dragEditor(QPoint(315, 258), QPoint(400, 500));
    const Generator& g = f.w().generator();
    QVERIFY_NEAR(g.GenPoints[1], World(400, 500));
    QVERIFY_NEAR(g.GenPoints[0], PointE(0, 0));
    QVERIFY_NEAR(g.GenPoints[2], PointE(1, 0));
}

void EditingTest::lastPointOntoFirstPointIsRefused() {
    WindowFixture f;
    // Put the first point on a pixel, then drag the last point onto that same pixel.
    f.dragEditor(First, QPoint(200, 300));
    const TPointE last = f.w().generator().GenPoints[1];
    QCOMPARE(f.w().generator().GenPoints[0].x, World(200, 300).x);
    f.hoverEditor(QPoint(514, 300));
    QCOMPARE(f.w().onPointNo(), 1);
    f.dragEditor(QPoint(514, 300), QPoint(200, 300));
    const Generator& g = f.w().generator();
    QVERIFY_NEAR(g.GenPoints[1], last);
    QVERIFY(std::isfinite(g.UnitPoints[1].x));
    QVERIFY_NEAR(g.UnitPoints[1], PointE(1, 0));
    // The editor goes on: a depth button still builds a curve.
    f.click("SpeedButton3");
    QVERIFY(f.w().picture() != nullptr);
}

void EditingTest::rightReleaseEndsADrag() {
    WindowFixture f;
    f.hoverEditor(First);
    QTest::mousePress(f.editor(), Qt::LeftButton, {}, First);
    QTest::mouseMove(f.editor(), QPoint(170, 420));
    QTest::mousePress(f.editor(), Qt::RightButton, {}, QPoint(170, 420));
    QVERIFY(f.w().nowMouseDown());
    QTest::mouseRelease(f.editor(), Qt::RightButton, {}, QPoint(170, 420));
    QVERIFY(!f.w().nowMouseDown());
    const TPointE after = f.w().generator().GenPoints[0];
    QTest::mouseMove(f.editor(), QPoint(250, 300));
    QVERIFY_NEAR(f.w().generator().GenPoints[0], after);
    QTest::mouseRelease(f.editor(), Qt::LeftButton, {}, QPoint(250, 300));
}

void EditingTest::deleteMenuRemovesAnInteriorPoint() {
    WindowFixture f;
    f.dragEditor(Middle, QPoint(315, 258));
    QMenu* menu = f.rightClickEditor(QPoint(315, 258));
    QCOMPARE(menu, f.w().pointMenu());
    // Deletion first, then the typed coordinates the point menu gained.
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("点の削除"));
    QCOMPARE(menu->actions().last()->text(), QStringLiteral("座標の入力"));
    f.choose(menu, "ImDeletePoint");
    const Generator& g = f.w().generator();
    QCOMPARE(g.GenNo, 1);
    QVERIFY_NEAR(g.GenPoints[1], PointE(1, 0));

    // The menu stays attached until the mouse moves; the index now names the last point,
    // which can't be deleted.
    QTest::mouseClick(f.editor(), Qt::RightButton, {}, QPoint(315, 258));
    auto* again = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QCOMPARE(again, f.w().pointMenu());
    f.choose(again, "ImDeletePoint");
    QCOMPARE(f.w().generator().GenNo, 1);
    QVERIFY_NEAR(f.w().generator().GenPoints[1], PointE(1, 0));
}

void EditingTest::endPointsOfferNoDeleteMenu() {
    WindowFixture f;
    for (QPoint p : {First, Last}) {
        QCOMPARE(f.rightClickEditor(p), nullptr);
    }
    f.dragEditor(Middle, QPoint(315, 258));
    for (QPoint p : {First, Last}) {
        QCOMPARE(f.rightClickEditor(p), nullptr);
    }
    QCOMPARE(f.w().generator().GenNo, 2);
}

void EditingTest::ruleMenuTicksAndSetsTheRule() {
    WindowFixture f;
    const struct {
        const char* item;
        TLineAttr rule; // (order, side)
    } table[] = {
        {"N4", {-1, +1}}, {"N2", {+1, -1}}, {"N5", {-1, -1}}, {"N3", {+1, 0}}, {"N1", {+1, +1}},
    };
    const char* ticked = "N1";
    for (const auto& row : table) {
        QMenu* menu = f.rightClickEditor(Middle);
        QCOMPARE(menu, f.w().ruleMenu());
        QAction* current = menu->findChild<QAction*>(QString::fromLatin1(ticked));
        QVERIFY(current->isChecked());
        f.choose(menu, row.item);
        QCOMPARE(f.w().generator().LineAttr[1], row.rule);
        ticked = row.item;
    }
    // Captions and order of the items.
    const QStringList captions{QStringLiteral("正順左"), QStringLiteral("正順右"),
                               QStringLiteral("逆順左"), QStringLiteral("逆順右"),
                               QStringLiteral("線分")};
    QStringList shown;
    for (QAction* a : f.w().ruleMenu()->actions()) {
        shown << a->text();
        QVERIFY(a->isCheckable());
        QVERIFY(!a->icon().isNull());
    }
    QCOMPARE(shown, captions);
}

void EditingTest::ruleMenuTicksNothingForARuleOnlyADocumentCarries() {
    WindowFixture f;
    QMenu* menu = f.rightClickEditor(Middle);
    QVERIFY(menu->findChild<QAction*>(QStringLiteral("N1"))->isChecked());
    menu->close();
    // The default segment with side 3: its copies are stretched sideways, a rule the menu has
    // no item for.
    QTemporaryDir dir;
    Generator stretched = DefaultGenerator();
    stretched.LineAttr[1] = MakeAttr(3, 1);
    const QString path = WriteTestDocument(dir, QStringLiteral("side3.kvr"), stretched);
    f.w().LoadFile(path);
    QCOMPARE(f.w().generator().LineAttr[1], (TLineAttr{1, 3}));
    menu = f.rightClickEditor(Middle);
    QCOMPARE(menu, f.w().ruleMenu());
    for (QAction* a : menu->actions()) {
        QVERIFY2(!a->isChecked(), qPrintable(a->objectName()));
    }
}

void EditingTest::splitKeepsTheRuleOnBothHalves() {
    WindowFixture f;
    f.choose(f.rightClickEditor(Middle), "N5"); // (-1, -1)
    f.dragEditor(Middle, QPoint(315, 258));
    const Generator& g = f.w().generator();
    QCOMPARE(g.GenNo, 2);
    QCOMPARE(g.LineAttr[1], (TLineAttr{-1, -1}));
    QCOMPARE(g.LineAttr[2], (TLineAttr{-1, -1}));
    QCOMPARE(g.LineAttr[3], (TLineAttr{+1, +1})); // the spare rule moved up
}

void EditingTest::ruleMenuAfterADragChangesNothing() {
    WindowFixture f;
    // A drag that began on a segment leaves the rule menu attached with no segment hovered.
    f.dragEditor(Middle, QPoint(315, 258));
    QCOMPARE(f.w().onLineNo(), -1);
    const Generator before = f.w().generator();
    QTest::mouseClick(f.editor(), Qt::RightButton, {}, QPoint(315, 258));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QCOMPARE(menu, f.w().ruleMenu());
    f.choose(menu, "N3");
    const Generator& g = f.w().generator();
    QCOMPARE(g.GenNo, before.GenNo);
    for (int k = 1; k <= 21; ++k) {
        QCOMPARE(g.LineAttr[k], before.LineAttr[k]);
    }
}

void EditingTest::twentySegmentsRefuseASplit() {
    QTemporaryDir dir;
    const QString path = WriteTestDocument(dir, QStringLiteral("twenty.kvr"), TwentySegments());

    WindowFixture f;
    f.w().LoadFile(path);
    QCOMPARE(f.w().generator().GenNo, 20);
    // Segment 0 runs from pixel (158, 416) to about (174, 385); hover its middle.
    TPoint s[21];
    for (int i = 0; i <= 1; ++i) {
        s[i] = WorldToScreen(f.w().view(), f.w().generator().GenPoints[i]);
    }
    const QPoint mid((s[0].X + s[1].X) / 2, (s[0].Y + s[1].Y) / 2);
    f.hoverEditor(mid);
    QCOMPARE(f.w().onLineNo(), 0);
    QTest::mousePress(f.editor(), Qt::LeftButton, {}, mid);
    QCOMPARE(f.w().generator().GenNo, 20);
    // The press drags the hovered segment's end point.
    QCOMPARE(f.w().onPointNo(), 1);
    QTest::mouseMove(f.editor(), QPoint(200, 200));
    QVERIFY_NEAR(f.w().generator().GenPoints[1], World(200, 200));
    QTest::mouseRelease(f.editor(), Qt::LeftButton, {}, QPoint(200, 200));
}

void EditingTest::depthButtonsFollowEdits() {
    WindowFixture f;
    const auto enabledDepths = [&] {
        QList<int> on;
        for (int d = 1; d <= 16; ++d) {
            if (f.w().depthButton(d)->isEnabled()) {
                on << d;
            }
        }
        return on;
    };
    QList<int> all;
    for (int d = 1; d <= 16; ++d) {
        all << d;
    }
    QCOMPARE(enabledDepths(), all);
    // Three replaced segments: 3^11 = 177147 fits, 3^12 = 531441 does not.
    f.dragEditor(Middle, QPoint(315, 258));
    f.hoverEditor(QPoint(394, 337));
    QCOMPARE(f.w().onLineNo(), 1);
    QTest::mouseClick(f.editor(), Qt::LeftButton, {}, QPoint(394, 337));
    QCOMPARE(f.w().generator().GenNo, 3);
    QCOMPARE(enabledDepths(), all.mid(0, 11));
    // One of them straight: 2^(d+1) - 1 segments, all sixteen depths fit again.
    f.choose(f.rightClickEditor(QPoint(236, 337)), "N3");
    QCOMPARE(f.w().generator().LineAttr[1].side, 0);
    QCOMPARE(enabledDepths(), all);
    // Deleting a point brings the count back down.
    f.choose(f.rightClickEditor(QPoint(394, 337)), "ImDeletePoint");
    QCOMPARE(f.w().generator().GenNo, 2);
    QCOMPARE(enabledDepths(), all);
}

QTEST_MAIN(EditingTest)
#include "EditingTest.moc"
