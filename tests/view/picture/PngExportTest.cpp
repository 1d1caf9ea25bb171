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
    const QByteArray bytes = PngBytes(pic.toImage(QSize(500, 400)));
    ASSERT_FALSE(bytes.isEmpty());
    QImage saved;
    ASSERT_TRUE(saved.loadFromData(bytes, "PNG"));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), pic.toImage(QSize(500, 400)));
    // An image without pixels has no PNG.
    EXPECT_TRUE(PngBytes(QImage()).isEmpty());
}
