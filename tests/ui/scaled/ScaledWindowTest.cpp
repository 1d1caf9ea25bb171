// The window on a screen of 96 or of 120 pixels per inch (run once on each): at 96 nothing is
// scaled; at 120 the control scale is 1.1875 and the glyph scale 1.125, and every size,
// position and font of the form, the glyphs, the editor's marks and its hit range follow.
#include "ButtonGlyph.h"
#include "ScaleState.h"
#include "WindowFixture.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>

#include <vector>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

const QColor Background(255, 208, 176); // $00B0D0FF
const QColor Red(255, 0, 0);

bool Scaled() {
    return QGuiApplication::primaryScreen()->logicalDotsPerInch() == 120;
}

// The value expected on this run's screen: at 96 or at 120 pixels per inch.
template <typename T> T At(T at96, T at120) {
    return Scaled() ? at120 : at96;
}

// The control column's width and the status bar's height: 150 and 22 at scale 1.
int ColumnWidth() {
    return At(150, 178); // 178.125
}
int StatusHeight() {
    return At(22, 26); // 26.125
}

// The client size that gives an image area of 630 x 624 pixels on this screen: the bevels of
// the image panel (8 pixels on each side) are not scaled.
QSize ClientForImageArea() {
    return QSize(630 + 16 + ColumnWidth(), 624 + 16 + StatusHeight());
}

template <typename T = QWidget> T* Child(const TMainform& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
}

// Records, for every editor image the window makes, the client size it is made for and
// whether the document had been set up by then (its background colour is 0 until then).
class ImageRecorder : public QObject {
public:
    ImageRecorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~ImageRecorder() override { QCoreApplication::instance()->removeEventFilter(this); }

    struct Made {
        QSize client;
        bool documentSetUp;
    };
    std::vector<Made> made;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent &&
            watched->objectName() == QLatin1String("Img1")) {
            const auto* form =
                qobject_cast<const TMainform*>(static_cast<QWidget*>(watched)->window());
            if (form != nullptr) {
                made.push_back(Made{form->size(), form->backgroundColor() != 0});
            }
        }
        return false;
    }
};

} // namespace

class ScaledWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void factorsComeFromTheScreen();
    void formIsScaledBeforeTheGeneratorIsSetUp();
    void finishedWindowIsLaidOutAtTheScale();
    void controlsFollowTheScale();
    void fontsFollowTheScale();
    void glyphsAreResampled();
    void marksAndHitRangeFollowTheScale();
};

void ScaledWindowTest::initTestCase() {
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    QVERIFY2(dpi == 96 || dpi == 120, qPrintable(QStringLiteral("screen at %1 dpi").arg(dpi)));
    // Qt's own scaling is off, as in the program: one logical pixel is one device pixel.
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
}

void ScaledWindowTest::factorsComeFromTheScreen() {
    Main state;
    FakeDialogs dialogs;
    TMainform w(state, dialogs, ClassicWindow());
    QCOMPARE(CtrlScale(), At(1.0L, 1.1875L));
    QCOMPARE(GlyphScale(), At(1.0L, 1.125L));
    QVERIFY(dialogs.warnings.isEmpty());
}

void ScaledWindowTest::formIsScaledBeforeTheGeneratorIsSetUp() {
    Main state;
    FakeDialogs dialogs;
    ImageRecorder recorder;
    TMainform w(state, dialogs, ClassicWindow());
    // The images of the form as it comes, and at 120 those of the scaled client area
    // 796 x 662 -> 945 x 786 (945.25, 786.125), made before the generator is set up.
    std::vector<QSize> before;
    for (const auto& m : recorder.made) {
        if (!m.documentSetUp) {
            before.push_back(m.client);
        }
    }
    const std::vector<QSize> expected = At(std::vector<QSize>{QSize(796, 662)},
                                           std::vector<QSize>{QSize(796, 662), QSize(945, 786)});
    QCOMPARE(before, expected);
    QVERIFY(dialogs.warnings.isEmpty());
}

void ScaledWindowTest::finishedWindowIsLaidOutAtTheScale() {
    Main state;
    FakeDialogs dialogs;
    TMainform w(state, dialogs, ClassicWindow());
    // It looks as if the early resize had not happened: defaults, edit mode, the window as
    // tall as the work area and the image panel 1.2 times as wide as high.
    QCOMPARE(w.windowTitle(), QStringLiteral("Kelvoran1.3"));
    QCOMPARE(w.generator().GenNo, 1);
    QVERIFY(w.nowEdit());
    QCOMPARE(w.frameGeometry().height(),
             QGuiApplication::primaryScreen()->availableGeometry().height());
    const QWidget* panel = Child(w, "ImagePanel");
    QCOMPARE(Child(w, "ScrollBox1")->width(), ColumnWidth());
    QCOMPARE(Child(w, "StatusBar1")->height(), StatusHeight());
    QCOMPARE(panel->height(), w.height() - StatusHeight());
    QCOMPARE(panel->width(), w.width() - ColumnWidth());
    QVERIFY(std::abs(panel->width() - panel->height() * 1.2) <= 0.5);
    QCOMPARE(w.editorImage()->geometry(), panel->rect().adjusted(8, 8, -8, -8));
    QCOMPARE(w.editorImage()->picture().size(), w.editorImage()->size());
}

