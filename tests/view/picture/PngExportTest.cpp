#include "PngExport.h"
#include "CurvePicture.h"
#include "PictureTestSupport.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <random>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

// Pixels from a fixed seed, alpha included where the format has it.
QImage RandomImage(int width, int height, QImage::Format format, std::uint32_t seed) {
    QImage image(width, height, QImage::Format_ARGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, static_cast<QRgb>(random()));
        }
    }
    return image.convertToFormat(format);
}

QByteArray QtWriterBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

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

// Read back by Qt's decoder (libpng, which checks every CRC and the adler sum), every pixel is
// the image's, bit for bit: opaque images as RGB, images with alpha with their alpha, whatever
// the width's remainder or the format the pixels come in.
TEST(PngExport, DecodesToTheSamePixelsForEverySizeAndFormat) {
    struct Case {
        int width, height;
        QImage::Format format;
    };
    const Case cases[] = {
        {1, 1, QImage::Format_RGB32},     {1, 1, QImage::Format_ARGB32},
        {3, 5, QImage::Format_RGB32},     {7, 1, QImage::Format_RGB32},
        {1, 9, QImage::Format_ARGB32},    {33, 17, QImage::Format_RGB32},
        {33, 17, QImage::Format_ARGB32},  {31, 8, QImage::Format_ARGB32_Premultiplied},
        {29, 13, QImage::Format_RGB888},  {17, 3, QImage::Format_Grayscale8},
        {257, 129, QImage::Format_RGB32}, {1201, 3, QImage::Format_ARGB32},
    };
    std::uint32_t seed = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " format " << c.format);
        const QImage image = RandomImage(c.width, c.height, c.format, ++seed);
        const QByteArray bytes = PngBytes(image);
        ASSERT_FALSE(bytes.isEmpty());
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(bytes, "PNG"));
        ASSERT_EQ(decoded.size(), image.size());
        EXPECT_EQ(decoded.hasAlphaChannel(), image.hasAlphaChannel());
        const QImage::Format words =
            image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        EXPECT_EQ(decoded.convertToFormat(words), image.convertToFormat(words));
    }
}

TEST(PngExport, TransparentBackgroundKeepsItsAlpha) {
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(3, 4, qRgba(255, 0, 0, 128));
    image.setPixel(39, 29, qRgba(0, 0, 255, 255));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(PngBytes(image), "PNG"));
    const QImage back = decoded.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
    EXPECT_EQ(back.pixel(3, 4), qRgba(255, 0, 0, 128));
    EXPECT_EQ(back.pixel(39, 29), qRgba(0, 0, 255, 255));
    EXPECT_EQ(back, image);
}

// Curve pictures, thin and thick pens, small and large: the file is never larger than Qt's
// writer makes it.
TEST(PngExport, CurvePicturesAreNoLargerThanQtsWriterMakesThem) {
    struct Case {
        int depth;
        int width, height;
        int penItem;
    };
    const Case cases[] = {{5, 500, 400, 2},
                          {9, 1200, 1000, 0},
                          {11, 1200, 1000, 2},
                          {7, 800, 600, 10},
                          {3, 64, 48, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " pen " << c.penItem);
        const auto line = Curve(c.depth);
        PictureStyle style;
        style.penWidthItem = c.penItem;
        const CurvePicture pic = CurvePicture::Build(*line, ResetView(c.width, c.height), style);
        const QImage image = pic.toImage(QSize(c.width, c.height));
        EXPECT_LE(PngBytes(image).size(), QtWriterBytes(image).size());
    }
}
