// The curve view seen through the window: zooming and re-centring with the mouse, the
// auto-size refusal, colours, pen width and the copy button. The image area is 630 x 624
// pixels; its middle is pixel (315, 312).
#include "WindowFixture.h"

#include "ColorSwatch.h"
#include "Colors.h"
#include "CurvePicture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>

#include <cmath>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

constexpr QPoint Clicked(100, 200);
const QString ZoomRefusal =
    QStringLiteral("［自動ｻｲｽﾞ調整］がチェックされているときはズームできません.");

bool SameWorld(TPointE a, TPointE b) {
    return a.x == b.x && a.y == b.y;
}

// Some pixel of the image has this colour.
bool Shows(const QImage& image, QColor color) {
    const QRgb wanted = color.rgb();
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xff000000u) == wanted) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class ViewTest : public QObject {
    Q_OBJECT

private slots:
    void leftClickZoomsInAboutTheClickedPoint();
    void rightClickZoomsBackOut();
    void recentringClicksKeepTheScale_data();
    void recentringClicksKeepTheScale();
    void shiftAndCtrlTogetherZoom();
    void releaseWithoutPressChangesNothing();
    void autoSizeRefusesToZoom();
    void autoSizeFitsTheCurve();
    void deepZoomKeepsRunning();
    void penWidthListSetsThePen();
    void swatchesChooseTheColours();
    void cancelledColourDialogKeepsTheColour();
    void copyButtonPutsThePictureOnTheClipboard();
    void viewModeShowsTheCurveInItsColours();
    void penSwatchMenuSetsTheColourAlongTheCurve();
    void pictureWithoutMemoryIsSaidNotACrash();
};

void ViewTest::leftClickZoomsInAboutTheClickedPoint() {
    WindowFixture f;
    f.click("SpeedButton10");
    const long double scale = f.w().view().Scale;
    QCOMPARE(double(scale), 315.0);
    const TPointE under = ScreenToWorld(f.w().view(), TPoint{Clicked.x(), Clicked.y()});
    QTest::mouseClick(f.curve(), Qt::LeftButton, {}, Clicked);
    QCOMPARE(f.w().view().Scale, scale * std::sqrt(2.0L));
    QVERIFY(SameWorld(ScreenToWorld(f.w().view(), TPoint{Clicked.x(), Clicked.y()}), under));
    QVERIFY(!f.w().nowMouseDown());
}

void ViewTest::rightClickZoomsBackOut() {
    WindowFixture f;
    f.click("SpeedButton10");
    const long double scale = f.w().view().Scale;
    QTest::mouseClick(f.curve(), Qt::LeftButton, {}, Clicked);
    QTest::mouseClick(f.curve(), Qt::RightButton, {}, Clicked);
    QVERIFY(std::fabs(f.w().view().Scale / scale - 1) < 1e-18L);
}

void ViewTest::recentringClicksKeepTheScale_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("shift left") << int(Qt::LeftButton) << int(Qt::ShiftModifier);
    QTest::newRow("shift right") << int(Qt::RightButton) << int(Qt::ShiftModifier);
    QTest::newRow("ctrl left") << int(Qt::LeftButton) << int(Qt::ControlModifier);
    QTest::newRow("ctrl right") << int(Qt::RightButton) << int(Qt::ControlModifier);
    QTest::newRow("middle") << int(Qt::MiddleButton) << 0;
    QTest::newRow("middle with shift and alt")
        << int(Qt::MiddleButton) << int(Qt::ShiftModifier | Qt::AltModifier);
}

void ViewTest::recentringClicksKeepTheScale() {
    QFETCH(int, button);
    QFETCH(int, modifiers);
    WindowFixture f;
    f.click("SpeedButton4");
    const long double scale = f.w().view().Scale;
    const TPointE under = ScreenToWorld(f.w().view(), TPoint{Clicked.x(), Clicked.y()});
    QTest::mouseClick(f.curve(), Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers),
                      Clicked);
    QCOMPARE(f.w().view().Scale, scale);
    QCOMPARE(f.w().view().Center, (TPoint{315, 312}));
    QVERIFY(SameWorld(ScreenToWorld(f.w().view(), TPoint{315, 312}), under));
}

