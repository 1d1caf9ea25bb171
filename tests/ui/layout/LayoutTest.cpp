// The window as it starts: its size, controls, hints in the status bar and cursors.
#include "CursorTable.h"
#include "TestDocuments.h"
#include "WindowFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// Expected status tip of the editor image; tests compare it to the status bar text with two
// leading blanks, and to the editor's own statusTip.
const QString EditorHint = QStringLiteral(
    "点のドラッグ：移動，点の右クリック：削除，線分の左クリック：分割，線分の右クリック：属性変更");
// Expected status tip of the curve image, which only shows in view mode.
const QString CurveHint =
    QStringLiteral("左クリック：拡大，右クリック：縮小，Shift+クリック：中央へ移動");

// Converts the cursor's pixmap to ARGB32 so it has the same pixel format as ResourceImage, and the
// two QImages can be compared with ==.
QImage CursorImage(const QCursor& c) {
    return c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}
// How many pixels of the picture have exactly the colour c.
int CountPixels(const QImage& picture, QRgb c) {
    // Masking with 0xFFFFFF on both sides compares only red, green and blue. For example, a pixel
    // 0xFF0000FF and qRgb(0, 0, 255) both reduce to 0x0000FF and count.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison adds 1 when true and 0 when false.
            count += (image.pixel(x, y) & 0xFFFFFFu) == (c & 0xFFFFFFu);
        }
    }
    return count;
}

// How many pixels of the picture are brighter than c in each of red, green and blue.
int CountBrighter(const QImage& picture, QRgb c) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // All three channels must be strictly brighter. With c = (200, 200, 200), a white
            // pixel counts, but (255, 255, 200) does not, because its blue only equals c's.
            count += qRed(p) > qRed(c) && qGreen(p) > qGreen(c) && qBlue(p) > qBlue(c);
        }
    }
    return count;
}

// Takes a Qt resource path such as ":/cursors/CRMOVE.png". A path that loads nothing gives a null
// image, and the comparison with a real cursor then fails.
QImage ResourceImage(const char* path) {
    return QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void startsAsTallAsTheWorkAreaWithAWideImagePanel();
    void startsInEditModeWithTheDefaults();
    void controlsStandWhereTheFormPutsThem();
    void penWidthListOffersZeroToTen();
    void depthButtonsCarryTheirNumberAndHint();
    void disabledDepthButtonsAreGreyed();
    void hintsReachTheStatusBarWithTwoBlanks();
    void editorHintSurvivesAResize();
    void emptyPanelAreaShowsTwoBlanks();
    void imagesHaveNoTooltips();
    void cursorsFollowWhatIsUnderTheMouse();
    void missingCursorResourceGivesTheArrow();
};

// Builds the window directly from its state, fake dialogs and ClassicWindow, then checks the size
// it starts with against the primary screen's available area.
void LayoutTest::startsAsTallAsTheWorkAreaWithAWideImagePanel() {
    Main state;
    FakeDialogs dialogs;
    TMainform w(state, dialogs, ClassicWindow());
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    // frameGeometry includes the title bar and borders, so the whole window spans the work area's
    // height.
    QCOMPARE(w.frameGeometry().height(), avail.height());
    const QWidget* panel = w.findChild<QWidget*>(QStringLiteral("ImagePanel"));
    // The image panel ends 1.2 times as wide as high, to within the rounding.
    QVERIFY(std::abs(panel->width() - panel->height() * 1.2) <= 0.5);
    // 22 is the status bar's height and 150 the side column's width, as in
    // controlsStandWhereTheFormPutsThem.
    QCOMPARE(panel->height(), w.height() - 22);
    QCOMPARE(panel->width(), w.width() - 150);
    // The images fill the panel inside its two 4-pixel bevels.
    QCOMPARE(w.editorImage()->geometry(), panel->rect().adjusted(8, 8, -8, -8));
    QCOMPARE(w.curveImage()->geometry(), panel->rect().adjusted(8, 8, -8, -8));
}

