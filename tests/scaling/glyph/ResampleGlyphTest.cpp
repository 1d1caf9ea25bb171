#include "ResampleGlyph.h"
#include "ScaleState.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

using namespace kelvoran;

namespace {

constexpr QRgb white = 0xffffffff;
constexpr QRgb black = 0xff000000;
constexpr QRgb magenta = 0xffff00ff; // the transparent colour of the test glyphs

class ResampleGlyphTest : public ::testing::Test {
protected:
    void UseGlyphScale(long double glyph) {
        ScaleFactors f;
        f.GlyphScale = glyph;
        f.CtrlScale = glyph + 0.0625L;
        SetScaleFactors(f);
    }
    void TearDown() override { SetScaleFactors(ScaleFactors{}); }
};

QImage Filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A glyph whose pixels differ from their neighbours in every channel, with the transparent
// colour at the bottom left and in a few other places, and some white.
QImage Pattern(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(
                x, y,
                qRgb((37 * x + 11 * y) % 256, (53 * y + 7 * x + 3) % 256, (13 * x * y + 5) % 256));
        }
    }
    image.setPixel(0, h - 1, magenta);
    image.setPixel(w / 2, h / 2, magenta);
    image.setPixel(w - 1, 0, magenta);
    image.setPixel(1, 0, white);
    return image;
}

QImage Resampled(const QImage& src, int w, int h) {
    QImage dst(w, h, QImage::Format_RGB888);
    ResampleGlyph(dst, src);
    return dst;
}

int Overlap(int a0, int a1, int b0, int b1) {
    return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

int RoundSixtyFourthsHalfEven(std::int64_t sum) {
    std::int64_t q = sum / 64;
    const std::int64_t r = sum % 64;
    if (r > 32 || (r == 32 && q % 2 == 1)) {
        ++q;
    }
    return static_cast<int>(q);
}

// The expected result computed another way: each destination pixel is an 8 x 8 window on a
// plane where source pixel (x, y) covers [kx, kx + k) x [ky, ky + k); its channels are the
// overlap-weighted sums, white where the window lies outside the source, divided by 64 in exact
// integers.
QImage OverlapModel(const QImage& src, int w, int h, int k) {
    const QRgb transparent = src.pixel(0, src.height() - 1);
    QImage out(w, h, QImage::Format_RGB32);
    for (int Y = 0; Y < h; ++Y) {
        for (int X = 0; X < w; ++X) {
            std::int64_t sum[3] = {0, 0, 0};
            int covered = 0;
            for (int y = 0; y < src.height(); ++y) {
                const int oy = Overlap(8 * Y, 8 * Y + 8, k * y, k * y + k);
                for (int x = 0; x < src.width() && oy > 0; ++x) {
                    const int o = oy * Overlap(8 * X, 8 * X + 8, k * x, k * x + k);
                    QRgb p = src.pixel(x, y);
                    if (p == transparent) {
                        p = white;
                    }
                    sum[0] += o * qRed(p);
                    sum[1] += o * qGreen(p);
                    sum[2] += o * qBlue(p);
                    covered += o;
                }
            }
            for (std::int64_t& s : sum) {
                s += (64 - covered) * 255;
            }
            out.setPixel(X, Y,
                         qRgb(RoundSixtyFourthsHalfEven(sum[0]), RoundSixtyFourthsHalfEven(sum[1]),
                              RoundSixtyFourthsHalfEven(sum[2])));
        }
    }
    out.setPixel(0, h - 1, white);
    return out;
}

void ExpectSamePixels(const QImage& actual, const QImage& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << "at " << x << ", " << y;
        }
    }
}

struct SizeCase {
    long double glyphScale;
    int k;
    int w, h;   // source
    int dw, dh; // destination, ScaleGlyph of the source sides
};

TEST_F(ResampleGlyphTest, MatchesTheOverlapModel) {
    const SizeCase cases[] = {
        {1.125L, 9, 15, 15, 17, 17},  {1.125L, 9, 19, 15, 21, 17},  {1.125L, 9, 21, 21, 24, 24},
        {1.125L, 9, 41, 19, 46, 21},  {1.125L, 9, 17, 17, 19, 19},  {1.125L, 9, 21, 17, 24, 19},
        {1.125L, 9, 24, 24, 27, 27},  {1.375L, 11, 15, 15, 21, 21}, {1.625L, 13, 19, 15, 31, 24},
        {2.875L, 23, 21, 21, 60, 60}, {1, 8, 41, 19, 41, 19},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " k " << c.k);
        UseGlyphScale(c.glyphScale);
        const QImage src = Pattern(c.w, c.h);
        ExpectSamePixels(Resampled(src, c.dw, c.dh), OverlapModel(src, c.dw, c.dh, c.k));
    }
}

// 15 x 15 black at k = 9: the last column (grid columns 128..135) holds seven columns of
// source column 14 and one of the white margin: 255 / 8 = 31.875 -> 32.
TEST_F(ResampleGlyphTest, LastColumnTakesTheWhiteMargin) {
    UseGlyphScale(1.125L);
    QImage src = Filled(15, 15, black);
    src.setPixel(0, 14, magenta);
    const QImage dst = Resampled(src, 17, 17);
    EXPECT_EQ(dst.pixel(16, 0), qRgb(32, 32, 32));
    EXPECT_EQ(dst.pixel(16, 8), qRgb(32, 32, 32));
    EXPECT_EQ(dst.pixel(15, 0), black); // grid columns 120..127: source columns 13 and 14
    EXPECT_EQ(dst.pixel(8, 8), black);
    // Bottom right: 7 x 7 black cells, 15 white: 3825 / 64 = 59.77 -> 60.
    EXPECT_EQ(dst.pixel(16, 16), qRgb(60, 60, 60));
    // Next to the bottom left: one column of the old transparent pixel, now white, and the
    // margin row, also 15 white cells.
    EXPECT_EQ(dst.pixel(1, 16), qRgb(60, 60, 60));
    EXPECT_EQ(dst.pixel(0, 16), white);
}

