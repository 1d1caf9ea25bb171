/*
 * Exports curves to SVG bytes and reads them back with an XML stream reader to check the
 * document's size, view box, pen, background, paths and fills against the curve's own coordinates
 * in picture units. Read walks the start elements into an SvgSummary: svg gives the size and view
 * box, rect the background, g the pen settings, and each path goes to fills when its stroke is
 * none, otherwise to strokes. ExpectSameCoordinatesOnce adds a check that no point repeats the one
 * before. Each test builds an ExactCurve from a polyline, a view and a style, then inspects
 * SvgBytes or the file ExportSvg writes.
 */
#include "SvgExport.h"
#include "CurvePicture.h"
#include "ExactCurve.h"
#include "PhysicalSize.h"
#include "PictureTestSupport.h"
#include "VectorTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

// Attributes are kept as text, so tests compare exact spellings such as "166.6875mm". When an
// element occurs more than once, the last one read wins for the single-valued fields.
struct SvgSummary {
    QString viewBox, width, height;
    QString background;
    QString strokeWidth, linecap, linejoin;
    std::vector<ReadPath> strokes;
    std::vector<ReadPath> fills;
    // Parallel to fills: entry i is the fill-rule of fills[i], and it is empty when the attribute
    // is absent.
    std::vector<QString> fillRules;
};

// Skips the leading '#', reads the hex digits as 0xRRGGBB, and repacks them through Rgb into
// 0x00BBGGRR so they compare with style colours. For example, "#ddeeff" gives 0x00FFEEDD. Text
// that does not parse gives 0.
std::uint32_t ParseColor(QStringView web) {
    const uint rgb = web.mid(1).toUInt(nullptr, 16);
    return Rgb(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
               static_cast<int>(rgb & 0xFF));
}

// Path data of the form "M x,y x,y ... [Z]".
std::vector<double> ParsePathData(QStringView d) {
    std::vector<double> xy;
    QString text = d.toString();
    // Only the letters M and Z are removed, so every point after the first must be an implicit
    // line-to pair of the form x,y.
    text.remove(u'M').remove(u'Z');
    for (const QString& pair : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(u',');
        // A pair without exactly one comma is reported, but parsing goes on. parts.value(1) then
        // yields an empty string, so the failed conversion trips the next check as well and pushes
        // 0.
        EXPECT_EQ(parts.size(), 2) << pair.toStdString();
        bool ok = false;
        xy.push_back(parts[0].toDouble(&ok));
        EXPECT_TRUE(ok);
        xy.push_back(parts.value(1).toDouble(&ok));
        EXPECT_TRUE(ok);
    }
    return xy;
}

SvgSummary Read(const QByteArray& bytes) {
    SvgSummary s;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        // Only start elements carry the attributes read here; end, text and other tokens are
        // skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto a = xml.attributes();
        if (xml.name() == u"svg") {
            s.viewBox = a.value("viewBox").toString();
            s.width = a.value("width").toString();
            s.height = a.value("height").toString();
        } else if (xml.name() == u"rect") {
            s.background = a.value("fill").toString();
        } else if (xml.name() == u"g") {
            s.strokeWidth = a.value("stroke-width").toString();
            s.linecap = a.value("stroke-linecap").toString();
            s.linejoin = a.value("stroke-linejoin").toString();
        } else if (xml.name() == u"path") {
            ReadPath p;
            p.xy = ParsePathData(a.value("d"));
            // A path whose stroke is none is a fill. Any other path, including one with no stroke
            // attribute, is read as a stroke, with its colour taken from stroke.
            if (a.value("stroke") == u"none") {
                p.color = ParseColor(a.value("fill"));
                s.fills.push_back(p);
                s.fillRules.push_back(a.value("fill-rule").toString());
            } else {
                p.color = ParseColor(a.value("stroke"));
                s.strokes.push_back(p);
            }
        }
    }
    // A malformed document is reported, but whatever was read before the error is still returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return s;
}