void LayoutTest::startsInEditModeWithTheDefaults() {
    WindowFixture f;
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran1.3"));
    QCOMPARE(f.w().nowDepth(), 0);
    QVERIFY(f.w().nowEdit());
    QVERIFY(!f.w().nowMouseDown());
    QVERIFY(f.editor()->isVisible());
    QVERIFY(!f.curve()->isVisible());
    QCOMPARE(f.w().generator().GenNo, 1);
    QCOMPARE(f.w().backgroundColor(), 11587839u);
    QCOMPARE(f.w().penColor(), 160u);
    QVERIFY(f.w().fileName().isEmpty());
    // The hit range is twice the mark radius.
    QCOMPARE(f.state.MarkRadius, 6);
    QCOMPARE(f.state.HitRange, 12);

    // Exactly one button of the mode group is down, the edit button; a depth button
    // releases it.
    const auto countDown = [&] {
        // Counts every checked, checkable tool button in the window, not only those of one group,
        // so a second button left down anywhere would show.
        int down = 0;
        for (auto* b : f.w().findChildren<QToolButton*>()) {
            if (b->isCheckable() && b->isChecked()) {
                ++down;
            }
        }
        return down;
    };
    QCOMPARE(countDown(), 1);
    QVERIFY(f.child("SBEdit")->isChecked());
    // A depth button switches to view mode. The count stays 1 because the depth button takes over
    // from the edit button.
    f.click("SpeedButton3");
    QCOMPARE(countDown(), 1);
    QVERIFY(!f.child("SBEdit")->isChecked());
    QVERIFY(f.child("SpeedButton3")->isChecked());

    // The credits.
    QCOMPARE(f.child<QLabel>("lblMyname")->text(), QStringLiteral("Kelvoran"));
    QCOMPARE(f.child<QLabel>("lblToday")->text(), QStringLiteral("Apr.2025"));
    QCOMPARE(f.child<QLabel>("Label4")->text(), QStringLiteral("ver 1.3"));
    QVERIFY(!f.child<QLabel>("lblIam")->text().isEmpty());
}

