// The curve's distinct edges, found by exact coordinates.
#include "PlotGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kelvoran;

TEST(PlotGraph, RepeatsAreFoundInEitherDirection) {
    // (0,0) (1,0) (1,1) (1,0) (0,0) (0,1): two segments go back over edges already drawn.
    const std::vector<double> xy = {0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 1};
    const PlotGraph g = BuildPlotGraph(xy);
    EXPECT_EQ(g.vertexCount(), 4);
    EXPECT_EQ(g.segments, 5);
    EXPECT_EQ(g.repeatedEdges, 2);
    ASSERT_EQ(g.edges.size(), 3u);
    EXPECT_EQ(g.edges[2].position, 4); // (0,0)-(0,1) is the fifth segment
}

TEST(PlotGraph, PointsAreEqualOnlyWhenTheirNumbersAre) {
    const double nearOne = std::nextafter(1.0, 2.0);
    // -0 is 0; the double next to 1 is another point, however close.
    const std::vector<double> xy = {0, 0, 1, 0, -0.0, 0, 0, -0.0, nearOne, 0};
    const PlotGraph g = BuildPlotGraph(xy);
    EXPECT_EQ(g.vertexCount(), 3);
    EXPECT_EQ(g.repeatedEdges, 1); // back from 1 to -0 is the first edge again
    EXPECT_EQ(g.segments, 3);      // (-0,0) to (0,-0) draws nothing
    EXPECT_EQ(g.edges.size(), 2u); // (0,0)-(1,0) and (0,0)-(nearOne,0)
    EXPECT_FALSE(std::signbit(g.xy[0]));
}