// The curve's own coordinates, and no point repeating the one before.
void ExpectSameCoordinatesOnce(const std::vector<double>& read,
                               const std::vector<long double>& expected) {
    ExpectSameCoordinates(read, expected);
    // Starting at the second point, compares each x,y pair with the pair before it. Only exact
    // equality fails, so points that are nearly but not quite equal pass.
    for (std::size_t i = 2; i + 1 < read.size(); i += 2) {
        ASSERT_FALSE(read[i] == read[i - 2] && read[i + 1] == read[i - 1])
            << "point " << i / 2 << " repeats the one before";
    }
}

} // namespace

// A one-colour depth-4 curve: pen width item 3 should appear as stroke-width 30 in view-box units,
// and the background 0x00FFEEDD, stored as BBGGRR, as #ddeeff.
TEST(SvgExport, HasThePhysicalSizeTheViewBoxAndThePen) {
    const auto line = Curve(4);
    PictureStyle style;
    style.penWidthItem = 3;
    style.PenColor = 0x00563412;
    style.bgColor = 0x00FFEEDD;
    const ViewState view = ResetView(630, 624);
    const ExactCurve curve = ExactCurve::Build(*line, view, style);
    // The physical size comes from a 630-pixel-wide image at 96 dpi for the 8000 by 7924 picture;
    // the view box stays in picture units.
    const SvgSummary s = Read(SvgBytes(curve, SizeOfImageAt96Dpi(630, 8000, 7924)));
    EXPECT_EQ(s.viewBox, "0 0 8000 7924");
    // 630 pixels at 96 dpi: 630 * 25.4 / 96 = 166.6875 mm; the height in the picture's
    // proportions, 166.6875 * 7924 / 8000 = 165.10396875 mm.
    EXPECT_EQ(s.width, "166.6875mm");
    EXPECT_EQ(s.height, "165.10396875mm");
    EXPECT_EQ(s.background, "#ddeeff");
    ASSERT_EQ(s.strokes.size(), 1u) << "one colour, one path";
    EXPECT_EQ(s.strokes[0].color, 0x00563412u);
    EXPECT_EQ(s.strokeWidth, "30");
    EXPECT_EQ(s.linecap, "round");
    EXPECT_EQ(s.linejoin, "round");
    EXPECT_TRUE(s.fills.empty());
}

// A width of 120 mm for an 8000 by 6000 picture gives a height of 120 * 6000 / 8000 = 90 mm, while
// the view box stays in picture units.
TEST(SvgExport, MillimetresSetTheWidthAndTheHeightFollows) {
    const auto line = Curve(2);
    const ExactCurve curve = ExactCurve::Build(*line, ResetView(800, 600), PictureStyle{});
    const SvgSummary s = Read(SvgBytes(curve, SizeForWidthMm(120, 8000, 6000)));
    EXPECT_EQ(s.width, "120mm");
    EXPECT_EQ(s.height, "90mm");
    EXPECT_EQ(s.viewBox, "0 0 8000 6000") << "the pen keeps its share of the picture";
}

// Every point of the curve once, in order, with the coordinates the view gives it before any
// rounding: through the view, zoomed, and fitted.
TEST(SvgExport, CarriesTheCurvesOwnCoordinates) {
    struct Case {
        const char* name;
        int depth;
        ViewState view;
        bool fit;
    };
    // The cases take the coordinates through the reset view, a zoomed view, and a view fitted into
    // a smaller image.
    const Case cases[] = {
        {"reset view", 9, ResetView(630, 624), false},
        {"zoomed", 7, ZoomedView(630, 624, 5, 200, 300), false},
        {"fitted", 8, ResetView(400, 300), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto line = Curve(c.depth);
        PictureStyle style;
        style.fit = c.fit;
        const ExactCurve curve = ExactCurve::Build(*line, c.view, style);
        // The physical size does not enter the path data, which is in view-box units.
        const SvgSummary s = Read(SvgBytes(curve, PhysicalSize{100, 100}));
        // Joined merges the runs into one list. DistinctPictureUnits gives the expected long
        // double coordinates with exact repeats dropped.
        ExpectSameCoordinatesOnce(Joined(s.strokes), DistinctPictureUnits(*line, c.view, c.fit));
    }
    // The integer picture merges neighbours of this curve; the file keeps all 19 684 points.
    const auto line = Curve(9);
    // CurvePicture is the integer picture. Counting equal neighbours in it shows that this curve,
    // in this view, does produce repeats once it is rounded.
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(630, 624), PictureStyle{});
    int repeats = 0;
    for (std::size_t i = 1; i < pic.points().size(); ++i) {
        repeats += pic.points()[i] == pic.points()[i - 1] ? 1 : 0;
    }
    EXPECT_GT(repeats, 100) << "the fault the exact file avoids";
    const ExactCurve curve = ExactCurve::Build(*line, ResetView(630, 624), PictureStyle{});
    // Each of the 19 684 points adds an x and a y, giving 39 368 values. PhysicalSize {1, 1} is
    // enough because only the path data is read.
    EXPECT_EQ(Joined(Read(SvgBytes(curve, PhysicalSize{1, 1})).strokes).size(), 2u * 19684);
}

