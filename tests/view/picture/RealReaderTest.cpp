#include "Colors.h"
#include "CurvePicture.h"
#include "EmfWriter.h"
#include "ExactCurve.h"
#include "ExportFile.h"
#include "PdfExport.h"
#include "PictureTestSupport.h"
#include "PngExport.h"
#include "SvgExport.h"
#include "VectorTestSupport.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

// Runs a tool and tells whether it finished well.
bool RunTool(const QString& program, const QStringList& arguments, std::string& log) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(60000)) {
        log = "timed out";
        p.kill();
        return false;
    }
    log = p.readAll().toStdString();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

// The vector files are opened by real readers from Debian: the SVG by rsvg-convert, the EMF by
// emf2svg-conv (then rsvg-convert). Their renderings must show the curve where the PNG export
// has it.
TEST(RealReaders, ShowTheCurveWhereThePngHasIt) {
    const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
    const QString emf2svg = QStandardPaths::findExecutable("emf2svg-conv");
    if (rsvg.isEmpty() || emf2svg.isEmpty()) {
        GTEST_SKIP() << "rsvg-convert (package librsvg2-bin) or emf2svg-conv (package emf2svg) "
                        "is not installed; scripts/packages.txt lists both";
    }
    const int width = 400;
    const int height = 300;
    for (int item : {2, 10}) {
        SCOPED_TRACE(item);
        const auto line = Curve(5);
        PictureStyle style;
        style.penWidthItem = item;
        const ViewState view = ResetView(width, height);
        const CurvePicture pic = CurvePicture::Build(*line, view, style);
        const PhysicalSize size = SizeOfImageAt96Dpi(width, pic.width(), pic.height());
        QTemporaryDir dir;
        ASSERT_TRUE(
            WriteWholeFile(dir.filePath("a.png"), PngBytes(pic.toImage(QSize(width, height)))));
        ASSERT_TRUE(ExportSvg(ExactCurve::Build(*line, view, style), size, dir.filePath("a.svg")));
        ASSERT_TRUE(ExportEmf(pic, size, dir.filePath("a.emf")));
        std::string log;
        ASSERT_TRUE(RunTool(rsvg,
                            {"-w", QString::number(width), "-h", QString::number(height),
                             dir.filePath("a.svg"), "-o", dir.filePath("svg.png")},
                            log))
            << log;
        ASSERT_TRUE(
            RunTool(emf2svg, {"-i", dir.filePath("a.emf"), "-o", dir.filePath("emf.svg")}, log))
            << log;
        // emf2svg sizes its drawing by the metafile's bounds, which take in the background's
        // 500 units past the picture: scale picture units to pixels and keep the picture.
        const double zoom = static_cast<double>(width) / pic.width();
        ASSERT_TRUE(RunTool(
            rsvg,
            {"-z", QString::number(zoom), dir.filePath("emf.svg"), "-o", dir.filePath("emf.png")},
            log))
            << log;

        const QRgb pen = ToQColor(style.PenColor).rgb();
        const QRgb bg = ToQColor(style.bgColor).rgb();
        const QImage png = InkMask(QImage(dir.filePath("a.png")), pen, bg);
        const QImage svg = InkMask(QImage(dir.filePath("svg.png")), pen, bg);
        const QImage emfFull(dir.filePath("emf.png"));
        ASSERT_GE(emfFull.width(), width);
        ASSERT_GE(emfFull.height(), height);
        const QImage emf = InkMask(emfFull.copy(0, 0, width, height), pen, bg);
        ASSERT_EQ(svg.size(), png.size());

        // Every inked pixel of one has ink of the other within a pixel, and the background
        // around the curve is the background in all three.
        EXPECT_GT(InkCoveredBy(png, svg, 1), 0.99);
        EXPECT_GT(InkCoveredBy(svg, png, 1), 0.99);
        EXPECT_GT(InkCoveredBy(png, emf, 1), 0.99);
        EXPECT_GT(InkCoveredBy(emf, png, 1), 0.99);
        const QImage svgImage =
            QImage(dir.filePath("svg.png")).convertToFormat(QImage::Format_RGB32);
        const QImage emfImage = emfFull.convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(svgImage.pixel(5, 5), bg);
        EXPECT_EQ(emfImage.pixel(5, 5), bg);
        EXPECT_EQ(emfImage.pixel(width - 5, height - 5), bg);
    }
}

