/*
 * Tests the PDF writer by reading its bytes back rather than through a PDF library. Read checks
 * the header, the trailer and each xref entry, takes the MediaBox, inflates the single FlateDecode
 * content stream with zlib, and walks its tokens as a small operand stack. From that walk it
 * collects the cm matrix, the line width and the stroked and filled paths with their colours. The
 * tests compare these with the physical page size, the curve's own picture units, the fill rule
 * and the background rectangle.
 */
#include "PdfExport.h"
#include "ExactCurve.h"
#include "PhysicalSize.h"
#include "PictureTestSupport.h"
#include "VectorTestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

// What Read takes from one PDF; each path carries the colour set by the last RG or rg before its S
// or f.
struct PdfSummary {
    double mediaWidth = 0, mediaHeight = 0;
    std::string content; // the page's content stream, inflated
    std::vector<ReadPath> strokes;
    std::vector<ReadPath> fills;
    std::vector<std::string> fillOperators;
    std::vector<double> matrix; // the operands of cm
    // Only the integer part of w's operand is kept, so a width of 20.4 reads as "20".
    std::string lineWidth;
};

// Takes the last three operands as channels from 0 to 1 and rounds each times 255, so 0.2 becomes
// 51; the stack must hold at least three values.
std::uint32_t ColourFrom(const std::vector<double>& stack) {
    auto c = [&](std::size_t i) { return static_cast<int>(std::lround(stack[i] * 255)); };
    const std::size_t n = stack.size();
    return Rgb(c(n - 3), c(n - 2), c(n - 1));
}

// Reads the file's structure (every xref entry points at its object), the page size and the
// content stream, operators and operands.
PdfSummary Read(const QByteArray& pdf) {
    PdfSummary s;
    EXPECT_TRUE(pdf.startsWith("%PDF-1.4\n"));
    EXPECT_TRUE(pdf.endsWith("%%EOF\n"));
    // The line after "startxref\n", whose 10 bytes are skipped, is the byte offset of the xref
    // table.
    const qsizetype startxref = pdf.lastIndexOf("startxref\n");
    const qsizetype xref = pdf.mid(startxref + 10).split('\n')[0].toLongLong();
    // Six entries: the free object 0 and then objects 1 to 5.
    EXPECT_TRUE(pdf.mid(xref).startsWith("xref\n0 6\n0000000000 65535 f\r\n"));
    for (int i = 1; i <= 5; ++i) {
        // Each entry is 20 bytes and the table's first two lines are 9 bytes, so entry i starts at
        // xref + 9 + 20·i, with entry 0 the free one.
        const QByteArray entry = pdf.mid(xref + 9 + 20 * i, 20);
        EXPECT_TRUE(entry.endsWith(" 00000 n\r\n")) << entry.toStdString();
        // An entry's first ten digits are the byte offset at which object i must begin.
        const qsizetype at = entry.left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(at).startsWith(QByteArray::number(i) + " 0 obj\n")) << i;
    }
    const QRegularExpression mediaBox(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])");
    const auto m = mediaBox.match(QString::fromLatin1(pdf));
    EXPECT_TRUE(m.hasMatch());
    s.mediaWidth = m.captured(1).toDouble();
    s.mediaHeight = m.captured(2).toDouble();

    const QRegularExpression lengthRe(R"(/Length (\d+) /Filter /FlateDecode >>\nstream\n)");
    const auto lm = lengthRe.match(QString::fromLatin1(pdf));
    EXPECT_TRUE(lm.hasMatch());
    const QByteArray packed =
        pdf.mid(lm.capturedEnd(0), static_cast<qsizetype>(lm.captured(1).toLongLong()));
    EXPECT_TRUE(pdf.mid(lm.capturedEnd(0) + packed.size()).startsWith("\nendstream\n"));
    // Room for 20 times the packed size plus 4096 bytes; if the content inflates to more,
    // uncompress returns Z_BUF_ERROR instead of Z_OK.
    std::string text(packed.size() * 20 + 4096, '\0');
    // Passes the buffer's capacity in and gets the inflated length out, which the resize below
    // keeps.
    uLongf length = static_cast<uLongf>(text.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(text.data()), &length,
                         reinterpret_cast<const Bytef*>(packed.data()),
                         static_cast<uLong>(packed.size())),
              Z_OK);
    text.resize(length);
    s.content = text;

    std::istringstream in(text);
    std::vector<double> stack;
    std::uint32_t stroke = 0, fill = 0;
    ReadPath path;
    std::string token;
    // A token that parses wholly as a number is an operand and is pushed; any other token is an
    // operator that reads the stack, which is then cleared, so each operator sees only its own
    // operands.
    while (in >> token) {
        char* end = nullptr;
        const double v = std::strtod(token.c_str(), &end);
        // A token that strtod cannot start, such as "re", or that has trailing characters, is
        // treated as an operator.
        if (end != token.c_str() && *end == '\0') {
            stack.push_back(v);
            continue;
        }
        if (token == "cm") {
            // All of cm's operands are kept; a full matrix has six.
            s.matrix = stack;
        } else if (token == "w") {
            s.lineWidth = std::to_string(static_cast<int>(stack.back()));
        } else if (token == "RG") {
            stroke = ColourFrom(stack);
        } else if (token == "rg") {
            fill = ColourFrom(stack);
        } else if (token == "m") {
            // m starts a new path at its two operands; each l then appends one point.
            path = ReadPath{};
            path.xy = {stack[0], stack[1]};
        } else if (token == "l") {
            path.xy.push_back(stack[0]);
            path.xy.push_back(stack[1]);
        } else if (token == "S") {
            path.color = stroke;
            s.strokes.push_back(path);
        } else if (token == "f" || token == "f*") {
            // A fill is recorded only when the path has points; re adds none, so a rectangle
            // filled before any m leaves no entry.
            if (!path.xy.empty()) {
                path.color = fill;
                s.fills.push_back(path);
                s.fillOperators.push_back(token);
                path = ReadPath{};
            }
        }
        stack.clear();
    }
    return s;
}

} // namespace

