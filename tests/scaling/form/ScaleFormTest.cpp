/*
 * Tests ScaleForm, which walks a window's named child widgets and scales their geometry, fixed
 * sizes and own fonts by CtrlScale and their button glyphs by GlyphScale. It also tests
 * ScaleButtonGlyph, the glyph and glyph-count helpers, GlyphIcon and InitScale. Each slot sets the
 * shared factors with UseFactors, builds a TestForm or a lone button, runs the call under test and
 * compares the result with values multiplied out and rounded half to even. cleanup resets the
 * factors after every slot. ScaleForm's second argument multiplies only widths and left edges.
 */
#include "ScaleForm.h"
#include "ButtonGlyph.h"
#include "GlyphIcon.h"
#include "InitScale.h"
#include "ScaleButtonGlyph.h"
#include "ScaleKeys.h"
#include "ScaleState.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace kelvoran;

// A panel of the program's own kind, recognised by its class info.
class TestPanel : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("kelvoranControlKind", "panel")
public:
    using QWidget::QWidget;
};

// Any other widget of our own: its font is not one the scaling touches.
class TestShape : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

namespace {

// The test glyphs put this colour at their bottom-left pixel, the pixel GlyphIcon treats as the
// transparent colour.
constexpr QRgb magenta = 0xffff00ff;

// Sizes are set in pixels so that the pixelSize after scaling can be compared directly with factor
// times size, rounded.
QFont PixelFont(int pixels, bool bold = false) {
    QFont f;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The parent owns the new widget. The name matters because ScaleForm leaves unnamed widgets where
// they are, and the geometry is given for scale 1.
template <class W> W* Make(QWidget* parent, const char* name, QRect geometry) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// Dark blue with one white row at h / 2 and magenta in the bottom-left corner. The white row lets
// a test check that ordinary pixels survive, and the magenta lets it check that the transparent
// colour turns white.
QImage Glyph(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 160));
    for (int x = 0; x < w; ++x) {
        image.setPixel(x, h / 2, qRgb(255, 255, 255));
    }
    image.setPixel(0, h - 1, magenta);
    return image;
}

// A small window laid out like the program's: named controls at pixel positions for scale 1,
// fonts in pixels, one column placed by a layout, and a few widgets the scaling must leave.
struct TestForm {
    // Every other widget has this window as an ancestor, so destroying it at the end of a test
    // deletes them all.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QFrame* panel1;
    QToolButton* speedButton8;
    QToolButton* sbEdit;
    QLabel* label2;
    QWidget* panel3;
    QToolButton* sbSave;
    QToolButton* sbLoad;
    QToolButton* speedButton17;
    QCheckBox* cboxWide;
    QLabel* lblToday;
    TestPanel* panel4;
    QLabel* lblIam;
    TestShape* shape;
    QScrollArea* scrollBox;
    QWidget* column;
    QWidget* fixedColumn;
    QWidget* unnamed;
    QMenu* menu;