void ScaledWindowTest::controlsFollowTheScale() {
    Main state;
    FakeDialogs dialogs;
    TMainform w(state, dialogs, ClassicWindow());
    // Every value of the form times 1.1875, rounded half to even.
    const struct {
        const char* name;
        QRect at96;
        QRect at120;
    } table[] = {
        {"SpeedButton8", {18, 50, 42, 20}, {21, 59, 50, 24}},
        {"SpeedButton16", {60, 38, 42, 20}, {71, 45, 50, 24}},
        {"SBEdit", {18, 220, 83, 35}, {21, 261, 99, 42}},
        {"shapeB", {18, 28, 39, 33}, {21, 33, 46, 39}},
        {"cboxPenWidth", {66, 28, 53, 23}, {78, 33, 63, 27}},
        {"cboxWide", {18, 70, 103, 17}, {21, 83, 122, 20}},
        {"SBload", {11, 16, 29, 29}, {13, 19, 34, 34}},
        {"SBSave", {50, 16, 29, 29}, {59, 19, 34, 34}},
        {"SpeedButton17", {90, 16, 29, 29}, {107, 19, 34, 34}},
        {"SBInit", {10, 59, 57, 27}, {12, 70, 68, 32}},
        {"Image1", {18, 53, 94, 65}, {21, 63, 112, 77}},
    };
    for (const auto& row : table) {
        QVERIFY2(Child(w, row.name)->geometry() == At(row.at96, row.at120), row.name);
    }
    // Labels size themselves to their text; their places are scaled.
    QCOMPARE(Child(w, "Label2")->pos(), At(QPoint(16, 12), QPoint(19, 14)));
    // The panels of the column keep their scaled heights.
    QCOMPARE(Child(w, "Panel1")->height(), At(265, 315));
    QCOMPARE(Child(w, "Panel2")->height(), At(97, 115));
    QCOMPARE(Child(w, "Panel3")->height(), At(98, 116));
}

void ScaledWindowTest::fontsFollowTheScale() {
    Main state;
    FakeDialogs dialogs;
    TMainform w(state, dialogs, ClassicWindow());
    // Heights 15, 13 and 17 become 18, 15 and 20; controls without a font of their own
    // follow their parent.
    const struct {
        const char* name;
        int at96;
        int at120;
    } table[] = {
        {"Label2", 17, 20},       {"cboxWide", 13, 15}, {"Label1", 13, 15},
        {"SpeedButton7", 15, 18}, {"SBInit", 15, 18},   {"Panel4", 15, 18},
        {"lblMyname", 15, 18},    {"lblIam", 15, 18},   {"StatusBar1", 15, 18},
    };
    QCOMPARE(w.font().pixelSize(), At(15, 18));
    for (const auto& row : table) {
        QVERIFY2(Child(w, row.name)->font().pixelSize() == At(row.at96, row.at120), row.name);
    }
    QVERIFY(Child(w, "SpeedButton7")->font().bold());
    QCOMPARE(Child(w, "SpeedButton7")->font().family(), QStringLiteral("Times New Roman"));
}

void ScaledWindowTest::glyphsAreResampled() {
    Main state;
    FakeDialogs dialogs;
    TMainform w(state, dialogs, ClassicWindow());
    // The edit button's glyph once, those of the three command buttons twice:
    // 15 -> 17 -> 19, 19 -> 21 -> 24 (23.625), 21 -> 24 -> 27, 41 x 19 -> 46 x 21.
    const struct {
        const char* name;
        const char* resource;
        QSize at120;
    } table[] = {
        {"SBSave", ":/glyphs/SBSave.png", {19, 19}},
        {"SBload", ":/glyphs/SBload.png", {24, 19}},
        {"SpeedButton17", ":/glyphs/SpeedButton17.png", {27, 27}},
        {"SBEdit", ":/glyphs/SBEdit.png", {46, 21}},
    };
    for (const auto& row : table) {
        auto* button = Child<QToolButton>(w, row.name);
        const QImage glyph = ButtonGlyph(button);
        const QImage original(QString::fromLatin1(row.resource));
        QVERIFY2(glyph.size() == At(original.size(), row.at120), row.name);
        QCOMPARE(button->iconSize(), glyph.size());
        QCOMPARE(ButtonGlyphCount(button), 1);
        if (Scaled()) {
            // White is the transparent colour of a resampled glyph.
            QCOMPARE(glyph.pixel(0, glyph.height() - 1) & 0xffffff, 0xffffffu);
        } else {
            QCOMPARE(glyph.convertToFormat(QImage::Format_RGB32),
                     original.convertToFormat(QImage::Format_RGB32));
        }
    }
}

void ScaledWindowTest::marksAndHitRangeFollowTheScale() {
    WindowFixture f(ClientForImageArea());
    QCOMPARE(f.editor()->size(), QSize(630, 624));
    const int range = At(12, 14);
    QCOMPARE(f.state.MarkRadius, At(6, 7));
    QCOMPARE(f.state.HitRange, range);

    // The first point stands at (158, 416). Its circle's ring: radius 6 with a pen 3 wide
    // at 96, radius 7 with a pen 4 wide at 120 (the circle's box leaves out its last row).
    const QImage& image = f.editor()->picture();
    QCOMPARE(image.pixelColor(158, 416 - 3), Background);
    QCOMPARE(image.pixelColor(158, 416 - 6), Red);
    QCOMPARE(image.pixelColor(158, 416 - 8) == Red, Scaled());

    // A point is hit within HitRange pixels (across plus down), a segment within HitRange
    // pixels of its line.
    f.hoverEditor(QPoint(158 - range, 416));
    QCOMPARE(f.w().onPointNo(), 0);
    f.hoverEditor(QPoint(158 - range - 1, 416));
    QCOMPARE(f.w().onPointNo(), -1);
    QCOMPARE(f.w().onLineNo(), -1);
    f.hoverEditor(QPoint(300, 416 - range));
    QCOMPARE(f.w().onLineNo(), 0);
    f.hoverEditor(QPoint(300, 416 - range - 1));
    QCOMPARE(f.w().onLineNo(), -1);
}

QTEST_MAIN(ScaledWindowTest)
#include "ScaledWindowTest.moc"