// The page has the image's size at 96 dpi, and picture units map onto it with y upwards.
TEST(PdfExport, OnePageOfThePhysicalSize) {
    const auto line = Curve(4);
    const ExactCurve curve = ExactCurve::Build(*line, ResetView(800, 600), PictureStyle{});
    const PdfSummary s = Read(PdfBytes(curve, SizeOfImageAt96Dpi(800, 8000, 6000)));
    // 800 pixels at 96 dpi are 600 points; 6000 picture units high: 450 points.
    EXPECT_NEAR(s.mediaWidth, 600, 1e-9);
    EXPECT_NEAR(s.mediaHeight, 450, 1e-9);
    ASSERT_EQ(s.matrix.size(), 6u);
    // cm maps picture units onto points: 600 / 8000 = 0.075 a unit, negated in y and moved down by
    // the page height 450, so y runs upwards.
    EXPECT_NEAR(s.matrix[0], 600.0 / 8000, 1e-15);
    EXPECT_NEAR(s.matrix[3], -600.0 / 8000, 1e-15);
    EXPECT_NEAR(s.matrix[5], 450, 1e-9);
    EXPECT_EQ(s.lineWidth, "20");
    const PdfSummary mm = Read(PdfBytes(curve, SizeForWidthMm(254, 8000, 6000)));
    // 254 mm are 10 inches, 720 points.
    EXPECT_NEAR(mm.mediaWidth, 720, 1e-9);
    // The height keeps the 8000:6000 proportion: 720 × 0.75 = 540.
    EXPECT_NEAR(mm.mediaHeight, 540, 1e-9);
}

