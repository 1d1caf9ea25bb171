#include "ClipboardPayload.h"
#include "Colors.h"
#include "CurvePicture.h"
#include "EmfWriter.h"
#include "ExactCurve.h"
#include "ExportFile.h"
#include "PictureTestSupport.h"
#include "PngExport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace kelvoran;
using namespace kelvoran::picturetest;

// The EMF as the office programs open it: LibreOffice and Inkscape must show the curve where
// the PNG has it, on a picture 158.75 mm wide for a 600 x 500 image, for the exported file and
// for the clipboard's. Both programs are large and slow to start, so these run only when
// KELVORAN_OFFICE_READERS=1 (scripts/office-readers.sh sets it and installs them).
namespace {

constexpr int Width = 600;
constexpr int Height = 500;

bool OfficeReadersWanted() {
    const char* wanted = std::getenv("KELVORAN_OFFICE_READERS");
    return wanted != nullptr && std::string(wanted) == "1";
}

bool RunReader(const QString& program, const QStringList& arguments, std::string& log) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(300000)) {
        log = "timed out";
        p.kill();
        p.waitForFinished();
        return false;
    }
    log = p.readAll().toStdString();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

double Attribute(const QString& element, const QString& name) {
    const QRegularExpression re(QStringLiteral("\\b%1=\"([-0-9.]+)").arg(name));
    const QRegularExpressionMatch m = re.match(element);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// A picture to check: the view, the pen, and what it is called in the messages.
struct Sample {
    const char* name;
    ViewState view;
    int penWidthItem;
};

struct Written {
    QString emf;    // the file written by the export
    QString pasted; // the clipboard's EMF
    QImage png;     // the PNG export of the same picture
    PictureStyle style;
};

Written WriteSample(const QTemporaryDir& dir, const Sample& s, const Tpolyline& line) {
    Written w;
    w.style.penWidthItem = s.penWidthItem;
    const CurvePicture pic = CurvePicture::Build(line, s.view, w.style);
    w.png = pic.toImage(QSize(Width, Height));
    w.emf = dir.filePath(QStringLiteral("%1.emf").arg(s.name));
    w.pasted = dir.filePath(QStringLiteral("%1-clipboard.emf").arg(s.name));
    EXPECT_TRUE(ExportEmf(pic, SizeOfImageAt96Dpi(Width, pic.width(), pic.height()), w.emf));
    const std::unique_ptr<QMimeData> data(
        MakeClipboardPayload(pic, ExactCurve::Build(line, s.view, w.style), QSize(Width, Height)));
    EXPECT_TRUE(WriteWholeFile(w.pasted, data->data(QStringLiteral("image/emf"))));
    return w;
}

// Every inked pixel of one image has ink of the other within a pixel, both ways.
void ExpectSameInk(const QImage& reader, const Written& w, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(reader.size(), QSize(Width, Height));
    const QRgb pen = ToQColor(w.style.PenColor).rgb();
    const QRgb bg = ToQColor(w.style.bgColor).rgb();
    const QImage expected = InkMask(w.png, pen, bg);
    const QImage shown = InkMask(reader.convertToFormat(QImage::Format_RGB32), pen, bg);
    EXPECT_GT(InkCoveredBy(expected, shown, 1), 0.98);
    EXPECT_GT(InkCoveredBy(shown, expected, 1), 0.98);
    // The picture reaches the frame's corners: where the PNG's corner is clear background, so
    // is the reader's, not the page's white around it.
    const QImage rgb = reader.convertToFormat(QImage::Format_RGB32);
    const QImage png = w.png.convertToFormat(QImage::Format_RGB32);
    for (const QPoint corner : {QPoint(3, 3), QPoint(Width - 4, 3), QPoint(3, Height - 4),
                                QPoint(Width - 4, Height - 4)}) {
        bool clear = true;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                clear = clear && png.pixel(corner + QPoint(dx, dy)) == bg;
            }
        }
        if (!clear) {
            continue;
        }
        const QRgb c = rgb.pixel(corner);
        EXPECT_LE(std::abs(qRed(c) - qRed(bg)) + std::abs(qGreen(c) - qGreen(bg)) +
                      std::abs(qBlue(c) - qBlue(bg)),
                  12)
            << corner.x() << "," << corner.y();
    }
}

std::vector<Sample> Samples() {
    // The reset view, thin and wide pens; and a zoomed view whose curve runs past the
    // picture's edges, which the reader must cut off as the PNG does.
    return {Sample{"reset-thin", ResetView(Width, Height), 2},
            Sample{"reset-wide", ResetView(Width, Height), 10},
            Sample{"zoomed", ZoomedView(Width, Height, 4, 150, 330), 4}};
}

} // namespace