void LayoutTest::controlsStandWhereTheFormPutsThem() {
    WindowFixture f;
    // 630 x 624 is the 646 x 640 image panel less 8 pixels on each side.
    QCOMPARE(f.editor()->size(), QSize(630, 624));
    QCOMPARE(f.child<QWidget>("ImagePanel")->geometry(), QRect(0, 0, 646, 640));
    QCOMPARE(f.child<QWidget>("ScrollBox1")->geometry(), QRect(646, 0, 150, 640));
    // 796 is the image panel's 646 plus the side column's 150. The status bar starts right below
    // both at y = 640.
    QCOMPARE(f.child<QStatusBar>("StatusBar1")->geometry(), QRect(0, 640, 796, 22));
    // The scroll area's viewport is 4 narrower than its 150-pixel frame, and the panels below are
    // exactly that 146 wide.
    QCOMPARE(f.child<QScrollArea>("ScrollBox1")->viewport()->width(), 146);

    const struct {
        const char* name;
        QRect geometry;
    } table[] = {
        {"Panel1", QRect(0, 0, 146, 265)},        {"Panel2", QRect(0, 265, 146, 97)},
        {"Panel3", QRect(0, 362, 146, 98)},       {"Panel4", QRect(0, 460, 146, 176)},
        {"SpeedButton1", QRect(18, 190, 42, 20)}, {"SpeedButton8", QRect(18, 50, 42, 20)},
        {"SpeedButton9", QRect(60, 178, 42, 20)}, {"SpeedButton16", QRect(60, 38, 42, 20)},
        {"SBEdit", QRect(18, 220, 83, 35)},       {"shapeB", QRect(18, 28, 39, 33)},
        {"ShapeP", QRect(26, 36, 23, 17)},        {"cboxPenWidth", QRect(66, 28, 53, 23)},
        {"SBload", QRect(11, 16, 29, 29)},        {"SBSave", QRect(50, 16, 29, 29)},
        {"SpeedButton17", QRect(90, 16, 29, 29)}, {"SBInit", QRect(10, 59, 57, 27)},
        {"BBclose", QRect(68, 59, 55, 27)},       {"Image1", QRect(18, 53, 94, 65)},
        {"Image2", QRect(108, 102, 28, 31)},
    };
    for (const auto& row : table) {
        QCOMPARE(f.child<QWidget>(row.name)->geometry(), row.geometry);
    }
    QCOMPARE(f.child("SBEdit")->text(), QStringLiteral("編集"));
    QVERIFY(f.child("SBEdit")->font().underline());
    QCOMPARE(f.child("BBclose")->text(), QStringLiteral("終\u3000了"));
    QCOMPARE(f.child("SBInit")->text(), QStringLiteral("初期化"));
    QCOMPARE(f.child<QCheckBox>("cboxWide")->text(), QStringLiteral("自動ｻｲｽﾞ調整"));
    QVERIFY(!f.child<QCheckBox>("cboxWide")->isChecked());
    QCOMPARE(f.child("SpeedButton7")->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(f.child("SpeedButton7")->font().pixelSize(), 15);
    QVERIFY(f.child("SpeedButton7")->font().bold());
    QCOMPARE(f.child<QLabel>("Label2")->font().pixelSize(), 17);
    QCOMPARE(f.w().font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
}

void LayoutTest::penWidthListOffersZeroToTen() {
    WindowFixture f;
    auto* box = f.child<QComboBox>("cboxPenWidth");
    // Eleven entries, "0" through "10", each holding its own number.
    QCOMPARE(box->count(), 11);
    for (int i = 0; i <= 10; ++i) {
        QCOMPARE(box->itemText(i), QString::number(i));
    }
    // Index 2, so the list starts on the entry "2".
    QCOMPARE(box->currentIndex(), 2);
    QVERIFY(!box->isEditable());
}

void LayoutTest::depthButtonsCarryTheirNumberAndHint() {
    WindowFixture f;
    // depthButton(n) must map depth n to the button named SpeedButton n, whose Tag property
    // carries n. The status tip repeats the tooltip so that the hint also reaches the status bar.
    for (int n = 1; n <= 16; ++n) {
        QToolButton* b = f.w().depthButton(n);
        QCOMPARE(b->objectName(), QStringLiteral("SpeedButton%1").arg(n));
        QCOMPARE(b->text(), QString::number(n));
        QCOMPARE(b->property("Tag").toInt(), n);
        QCOMPARE(b->toolTip(), QStringLiteral("%1重に繰り返し").arg(n));
        QCOMPARE(b->statusTip(), b->toolTip());
        QVERIFY(b->isEnabled());
    }
}

void LayoutTest::disabledDepthButtonsAreGreyed() {
    // Twenty segments: depths 1 to 4 fit the buffer (20^4 = 160000 segments), 5 to 16 do not.
    QTemporaryDir dir;
    WindowFixture f;
    // Loading the document re-enables or disables each depth button for the new segment count.
    // Depth 5 would need 20^5 = 3200000 segments.
    f.w().LoadFile(WriteTestDocument(dir, QStringLiteral("twenty.kvr"), TwentySegments()));
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb grey = qRgb(128, 128, 128);
    for (int n = 1; n <= 16; ++n) {
        QToolButton* b = f.w().depthButton(n);
        QCOMPARE(b->isEnabled(), n <= 4);
        // grab renders the button as it is now drawn, so the test checks its colours and not just
        // its enabled flag.
        const QImage look = b->grab().toImage();
        if (n <= 4) {
            // The message names the depth that failed.
            QVERIFY2(CountPixels(look, blue) > 0, qPrintable(QString::number(n)));
            QCOMPARE(CountPixels(look, grey), 0);
        } else {
            // Grey text etched in white (brighter than the face), the way the classic platform
            // shows a disabled button.
            QVERIFY2(CountPixels(look, blue) == 0, qPrintable(QString::number(n)));
            QVERIFY2(CountPixels(look, grey) > 0, qPrintable(QString::number(n)));
            // The top-left pixel is taken as the button face; any pixel brighter than it in every
            // channel is the etching.
            QVERIFY2(CountBrighter(look, look.pixel(0, 0)) > 0, qPrintable(QString::number(n)));
        }
    }

    // An enabled button looks exactly like a button made the way the form made them before
    // disabled buttons were greyed: the same font, and its blue for every state.
    QToolButton* one = f.w().depthButton(1);
    // Made as a sibling at the same place, so it gets the same parent style, before only the text
    // colours are set to blue.
    QToolButton reference(one->parentWidget());
    reference.setGeometry(one->geometry());
    reference.setFont(one->font());
    QPalette palette = reference.palette();
    palette.setColor(QPalette::ButtonText, QColor(blue));
    palette.setColor(QPalette::WindowText, QColor(blue));
    palette.setColor(QPalette::Text, QColor(blue));
    reference.setPalette(palette);
    reference.setText(one->text());
    reference.setCheckable(true);
    reference.setAutoRaise(true);
    reference.setFocusPolicy(Qt::NoFocus);
    reference.show();
    // Requires a pixel-for-pixel identical rendering.
    QCOMPARE(reference.grab().toImage(), one->grab().toImage());
}

void LayoutTest::hintsReachTheStatusBarWithTwoBlanks() {
    WindowFixture f;
    const struct {
        const char* name;
        QString hint;
    } table[] = {
        {"SpeedButton5", QStringLiteral("5重に繰り返し")},
        {"SBEdit", QStringLiteral("編集")},
        {"SBSave", QStringLiteral("データの記録")},
        {"SBload", QStringLiteral("データの読み出し")},
        {"SpeedButton17", QStringLiteral("画像のコピー")},
        {"lblMyname", QStringLiteral("画像のコピー")},
        {"Label4", QStringLiteral("画像のコピー")},
        {"Img1", EditorHint},
    };
    // Each target is hovered at its centre. The status bar must show two blanks followed by the
    // hint. The two labels share the copy button's hint.
    for (const auto& row : table) {
        QWidget* target = f.child<QWidget>(row.name);
        WindowFixture::hover(target, target->rect().center());
        QCOMPARE(f.w().statusText(), QStringLiteral("  ") + row.hint);
        // Img1 is left out of the tooltip check because the images carry no tooltip, as
        // imagesHaveNoTooltips checks.
        if (QString::fromLatin1(row.name) != QLatin1String("Img1")) {
            QCOMPARE(target->toolTip(), row.hint);
        }
    }
    // The curve image's hint, in view mode.
    f.click("SpeedButton2");
    WindowFixture::hover(f.curve(), QPoint(100, 100));
    QCOMPARE(f.w().statusText(), QStringLiteral("  ") + CurveHint);
}

void LayoutTest::editorHintSurvivesAResize() {
    WindowFixture f;
    // The pointer itself, so that the window finds the new image under it.
    QCursor::setPos(f.editor()->mapToGlobal(QPoint(40, 40)));
    // QTRY_COMPARE retries until the pointer move, delivered through the event loop, has set the
    // hint.
    QTRY_COMPARE(f.w().statusText(), QStringLiteral("  ") + EditorHint);
    // 20 more width and 10 more height give the new 650 x 634 editor checked next.
    f.w().resize(FormClientSize + QSize(20, 10));
    QCOMPARE(f.editor()->size(), QSize(650, 634));
    // No further mouse move happens, so the resize itself must bring the hint back for the new
    // image.
    QCOMPARE(f.w().statusText(), QStringLiteral("  ") + EditorHint);
}

void LayoutTest::emptyPanelAreaShowsTwoBlanks() {
    WindowFixture f;
    QWidget* save = f.child<QWidget>("SBSave");
    WindowFixture::hover(save, save->rect().center());
    QCOMPARE(f.w().statusText(), QStringLiteral("  データの記録"));
    QWidget* panel = f.child<QWidget>("Panel3");
    // (130, 50) in Panel3 is a spot with no control. The status text drops to the two blanks
    // instead of keeping the save button's hint.
    WindowFixture::hover(panel, QPoint(130, 50));
    QCOMPARE(f.w().statusText(), QStringLiteral("  "));
}

void LayoutTest::imagesHaveNoTooltips() {
    WindowFixture f;
    QVERIFY(f.editor()->toolTip().isEmpty());
    QVERIFY(f.curve()->toolTip().isEmpty());
    QCOMPARE(f.editor()->statusTip(), EditorHint);
    QCOMPARE(f.curve()->statusTip(), CurveHint);
}

void LayoutTest::cursorsFollowWhatIsUnderTheMouse() {
    WindowFixture f;
    // Default generator in the reset view: points at (158, 416) and (472, 416).
    const struct {
        QPoint at;
        const char* resource; // nullptr: the standard arrow
        QPoint hotSpot;
    } table[] = {
        {QPoint(158, 416), ":/cursors/CRMOVE.png", QPoint(15, 15)},
        {QPoint(472, 416), ":/cursors/CRROT.png", QPoint(15, 15)},
        {QPoint(315, 416), ":/cursors/CURSOR1.png", QPoint(0, 0)},
        {QPoint(315, 100), nullptr, QPoint()},
    };
    for (const auto& row : table) {
        // The middle two rows lie halfway between the points, (158 + 472) / 2 = 315: one on the
        // segment, one far above it.
        f.hoverEditor(row.at);
        const QCursor c = f.editor()->cursor();
        if (row.resource == nullptr) {
            QCOMPARE(c.shape(), Qt::ArrowCursor);
        } else {
            // Cursors made from a pixmap report BitmapCursor, so both the image and the hot spot
            // are checked.
            QCOMPARE(c.shape(), Qt::BitmapCursor);
            QCOMPARE(CursorImage(c), ResourceImage(row.resource));
            QCOMPARE(c.hotSpot(), row.hotSpot);
        }
    }
    // SpeedButton1 enters view mode, and the curve image has its own cursor.
    f.click("SpeedButton1");
    WindowFixture::hover(f.curve(), QPoint(50, 60));
    QCOMPARE(CursorImage(f.curve()->cursor()), ResourceImage(":/cursors/CURSOR3.png"));
}

void LayoutTest::missingCursorResourceGivesTheArrow() {
    CursorTable table;
    // Loading a name that resolves unloads slot 2. Loading one that does not leaves the slot
    // unloaded instead of keeping the earlier cursor, and Cursor(2) then falls back to the arrow.
    table.Load(2, QStringLiteral("CURSOR1"));
    QVERIFY(table.IsLoaded(2));
    table.Load(2, QStringLiteral("NOSUCHCURSOR"));
    QVERIFY(!table.IsLoaded(2));
    QCOMPARE(table.Cursor(2).shape(), Qt::ArrowCursor);
    QCOMPARE(table.Cursor(CursorTable::crArrow).shape(), Qt::ArrowCursor);
}

// QTEST_MAIN creates the application object and runs each private slot as a test. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