TEST(PdfExport, CarriesTheCurvesOwnCoordinatesAndTheGradient) {
    const auto line = Curve(8);
    const ViewState view = ZoomedView(630, 624, 3, 150, 400);
    PictureStyle style;
    style.PenColor = Rgb(200, 0, 10);
    style.gradient = true;
    style.penEndColor = Rgb(0, 100, 250);
    const PdfSummary s = Read(PdfBytes(ExactCurve::Build(*line, view, style), {100, 100}));
    // A gradient splits the curve into many strokes, each with its own colour, running from the
    // pen colour to the end colour.
    ASSERT_GE(s.strokes.size(), 64u);
    EXPECT_EQ(s.strokes.front().color, style.PenColor);
    EXPECT_EQ(s.strokes.back().color, style.penEndColor);
    // The {100, 100} page does not change the written points: joined, they are the curve's
    // distinct picture units, and cm alone does the scaling.
    ExpectSameCoordinates(Joined(s.strokes), DistinctPictureUnits(*line, view, false));
    // The background rectangle is filled with re and no m, so it records no fill path.
    EXPECT_TRUE(s.fills.empty()) << "the background only";
}

TEST(PdfExport, FillsAClosedFigureWithItsRule) {
    const ViewState view = ResetView(630, 624);
    for (FillRule rule : {FillRule::EvenOdd, FillRule::NonZero}) {
        const auto square = Square(3);
        PictureStyle style;
        style.fill = true;
        style.fillRule = rule;
        style.fillColor = Rgb(0, 51, 255);
        const PdfSummary s = Read(PdfBytes(ExactCurve::Build(*square, view, style), {1, 1}));
        ASSERT_EQ(s.fills.size(), 1u);
        // Even-odd is written with f*, non-zero with plain f.
        EXPECT_EQ(s.fillOperators[0], rule == FillRule::EvenOdd ? "f*" : "f");
        EXPECT_EQ(s.fills[0].color, Rgb(0, 51, 255));
        ExpectSameCoordinates(s.fills[0].xy, DistinctPictureUnits(*square, view, false));
    }
}

TEST(PdfExport, WritesTheFileOrSaysItCouldNot) {
    const auto line = Curve(2);
    const ExactCurve curve = ExactCurve::Build(*line, ResetView(400, 300), PictureStyle{});
    QTemporaryDir dir;
    ASSERT_TRUE(ExportPdf(curve, {50, 37.5}, dir.filePath("a.pdf")));
    QFile f(dir.filePath("a.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds exactly the bytes PdfBytes makes for the same curve and size.
    EXPECT_EQ(f.readAll(), PdfBytes(curve, {50, 37.5}));
    EXPECT_FALSE(ExportPdf(curve, {50, 37.5}, dir.filePath("missing/a.pdf")));
    const ExactCurve flat = ExactCurve::Build(*line, ResetView(400, 0), PictureStyle{});
    // With a zero page height PdfBytes returns no bytes at all.
    EXPECT_TRUE(PdfBytes(flat, {50, 0}).isEmpty()) << "a page needs a height";
}

// Without the background the content is the same curve with only the background's rectangle
// left out.
TEST(PdfExport, TransparentLeavesOutTheBackgroundAlone) {
    const auto line = Curve(4);
    const ViewState view = ResetView(630, 624);
    PictureStyle style;
    const PdfSummary opaque = Read(PdfBytes(ExactCurve::Build(*line, view, style), {100, 100}));
    style.transparent = true;
    const PdfSummary clear = Read(PdfBytes(ExactCurve::Build(*line, view, style), {100, 100}));
    EXPECT_NE(opaque.content.find(" re f\n"), std::string::npos);
    EXPECT_EQ(clear.content.find(" re"), std::string::npos);
    std::string withoutBackground = opaque.content;
    // The background is a fill colour followed by a rectangle that starts at 0 0.
    const std::size_t rg = withoutBackground.find("rg\n0 0 ");
    ASSERT_NE(rg, std::string::npos);
    // Erases from the start of the colour's line through the 6 characters of " re f\n", so what is
    // left must equal the transparent content exactly.
    const std::size_t from = withoutBackground.rfind('\n', rg) + 1; // the colour's line
    const std::size_t to = withoutBackground.find(" re f\n", rg) + 6;
    withoutBackground.erase(from, to - from);
    EXPECT_EQ(clear.content, withoutBackground);
}