TEST(OfficeReaders, InkscapeShowsTheEmfWhereThePngHasIt) {
    if (!OfficeReadersWanted()) {
        GTEST_SKIP() << "set KELVORAN_OFFICE_READERS=1 (scripts/office-readers.sh)";
    }
    const QString inkscape = QStandardPaths::findExecutable("inkscape");
    ASSERT_FALSE(inkscape.isEmpty()) << "inkscape is not installed";
    QTemporaryDir dir;
    const auto line = Curve(5);
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.name);
        const Written w = WriteSample(dir, s, *line);
        for (const QString& emf : {w.emf, w.pasted}) {
            SCOPED_TRACE(emf.toStdString());
            std::string log;
            // The page Inkscape makes of the frame, in millimetres.
            const QString svg = emf + ".svg";
            ASSERT_TRUE(RunReader(
                inkscape,
                {emf, "--export-type=svg", "--export-plain-svg", "--export-filename=" + svg}, log))
                << log;
            const QString text = ReadText(svg);
            const QRegularExpressionMatch root = QRegularExpression("<svg[^>]*>").match(text);
            ASSERT_TRUE(root.hasMatch());
            EXPECT_TRUE(root.captured(0).contains("width=\"158.75mm\""))
                << root.captured(0).toStdString();
            EXPECT_TRUE(root.captured(0).contains("height=\"132.3mm\""))
                << root.captured(0).toStdString();
            // The page at 96 dpi is the image.
            const QString png = emf + ".png";
            ASSERT_TRUE(RunReader(inkscape,
                                  {emf, "--export-type=png", "--export-area-page",
                                   QStringLiteral("--export-width=%1").arg(Width),
                                   QStringLiteral("--export-height=%1").arg(Height),
                                   "--export-filename=" + png},
                                  log))
                << log;
            ExpectSameInk(QImage(png), w, "inkscape");
        }
    }
}

TEST(OfficeReaders, LibreOfficeShowsTheEmfWhereThePngHasIt) {
    if (!OfficeReadersWanted()) {
        GTEST_SKIP() << "set KELVORAN_OFFICE_READERS=1 (scripts/office-readers.sh)";
    }
    const QString soffice = QStandardPaths::findExecutable("soffice");
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    QTemporaryDir profile;
    const QString profileUrl =
        "-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString();
    const auto line = Curve(5);
    std::vector<Written> written;
    QStringList files;
    for (const Sample& s : Samples()) {
        written.push_back(WriteSample(dir, s, *line));
        files << written.back().emf << written.back().pasted;
    }
    // Draw opens an EMF as one graphic on a page: the SVG export tells where the graphic and
    // the page are, in 0.01 mm; the PNG export is the page at 10 pixels a millimetre or so.
    const QString out = dir.filePath("out");
    std::string log;
    ASSERT_TRUE(RunReader(
        soffice,
        QStringList{profileUrl, "--headless", "--convert-to", "svg", "--outdir", out} + files, log))
        << log;
    const int pagePixels = 2100;
    ASSERT_TRUE(
        RunReader(soffice,
                  QStringList{profileUrl, "--headless", "--convert-to",
                              QStringLiteral("png:draw_png_Export:{\"PixelWidth\":{\"type\":"
                                             "\"long\",\"value\":\"%1\"}}")
                                  .arg(pagePixels),
                              "--outdir", out} +
                      files,
                  log))
        << log;
    for (std::size_t k = 0; k < written.size(); ++k) {
        const Written& w = written[k];
        for (const QString& emf : {w.emf, w.pasted}) {
            SCOPED_TRACE(emf.toStdString());
            const QString base = out + "/" + QFileInfo(emf).completeBaseName();
            const QString text = ReadText(base + ".svg");
            const QRegularExpressionMatch page =
                QRegularExpression("<rect x=\"0\" y=\"0\" width=\"[0-9]+\" height=\"[0-9]+\"/>")
                    .match(text);
            const QRegularExpressionMatch box =
                QRegularExpression("<rect class=\"BoundingBox\"[^>]*>").match(text);
            ASSERT_TRUE(page.hasMatch() && box.hasMatch()) << text.left(2000).toStdString();
            // The graphic is as large as the frame: 158.75 x 132.30 mm.
            EXPECT_EQ(Attribute(box.captured(0), "width"), 15875);
            EXPECT_EQ(Attribute(box.captured(0), "height"), 13230);
            const QImage image(base + ".png");
            ASSERT_FALSE(image.isNull());
            const double scale = image.width() / Attribute(page.captured(0), "width");
            const QRectF graphic(Attribute(box.captured(0), "x") * scale,
                                 Attribute(box.captured(0), "y") * scale, 15875 * scale,
                                 13230 * scale);
            const QImage cut =
                image.copy(graphic.toRect())
                    .scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            ExpectSameInk(cut, w, "libreoffice");
        }
    }
}
