#include "EulerStrokes.h"

#include "NearestGrid.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace kelvoran {

namespace {

// Parts of the graph by union-find over the edges.
class Parts {
public:
    explicit Parts(int n) : parent_(static_cast<std::size_t>(n)) {
        std::iota(parent_.begin(), parent_.end(), 0);
    }
    int find(int v) {
        while (parent_[v] != v) {
            parent_[v] = parent_[parent_[v]];
            v = parent_[v];
        }
        return v;
    }
    void join(int a, int b) {
        a = find(a);
        b = find(b);
        if (a != b) {
            parent_[std::max(a, b)] = std::min(a, b);
        }
    }

private:
    std::vector<int> parent_;
};

struct WalkEdge {
    int a, b;
    bool extra; // added to pair two odd vertices; never drawn
};

} // namespace

std::vector<Stroke> EulerStrokes(std::span<const double> vertexXY,
                                 std::span<const PlotEdge> edges) {
    const int vertexCount = static_cast<int>(vertexXY.size() / 2);
    std::vector<Stroke> strokes;
    if (edges.empty()) {
        return strokes;
    }
    const auto n = static_cast<std::size_t>(vertexCount);
    std::vector<int> degree(n, 0);
    Parts parts(vertexCount);
    std::vector<WalkEdge> walk;
    walk.reserve(edges.size() + n / 2);
    for (const PlotEdge& e : edges) {
        ++degree[e.a];
        ++degree[e.b];
        parts.join(e.a, e.b);
        walk.push_back(WalkEdge{e.a, e.b, false});
    }
    // Each part's odd vertices paired by proximity: from the first, its nearest free one, then
    // from there the nearest free one to start the next pair. Each extra edge becomes one jump
    // of the pen between strokes in the tour's order, so near pairs make a short tour.
    std::vector<std::vector<int>> oddOfPart(n);
    for (int v = 0; v < vertexCount; ++v) {
        if (degree[v] % 2 != 0) {
            oddOfPart[parts.find(v)].push_back(v);
        }
    }
    for (const std::vector<int>& odd : oddOfPart) {
        if (odd.empty()) {
            continue;
        }
        std::vector<PlotPoint> at;
        at.reserve(odd.size());
        for (int v : odd) {
            at.push_back(PlotPoint{vertexXY[2 * std::size_t(v)], vertexXY[2 * std::size_t(v) + 1]});
        }
        NearestGrid grid(at);
        std::vector<char> taken(odd.size(), 0);
        auto free = [&](int k) { return !taken[k]; };
        int from = 0;
        for (std::size_t pairs = 0; pairs < odd.size() / 2; ++pairs) {
            taken[from] = 1;
            const int partner = grid.nearest(at[from], free);
            taken[partner] = 1;
            walk.push_back(WalkEdge{odd[from], odd[partner], true});
            from = grid.nearest(at[partner], free);
            if (from < 0) {
                break;
            }
        }
    }
    // Adjacency in compressed rows, each vertex's edges in curve order (extra edges last).
    std::vector<int> rowStart(n + 1, 0);
    for (const WalkEdge& e : walk) {
        ++rowStart[e.a + 1];
        ++rowStart[e.b + 1];
    }
    std::partial_sum(rowStart.begin(), rowStart.end(), rowStart.begin());
    std::vector<int> adjacent(static_cast<std::size_t>(rowStart[n]));
    std::vector<int> fill(rowStart.begin(), rowStart.end() - 1);
    for (int i = 0; i < static_cast<int>(walk.size()); ++i) {
        adjacent[fill[walk[i].a]++] = i;
        adjacent[fill[walk[i].b]++] = i;
    }
    std::vector<int> next(rowStart.begin(), rowStart.end() - 1); // the next unexamined edge
    std::vector<char> used(walk.size(), 0);
    std::vector<char> partDone(n, 0);

    struct Step {
        int vertex;
        int via; // the edge that reached it; -1 for the start
    };
    std::vector<Step> stack;
    std::vector<Step> tour; // the closed tour, backwards
    for (std::size_t first = 0; first < edges.size(); ++first) {
        const int root = parts.find(edges[first].a);
        if (partDone[root]) {
            continue;
        }
        partDone[root] = 1;
        // Start where the curve first enters this part, so that a part without odd vertices
        // is walked from the curve's own start.
        stack.assign(1, Step{edges[first].a, -1});
        tour.clear();
        while (!stack.empty()) {
            const int v = stack.back().vertex;
            int& k = next[v];
            while (k < rowStart[v + 1] && used[adjacent[k]]) {
                ++k;
            }
            if (k < rowStart[v + 1]) {
                const int e = adjacent[k];
                used[e] = 1;
                stack.push_back(Step{walk[e].a == v ? walk[e].b : walk[e].a, e});
            } else {
                tour.push_back(stack.back());
                stack.pop_back();
            }
        }
        // tour[i] and tour[i + 1] are joined by tour[i].via; the walk forwards is the reverse.
        std::reverse(tour.begin(), tour.end());
        // Now tour[i + 1].via joins tour[i] and tour[i + 1]. Cut at the extra edges, starting
        // after one of them, so that no stroke is split across the tour's end.
        const int edgesInTour = static_cast<int>(tour.size()) - 1;
        int start = 0;
        for (int i = 0; i < edgesInTour; ++i) {
            if (walk[tour[i + 1].via].extra) {
                start = i + 1;
                break;
            }
        }
        Stroke current;
        current.firstPosition = std::numeric_limits<int>::max();
        current.vertices.push_back(tour[start].vertex);
        for (int s = 0; s < edgesInTour; ++s) {
            // The edge from tour[i] to tour[i + 1], going round the closed tour.
            const int i = (start + s) % edgesInTour;
            const int via = tour[i + 1].via;
            const int to = tour[i + 1].vertex;
            if (walk[via].extra) {
                if (current.vertices.size() > 1) {
                    strokes.push_back(std::move(current));
                }
                current = Stroke{};
                current.firstPosition = std::numeric_limits<int>::max();
                current.vertices.push_back(to);
                continue;
            }
            current.vertices.push_back(to);
            current.firstPosition = std::min(current.firstPosition, edges[via].position);
        }
        if (current.vertices.size() > 1) {
            strokes.push_back(std::move(current));
        }
    }
    return strokes;
}

} // namespace kelvoran
