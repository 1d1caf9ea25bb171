// The background taken out of a picture painted on black and on white: each pixel's coverage
// and colour come back from the two paintings of a known mix.
#include "BackgroundMatte.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kelvoran;

namespace {

// A pixel of colour (r, g, b) covering alpha / 255 of a background of grey level ground,
// rounded as a painter does.
QRgb Over(int r, int g, int b, int alpha, int ground) {
    auto mix = [&](int c) { return (c * alpha + ground * (255 - alpha) + 127) / 255; };
    return qRgb(mix(r), mix(g), mix(b));
}

} // namespace

TEST(BackgroundMatte, RecoversCoverageAndColourOfEveryMix) {
    struct Case {
        int r, g, b, alpha;
    };
    const Case cases[] = {
        {160, 0, 0, 255}, // the line itself
        {160, 0, 0, 0},   // the background alone
        {160, 0, 0, 128}, // an edge pixel half covered
        {0, 0, 0, 255},   // a black line stays black and opaque
        {255, 255, 255, 255}, {255, 255, 255, 51}, {12, 200, 99, 200},
    };
    QImage black(std::size(cases), 1, QImage::Format_RGB32);
    QImage white(std::size(cases), 1, QImage::Format_RGB32);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        black.setPixel(i, 0, Over(c.r, c.g, c.b, c.alpha, 0));
        white.setPixel(i, 0, Over(c.r, c.g, c.b, c.alpha, 255));
    }
    const QImage matte =
        MatteFromBlackAndWhite(black, white).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(matte.isNull());
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        const QRgb p = matte.pixel(i, 0);
        SCOPED_TRACE(i);
        EXPECT_LE(std::abs(qAlpha(p) - c.alpha), 1);
        if (c.alpha == 255) {
            EXPECT_EQ(p, qRgba(c.r, c.g, c.b, 255)) << "an opaque pixel keeps its exact colour";
        } else if (c.alpha >= 100) {
            // Unpremultiplied from 8 bits: within a few levels.
            EXPECT_LE(std::abs(qRed(p) - c.r), 3);
            EXPECT_LE(std::abs(qGreen(p) - c.g), 3);
            EXPECT_LE(std::abs(qBlue(p) - c.b), 3);
        }
    }
    EXPECT_EQ(qAlpha(matte.pixel(1, 0)), 0);
}

TEST(BackgroundMatte, RefusesPaintingsThatDoNotMatch) {
    const QImage a(4, 4, QImage::Format_RGB32);
    const QImage b(4, 5, QImage::Format_RGB32);
    EXPECT_TRUE(MatteFromBlackAndWhite(a, b).isNull());
    EXPECT_TRUE(MatteFromBlackAndWhite(a, QImage(4, 4, QImage::Format_Grayscale8)).isNull());
}