void ViewTest::shiftAndCtrlTogetherZoom() {
    WindowFixture f;
    f.click("SpeedButton4");
    const long double scale = f.w().view().Scale;
    QTest::mouseClick(f.curve(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, Clicked);
    QCOMPARE(f.w().view().Scale, scale * std::sqrt(2.0L));
    QCOMPARE(f.w().view().Center, (TPoint{Clicked.x(), Clicked.y()}));
}

void ViewTest::releaseWithoutPressChangesNothing() {
    WindowFixture f;
    f.click("SpeedButton4");
    const ViewState before = f.w().view();
    QTest::mouseRelease(f.curve(), Qt::LeftButton, {}, Clicked);
    QCOMPARE(f.w().view().Scale, before.Scale);
    QCOMPARE(f.w().view().Center, before.Center);
}

void ViewTest::autoSizeRefusesToZoom() {
    WindowFixture f;
    f.click("SpeedButton4");
    QTest::mouseClick(f.child<QCheckBox>("cboxWide"), Qt::LeftButton);
    QVERIFY(f.child<QCheckBox>("cboxWide")->isChecked());
    const ViewState before = f.w().view();
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mouseClick(f.curve(), b, {}, Clicked);
    }
    QCOMPARE(f.dialogs.beeps, 2);
    QCOMPARE(f.dialogs.warnings, QStringList({ZoomRefusal, ZoomRefusal}));
    QVERIFY(!f.w().nowMouseDown());
    QCOMPARE(f.w().view().Scale, before.Scale);
    QCOMPARE(f.w().view().Center, before.Center);
}

void ViewTest::autoSizeFitsTheCurve() {
    WindowFixture f;
    f.click("SpeedButton1");
    // Unfitted, the unit chord runs from (2000, 5283) to (6000, 5283) in picture units.
    QCOMPARE(f.w().picture()->points(), (std::vector<QPoint>{{2000, 5283}, {6000, 5283}}));
    // Fitted, the flat curve keeps 0.95 of its length, centred: 0.95 * 2000 + 200 and
    // 0.95 * 6000 + 200, at half of the picture's 7924 units.
    QTest::mouseClick(f.child<QCheckBox>("cboxWide"), Qt::LeftButton);
    QCOMPARE(f.w().picture()->points(), (std::vector<QPoint>{{2100, 3962}, {5900, 3962}}));
    QCOMPARE(f.w().picture()->height(), 7924);
    // The click rebuilds in edit mode too.
    f.click("SBEdit");
    QTest::mouseClick(f.child<QCheckBox>("cboxWide"), Qt::LeftButton);
    QCOMPARE(f.w().picture()->points(), (std::vector<QPoint>{{2000, 5283}, {6000, 5283}}));
}

void ViewTest::deepZoomKeepsRunning() {
    WindowFixture f;
    f.click("SpeedButton8");
    for (int i = 0; i < 300; ++i) {
        QTest::mouseClick(f.curve(), Qt::LeftButton, {}, QPoint(315, 312));
    }
    QVERIFY(std::isfinite(f.w().view().Scale));
    QVERIFY(f.w().view().Scale > 315.0L * std::pow(2.0L, 149));
    QVERIFY(f.w().picture() != nullptr);
    for (int i = 0; i < 600; ++i) {
        QTest::mouseClick(f.curve(), Qt::RightButton, {}, QPoint(315, 312));
    }
    QVERIFY(f.w().view().Scale > 0);
    QVERIFY(f.w().picture() != nullptr);
}

void ViewTest::penWidthListSetsThePen() {
    WindowFixture f;
    f.click("SpeedButton4");
    QCOMPARE(f.w().picture()->penWidth(), 20);
    auto* box = f.child<QComboBox>("cboxPenWidth");
    QApplication::setActiveWindow(&f.w());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 3);
    QCOMPARE(f.w().picture()->penWidth(), 30);
    // The list gives up the focus when the picture is rendered.
    QVERIFY(f.w().focusWidget() != box);
    box->setCurrentIndex(0);
    QCOMPARE(f.w().picture()->penWidth(), 0);
}

