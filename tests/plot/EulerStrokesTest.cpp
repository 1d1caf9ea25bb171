// The fewest strokes that draw every edge once, on small graphs whose stroke counts are known.
#include "EulerStrokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace kelvoran;

namespace {

struct GraphCase {
    std::string name;
    int vertices;
    std::vector<std::pair<int, int>> edges;
    int expectedStrokes; // max(1, odd vertices / 2) for each part, counted by hand
};

std::pair<int, int> Undirected(int a, int b) {
    return {std::min(a, b), std::max(a, b)};
}

// Vertex v at (v, v * v): distinct points; the strokes do not depend on where they lie except
// in which odd vertices are paired.
std::vector<double> Places(int vertices) {
    std::vector<double> xy;
    for (int v = 0; v < vertices; ++v) {
        xy.push_back(v);
        xy.push_back(static_cast<double>(v) * v);
    }
    return xy;
}

} // namespace

TEST(EulerStrokes, FewestStrokesDrawEveryEdgeOnce) {
    const std::vector<GraphCase> cases = {
        // 0-1-2-3: two odd ends.
        {"path", 4, {{0, 1}, {1, 2}, {2, 3}}, 1},
        // A square: no odd vertex, one closed stroke.
        {"cycle", 4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, 1},
        // Two triangles sharing vertex 0 (degree 4): one closed stroke.
        {"figure-eight", 5, {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {3, 4}, {4, 0}}, 1},
        // A centre of degree 5 and five leaves: six odd vertices, three strokes.
        {"star with odd degrees", 6, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}, 3},
        // A star of four leaves (centre of even degree 4, four odd leaves: two strokes), a
        // path (one stroke), a triangle (one stroke) and a lone vertex 11 (nothing).
        {"disconnected parts",
         12,
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {5, 6}, {6, 7}, {8, 9}, {9, 10}, {10, 8}},
         4},
        // Edges given against the curve's direction and a lone edge beside them.
        {"backwards and lone", 5, {{2, 1}, {1, 0}, {3, 4}}, 2},
        // K4: four vertices of degree 3, two strokes.
        {"complete graph on four", 4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}, 2},
    };
    for (const GraphCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PlotEdge> edges;
        std::multiset<std::pair<int, int>> expected;
        for (std::size_t i = 0; i < c.edges.size(); ++i) {
            edges.push_back(PlotEdge{c.edges[i].first, c.edges[i].second, static_cast<int>(i)});
            expected.insert(Undirected(c.edges[i].first, c.edges[i].second));
        }
        const std::vector<double> xy = Places(c.vertices);
        const std::vector<Stroke> strokes = EulerStrokes(xy, edges);
        EXPECT_EQ(static_cast<int>(strokes.size()), c.expectedStrokes);
        std::multiset<std::pair<int, int>> drawn;
        for (const Stroke& s : strokes) {
            ASSERT_GE(s.vertices.size(), 2u);
            for (std::size_t k = 1; k < s.vertices.size(); ++k) {
                drawn.insert(Undirected(s.vertices[k - 1], s.vertices[k]));
            }
        }
        // Continuous strokes made of the given edges, every one exactly once.
        EXPECT_EQ(drawn, expected);
    }
}

TEST(EulerStrokes, CurveWithoutRepeatsComesBackAsItself) {
    // A path that touches itself at vertex 1 (0-1-2-3-1-4): the walk follows the curve.
    const std::vector<PlotEdge> edges = {{0, 1, 0}, {1, 2, 1}, {2, 3, 2}, {3, 1, 3}, {1, 4, 4}};
    const std::vector<Stroke> strokes = EulerStrokes(Places(5), edges);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].vertices, (std::vector<int>{0, 1, 2, 3, 1, 4}));
    EXPECT_EQ(strokes[0].firstPosition, 0);
}

TEST(EulerStrokes, NoEdgesNoStrokes) {
    EXPECT_TRUE(EulerStrokes(Places(3), {}).empty());
}