    TestForm() {
        QWidget* w = window.get();
        w->setObjectName(QStringLiteral("Mainform"));
        w->resize(796, 662);
        w->setFont(PixelFont(15));
        panel1 = Make<QFrame>(w, "Panel1", QRect(646, 0, 146, 265));
        label2 = Make<QLabel>(panel1, "Label2", QRect(16, 12, 89, 17));
        label2->setFont(PixelFont(17));
        speedButton8 = Make<QToolButton>(panel1, "SpeedButton8", QRect(18, 50, 42, 20));
        speedButton8->setFont(PixelFont(15, true));
        sbEdit = Make<QToolButton>(panel1, "SBEdit", QRect(18, 220, 83, 35));
        // At GlyphScale 1.125 this 41 x 19 glyph becomes 46 x 21 (46.125 and 21.375).
        SetButtonGlyph(sbEdit, Glyph(41, 19));
        panel3 = Make<QWidget>(w, "Panel3", QRect(646, 362, 146, 98));
        // sbSave, sbLoad and SpeedButton17 are the three buttons that the glyph test scales a
        // second time.
        sbSave = Make<QToolButton>(panel3, "SBSave", QRect(50, 16, 29, 29));
        SetButtonGlyph(sbSave, Glyph(15, 15));
        sbLoad = Make<QToolButton>(panel3, "SBload", QRect(11, 16, 29, 29));
        SetButtonGlyph(sbLoad, Glyph(19, 15));
        speedButton17 = Make<QToolButton>(panel3, "SpeedButton17", QRect(90, 16, 29, 29));
        SetButtonGlyph(speedButton17, Glyph(21, 21));
        cboxWide = Make<QCheckBox>(panel3, "cboxWide", QRect(18, 70, 103, 17));
        // 13 x 1.1875 = 15.4375, so the checkbox font stays at 15 even though it is scaled.
        cboxWide->setFont(PixelFont(13));
        // Has no font of its own, so after scaling it shows the window's 18.
        lblToday = Make<QLabel>(panel3, "lblToday", QRect(18, 155, 55, 17));
        // TestPanel carries the panel class info, so its own bold font is scaled and lblIam
        // inherits that scaled font.
        panel4 = Make<TestPanel>(w, "Panel4", QRect(646, 460, 146, 176));
        panel4->setFont(PixelFont(15, true));
        lblIam = Make<QLabel>(panel4, "lblIam", QRect(12, 135, 121, 17));
        // TestShape has no class info, so its font stays unscaled while its geometry is still
        // scaled.
        shape = Make<TestShape>(w, "shapeB", QRect(18, 28, 39, 33));
        shape->setFont(PixelFont(15));
        scrollBox = Make<QScrollArea>(w, "ScrollBox1", QRect(300, 300, 150, 100));
        scrollBox->setFont(PixelFont(15));
        column = Make<QWidget>(w, "Column", QRect(0, 400, 400, 100));
        auto* layout = new QHBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        fixedColumn = Make<QWidget>(column, "FixedColumn", QRect(0, 0, 150, 100));
        // setFixedWidth sets both the minimum and the maximum width. Only these two are scaled;
        // the height limits keep Qt's defaults.
        fixedColumn->setFixedWidth(150);
        layout->addWidget(fixedColumn);
        // Left with an empty rect because the layout gives it the rest of the column.
        layout->addWidget(Make<QWidget>(column, "Rest", QRect()));
        // Has no object name, so scaling must leave its geometry as set.
        unnamed = new QWidget(w);
        unnamed->setGeometry(10, 10, 40, 20);
        // A popup menu is a window of its own, and its geometry must stay unscaled.
        menu = new QMenu(w);
        menu->setObjectName(QStringLiteral("PopupMenu1"));
        menu->setGeometry(5, 5, 100, 50);
    }
};

// The glyph factor comes first here, the reverse of Use in the value tests.
void UseFactors(long double glyph, long double ctrl) {
    ScaleFactors f;
    f.GlyphScale = glyph;
    f.CtrlScale = ctrl;
    SetScaleFactors(f);
}

// Masks off the alpha byte so that only the RGB value is compared.
bool IsWhite(QRgb p) {
    return (p & 0xffffff) == 0xffffff;
}

} // namespace

class ScaleFormTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each slot, so factors set in one test never reach the next.
    void cleanup() { SetScaleFactors(ScaleFactors{}); }

    void scalesTheFormAt120ppi() {
        UseFactors(1.125L, 1.1875L);
        TestForm form;
        ScaleForm(form.window.get(), 1);

        // 796 x 1.1875 = 945.25 and 662 x 1.1875 = 786.125, both rounded down.
        QCOMPARE(form.window->size(), QSize(945, 786));
        // 18 -> 21.375, 50 -> 59.375, 42 -> 49.875 and 20 -> 23.75, all at CtrlScale.
        QCOMPARE(form.speedButton8->geometry(), QRect(21, 59, 50, 24));
        QCOMPARE(form.panel1->geometry(), QRect(767, 0, 173, 315)); // 767.1, 173.4, 314.7
        QCOMPARE(form.label2->geometry(), QRect(19, 14, 106, 20));  // 19, 14.25, 105.7, 20.2

        // Fonts of their own; those without follow their parent.
        QCOMPARE(form.window->font().pixelSize(), 18);
        // Fonts take CtrlScale: 17 x 1.1875 = 20.1875 -> 20, and the window's 15 gives 17.8125 ->
        // 18.
        QCOMPARE(form.label2->font().pixelSize(), 20);
        QCOMPARE(form.speedButton8->font().pixelSize(), 18);
        QVERIFY(form.speedButton8->font().bold());
        QCOMPARE(form.cboxWide->font().pixelSize(), 15);
        QCOMPARE(form.lblToday->font().pixelSize(), 18);
        QCOMPARE(form.panel4->font().pixelSize(), 18);
        QVERIFY(form.panel4->font().bold());
        QCOMPARE(form.lblIam->font().pixelSize(), 18);
        QVERIFY(form.lblIam->font().bold());
        // Kinds whose own font stays.
        QCOMPARE(form.shape->font().pixelSize(), 15);
        QCOMPARE(form.scrollBox->font().pixelSize(), 15);
        // 18, 28, 39 and 33 become 21.375, 33.25, 46.3125 and 39.1875.
        QCOMPARE(form.shape->geometry(), QRect(21, 33, 46, 39));

        // A layout places the column, but its fixed width is scaled: 150 -> 178.125.
        QCOMPARE(form.fixedColumn->minimumWidth(), 178);
        QCOMPARE(form.fixedColumn->maximumWidth(), 178);
        // The minimum and maximum heights are checked to show that a fixed width leaves them
        // unscaled.
        QCOMPARE(form.fixedColumn->minimumHeight(), 0);
        QCOMPARE(form.fixedColumn->maximumHeight(), QWIDGETSIZE_MAX);
        // 400 x 1.1875 = 475 and 100 x 1.1875 = 118.75 -> 119.
        QCOMPARE(form.column->geometry(), QRect(0, 475, 475, 119));

        // Left alone: helpers without a name and separate windows.
        QCOMPARE(form.unnamed->geometry(), QRect(10, 10, 40, 20));
        QCOMPARE(form.menu->geometry(), QRect(5, 5, 100, 50));
    }

    // A main window places its central widget and status bar itself: their geometry is left
    // to it, the status bar's own font is scaled.
    void mainWindowPartsArePlacedByTheirLayout() {
        UseFactors(1.125L, 1.1875L);
        QMainWindow window;
        window.resize(796, 662);
        auto* central = new QWidget(&window);
        central->setObjectName(QStringLiteral("centralWidget"));
        window.setCentralWidget(central);
        // Set after setCentralWidget so that the test can see ScaleForm keep exactly these
        // numbers.
        central->setGeometry(1, 2, 100, 30);
        auto* status = new QStatusBar(&window);
        status->setObjectName(QStringLiteral("StatusBar1"));
        status->setFont(PixelFont(15));
        window.setStatusBar(status);
        status->setGeometry(3, 4, 200, 22);
        ScaleForm(&window, 1);
        QCOMPARE(central->geometry(), QRect(1, 2, 100, 30));
        QCOMPARE(status->geometry(), QRect(3, 4, 200, 22));
        // 15 x 1.1875 = 17.8125 -> 18.
        QCOMPARE(status->font().pixelSize(), 18);
        QCOMPARE(window.size(), QSize(945, 786));
    }

    void widthsAndLeftEdgesTakeTheHorizontalFactor() {
        UseFactors(1.125L, 1.1875L);
        TestForm form;
        // With 2, horizontal values are multiplied by 2 x CtrlScale while vertical values use
        // CtrlScale alone.
        ScaleForm(form.window.get(), 2);
        // 42 x 2 x 1.1875 = 99.75, 18 x 2 x 1.1875 = 42.75; heights and tops as before.
        QCOMPARE(form.speedButton8->geometry(), QRect(43, 59, 100, 24));
        // 796 x 2 x 1.1875 = 1890.5, a tie that goes to the even 1890.
        QCOMPARE(form.window->size(), QSize(1890, 786));
        QCOMPARE(form.fixedColumn->maximumWidth(), 356); // 356.25
        // Fonts ignore the horizontal factor.
        QCOMPARE(form.window->font().pixelSize(), 18);
    }

    void glyphsGrowOnceAndTheThreeCommandButtonsTwice() {
        UseFactors(1.125L, 1.1875L);
        TestForm form;
        ScaleForm(form.window.get(), 1);
        // One pass at GlyphScale 1.125: 15 -> 16.875 -> 17, 19 -> 21.375 -> 21, 21 -> 23.625 ->
        // 24.
        QCOMPARE(ButtonGlyph(form.sbSave).size(), QSize(17, 17));
        QCOMPARE(ButtonGlyph(form.sbLoad).size(), QSize(21, 17));
        QCOMPARE(ButtonGlyph(form.speedButton17).size(), QSize(24, 24));
        QCOMPARE(ButtonGlyph(form.sbEdit).size(), QSize(46, 21));

        // A second pass scales the already scaled glyph again: 17 -> 19.125 -> 19, 21 -> 23.625 ->
        // 24, 24 -> 27.
        ScaleButtonGlyph(form.speedButton17);
        ScaleButtonGlyph(form.sbLoad);
        ScaleButtonGlyph(form.sbSave);
        QCOMPARE(ButtonGlyph(form.sbSave).size(), QSize(19, 19));
        QCOMPARE(ButtonGlyph(form.sbLoad).size(), QSize(24, 19));
        QCOMPARE(ButtonGlyph(form.speedButton17).size(), QSize(27, 27));
        QCOMPARE(ButtonGlyph(form.sbEdit).size(), QSize(46, 21));

        // The icon size follows the scaled glyph.
        QCOMPARE(form.sbSave->iconSize(), QSize(19, 19));
        QCOMPARE(form.sbEdit->iconSize(), QSize(46, 21));
        const QImage glyph = ButtonGlyph(form.sbEdit);
        // The magenta corner was resampled to white.
        QVERIFY(IsWhite(glyph.pixel(0, glyph.height() - 1)));
        // The count was never set on sbEdit, and it still reads 1 after scaling.
        QCOMPARE(ButtonGlyphCount(form.sbEdit), 1);
    }

    void scaleOneChangesNothing() {
        TestForm form;
        // No factors are set here, so the defaults from cleanup apply, and every value, the glyph
        // included, must come back unchanged.
        const QImage glyph = ButtonGlyph(form.sbEdit);
        ScaleForm(form.window.get(), 1);
        ScaleButtonGlyph(form.sbSave);
        QCOMPARE(form.window->size(), QSize(796, 662));
        QCOMPARE(form.speedButton8->geometry(), QRect(18, 50, 42, 20));
        QCOMPARE(form.panel1->geometry(), QRect(646, 0, 146, 265));
        QCOMPARE(form.label2->font().pixelSize(), 17);
        QCOMPARE(form.window->font().pixelSize(), 15);
        QCOMPARE(form.fixedColumn->maximumWidth(), 150);
        QCOMPARE(ButtonGlyph(form.sbEdit), glyph);
        QCOMPARE(ButtonGlyph(form.sbSave).size(), QSize(15, 15));
        // At these factors even the transparent magenta pixel is kept.
        QCOMPARE(ButtonGlyph(form.sbSave).pixel(0, 14), magenta);
    }

    // The test is on CtrlScale: where GlyphScale is still 1 the glyph keeps its size and its
    // pixels, but its transparent colour becomes white.
    void ctrlScaleAboveOneWithGlyphScaleOne() {
        UseFactors(1, 1.0625L);
        QToolButton button;
        const QImage glyph = Glyph(15, 15);
        SetButtonGlyph(&button, glyph);
        ScaleButtonGlyph(&button);
        const QImage scaled = ButtonGlyph(&button);
        QCOMPARE(scaled.size(), QSize(15, 15));
        QVERIFY(IsWhite(scaled.pixel(0, 14)));
        // Pixel (3, 3) lies in the blue fill and (3, 7) in the white row at h / 2 = 7.
        QCOMPARE(scaled.pixel(3, 3), glyph.pixel(3, 3));
        QCOMPARE(scaled.pixel(3, 7), glyph.pixel(3, 7));
    }

    void ctrlScaleOneLeavesGlyphs() {
        // GlyphScale is above 1 but CtrlScale is 1, and the glyph is left exactly as it was.
        UseFactors(1.125L, 1);
        QToolButton button;
        const QImage glyph = Glyph(15, 15);
        SetButtonGlyph(&button, glyph);
        ScaleButtonGlyph(&button);
        QCOMPARE(ButtonGlyph(&button), glyph);
    }

    void buttonWithoutGlyphStaysWithout() {
        UseFactors(1.125L, 1.1875L);
        QToolButton button;
        ScaleButtonGlyph(&button);
        // Scaling a button that has no glyph must not give it one.
        QVERIFY(ButtonGlyph(&button).isNull());
        QVERIFY(button.icon().isNull());
    }

    void glyphCountIsKept() {
        UseFactors(1.125L, 1.1875L);
        QToolButton button;
        SetButtonGlyph(&button, Glyph(30, 15));
        // With a count of 2, the 30 x 15 glyph holds two 15 x 15 images side by side, so the icon
        // size is the width divided by the count.
        SetButtonGlyphCount(&button, 2);
        QCOMPARE(button.iconSize(), QSize(15, 15));
        ScaleButtonGlyph(&button);
        QCOMPARE(ButtonGlyphCount(&button), 2);
        // The icon width 17 is the scaled width 34 divided by the count 2.
        QCOMPARE(ButtonGlyph(&button).size(), QSize(34, 17)); // 33.75, 16.875
        QCOMPARE(button.iconSize(), QSize(17, 17));
    }

    void glyphCountOutsideOneToFourIsARangeError() {
        UseFactors(1.125L, 1.1875L);
        QToolButton button;
        SetButtonGlyph(&button, Glyph(15, 15));
        // Only counts from 1 to 4 are accepted.
        QVERIFY_THROWS_EXCEPTION(std::range_error, SetButtonGlyphCount(&button, 0));
        QVERIFY_THROWS_EXCEPTION(std::range_error, SetButtonGlyphCount(&button, 5));
        // Setting the property directly skips SetButtonGlyphCount's check. The throw that follows
        // shows that ScaleButtonGlyph reads this property and checks it again.
        button.setProperty("kelvoranGlyphCount", 5);
        QVERIFY_THROWS_EXCEPTION(std::range_error, ScaleButtonGlyph(&button));
    }

    void scaledValueOutOfRangeIsARangeError() {
        UseFactors(1.125L, 1.1875L);
        TestForm form;
        // 796 x 1e9 x 1.1875 is far beyond the int range.
        QVERIFY_THROWS_EXCEPTION(std::range_error, ScaleForm(form.window.get(), 1e9f));
    }

    void glyphIconMakesTheBottomLeftColourTransparent() {
        QImage glyph(4, 2, QImage::Format_RGB32);
        glyph.fill(qRgb(0, 0, 255));
        glyph.setPixel(0, 1, magenta);
        // A second magenta pixel away from the corner also becomes fully transparent, so every
        // pixel of the bottom-left colour is affected.
        glyph.setPixel(3, 0, magenta);
        glyph.setPixel(2, 0, qRgb(255, 255, 255));
        const QImage image = GlyphIcon(glyph).pixmap(QSize(4, 2)).toImage();
        QCOMPARE(image.size(), QSize(4, 2));
        QCOMPARE(qAlpha(image.pixel(0, 1)), 0);
        QCOMPARE(qAlpha(image.pixel(3, 0)), 0);
        QCOMPARE(image.pixel(2, 0), qRgba(255, 255, 255, 255));
        QCOMPARE(image.pixel(1, 1), qRgba(0, 0, 255, 255));
        // A null image gives a null icon.
        QVERIFY(GlyphIcon(QImage()).isNull());
    }

    void glyphIconSplitsTheImages() {
        QImage glyph(4, 2, QImage::Format_RGB32);
        glyph.fill(qRgb(0, 0, 255));
        glyph.setPixel(2, 0, qRgb(0, 255, 0));
        glyph.setPixel(3, 1, qRgb(0, 255, 0));
        glyph.setPixel(0, 1, magenta);
        // A count of 2 splits the 4 x 2 glyph into two 2 x 2 images: columns 0 and 1 give the
        // Normal pixmap and columns 2 and 3 the Disabled one. The green pixels at (2, 0) and (3,
        // 1) therefore land at (0, 0) and (1, 1) of the Disabled image.
        const QIcon icon = GlyphIcon(glyph, 2);
        const QImage normal = icon.pixmap(QSize(2, 2), QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(QSize(2, 2), QIcon::Disabled).toImage();
        QCOMPARE(normal.size(), QSize(2, 2));
        QCOMPARE(qAlpha(normal.pixel(0, 1)), 0);
        QCOMPARE(normal.pixel(1, 0), qRgba(0, 0, 255, 255));
        QCOMPARE(disabled.pixel(0, 0), qRgba(0, 255, 0, 255));
        QCOMPARE(disabled.pixel(1, 1), qRgba(0, 255, 0, 255));
    }

    // Only the X server's keyboard overrides the scale; offscreen there is none.
    void noKeyboardOverrideOffX11() {
        // Run offscreen, no Alt key and no digit key are reported.
        const ScaleKeys keys = ReadScaleKeys();
        QVERIFY(!keys.altDown);
        QVERIFY(!keys.highestDigit);
        QWidget window;
        InitScale(&window);
        // The factors must equal what ComputeScale gives for the screen's logical DPI with false
        // and empty keys, so nothing overrides the DPI result.
        const ScaleFactors expected =
            ComputeScale(window.screen()->logicalDotsPerInch(), false, {});
        QCOMPARE(CtrlScale(), expected.CtrlScale);
        QCOMPARE(GlyphScale(), expected.GlyphScale);
    }
};

// QTEST_MAIN supplies main. The moc include is needed because this .cpp declares Q_OBJECT classes.
QTEST_MAIN(ScaleFormTest)
#include "ScaleFormTest.moc"