void ViewTest::swatchesChooseTheColours() {
    WindowFixture f;
    f.click("SpeedButton4");
    auto* shapeB = f.child<ColorSwatch>("shapeB");
    auto* shapeP = f.child<ColorSwatch>("ShapeP");
    f.dialogs.colors.push_back(QColor(10, 20, 30));
    QTest::mouseClick(shapeB, Qt::LeftButton);
    QCOMPARE(f.dialogs.colorPresets.last(), QColor(255, 208, 176));
    QCOMPARE(f.w().backgroundColor(), 0x001E140Au);
    QCOMPARE(shapeB->fillColor(), QColor(10, 20, 30));
    QCOMPARE(shapeB->outlineColor(), QColor(Qt::black));
    QCOMPARE(f.w().picture()->bgColor(), 0x001E140Au);

    // A release over the pen swatch (on top of the background swatch) asks for the pen.
    f.dialogs.colors.push_back(QColor(0, 128, 255));
    QTest::mouseClick(shapeP, Qt::RightButton);
    QCOMPARE(f.dialogs.colorPresets.last(), QColor(160, 0, 0));
    QCOMPARE(f.w().penColor(), 0x00FF8000u);
    QCOMPARE(shapeP->fillColor(), QColor(0, 128, 255));
    QCOMPARE(shapeP->outlineColor(), QColor(0, 128, 255));
    QCOMPARE(f.w().picture()->PenColor(), 0x00FF8000u);
    QCOMPARE(f.w().backgroundColor(), 0x001E140Au);

    // The reset brings the defaults back.
    f.click("SBInit");
    QCOMPARE(f.w().backgroundColor(), 11587839u);
    QCOMPARE(f.w().penColor(), 160u);
    QCOMPARE(shapeP->fillColor(), QColor(160, 0, 0));
    QCOMPARE(shapeB->fillColor(), QColor(255, 208, 176));
}

void ViewTest::cancelledColourDialogKeepsTheColour() {
    WindowFixture f;
    f.click("SpeedButton4");
    QTest::mouseClick(f.child<ColorSwatch>("shapeB"), Qt::LeftButton);
    QTest::mouseClick(f.child<ColorSwatch>("ShapeP"), Qt::LeftButton);
    QCOMPARE(f.dialogs.colorPresets.size(), 2);
    QCOMPARE(f.w().backgroundColor(), 11587839u);
    QCOMPARE(f.w().penColor(), 160u);
    QCOMPARE(f.w().picture()->bgColor(), 11587839u);
}

void ViewTest::copyButtonPutsThePictureOnTheClipboard() {
    WindowFixture f;
    f.click("SpeedButton6");
    QGuiApplication::clipboard()->clear();
    f.click("SpeedButton17");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    // The vector picture in the formats other programs paste, and the image as shown.
    for (const char* format : {"image/svg+xml", "image/emf", "image/x-emf"}) {
        QVERIFY2(data->hasFormat(QLatin1String(format)), format);
        QVERIFY(!data->data(QLatin1String(format)).isEmpty());
    }
    QVERIFY(data->hasImage());
    const QImage copied = qvariant_cast<QImage>(data->imageData());
    QCOMPARE(copied.size(), QSize(630, 624));
    // The picture last shown, with the colours chosen since.
    f.dialogs.colors.push_back(QColor(0, 255, 0));
    QTest::mouseClick(f.child<ColorSwatch>("ShapeP"), Qt::LeftButton);
    f.click("SpeedButton17");
    const QByteArray svg = QGuiApplication::clipboard()->mimeData()->data("image/svg+xml");
    QVERIFY(svg.contains("#00ff00"));
}

