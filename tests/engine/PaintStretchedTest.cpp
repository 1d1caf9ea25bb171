#include "PaintStretched.h"
#include "ParallelSplit.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

using namespace kelvoran;

namespace {

struct Drawing {
    std::vector<QPoint> points;
    std::vector<int> starts{0};
    void add(const std::vector<QPoint>& polyline) {
        points.insert(points.end(), polyline.begin(), polyline.end());
        starts.push_back(static_cast<int>(points.size()));
    }
};

} // namespace

// A polyline of long segments has its outline traced; a dense one goes to the kernel. Where the
// two strokes cross, each alone covers the pixels, and so must both together - in either order,
// drawn by one worker (traced first) or by one worker each (dense first: the dense polyline is
// half the work). A long polyline beyond the image makes the picture large enough for two
// workers without adding work.
TEST(PaintStretched, ATracedStrokeAndADenseOneCrossWithoutAHole) {
    const std::vector<QPoint> across = {{0, 500}, {1000, 500}};
    std::vector<QPoint> down; // half-pixel steps, zigzagging a little
    for (int k = 0; k <= 200; ++k) {
        down.emplace_back(500 + (k % 2) * 3, 100 + 4 * k);
    }
    for (bool tracedFirst : {true, false}) {
        Drawing d;
        d.add(tracedFirst ? across : down);
        d.add(tracedFirst ? down : across);
        std::vector<QPoint> beyond;
        for (int k = 0; k < 1200; ++k) {
            beyond.emplace_back(5000 + k, 5000 + (k % 3));
        }
        d.add(beyond);
        StrokedPolylines picture;
        picture.points = d.points;
        picture.starts = d.starts;
        picture.pictureWidth = 1000;
        picture.pictureHeight = 1000;
        picture.penWidth = 80; // eight pixels
        picture.penColor = Qt::black;
        picture.background = Qt::white;
        picture.backgroundRect = QRect(0, 0, 1000, 1000);
        QImage image(100, 100, QImage::Format_RGB32);
        PaintStretched(picture, image);
        // The horizontal stroke covers rows 47 to 52 whole, across the vertical one's edges.
        for (int y = 47; y <= 52; ++y) {
            for (int x = 40; x <= 60; ++x) {
                EXPECT_EQ(image.pixel(x, y), qRgb(0, 0, 0)) << tracedFirst << " " << x << "," << y;
            }
        }
        EXPECT_EQ(image.pixel(20, 20), qRgb(255, 255, 255));
    }
}

// The painters keep their cells from picture to picture and clear what they used as they blend.
// A picture painted after one with traced outlines all over comes out as it does after itself:
// nothing of the first is left behind, in rows the second traces or not.
TEST(PaintStretched, NothingIsLeftOverFromThePictureBefore) {
    auto picture = [](const Drawing& d) {
        StrokedPolylines p;
        p.points = d.points;
        p.starts = d.starts;
        p.pictureWidth = 1000;
        p.pictureHeight = 1000;
        p.penWidth = 40;
        p.penColor = Qt::black;
        p.background = Qt::white;
        p.backgroundRect = QRect(0, 0, 1000, 1000);
        return p;
    };
    Drawing traced; // long segments across the whole image, in many rows
    for (int k = 0; k < 12; ++k) {
        traced.add({{0, 40 + 80 * k}, {1000, 80 + 80 * k}, {0, 60 + 80 * k}});
    }
    Drawing dense; // a short dense stroke and one traced line, both in the upper half
    std::vector<QPoint> down;
    for (int k = 0; k <= 200; ++k) {
        down.emplace_back(300 + (k % 2) * 3, 100 + 2 * k);
    }
    dense.add(down);
    dense.add({{100, 150}, {900, 180}});
    QImage after(100, 100, QImage::Format_RGB32);
    PaintStretched(picture(traced), after);
    PaintStretched(picture(dense), after);
    QImage again(100, 100, QImage::Format_RGB32);
    PaintStretched(picture(dense), again);
    PaintStretched(picture(dense), again);
    EXPECT_EQ(after, again);
    // The cells of a larger image serve the smaller ones that follow (a window resized by a
    // pixel and back), and leave nothing behind either, whatever the rows' new width.
    for (const QSize larger : {QSize(131, 100), QSize(100, 117), QSize(163, 149)}) {
        QImage first(larger, QImage::Format_RGB32);
        PaintStretched(picture(traced), first);
        QImage smaller(100, 100, QImage::Format_RGB32);
        PaintStretched(picture(dense), smaller);
        EXPECT_EQ(smaller, again) << larger.width() << "x" << larger.height();
    }
}

// Painting large pictures is split over two threads: measuring the work and the ink, stroking
// and blending. The image is the same when one thread does it all (a step started inside a
// part of another runs on its caller alone), for wide and thin pens.
TEST(PaintStretched, OneThreadPaintsWhatTwoPaint) {
    if (PartsFor(MinParallelWork) < 2) {
        GTEST_SKIP() << "one processor";
    }
    // Zigzags of segments a few pixels long, crowded in the lower half: whether the kernel or
    // the tracer draws them depends on the ink found there. Two scribbles of longer segments
    // cross the whole picture.
    Drawing d;
    for (int k = 0; k < 150; ++k) {
        std::vector<QPoint> line;
        for (int i = 0; i < 40; ++i) {
            line.emplace_back(i * 20 + k % 7, 600 + 2 * k + (i % 2) * 20);
        }
        d.add(line);
    }
    for (int k = 0; k < 2; ++k) {
        std::vector<QPoint> line;
        for (int i = 0; i < 600; ++i) {
            line.emplace_back((i * 97 + k * 300) % 1100 - 50, (i * 31 + k * 500) % 1000);
        }
        d.add(line);
    }
    for (int penWidth : {0, 10, 40}) {
        StrokedPolylines picture;
        picture.points = d.points;
        picture.starts = d.starts;
        picture.pictureWidth = 1000;
        picture.pictureHeight = 1000;
        picture.penWidth = penWidth;
        picture.penColor = Qt::black;
        picture.background = Qt::white;
        picture.backgroundRect = QRect(0, 0, 1000, 1000);
        QImage two(400, 400, QImage::Format_RGB32);
        PaintStretched(picture, two);
        QImage one(400, 400, QImage::Format_RGB32);
        RunParts(2, {[&](int part, int) {
                     if (part == 0) {
                         PaintStretched(picture, one);
                     }
                 }});
        EXPECT_EQ(one, two) << penWidth;
    }
}