TEST(SvgExport, DropsExactRepeatsOnly) {
    // The three copies of (0.5, 0) should collapse to one. (0.5, 1e-12), close to that point but
    // not equal to it, should stay, which leaves four points.
    const auto line = Line({{0, 0}, {0.5L, 0}, {0.5L, 0}, {0.5L, 0}, {0.5L, 1e-12L}, {1, 0}});
    const ViewState view = ResetView(630, 624);
    const ExactCurve curve = ExactCurve::Build(*line, view, PictureStyle{});
    const SvgSummary s = Read(SvgBytes(curve, PhysicalSize{1, 1}));
    ASSERT_EQ(s.strokes.size(), 1u);
    // (0.5, 1e-12) lies 1e-12 * 315 * 12.7 units from (0.5, 0): kept.
    ASSERT_EQ(s.strokes[0].xy.size(), 8u);
    // World x 0.5 lies at screen x 315, and 315 * 8000 / 630 = 4000.
    EXPECT_EQ(s.strokes[0].xy[2], 4000);
    // Screen y grows downward, so the slightly higher world point gets a smaller y than the point
    // before it.
    EXPECT_LT(s.strokes[0].xy[5], s.strokes[0].xy[3]);
}

// A gradient from one colour to another: at least 64 runs, the first in the pen colour, the
// last in the end colour, the colours changing monotonically, the points all there.
TEST(SvgExport, GradientRunsFromThePenColourToTheEndColour) {
    const auto line = Curve(8);
    PictureStyle style;
    style.PenColor = Rgb(200, 0, 10);
    style.gradient = true;
    style.penEndColor = Rgb(0, 100, 250);
    const ViewState view = ResetView(630, 624);
    const ExactCurve curve = ExactCurve::Build(*line, view, style);
    const SvgSummary s = Read(SvgBytes(curve, PhysicalSize{100, 100}));
    ASSERT_GE(s.strokes.size(), 64u);
    EXPECT_EQ(s.strokes.front().color, style.PenColor);
    EXPECT_EQ(s.strokes.back().color, style.penEndColor);
    for (std::size_t i = 1; i < s.strokes.size(); ++i) {
        const std::uint32_t a = s.strokes[i - 1].color;
        const std::uint32_t b = s.strokes[i].color;
        // Rgb puts red in the low byte. Red falls from 200 to 0, green rises from 0 to 100 and
        // blue from 10 to 250, so each channel must be monotone from one run to the next.
        EXPECT_GE(a & 0xFF, b & 0xFF) << "red falls";
        EXPECT_LE((a >> 8) & 0xFF, (b >> 8) & 0xFF) << "green rises";
        EXPECT_LE((a >> 16) & 0xFF, (b >> 16) & 0xFF) << "blue rises";
    }
    // Runs share their joining point and Joined drops the copy, so the points must match those of
    // a single stroke.
    ExpectSameCoordinatesOnce(Joined(s.strokes), DistinctPictureUnits(*line, view, false));

    // Two colours closer than 64 steps still give 64 runs.
    style.penEndColor = Rgb(201, 0, 10);
    // The end colour differs from the pen colour by one level of red.
    const SvgSummary near =
        Read(SvgBytes(ExactCurve::Build(*line, view, style), PhysicalSize{100, 100}));
    EXPECT_GE(near.strokes.size(), 64u);
}