// Destination pixel (1, 0) at k = 9 averages one column of source pixel (0, 0) and seven of
// the black (1, 0): v / 8 lands on halves for v = 4, 20, 28, which go to 0, 2 and 4.
TEST_F(ResampleGlyphTest, AveragesRoundHalfToEven) {
    UseGlyphScale(1.125L);
    QImage src = Filled(3, 2, black);
    src.setPixel(0, 0, qRgb(4, 20, 28));
    src.setPixel(0, 1, magenta);
    const QImage dst = Resampled(src, 3, 2);
    EXPECT_EQ(dst.pixel(1, 0), qRgb(0, 2, 4));
}

TEST_F(ResampleGlyphTest, TransparentColourBecomesWhite) {
    UseGlyphScale(1.125L);
    QImage src = Filled(15, 15, qRgb(0, 0, 128));
    for (int y = 3; y < 11; ++y) {
        for (int x = 4; x < 12; ++x) {
            src.setPixel(x, y, magenta);
        }
    }
    src.setPixel(0, 14, magenta);
    const QImage dst = Resampled(src, 17, 17);
    // Grid columns 36..107 and rows 27..98 are transparent: destination 5..12 x 4..11.
    for (int y = 4; y <= 11; ++y) {
        for (int x = 5; x <= 12; ++x) {
            EXPECT_EQ(dst.pixel(x, y), white) << x << ", " << y;
        }
    }
    EXPECT_EQ(dst.pixel(0, 16), white);
    EXPECT_EQ(dst.pixel(1, 1), qRgb(0, 0, 128));
}

TEST_F(ResampleGlyphTest, AllTransparentBecomesAllWhite) {
    UseGlyphScale(1.125L);
    const QImage dst = Resampled(Filled(15, 15, qRgb(10, 20, 30)), 17, 17);
    ExpectSamePixels(dst, Filled(17, 17, white));
}

// k = 8: every destination pixel is one source pixel.
TEST_F(ResampleGlyphTest, GlyphScaleOneKeepsPixelsButTheTransparentColour) {
    UseGlyphScale(1);
    const QImage src = Pattern(19, 15);
    const QImage dst = Resampled(src, 19, 15);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 19; ++x) {
            const QRgb p = src.pixel(x, y);
            EXPECT_EQ(dst.pixel(x, y), p == magenta ? white : p) << x << ", " << y;
        }
    }
}

TEST_F(ResampleGlyphTest, EmptyGlyphGivesEmptyGlyph) {
    UseGlyphScale(1.125L);
    QImage dst(0, 0, QImage::Format_RGB888);
    ResampleGlyph(dst, QImage());
    EXPECT_TRUE(dst.isNull());
}

TEST_F(ResampleGlyphTest, OutputIs24BitOfTheGivenSize) {
    UseGlyphScale(1.125L);
    QImage dst(17, 17, QImage::Format_ARGB32);
    dst.fill(Qt::red);
    ResampleGlyph(dst, Pattern(15, 15));
    EXPECT_EQ(dst.size(), QSize(17, 17));
    EXPECT_EQ(dst.depth(), 24);
}

TEST_F(ResampleGlyphTest, IndexedSourceGivesTheSameResult) {
    UseGlyphScale(1.125L);
    QImage rgb = Filled(15, 15, qRgb(0, 0, 128));
    for (int i = 0; i < 15; ++i) {
        rgb.setPixel(i, i, qRgb(255, 0, 0));
        rgb.setPixel(14 - i, i, qRgb(0, 128, 0));
    }
    rgb.setPixel(0, 14, qRgb(192, 192, 192));
    const QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8);
    ExpectSamePixels(Resampled(indexed, 17, 17), Resampled(rgb, 17, 17));
}

// The destination may reach one source pixel past the glyph (into the white margin) but
// no further: 16 x 9 / 8 = 18.
TEST_F(ResampleGlyphTest, DestinationBeyondTheGridIsARangeError) {
    UseGlyphScale(1.125L);
    const QImage src = Pattern(15, 15);
    EXPECT_NO_THROW(Resampled(src, 18, 18));
    EXPECT_THROW(Resampled(src, 19, 18), std::range_error);
    EXPECT_THROW(Resampled(src, 18, 19), std::range_error);
}

TEST(SameRGB, ComparesAllThreeBytes) {
    const PixelTriple a{1, 2, 3};
    EXPECT_TRUE(SameRGB(a, PixelTriple{1, 2, 3}));
    EXPECT_FALSE(SameRGB(a, PixelTriple{0, 2, 3}));
    EXPECT_FALSE(SameRGB(a, PixelTriple{1, 0, 3}));
    EXPECT_FALSE(SameRGB(a, PixelTriple{1, 2, 0}));
    EXPECT_TRUE(SameRGB(GlyphBack, PixelTriple{255, 255, 255}));
}

} // namespace
