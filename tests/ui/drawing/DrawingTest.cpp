// What the window shows of the default generator in an image area of 630 x 624 pixels:
// the points at pixels (158, 416) and (472, 416) with circles of radius 6, the blue segment
// drawn over the chord along y = 416, its arrowhead the triangle (472, 416), (436, 390),
// (442, 416), and the white grid of eighths of a unit.
#include "WindowFixture.h"

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

const QColor Background(255, 208, 176); // $00B0D0FF
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor White(255, 255, 255);

struct Probe {
    const char* what;
    QPoint at;
    QColor color;
};

// Pixels well inside the drawn shapes, clear of their anti-aliased edges and of the labels.
const Probe Probes[] = {
    {"background, top left", {20, 20}, Background},
    {"background, bottom right", {620, 610}, Background},
    {"segment", {300, 416}, Blue},
    {"arrowhead", {452, 409}, Blue},
    {"above the arrowhead", {452, 395}, Background},
    {"first circle, left", {152, 416}, Red},
    {"first circle, top", {158, 410}, Red},
    {"inside the first circle", {158, 413}, Background},
    {"last circle, top", {472, 410}, Red},
    {"last circle, bottom", {472, 422}, Red},
    {"last circle, right", {478, 416}, Red},
    {"inside the last circle, below", {472, 420}, Background},
    {"vertical grid line x = 1/8", {197, 300}, White},
    {"horizontal grid line y = 3/4", {300, 180}, White},
    {"left of the grid", {100, 300}, Background},
};

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT

private slots:
    void editorShowsTheDefaultGenerator();
    void windowShowsTheEditorInsideTheBevels();
    void markedPointIsARedDisc();
};

void DrawingTest::editorShowsTheDefaultGenerator() {
    WindowFixture f;
    QCOMPARE(f.editor()->size(), QSize(630, 624));
    const QImage& image = f.editor()->picture();
    QCOMPARE(image.size(), QSize(630, 624));
    for (const Probe& p : Probes) {
        QVERIFY2(image.pixelColor(p.at) == p.color,
                 qPrintable(QStringLiteral("%1 at (%2, %3): %4")
                                .arg(QLatin1String(p.what))
                                .arg(p.at.x())
                                .arg(p.at.y())
                                .arg(image.pixelColor(p.at).name())));
    }
}

void DrawingTest::windowShowsTheEditorInsideTheBevels() {
    WindowFixture f;
    const QImage window = f.w().grab().toImage();
    for (const Probe& p : Probes) {
        QCOMPARE(window.pixelColor(p.at + QPoint(8, 8)), p.color);
    }
    // The bevels around the image area are not the editor's background.
    QVERIFY(window.pixelColor(3, 300) != Background);
}

void DrawingTest::markedPointIsARedDisc() {
    WindowFixture f;
    f.hoverEditor(QPoint(158, 416));
    QVERIFY(f.w().nowMarkOn());
    QCOMPARE(f.editor()->picture().pixelColor(158, 413), Red);
    f.hoverEditor(QPoint(300, 100));
    QVERIFY(!f.w().nowMarkOn());
    QCOMPARE(f.editor()->picture().pixelColor(158, 413), Background);
}

QTEST_MAIN(DrawingTest)
#include "DrawingTest.moc"