// The fill of a closed figure, under the line, with its rule; an open curve is not filled.
TEST(SvgExport, FillsAClosedFigureWithItsRule) {
    const ViewState view = ResetView(630, 624);
    // Both rules are tried on the same closed square, each with a freshly built polyline.
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
        const auto square = Square(5);
        PictureStyle style;
        style.fill = true;
        style.fillRule = rule;
        style.fillColor = Rgb(1, 2, 3);
        const SvgSummary s =
            Read(SvgBytes(ExactCurve::Build(*square, view, style), PhysicalSize{1, 1}));
        ASSERT_EQ(s.fills.size(), 1u);
        // The SVG spellings of the two fill rules.
        EXPECT_EQ(s.fillRules[0], rule == FillRule::EvenOdd ? "evenodd" : "nonzero");
        EXPECT_EQ(s.fills[0].color, Rgb(1, 2, 3));
        ExpectSameCoordinatesOnce(s.fills[0].xy, DistinctPictureUnits(*square, view, false));
        // The corner (0.25, -0.25) of the square: x = (0.25 - 0.5) * 315 + 315 = 236.25 pixels
        // and y = 0.25 * 315 + 416 = 494.75 pixels, times 8000 / 630.
        EXPECT_NEAR(s.fills[0].xy[0], 236.25 * 8000 / 630, 1e-9);
        EXPECT_NEAR(s.fills[0].xy[1], 494.75 * 8000 / 630, 1e-9);
    }
    PictureStyle style;
    style.fill = true;
    const SvgSummary open = Read(SvgBytes(ExactCurve::Build(*Curve(3), view, style), {1, 1}));
    EXPECT_TRUE(open.fills.empty());
}

TEST(SvgExport, ThinnestPenDoesNotScale) {
    PictureStyle style;
    style.penWidthItem = 0;
    const QByteArray svg =
        SvgBytes(ExactCurve::Build(*Curve(2), ResetView(400, 300), style), {1, 1});
    // Pen width item 0 is written as stroke width 1 with non-scaling-stroke, which SVG viewers
    // draw in screen units whatever the zoom.
    EXPECT_TRUE(svg.contains("stroke-width=\"1\""));
    EXPECT_TRUE(svg.contains("vector-effect=\"non-scaling-stroke\""));
}

TEST(SvgExport, WritesTheFile) {
    const auto line = Curve(2);
    const ExactCurve curve = ExactCurve::Build(*line, ResetView(400, 300), PictureStyle{});
    QTemporaryDir dir;
    const QString path = dir.filePath("a.svg");
    // The file must hold exactly the bytes SvgBytes returns.
    ASSERT_TRUE(ExportSvg(curve, {10, 7.5}, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), SvgBytes(curve, {10, 7.5}));
    // In a directory that does not exist, the export reports failure with false.
    EXPECT_FALSE(ExportSvg(curve, {10, 7.5}, dir.filePath("missing/a.svg")));
}

// Without the background the file is the same but for the background's rectangle.
TEST(SvgExport, TransparentLeavesOutTheBackgroundAlone) {
    const auto line = Curve(4);
    const ViewState view = ResetView(630, 624);
    PictureStyle style;
    const QByteArray opaque = SvgBytes(ExactCurve::Build(*line, view, style), {100, 100});
    style.transparent = true;
    const QByteArray clear = SvgBytes(ExactCurve::Build(*line, view, style), {100, 100});
    EXPECT_FALSE(clear.contains("<rect"));
    const qsizetype from = opaque.indexOf("<rect");
    ASSERT_GE(from, 0);
    // The rectangle's element ends at the first "/>" followed by a newline; adding 3 covers those
    // bytes, so the whole line is cut.
    const qsizetype to = opaque.indexOf("/>\n", from) + 3;
    // remove changes the array in place, so opaque is copied first.
    EXPECT_EQ(clear, QByteArray(opaque).remove(from, to - from));
}
