// The whole plotter drawing: repeats left out, pens shared along the curve, figures reported.
#include "PlotterDrawing.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvoran;

TEST(PlotterDrawing, RepeatsAreLeftOutAndCounted) {
    // (0,0) (1,0) back to (0,0), then up to (0,1): the way back repeats the first edge; what is
    // left is the path (1,0) (0,0) (0,1), one stroke of length 2.
    const std::vector<double> xy = {0, 0, 1, 0, 0, 0, 0, 1};
    const PlotterDrawing d = MakePlotterDrawing(xy, 1);
    EXPECT_EQ(d.figures.repeatedEdges, 1);
    EXPECT_EQ(d.figures.strokes, 1);
    EXPECT_DOUBLE_EQ(d.figures.drawnLength, 2.0);
    EXPECT_DOUBLE_EQ(d.figures.travelAfter, 0.0);
    ASSERT_EQ(d.layers.size(), 1u);
    ASSERT_EQ(d.layers[0].strokes.size(), 1u);
    EXPECT_EQ(d.layers[0].strokes[0].vertices.size(), 3u);
}

TEST(PlotterDrawing, PensShareTheCurveByPlace) {
    // Six unit segments along the x axis: their middles lie at shares 0, 1/5, ..., 1, so three
    // pens take two segments each, in order along the line.
    std::vector<double> xy;
    for (int i = 0; i <= 6; ++i) {
        xy.insert(xy.end(), {static_cast<double>(i), 0});
    }
    const PlotterDrawing d = MakePlotterDrawing(xy, 3);
    ASSERT_EQ(d.layers.size(), 3u);
    for (int pen = 0; pen < 3; ++pen) {
        SCOPED_TRACE(pen);
        ASSERT_EQ(d.layers[pen].strokes.size(), 1u);
        const std::vector<int>& v = d.layers[pen].strokes[0].vertices;
        ASSERT_EQ(v.size(), 3u);
        // From x = 2 pen to 2 pen + 2, in either direction.
        const double a = d.vertexXY[2 * v.front()], b = d.vertexXY[2 * v.back()];
        EXPECT_EQ(std::min(a, b), 2.0 * pen);
        EXPECT_EQ(std::max(a, b), 2.0 * pen + 2);
    }
    EXPECT_DOUBLE_EQ(d.figures.drawnLength, 6.0);
    EXPECT_EQ(d.figures.strokes, 3);
}

TEST(PlotterDrawing, PenOfShareCoversEveryPen) {
    const struct {
        double share;
        int pens, pen;
    } cases[] = {{0, 3, 0},  {1.0 / 3 - 1e-12, 3, 0}, {1.0 / 3, 3, 1}, {0.5, 3, 1},
                 {1, 3, 2},  {0.999, 1, 0},           {1, 1, 0},       {-0.1, 2, 0},
                 {1.5, 2, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(PenOfShare(c.share, c.pens), c.pen) << c.share << " of " << c.pens;
    }
}
