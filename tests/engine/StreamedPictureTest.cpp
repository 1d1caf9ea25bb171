// The streamed detail picture: the walk that passes over copies on covered pixels, and the one
// that starts from a coarser walk's settled pixels, against the plain walk of every copy; and a
// walk stopped by its flag.
#include "StreamedPicture.h"
#include "DetailExpansion.h"
#include "TestGenerators.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

using namespace kelvoran;
using namespace kelvoran::testgen;

namespace {

Generator Koch() {
    return MakeGenerator(
        {{0, 0}, {1.0L / 3, 0}, {0.5L, 0.2886751345948129L}, {2.0L / 3, 0}, {1, 0}},
        {TLineAttr::Forwards(SideLeft), TLineAttr::Forwards(SideLeft),
         TLineAttr::Forwards(SideLeft), TLineAttr::Forwards(SideLeft)});
}

constexpr int Width = 200;
constexpr int Height = 160;
// The picture's units: 8000 across, in proportion down.
constexpr long double UnitsPerPixel = 40;

struct Scene {
    std::string name;
    Generator g;
    TPointE centre;
    long double magnify;
    int penWidth; // picture units
    bool fills;   // the curve fills most of the view with this pen
};

DetailView ViewOf(const Scene& s) {
    DetailView v;
    v.centre = s.centre;
    v.scale = 150 * s.magnify;
    v.width = Width;
    v.height = Height;
    v.centreX = Width / 2.0L;
    v.centreY = Height / 2.0L;
    return v;
}

StreamedPicture PictureOf(const Scene& s) {
    StreamedPicture p;
    p.mscale = UnitsPerPixel;
    p.pictureWidth = static_cast<int>(Width * UnitsPerPixel);
    p.pictureHeight = static_cast<int>(Height * UnitsPerPixel);
    p.penWidth = s.penWidth;
    p.pen = qRgb(160, 0, 0);
    p.background = qRgb(255, 208, 176);
    return p;
}

DetailStream StreamOf(const Scene& s, long double pixelSize) {
    DetailStream stream;
    stream.rho = *CopyDiscFactor(s.g);
    stream.pixelSize = pixelSize;
    stream.margin = 0.5L * s.penWidth / UnitsPerPixel + 2;
    return stream;
}

int CountPixels(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == (colour | 0xff000000u) ? 1 : 0;
        }
    }
    return count;
}

const Scene Scenes[] = {
    {"steep 10^3, wide pen", SteepCurve(), {0.4L, 0.1L}, 1e3L, 100, true},
    {"steep 10^6", SteepCurve(), {0.4L, 0.1L}, 1e6L, 60, true},
    {"steep 10^15", SteepCurve(), {1.0L / 3, 1.0L / 3}, 1e15L, 60, true},
    {"steep 10^3, thinnest pen", SteepCurve(), {0.4L, 0.1L}, 1e3L, 0, false},
    {"steep 10^3, thin pen", SteepCurve(), {0.4L, 0.1L}, 1e3L, 20, false},
    {"Koch whole", Koch(), {0.5L, 0.2L}, 1, 60, false},
};

// The picture of the walk that expands every copy, covered pixels or not: what every shortcut
// must give bit for bit.
QImage PlainWalk(const Scene& s, const DetailView& view) {
    StreamedPicture plain = PictureOf(s);
    plain.passOverCovered = false;
    QImage image(Width, Height, QImage::Format_RGB32);
    EXPECT_TRUE(PaintStreamedCurve(s.g, view, StreamOf(s, 0.5L), plain, image));
    return image;
}

} // namespace

// Passing over copies on covered pixels changes no pixel: the image is the plain walk's, bit for
// bit, whichever core drew what, for every pen.
TEST(PaintStreamedCurve, PassingOverCoveredCopiesChangesNoPixel) {
    for (const Scene& s : Scenes) {
        SCOPED_TRACE(s.name);
        const DetailView view = ViewOf(s);
        const StreamedPicture plain = PictureOf(s);
        const QImage expected = PlainWalk(s, view);
        QImage fast(Width, Height, QImage::Format_RGB32);
        ASSERT_TRUE(PaintStreamedCurve(s.g, view, StreamOf(s, 0.5L), PictureOf(s), fast));
        EXPECT_EQ(fast, expected);
        // Something of both colours, so that the comparison means something.
        EXPECT_GT(CountPixels(expected, plain.pen), 100);
        EXPECT_GT(CountPixels(expected, plain.background), 0);
    }
}

// A walk that starts from the pixels a walk with chords four times as long settled gives the
// plain walk's pixels here, where the curve fills most of the view; the settled pixels are
// covered and lie inside what is covered.
TEST(PaintStreamedCurve, StartingFromACoarserWalksSettledPixels) {
    for (const Scene& s : Scenes) {
        SCOPED_TRACE(s.name);
        const DetailView view = ViewOf(s);
        const StreamedPicture plain = PictureOf(s);
        const QImage expected = PlainWalk(s, view);

        QImage coarse(Width, Height, QImage::Format_RGB32);
        SettledPixels settled;
        ASSERT_TRUE(
            PaintStreamedCurve(s.g, view, StreamOf(s, 2), PictureOf(s), coarse, nullptr, &settled));
        ASSERT_EQ(settled.width, Width);
        ASSERT_EQ(settled.height, Height);
        int count = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                if (!settled.Has(x, y)) {
                    continue;
                }
                ++count;
                for (int d = -1; d <= 1; ++d) {
                    ASSERT_EQ(coarse.pixel(x + d, y), plain.pen | 0xff000000u) << x << "," << y;
                    ASSERT_EQ(coarse.pixel(x, y + d), plain.pen | 0xff000000u) << x << "," << y;
                }
            }
        }
        if (s.fills) {
            EXPECT_GT(count, Width * Height / 20);
        }
        QImage fine(Width, Height, QImage::Format_RGB32);
        SettledPixels next;
        ASSERT_TRUE(
            PaintStreamedCurve(s.g, view, StreamOf(s, 0.5L), PictureOf(s), fine, &settled, &next));
        EXPECT_EQ(fine, expected);
    }
}

// A flag set before the walk starts, or by its first piece, stops it: false.
TEST(PaintStreamedCurve, StoppedByItsFlag) {
    const Scene& s = Scenes[0];
    QImage image(Width, Height, QImage::Format_RGB32);
    std::atomic<bool> cancel{true};
    DetailStream stream = StreamOf(s, 0.5L);
    stream.cancel = &cancel;
    EXPECT_FALSE(PaintStreamedCurve(s.g, ViewOf(s), stream, PictureOf(s), image));
}