void ViewTest::viewModeShowsTheCurveInItsColours() {
    WindowFixture f;
    f.click("SpeedButton4");
    // The widest pen, so that whole pixels take the pen's colour.
    f.child<QComboBox>("cboxPenWidth")->setCurrentIndex(10);
    const QImage shown = f.curve()->grab().toImage();
    QCOMPARE(shown.pixelColor(5, 5), QColor(255, 208, 176));
    QVERIFY(Shows(shown, QColor(160, 0, 0)));
    // The window shows the curve image where the editor was.
    const QImage window = f.w().grab().toImage();
    QCOMPARE(window.pixelColor(8 + 5, 8 + 5), QColor(255, 208, 176));
    QCOMPARE(window.pixelColor(8 + 315, 8 + 416), shown.pixelColor(315, 416));
}

QTEST_MAIN(ViewTest)
#include "ViewTest.moc"

// Shift with the right button on the line colour swatch opens its menu: "終点の色…" asks for
// the end colour and the line runs from the pen colour to it; "色の変化なし" gives the line its
// one colour back, pixel for pixel. The swatch shows the end colour only meanwhile.
void ViewTest::penSwatchMenuSetsTheColourAlongTheCurve() {
    WindowFixture f;
    f.click("SpeedButton8");
    const QImage plain = f.curve()->grab().toImage();
    auto* shapeP = f.child<ColorSwatch>("ShapeP");
    const QImage plainSwatch = shapeP->grab().toImage();
    QVERIFY(!f.w().penEndColor());

    auto* menu = f.w().findChild<QMenu*>("PenColorMenu");
    QVERIFY(menu != nullptr);
    QTest::mouseClick(shapeP, Qt::RightButton, Qt::ShiftModifier);
    QVERIFY(menu->isVisible());
    QVERIFY2(f.dialogs.colorPresets.isEmpty(), "the menu, not the dialog");
    f.dialogs.colors.push_back(QColor(0, 0, 255));
    auto* endColour = f.w().findChild<QAction*>("ImPenEndColor");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(endColour).center());
    QCOMPARE(f.dialogs.colorPresets.last(), QColor(160, 0, 0));
    QCOMPARE(f.w().penEndColor().value_or(0), 0x00FF0000u);
    QVERIFY(f.w().picture()->hasGradient());
    // The default generator's one segment has its middle halfway: red 160 / 2 = 80, blue
    // 255 / 2 = 127.5, rounded to the even 128.
    QCOMPARE(f.w().picture()->polylineColor(0), 0x00800050u);
    QCOMPARE(shapeP->secondFillColor().value_or(QColor()), QColor(0, 0, 255));
    QVERIFY(f.curve()->grab().toImage() != plain);

    // A plain right click still asks for the line colour.
    f.dialogs.colors.push_back(QColor(160, 0, 0));
    QTest::mouseClick(shapeP, Qt::RightButton);
    QCOMPARE(f.dialogs.colorPresets.size(), 2);
    QVERIFY(!menu->isVisible());

    QTest::mouseClick(shapeP, Qt::RightButton, Qt::ControlModifier);
    QVERIFY(menu->isVisible());
    auto* noGradient = f.w().findChild<QAction*>("ImNoGradient");
    QVERIFY(!noGradient->isChecked());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(noGradient).center());
    QVERIFY(!f.w().penEndColor());
    QVERIFY(!f.w().picture()->hasGradient());
    QCOMPARE(f.curve()->grab().toImage(), plain);
    QCOMPARE(shapeP->grab().toImage(), plainSwatch);
}

// An image the memory could not hold is a null image (what QImage gives when its allocation
// fails): rendering into it says so and leaves no picture; the window goes on, and the copy
// button does nothing.
void ViewTest::pictureWithoutMemoryIsSaidNotACrash() {
    WindowFixture f;
    f.click("SpeedButton4");
    QVERIFY(f.w().picture() != nullptr);
    f.curve()->picture() = QImage();
    f.child<QComboBox>("cboxPenWidth")->setCurrentIndex(3);
    QCOMPARE(f.dialogs.warnings,
             QStringList({QStringLiteral("メモリが足りないため，曲線を描けません.")}));
    QVERIFY(f.w().picture() == nullptr);
    f.click("SpeedButton17");
    f.click("SpeedButton5");
    QCOMPARE(f.dialogs.warnings.size(), 2);
}
