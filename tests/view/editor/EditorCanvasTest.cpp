/*
 * Checks how the curve editor's canvas draws a generator into a QImage: font substitution and
 * label size, the mapping of generator points to pixels, and pixel-exact background, grid, point
 * circles, segments, arrowheads and labels. It also checks the pure helpers ArrowHead, RatioLabel
 * and MarkLineWidth, and that drawing goes on for degenerate input. Each drawing test builds the
 * reset view of an editor, draws with EditorCanvas, then reads pixels back. DrawGenerator leaves
 * its last segment's pen and brush in the canvas, and MarkPoint and MarkLine are checked against
 * that state, so they are called after it.
 */
#include "EditorCanvas.h"
#include "Fonts.h"

#include <QFontInfo>
#include <QImage>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace kelvoran;

namespace {

// Colours are QRgb values with full alpha, because pixel() on a Format_RGB32 image reads back with
// 0xFF in the alpha byte. The decimal numbers in the comments keep red in the low byte: 11587839 =
// 0xB0D0FF, which reads back here as 0xFFFFD0B0.
constexpr QRgb Background = 0xFFFFD0B0; // 11587839 = RGB(255, 208, 176)
constexpr QRgb Chord = 0xFFA0A0FF;      // 16752800 = RGB(160, 160, 255)
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Green = 0xFF008000;
constexpr QRgb Grey = 0xFF808080;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;

// Gives the view of a freshly reset editor of w x h pixels. For 630 x 624 it puts the generator's
// first point (0, 0) at pixel (158, 416) and the point (1, 0) at (472, 416), and the tests below
// compute their pixels from this.
ViewState ResetFor(int w, int h) {
    ViewState v;
    SetPictureSize(v, w, h);
    ResetViewState(v, w, h);
    return v;
}

// Builds a generator with one segment fewer than its points, so three points give GenNo 2. The
// points fill GenPoints from index 0, and the rules fill LineAttr from index 1 onward, one per
// segment in order.
Generator MakeGenerator(std::initializer_list<TPointE> points,
                        std::initializer_list<TLineAttr> rules) {
    Generator g;
    InitGenerator(g);
    g.GenNo = static_cast<int>(points.size()) - 1;
    int i = 0;
    for (const TPointE& p : points) {
        g.GenPoints[i++] = p;
    }
    int k = 1;
    for (const TLineAttr& r : rules) {
        g.LineAttr[k++] = r;
    }
    // Normalizes only once every point and rule is in place.
    NormalizeGenerator(g);
    return g;
}

// The reset view of a 630 x 624 editor, the image filled with a colour the picture never uses
// so that every pixel left out shows.
struct Picture {
    // RGB32 makes every pixel read back opaque, so it compares equal to the constants above.
    QImage image{630, 624, QImage::Format_RGB32};
    ViewState view = ResetFor(630, 624);
    Picture() { image.fill(QColor(1, 2, 3)); }
    QRgb at(int x, int y) const { return image.pixel(x, y); }
};

// Drops the alpha byte so that messages show only the colour, so Background prints as ffd0b0.
QString Hex(QRgb c) {
    return QString::number(c & 0xFFFFFFu, 16);
}

// QVERIFY2 returns from the test on failure, so the first wrong pixel ends the test and reports
// its position, actual colour and expected colour in hex.
#define EXPECT_PIXEL(pic, x, y, colour)                                                            \
    QVERIFY2((pic).at((x), (y)) == (colour),                                                       \
             qPrintable(QStringLiteral("(%1,%2) is %3, expected %4")                               \
                            .arg(x)                                                                \
                            .arg(y)                                                                \
                            .arg(Hex((pic).at((x), (y))))                                          \
                            .arg(Hex(colour))))

} // namespace

class EditorCanvasTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test; the font and label checks rely on the substitutions being
    // installed.
    void initTestCase() { InstallFontSubstitutions(); }

    void fontsAreSubstituted_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("drawnWith");
        QTest::newRow("gothic") << QStringLiteral("ＭＳ Ｐゴシック") << "IPAPGothic";
        QTest::newRow("serif") << "Times New Roman"
                               << "Liberation Serif";
        QTest::newRow("sans") << "Arial"
                              << "Liberation Sans";
    }
    // QFontInfo reports the family actually resolved, so this checks the substitute rather than
    // the name requested.
    void fontsAreSubstituted() {
        QFETCH(QString, family);
        QFETCH(QString, drawnWith);
        QCOMPARE(QFontInfo(QFont(family)).family(), drawnWith);
    }

    // The pixel sizes match twelve points at 12 x 96 / 72 = 16 and 12 x 144 / 72 = 24, the second
    // with 144 as the fourth constructor argument.
    void labelFontIsTwelvePoints() {
        QImage image(10, 10, QImage::Format_RGB32);
        QCOMPARE(EditorCanvas(image).labelFont().pixelSize(), 16);
        QCOMPARE(EditorCanvas(image, 9, 5, 144).labelFont().pixelSize(), 24);
        QCOMPARE(EditorCanvas(image).labelFont().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    }

    // The two points land 314 pixels apart with their midpoint at x = (158 + 472) / 2 = 315, the
    // middle of the 630-pixel width.
    void defaultGeneratorScreenPoints() {
        const Generator g = DefaultGenerator();
        TPoint pts[21];
        EditorCanvas::GenToScreen(g, ResetFor(630, 624), pts);
        QCOMPARE(pts[0], (TPoint{158, 416}));
        QCOMPARE(pts[1], (TPoint{472, 416}));
    }

    void defaultGeneratorPicture() {
        Picture pic;
        EditorCanvas canvas(pic.image);
        canvas.DrawGenerator(DefaultGenerator(), pic.view);

        // The background covers the whole image.
        EXPECT_PIXEL(pic, 0, 0, Background);
        EXPECT_PIXEL(pic, 629, 623, Background);
        EXPECT_PIXEL(pic, 150, 410, Background);

        // Grid: x = 118, 158, 197, 236, ..., 512 from y = 495 up to 181, and y = 495, 456,
        // 416, 377, ..., 180 from x = 118 to 511; each line leaves out its last pixel.
        EXPECT_PIXEL(pic, 158, 300, White);
        EXPECT_PIXEL(pic, 197, 300, White);
        EXPECT_PIXEL(pic, 236, 300, White);
        EXPECT_PIXEL(pic, 300, 377, White);
        EXPECT_PIXEL(pic, 300, 337, White);
        EXPECT_PIXEL(pic, 118, 495, White);
        EXPECT_PIXEL(pic, 117, 495, Background);
        EXPECT_PIXEL(pic, 118, 496, Background);
        EXPECT_PIXEL(pic, 511, 180, White);
        EXPECT_PIXEL(pic, 512, 181, White);
        EXPECT_PIXEL(pic, 512, 180, Background);
        EXPECT_PIXEL(pic, 513, 300, Background);
        // One pixel right of the grid line at 197 is already background, so grid lines are one
        // pixel wide. Their spacing is an eighth of the chord's 314 pixels, 39.25, so neighbouring
        // lines fall 39 or 40 apart.
        EXPECT_PIXEL(pic, 198, 300, Background);

        // The circle of radius 6 around (158, 416): red outline, filled with the background
        // over the grid line x = 158.
        EXPECT_PIXEL(pic, 152, 416, Red);
        EXPECT_PIXEL(pic, 158, 410, Red);
        EXPECT_PIXEL(pic, 158, 421, Red);
        EXPECT_PIXEL(pic, 163, 413, Red);
        EXPECT_PIXEL(pic, 158, 413, Background);
        EXPECT_PIXEL(pic, 155, 413, Background);
        // Above the ring the grid line x = 158 shows again, so the background fill covers only the
        // disc.
        EXPECT_PIXEL(pic, 158, 407, White);

        // The segment lies over the chord, three pixels wide.
        for (int x : {200, 300, 400}) {
            EXPECT_PIXEL(pic, x, 415, Blue);
            EXPECT_PIXEL(pic, x, 416, Blue);
            EXPECT_PIXEL(pic, x, 417, Blue);
            EXPECT_PIXEL(pic, x, 418, Background);
        }
        // Rows 414 and 418 are both background, so the 3-pixel segment is centred on row 416 and
        // hides the chord there.
        EXPECT_PIXEL(pic, 300, 414, Background);

        // The arrowhead (472,416), (436,390), (442,416) in the segment's blue.
        EXPECT_PIXEL(pic, 450, 407, Blue);
        EXPECT_PIXEL(pic, 438, 392, Blue);
        // (450, 407) lies inside the head's triangle and (460, 400) just outside its upper edge.
        EXPECT_PIXEL(pic, 460, 400, Background);
    }

    void pointCircleIsCentredOnItsPoint() {
        // The circle around the last point (472, 416): radius 6 drawn with a 3-pixel pen, so
        // red reaches exactly 6 + 1.5 = 7.5 pixels from the point's pixel on every side: the
        // ring covers 465..479 and 409..423, as far above the point as below it. Beyond it
        // lie the white grid lines x = 472 and y = 416 (x = 1 and y = 0 of the world).
        Picture pic;
        EditorCanvas canvas(pic.image);
        canvas.DrawGenerator(DefaultGenerator(), pic.view);
        EXPECT_PIXEL(pic, 472, 409, Red);
        EXPECT_PIXEL(pic, 472, 408, White);
        EXPECT_PIXEL(pic, 472, 423, Red);
        EXPECT_PIXEL(pic, 472, 424, White);
        EXPECT_PIXEL(pic, 479, 416, Red);
        EXPECT_PIXEL(pic, 480, 416, White);
        // Inside: the background within 6 - 1.5 = 4.5 pixels, the ring from there on.
        EXPECT_PIXEL(pic, 472, 412, Background);
        EXPECT_PIXEL(pic, 472, 420, Background);
        EXPECT_PIXEL(pic, 472, 411, Red);
        EXPECT_PIXEL(pic, 472, 421, Red);
        // A marked point is a red disc in the same place, outlined with the pen the last
        // segment left behind (blue, 3 pixels), again as deep below its point as above.
        canvas.MarkPoint(DefaultGenerator(), pic.view, 0);
        EXPECT_PIXEL(pic, 158, 416, Red);
        EXPECT_PIXEL(pic, 158, 412, Red);
        EXPECT_PIXEL(pic, 158, 420, Red);
        EXPECT_PIXEL(pic, 158, 409, Blue);
        EXPECT_PIXEL(pic, 158, 423, Blue);
        EXPECT_PIXEL(pic, 158, 408, White);
        EXPECT_PIXEL(pic, 158, 424, White);
    }

    // Counts black pixels in a box around the chord's midpoint. Every one must lie in the 60 x 20
    // area whose top-left corner is (315, 416).
    void labelHasItsTopLeftCornerAtTheMidpoint() {
        Picture pic;
        EditorCanvas canvas(pic.image);
        canvas.DrawGenerator(DefaultGenerator(), pic.view);
        int black = 0;
        for (int y = 380; y < 450; ++y) {
            for (int x = 280; x < 400; ++x) {
                if (pic.at(x, y) == Black) {
                    ++black;
                    QVERIFY2(x >= 315 && y >= 416 && x < 315 + 60 && y < 416 + 20,
                             qPrintable(QStringLiteral("text at %1,%2").arg(x).arg(y)));
                }
            }
        }
        // More than twenty black pixels shows that a label was drawn at all; otherwise an absent
        // label would pass the position check.
        QVERIFY(black > 20);
    }

    // Side 1 draws blue, -1 green and 0 grey.
    void segmentColoursFollowTheRules_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("left") << 1 << Blue;
        QTest::newRow("right") << -1 << Green;
        QTest::newRow("straight") << 0 << Grey;
    }
    // The second segment's rule has the opposite side and order, so its colour is the other one of
    // blue and green, or grey again when the first is straight.
    void segmentColoursFollowTheRules() {
        QFETCH(int, side);
        QFETCH(QRgb, colour);
        Picture pic;
        EditorCanvas canvas(pic.image);
        // Screen points (158,416), (315,258), (472,416).
        const Generator g =
            MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {MakeAttr(side, 1), MakeAttr(-side, -1)});
        canvas.DrawGenerator(g, pic.view);
        // A quarter along the first segment: x = 158 + 157 / 4 = 197.25 and y = 416 - 158 / 4 =
        // 376.5, checked at pixel (197, 377).
        EXPECT_PIXEL(pic, 197, 377, colour); // a quarter along the first segment
        const QRgb second = side == 1 ? Green : side == -1 ? Blue : Grey;
        // A quarter along the second segment: 315 + 157 / 4 = 354.25 and 258 + 158 / 4 = 297.5,
        // checked at pixel (354, 297).
        EXPECT_PIXEL(pic, 354, 297, second); // a quarter along the second one
        // The chord shows where no segment covers it.
        EXPECT_PIXEL(pic, 220, 416, Chord);
        EXPECT_PIXEL(pic, 400, 417, Chord);
        // The chord covers rows 416 and 417 but not 418.
        EXPECT_PIXEL(pic, 400, 418, Background);
        // What the last segment left behind.
        QCOMPARE(canvas.penColor().rgb(), second);
        QCOMPARE(canvas.penWidth(), 3);
        QCOMPARE(canvas.brushColor().rgb(), second);
        QVERIFY(canvas.brushStyle() == EditorCanvas::BrushStyle::Clear);
    }

    void arrowheadShowsOrderAndSide_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("side");
        QTest::addColumn<QRgb>("above"); // inside the head with the barb above the segment
        QTest::addColumn<QRgb>("below"); // inside the mirrored head
        // The chord's own head, always (+1, +1), shows where the segment's head isn't.
        QTest::newRow("forwards left") << 1 << 1 << Blue << Background;
        QTest::newRow("forwards right") << 1 << -1 << Chord << Green;
        QTest::newRow("straight") << 1 << 0 << Chord << Background;
    }
    // (450, 407) lies inside the forward head whose barb is above row 416, and (450, 425) inside
    // its mirror image below that row.
    void arrowheadShowsOrderAndSide() {
        QFETCH(int, order);
        QFETCH(int, side);
        QFETCH(QRgb, above);
        QFETCH(QRgb, below);
        Picture pic;
        EditorCanvas canvas(pic.image);
        Generator g = DefaultGenerator();
        g.LineAttr[1] = MakeAttr(side, order);
        canvas.DrawGenerator(g, pic.view);
        EXPECT_PIXEL(pic, 450, 407, above);
        EXPECT_PIXEL(pic, 450, 425, below);
    }

    void backwardsHeadSitsAtTheFirstPoint() {
        Picture pic;
        EditorCanvas canvas(pic.image);
        Generator g = DefaultGenerator();
        g.LineAttr[1] = MakeAttr(1, -1);
        canvas.DrawGenerator(g, pic.view);
        // Tip (158,416), barb (194,442), base (188,416): below the segment near its start.
        EXPECT_PIXEL(pic, 180, 425, Blue);
        EXPECT_PIXEL(pic, 180, 407, Background);
        // With the segment's head moved to its start, the chord's own head at the last point shows
        // in the chord colour.
        EXPECT_PIXEL(pic, 450, 407, Chord);
    }

    // The head scales with the segment. On 70 pixels the barb is 8 back and 6 aside and the base 7
    // back; on the default's 314 pixels they are 36, 26 and 30. Order -1 moves the tip to the
    // first point and turns the head round, and side -1 mirrors the barb across the segment.
    void arrowHeadGeometry_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("side");
        QTest::addColumn<QPoint>("p0");
        QTest::addColumn<QPoint>("p1");
        QTest::addColumn<QPoint>("p2");
        QTest::newRow("default") << QPoint(158, 416) << QPoint(472, 416) << 1 << 1
                                 << QPoint(472, 416) << QPoint(436, 390) << QPoint(442, 416);
        QTest::newRow("left") << QPoint(0, 0) << QPoint(70, 0) << 1 << 1 << QPoint(70, 0)
                              << QPoint(62, -6) << QPoint(63, 0);
        QTest::newRow("right") << QPoint(0, 0) << QPoint(70, 0) << 1 << -1 << QPoint(70, 0)
                               << QPoint(62, 6) << QPoint(63, 0);
        QTest::newRow("backwards left") << QPoint(0, 0) << QPoint(70, 0) << -1 << 1 << QPoint(0, 0)
                                        << QPoint(8, 6) << QPoint(7, 0);
        QTest::newRow("backwards right") << QPoint(0, 0) << QPoint(70, 0) << -1 << -1
                                         << QPoint(0, 0) << QPoint(8, -6) << QPoint(7, 0);
        // Straight segments turn like side -1 (and are not drawn with a head).
        QTest::newRow("straight") << QPoint(0, 0) << QPoint(70, 0) << 1 << 0 << QPoint(70, 0)
                                  << QPoint(62, 6) << QPoint(63, 0);
        // Upwards on the screen: the left barb lies to the left of the travel.
        QTest::newRow("up") << QPoint(0, 70) << QPoint(0, 0) << 1 << 1 << QPoint(0, 0)
                            << QPoint(-6, 8) << QPoint(0, 7);
    }
    // The three vertices come back as tip, barb and base, in that order.
    void arrowHeadGeometry() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, order);
        QFETCH(int, side);
        QFETCH(QPoint, p0);
        QFETCH(QPoint, p1);
        QFETCH(QPoint, p2);
        const auto head = ArrowHead(from.x(), from.y(), to.x(), to.y(), MakeAttr(side, order));
        QCOMPARE(QPoint(head[0].X, head[0].Y), p0);
        QCOMPARE(QPoint(head[1].X, head[1].Y), p1);
        QCOMPARE(QPoint(head[2].X, head[2].Y), p2);
    }

    // Labels keep three significant digits and then print two decimals, so 12.345 becomes 12.3 and
    // shows as "12.30", and 0.0123 shows as "0.01". Once rounding reaches 1000 the label switches
    // to a mantissa and exponent: 999.6 gives "1.00E+03". Infinity and NaN give words instead.
    void ratioLabels_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1.0 << "1.00";
        QTest::newRow("half") << 0.5 << "0.50";
        QTest::newRow("root two") << std::sqrt(2.0) << "1.41";
        QTest::newRow("three digits") << 12.345 << "12.30";
        QTest::newRow("tens") << 45.67 << "45.70";
        QTest::newRow("hundreds") << 999.4 << "999.00";
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("tiny") << 0.004 << "0.00";
        QTest::newRow("two decimals") << 0.0123 << "0.01";
        QTest::newRow("eighth") << 0.125 << "0.13";
        QTest::newRow("carry into units") << 0.999 << "1.00";
        QTest::newRow("carry into tenths") << 0.0951 << "0.10";
        QTest::newRow("carry into hundreds") << 99.96 << "100.00";
        QTest::newRow("thousand by rounding") << 999.6 << "1.00E+03";
        QTest::newRow("thousands") << 1234.5 << "1.23E+03";
        QTest::newRow("ten thousands") << 45678.0 << "4.57E+04";
        QTest::newRow("huge") << 1e300 << "1.00E+300";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "INF";
        QTest::newRow("undefined") << std::numeric_limits<double>::quiet_NaN() << "NAN";
    }
    void ratioLabels() {
        QFETCH(double, ratio);
        QFETCH(QString, text);
        QCOMPARE(EditorCanvas::RatioLabel(static_cast<long double>(ratio)), text);
    }

    // 1e4000L is beyond the range of a double, so the exponent 4000 shows that the label works in
    // long double throughout.
    void extendedRatioLabels() {
        QCOMPARE(EditorCanvas::RatioLabel(std::sqrt(2.0L)), QStringLiteral("1.41"));
        QCOMPARE(EditorCanvas::RatioLabel(12.345L), QStringLiteral("12.30"));
        QCOMPARE(EditorCanvas::RatioLabel(1e4000L), QStringLiteral("1.00E+4000"));
    }

    void markLineWidths_data() {
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("width");
        QTest::newRow("6") << 6 << 4;
        QTest::newRow("7") << 7 << 5;
        QTest::newRow("8") << 8 << 5;
        QTest::newRow("9") << 9 << 6;
    }
    // The column x = 300 crosses the horizontal marked segment at right angles. Between rows 400
    // and 431 the number of red pixels therefore equals the mark's pen width.
    void markLineWidths() {
        QFETCH(int, radius);
        QFETCH(int, width);
        QCOMPARE(EditorCanvas::MarkLineWidth(radius), width);

        Picture pic;
        EditorCanvas canvas(pic.image, radius, 3);
        canvas.DrawGenerator(DefaultGenerator(), pic.view);
        canvas.MarkLine(DefaultGenerator(), pic.view, 0);
        int red = 0;
        for (int y = 400; y < 432; ++y) {
            red += pic.at(300, y) == Red ? 1 : 0;
        }
        QCOMPARE(red, width);
        QCOMPARE(canvas.penWidth(), width);
        // After marking, the canvas keeps a pen in the background colour.
        QCOMPARE(canvas.penColor().rgb(), Background);
    }

    void markPointUsesThePenLeftBehind_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QRgb>("outline");
        QTest::newRow("blue") << 1 << Blue;
        QTest::newRow("green") << -1 << Green;
    }
    // The disc is red, and its outline is drawn with the pen the last segment left, blue for side
    // 1 and green for side -1. Afterwards the brush is a solid background-coloured one.
    void markPointUsesThePenLeftBehind() {
        QFETCH(int, side);
        QFETCH(QRgb, outline);
        Picture pic;
        EditorCanvas canvas(pic.image);
        Generator g = DefaultGenerator();
        g.LineAttr[1] = MakeAttr(side, 1);
        canvas.DrawGenerator(g, pic.view);
        canvas.MarkPoint(g, pic.view, 0);
        EXPECT_PIXEL(pic, 158, 416, Red);
        EXPECT_PIXEL(pic, 157, 415, Red);
        EXPECT_PIXEL(pic, 152, 416, outline);
        EXPECT_PIXEL(pic, 158, 410, outline);
        QCOMPARE(canvas.brushColor().rgb(), Background);
        QVERIFY(canvas.brushStyle() == EditorCanvas::BrushStyle::Solid);
    }

    // Twenty segments zigzag between y = 0 and 0.05, and their sides cycle through -1, 0 and 1.
    // The twentieth rule is then set to side -1, so the last segment drawn is green.
    void twentySegments() {
        Generator g;
        InitGenerator(g);
        g.GenNo = 20;
        for (int i = 0; i <= 20; ++i) {
            g.GenPoints[i] = PointE(i / 20.0L, (i % 2) ? 0.05L : 0.0L);
            g.LineAttr[i + 1] = MakeAttr(i % 3 - 1, i % 2 ? 1 : -1);
        }
        g.LineAttr[20] = MakeAttr(-1, 1);
        NormalizeGenerator(g);
        Picture pic;
        EditorCanvas canvas(pic.image);
        canvas.DrawGenerator(g, pic.view);
        EXPECT_PIXEL(pic, 152, 416, Red); // the first circle
        EXPECT_PIXEL(pic, 0, 0, Background);
        QCOMPARE(canvas.penColor().rgb(), Green); // the last segment came last
        // Marks the last segment (index 19) and the last point (index 20), the highest indices a
        // twenty-segment generator has.
        canvas.MarkLine(g, pic.view, 19);
        canvas.MarkPoint(g, pic.view, 20);
    }

    // The chord is 0.001 world units, about 0.3 of a pixel, so both ends round to the same pixel.
    void zeroChordOnScreen() {
        // First and last points land on the same pixel: the labels are not numbers, the
        // picture is drawn all the same.
        const Generator g =
            MakeGenerator({{0, 0}, {0.5L, 0.5L}, {0.001L, 0}}, {MakeAttr(1, 1), MakeAttr(-1, 1)});
        Picture pic;
        EditorCanvas canvas(pic.image);
        TPoint pts[21];
        EditorCanvas::GenToScreen(g, pic.view, pts);
        QCOMPARE(pts[0], pts[2]);
        canvas.DrawGenerator(g, pic.view);
        EXPECT_PIXEL(pic, 0, 0, Background);
        EXPECT_PIXEL(pic, 152, 416, Red);
        // The second segment runs back over the first one.
        EXPECT_PIXEL(pic, 197, 377, Green);
    }

    // A world coordinate of 1e7 times the 314-pixel chord is about 3.1e9 pixels, beyond the 32-bit
    // limit of about 2.1e9.
    void pointsFarOutside() {
        // Pixel positions beyond the 32-bit range wrap; drawing goes on.
        const Generator g =
            MakeGenerator({{0, 0}, {1e7L, -3e7L}, {1, 0}}, {MakeAttr(1, 1), MakeAttr(-1, -1)});
        Picture pic;
        EditorCanvas canvas(pic.image);
        canvas.DrawGenerator(g, pic.view);
        canvas.MarkLine(g, pic.view, 0);
        canvas.MarkPoint(g, pic.view, 1);
        EXPECT_PIXEL(pic, 0, 0, Background);
    }

    // Each image starts black, so a black corner pixel would mean the background was not drawn
    // even at 1 x 1.
    void smallImages() {
        for (QSize size : {QSize(1, 1), QSize(3, 2), QSize(31, 17)}) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::black);
            const ViewState v = ResetFor(size.width(), size.height());
            EditorCanvas canvas(image);
            canvas.DrawGenerator(DefaultGenerator(), v);
            QCOMPARE(image.pixel(0, 0) == Black, false);
        }
    }
};

QTEST_MAIN(EditorCanvasTest)
#include "EditorCanvasTest.moc"
