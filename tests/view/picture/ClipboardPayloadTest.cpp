/*
 * Checks the clipboard payload built from a curve picture and its exact curve: SVG, the same EMF
 * bytes under two format names, and the raster image. Each vector format must equal what the SVG
 * and EMF writers give for the image's physical size at 96 dpi, and the EMF header must lay the
 * picture's 8000 units across that frame.
 */
#include "ClipboardPayload.h"
#include "CurvePicture.h"
#include "EmfRecords.h"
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
    // The payload comes back as a raw pointer; the unique_ptr takes it over so it is freed.
    const std::unique_ptr<QMimeData> data(MakeClipboardPayload(pic, curve, QSize(630, 624)));
    ASSERT_NE(data, nullptr);
    const QStringList formats = data->formats();
    EXPECT_TRUE(formats.contains("image/svg+xml"));
    EXPECT_TRUE(formats.contains("image/emf"));
    EXPECT_TRUE(formats.contains("image/x-emf"));
    // The vector pictures as large as the image on a 96 dpi screen: 166.6875 mm wide.
    const PhysicalSize size{166.6875, 166.6875 * 7924 / 8000};
    // 630 px / 96 dpi * 25.4 = 166.6875 mm; the height keeps the picture's 7924 : 8000 ratio.
    EXPECT_EQ(data->data("image/svg+xml"), SvgBytes(curve, size));
    EXPECT_EQ(data->data("image/emf"), EmfBytes(pic, size));
    EXPECT_EQ(data->data("image/x-emf"), EmfBytes(pic, size));
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.size(), QSize(630, 624));
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), pic.toImage(QSize(630, 624)));
}

// The clipboard's EMF is laid out like the exported one: for a 600 x 500 image its frame is
// 158.75 x 132.30 mm, and the reference device puts the picture's 8000 units across it.
TEST(ClipboardPayload, EmfPictureLiesOnItsFrame) {
    const auto line = Curve(3);
    const ViewState view = ResetView(600, 500);
    const CurvePicture pic = CurvePicture::Build(*line, view, PictureStyle{});
    const std::unique_ptr<QMimeData> data(
        MakeClipboardPayload(pic, ExactCurve::Build(*line, view, PictureStyle{}), QSize(600, 500)));
    const EmfPlacement p = ReadPlacement(data->data("image/emf"));
    // The frame is in hundredths of a millimetre with inclusive edges: 600 / 96 * 25.4 = 158.75 mm
    // gives a right edge of 15874.
    EXPECT_EQ(p.frameRight + 1, 15875);
    EXPECT_EQ(p.frameBottom + 1, 13230);
    EXPECT_EQ(p.mapMode, 1u);
    // The reference device's pixels per millimetre must equal 8000 units over 158.75 mm,
    // cross-multiplied to stay in integers.
    EXPECT_EQ(8000 * 100 * std::int64_t{p.deviceMmX}, 15875 * std::int64_t{p.devicePixelsX});
    EXPECT_EQ(p.devicePixelsX, p.devicePixelsY);
    EXPECT_EQ(p.deviceMmX, p.deviceMmY);
    EXPECT_EQ(p.deviceMicrometersX, 1000 * p.deviceMmX);
    EXPECT_EQ(p.boundsRight, 7999);
    EXPECT_EQ(p.boundsBottom, 6666);
}
