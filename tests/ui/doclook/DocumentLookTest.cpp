// A document keeps the curve's look and every bit of its points: saved from one window and
// opened in another, it comes back as it was; a plain document opens with the default look.
#include "CoordinateDialog.h"
#include "WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cmath>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// Middle is the default chord's middle, where a press splits the segment; Raised is 158 pixels
// straight above it, where the new point is dragged before its coordinates are typed.
constexpr QPoint Middle(315, 416);
constexpr QPoint Raised(315, 258);

// Plain == treats +0 and -0 as equal, so the sign bit is compared as well; a NaN never compares
// equal and always fails.
bool SameBits(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// An unopenable file reads as empty, so the checks on its bytes fail instead of the test stopping.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path is queued as the save dialog's answer before the click, and any warning from the save
// fails the test.
void Save(WindowFixture& f, const QString& path) {
    f.dialogs.saveNames.push_back(path);
    f.click("SBSave");
    QVERIFY(f.dialogs.warnings.isEmpty());
}

QComboBox* PenWidth(WindowFixture& f) {
    return f.child<QComboBox>("cboxPenWidth");
}

} // namespace

class DocumentLookTest : public QObject {
    Q_OBJECT

private slots:
    void lookIsSavedAndOpened();
    void plainDocumentOpensWithTheDefaultLook();
    void typedSquareRootSurvivesToTheLastBit();
};

// Each colour is queued just before the click that opens its dialog, so the dialogs take them in
// this order: line, background, line end.
void DocumentLookTest::lookIsSavedAndOpened() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("look.kvr"));
    {
        WindowFixture f;
        f.dialogs.colors.push_back(QColor(0, 255, 0)); // the line: green
        QTest::mouseClick(f.child<QWidget>("ShapeP"), Qt::LeftButton);
        f.dialogs.colors.push_back(QColor(255, 255, 255)); // the background: white
        QTest::mouseClick(f.child<QWidget>("shapeB"), Qt::LeftButton);
        f.dialogs.colors.push_back(QColor(0, 0, 255)); // the line ends blue
        f.w().findChild<QAction*>(QStringLiteral("ImPenEndColor"))->trigger();
        PenWidth(f)->setCurrentIndex(5);
        Save(f, path);
    }
    // The file keeps each colour as RRGGBB, while the window's values hold red in the low byte:
    // blue (0, 0, 255) is written 0000FF and read back as 0x00FF0000.
    const QByteArray bytes = ReadAll(path);
    QVERIFY(bytes.endsWith("[Kelvoran extensions]\r\npen_end=0000FF\r\npen=00FF00\r\n"
                           "background=FFFFFF\r\npen_width=5\r\n"));

    WindowFixture g;
    g.w().LoadFile(path);
    QCOMPARE(g.w().penColor(), 0x0000FF00u);
    QCOMPARE(g.w().backgroundColor(), 0x00FFFFFFu);
    QCOMPARE(g.w().penEndColor(), std::optional<std::uint32_t>(0x00FF0000u));
    QCOMPARE(PenWidth(g)->currentIndex(), 5);
    // The swatches show it too: the line's start on the left, its end on the right.
    const QImage swatch = g.child<QWidget>("ShapeP")->grab().toImage();
    QCOMPARE(swatch.pixelColor(3, swatch.height() / 2), QColor(0, 255, 0));
    QCOMPARE(swatch.pixelColor(swatch.width() - 4, swatch.height() / 2), QColor(0, 0, 255));
    const QImage background = g.child<QWidget>("shapeB")->grab().toImage();
    QCOMPARE(background.pixelColor(background.width() / 2, background.height() / 2),
             QColor(255, 255, 255));
}

// The second window is given a black line and width index 9 before loading, so the checks show the
// plain document resetting the look rather than leaving the window's own.
void DocumentLookTest::plainDocumentOpensWithTheDefaultLook() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plain.kvr"));
    {
        WindowFixture f;
        Save(f, path);
    }
    // The exact byte count pins the plain document's form; any added section would make it longer.
    QCOMPARE(ReadAll(path).size(), 261);
    WindowFixture g;
    g.dialogs.colors.push_back(QColor(0, 0, 0));
    QTest::mouseClick(g.child<QWidget>("ShapeP"), Qt::LeftButton);
    PenWidth(g)->setCurrentIndex(9);
    g.w().LoadFile(path);
    QCOMPARE(g.w().penColor(), 0x000000A0u);
    QCOMPARE(g.w().backgroundColor(), 0x00B0D0FFu);
    QCOMPARE(g.w().penEndColor(), std::nullopt);
    QCOMPARE(PenWidth(g)->currentIndex(), 2);
}

void DocumentLookTest::typedSquareRootSurvivesToTheLastBit() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("apex.kvr"));
    CoordinateDialog typed;
    typed.xField()->setText(QStringLiteral("1/2"));
    typed.yField()->setText(QStringLiteral("sqrt(3)/6"));
    // point() is empty unless both fields parse, so this check guards the dereference below.
    QVERIFY(typed.point().has_value());
    Generator saved;
    {
        WindowFixture f;
        f.dragEditor(Middle, Raised);
        f.dialogs.coordinates.push_back(*typed.point());
        // The right click on the dragged point opens the point menu, and its coordinates item
        // takes the point queued just before.
        f.choose(f.rightClickEditor(Raised), "ImCoordinates");
        saved = f.w().generator();
        // Exact long double equality: the expression must reach the generator without rounding.
        QCOMPARE(saved.GenPoints[1].y, std::sqrt(3.0L) / 6);
        Save(f, path);
    }
    // The row keeps its 15 digits; the exact point follows in the extension section.
    const QByteArray bytes = ReadAll(path);
    // The row's 15 digits cannot carry a long double, so the hexadecimal exact point, 0x1p-1 being
    // 0.5, is what restores every bit.
    QVERIFY(bytes.contains("\r\n 5.00000000000000E-0001  2.88675134594813E-0001 1 1\r\n"));
    QVERIFY(bytes.contains("\r\n[Kelvoran extensions]\r\nexact_point_1=0x1p-1 0x1.279a"));

    WindowFixture g;
    g.w().LoadFile(path);
    const Generator& opened = g.w().generator();
    QCOMPARE(opened.GenNo, saved.GenNo);
    // Points run from 0 to GenNo inclusive, so the loop's bound is <=.
    for (int i = 0; i <= saved.GenNo; ++i) {
        QVERIFY(SameBits(opened.GenPoints[i].x, saved.GenPoints[i].x));
        QVERIFY(SameBits(opened.GenPoints[i].y, saved.GenPoints[i].y));
        QVERIFY(SameBits(opened.UnitPoints[i].x, saved.UnitPoints[i].x));
        QVERIFY(SameBits(opened.UnitPoints[i].y, saved.UnitPoints[i].y));
    }
}

QTEST_MAIN(DocumentLookTest)
#include "DocumentLookTest.moc"
