#include "PngExport.h"
#include "CurvePicture.h"
#include "PictureTestSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelvoran;
using namespace kelvoran::picturetest;

TEST(PngExport, IsTheImageTheScreenShows) {
    const auto line = Curve(5);
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(500, 400), PictureStyle{});
    QTemporaryDir dir;
    const QString path = dir.filePath("a.png");
    ASSERT_TRUE(ExportPng(pic, QSize(500, 400), path));
    QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), pic.toImage(QSize(500, 400)));
    EXPECT_FALSE(ExportPng(pic, QSize(0, 400), dir.filePath("b.png")));
    EXPECT_FALSE(ExportPng(pic, QSize(500, 400), dir.filePath("missing/a.png")));
}
