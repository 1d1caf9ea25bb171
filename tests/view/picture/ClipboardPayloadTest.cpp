#include "ClipboardPayload.h"
#include "CurvePicture.h"
#include "EmfWriter.h"
#include "ExactCurve.h"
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
    PictureStyle style;
    style.gradient = true;
    const ViewState view = ResetView(630, 624);
    const CurvePicture pic = CurvePicture::Build(*line, view, style);
    const ExactCurve curve = ExactCurve::Build(*line, view, style);
    const std::unique_ptr<QMimeData> data(MakeClipboardPayload(pic, curve, QSize(630, 624)));
    ASSERT_NE(data, nullptr);
    const QStringList formats = data->formats();
    EXPECT_TRUE(formats.contains("image/svg+xml"));
    EXPECT_TRUE(formats.contains("image/emf"));
    EXPECT_TRUE(formats.contains("image/x-emf"));
    // The vector pictures as large as the image on a 96 dpi screen: 166.6875 mm wide.
    const PhysicalSize size{166.6875, 166.6875 * 7924 / 8000};
    EXPECT_EQ(data->data("image/svg+xml"), SvgBytes(curve, size));
    EXPECT_EQ(data->data("image/emf"), EmfBytes(pic, size));
    EXPECT_EQ(data->data("image/x-emf"), EmfBytes(pic, size));
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.size(), QSize(630, 624));
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), pic.toImage(QSize(630, 624)));
}
