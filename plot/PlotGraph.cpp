/*
 * Turns the flat coordinate list into a graph. A hash map from each point's coordinate bits to a
 * vertex index merges equal points, and vertices are numbered in order of first appearance. A hash
 * set of packed vertex pairs then keeps each undirected edge once: a repeated edge is only
 * counted, and a segment of zero length is skipped and not counted at all.
 */
#include "PlotGraph.h"

#include <bit>
#include <unordered_map>
#include <unordered_set>

namespace kelvoran {

namespace {

struct PointKey {
    std::uint64_t x, y;
    bool operator==(const PointKey&) const = default;
};

// Adding 0 turns -0 into +0, so that the bits compare as the numbers do.
PointKey KeyOf(double x, double y) {
    return PointKey{std::bit_cast<std::uint64_t>(x + 0.0), std::bit_cast<std::uint64_t>(y + 0.0)};
}

std::uint64_t Mixed(std::uint64_t v) {
    // The finaliser of splitmix64: every bit of the coordinates reaches every bit of the hash.
    v ^= v >> 30;
    v *= 0xbf58476d1ce4e5b9ULL;
    v ^= v >> 27;
    v *= 0x94d049bb133111ebULL;
    return v ^ (v >> 31);
}

// Mixing y before XOR-ing it into x keeps the hash asymmetric, so a point and its mirror across
// the diagonal do not get the same key by construction.
struct PointHash {
    std::size_t operator()(const PointKey& k) const {
        return static_cast<std::size_t>(Mixed(k.x ^ Mixed(k.y)));
    }
};

struct EdgeHash {
    std::size_t operator()(std::uint64_t k) const { return static_cast<std::size_t>(Mixed(k)); }
};

} // namespace

PlotGraph BuildPlotGraph(std::span<const double> xy) {
    PlotGraph g;
    // A lone trailing coordinate is ignored.
    const std::size_t points = xy.size() / 2;
    std::unordered_map<PointKey, int, PointHash> vertexOf;
    vertexOf.reserve(points);
    std::vector<int> ids(points);
    for (std::size_t i = 0; i < points; ++i) {
        const auto [it, added] =
            vertexOf.try_emplace(KeyOf(xy[2 * i], xy[2 * i + 1]), g.vertexCount());
        if (added) {
            // Storing the value plus 0 keeps -0 as +0, in step with its key.
            g.xy.push_back(xy[2 * i] + 0.0);
            g.xy.push_back(xy[2 * i + 1] + 0.0);
        }
        ids[i] = it->second;
    }
    std::unordered_set<std::uint64_t, EdgeHash> drawn;
    drawn.reserve(points);
    // Writing i + 1 < points rather than i < points - 1 avoids unsigned wrap-around when there are
    // no points.
    for (std::size_t i = 0; i + 1 < points; ++i) {
        const int a = ids[i];
        const int b = ids[i + 1];
        if (a == b) {
            continue;
        }
        ++g.segments;
        // The lower vertex first: both directions are one edge.
        const auto low = static_cast<std::uint64_t>(a < b ? a : b);
        const auto high = static_cast<std::uint64_t>(a < b ? b : a);
        // Both indices are non-negative ints, so each fits in 32 bits: 5 to 3 and 3 to 5 both give
        // the key 3 << 32 | 5.
        if (drawn.insert(low << 32 | high).second) {
            g.edges.push_back(PlotEdge{a, b, static_cast<int>(i)});
        } else {
            // For example the points 0, 1, 0 give one edge, two segments and one repeated edge.
            ++g.repeatedEdges;
        }
    }
    return g;
}

} // namespace kelvoran