// The PDF is opened by poppler's pdftoppm, whose rendering must show the curve where the PNG
// export has it.
TEST(RealReaders, PdfShowsTheCurveWhereThePngHasIt) {
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) {
        GTEST_SKIP() << "pdftoppm (package poppler-utils) is not installed; "
                        "scripts/packages.txt lists it";
    }
    const int width = 400;
    const int height = 300;
    const auto line = Curve(5);
    PictureStyle style;
    style.penWidthItem = 10;
    const ViewState view = ResetView(width, height);
    const CurvePicture pic = CurvePicture::Build(*line, view, style);
    QTemporaryDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.filePath("a.png"), PngBytes(pic.toImage(QSize(width, height)))));
    ASSERT_TRUE(ExportPdf(ExactCurve::Build(*line, view, style),
                          SizeOfImageAt96Dpi(width, pic.width(), pic.height()),
                          dir.filePath("a.pdf")));
    std::string log;
    ASSERT_TRUE(
        RunTool(pdftoppm,
                {"-png", "-singlefile", "-scale-to-x", QString::number(width), "-scale-to-y",
                 QString::number(height), dir.filePath("a.pdf"), dir.filePath("pdf")},
                log))
        << log;
    const QRgb pen = ToQColor(style.PenColor).rgb();
    const QRgb bg = ToQColor(style.bgColor).rgb();
    const QImage png = InkMask(QImage(dir.filePath("a.png")), pen, bg);
    const QImage pdfImage = QImage(dir.filePath("pdf.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(pdfImage.size(), QSize(width, height));
    const QImage pdf = InkMask(pdfImage, pen, bg);
    EXPECT_GT(InkCoveredBy(png, pdf, 1), 0.99);
    EXPECT_GT(InkCoveredBy(pdf, png, 1), 0.99);
    EXPECT_EQ(pdfImage.pixel(5, 5), bg);
}

// The colour along the curve and the fill as real readers show them: a filled square whose
// line runs from red to blue, in the SVG (rsvg-convert), the PDF (pdftoppm) and the EMF
// (emf2svg-conv, then rsvg-convert) as in the PNG.
TEST(RealReaders, ShowTheGradientAndTheFillAsThePngDoes) {
    const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
    const QString emf2svg = QStandardPaths::findExecutable("emf2svg-conv");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (rsvg.isEmpty() || emf2svg.isEmpty() || pdftoppm.isEmpty()) {
        GTEST_SKIP() << "rsvg-convert, emf2svg-conv or pdftoppm is not installed; "
                        "scripts/packages.txt lists them";
    }
    const int width = 400;
    const int height = 300;
    const auto square = Square(8);
    PictureStyle style;
    style.penWidthItem = 10;
    style.PenColor = Rgb(255, 0, 0);
    style.gradient = true;
    style.penEndColor = Rgb(0, 0, 255);
    style.fill = true;
    style.fillColor = Rgb(0, 200, 0);
    const ViewState view = ResetView(width, height);
    const CurvePicture pic = CurvePicture::Build(*square, view, style);
    const ExactCurve curve = ExactCurve::Build(*square, view, style);
    const PhysicalSize size = SizeOfImageAt96Dpi(width, pic.width(), pic.height());
    QTemporaryDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.filePath("a.png"), PngBytes(pic.toImage(QSize(width, height)))));
    ASSERT_TRUE(ExportSvg(curve, size, dir.filePath("a.svg")));
    ASSERT_TRUE(ExportPdf(curve, size, dir.filePath("a.pdf")));
    ASSERT_TRUE(ExportEmf(pic, size, dir.filePath("a.emf")));
    std::string log;
    ASSERT_TRUE(RunTool(rsvg,
                        {"-w", QString::number(width), "-h", QString::number(height),
                         dir.filePath("a.svg"), "-o", dir.filePath("svg.png")},
                        log))
        << log;
    ASSERT_TRUE(
        RunTool(pdftoppm,
                {"-png", "-singlefile", "-scale-to-x", QString::number(width), "-scale-to-y",
                 QString::number(height), dir.filePath("a.pdf"), dir.filePath("pdf")},
                log))
        << log;
    ASSERT_TRUE(RunTool(emf2svg, {"-i", dir.filePath("a.emf"), "-o", dir.filePath("emf.svg")}, log))
        << log;
    ASSERT_TRUE(RunTool(rsvg,
                        {"-z", QString::number(static_cast<double>(width) / pic.width()),
                         dir.filePath("emf.svg"), "-o", dir.filePath("emf.png")},
                        log))
        << log;
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12 &&
               std::abs(qBlue(a) - qBlue(b)) <= 12;
    };
    // The square spans pixels 150..250 both ways; its line starts at the lower left corner,
    // runs along the bottom first and comes back down the left side last.
    for (const char* name : {"a.png", "svg.png", "pdf.png", "emf.png"}) {
        SCOPED_TRACE(name);
        const QImage image = QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_GE(image.width(), width);
        EXPECT_TRUE(near(image.pixel(200, 200), qRgb(0, 200, 0))) << "the fill";
        EXPECT_TRUE(near(image.pixel(20, 20), ToQColor(style.bgColor).rgb())) << "outside";
        EXPECT_TRUE(near(image.pixel(160, 250), qRgb(250, 0, 5))) << "the start";
        EXPECT_TRUE(near(image.pixel(150, 240), qRgb(5, 0, 250))) << "the end";
    }
}
