#include "ClipboardPayload.h"
#include "CurvePicture.h"
#include "EmfWriter.h"
#include "PictureTestSupport.h"
#include "SvgExport.h"

#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvoran;
using namespace kelvoran::picturetest;

TEST(ClipboardPayload, CarriesSvgBothEmfNamesAndTheImage) {
    const auto line = Curve(4);
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(630, 624), PictureStyle{});
    const std::unique_ptr<QMimeData> data(MakeClipboardPayload(pic, QSize(630, 624)));
    ASSERT_NE(data, nullptr);
    const QStringList formats = data->formats();
    EXPECT_TRUE(formats.contains("image/svg+xml"));
    EXPECT_TRUE(formats.contains("image/emf"));
    EXPECT_TRUE(formats.contains("image/x-emf"));
    EXPECT_EQ(data->data("image/svg+xml"), SvgBytes(pic));
    EXPECT_EQ(data->data("image/emf"), EmfBytes(pic));
    EXPECT_EQ(data->data("image/x-emf"), EmfBytes(pic));
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.size(), QSize(630, 624));
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), pic.toImage(QSize(630, 624)));
}
