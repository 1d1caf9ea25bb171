/*
 * Checks the two exports made from a CurvePicture. ExportPdf writes a PDF with one page whose
 * MediaBox is the picture's pixel size at 96 dpi, and ExportPng saves the image toImage draws.
 * Both return false when the target directory does not exist, and ExportPng also returns false for
 * a zero width.
 */
#include "CurvePicture.h"
#include "PdfExport.h"
#include "PictureTestSupport.h"
#include "PngExport.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelvoran;
using namespace kelvoran::picturetest;

TEST(PdfExport, OnePageOfThePicturesProportions) {
    const auto line = Curve(4);
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(800, 600), PictureStyle{});
    QTemporaryDir dir;
    const QString path = dir.filePath("a.pdf");
    ASSERT_TRUE(ExportPdf(pic, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // 8000 x 6000 pixels at 96 dpi are 6000 x 4500 points.
    const QRegularExpression mediaBox(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])");
    const auto m = mediaBox.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), 6000, 1);
    EXPECT_NEAR(m.captured(2).toDouble(), 4500, 1);
    // A page object is counted whatever separator follows "/Type /Page", and none of these four
    // forms matches "/Type /Pages", so the count is of pages alone.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/") +
                  pdf.count("/Type /Page "),
              1);
    EXPECT_FALSE(ExportPdf(pic, dir.filePath("missing/a.pdf")));
}

TEST(PngExport, IsTheImageTheScreenShows) {
    const auto line = Curve(5);
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(500, 400), PictureStyle{});
    QTemporaryDir dir;
    const QString path = dir.filePath("a.png");
    ASSERT_TRUE(ExportPng(pic, QSize(500, 400), path));
    QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    // The loaded PNG is converted to RGB32 first, since it may load in another format than
    // toImage's.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), pic.toImage(QSize(500, 400)));
    EXPECT_FALSE(ExportPng(pic, QSize(0, 400), dir.filePath("b.png")));
    EXPECT_FALSE(ExportPng(pic, QSize(500, 400), dir.filePath("missing/a.png")));
}
