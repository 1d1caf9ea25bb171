/*
 * Measures and shortens the pen-up travel between strokes. OrderForTravel first chains strokes by
 * nearest free end through a NearestGrid over the stroke ends. It then takes that chain or the
 * given order, whichever travels less, and improves it by 2-opt on arrays of start and end points,
 * kept in step with the stroke order and reversal flags. The strokes are rebuilt only if the
 * result beats the given order.
 */
#include "StrokeOrder.h"

#include "NearestGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvoran {

namespace {

PlotPoint VertexAt(std::span<const double> xy, int v) {
    return PlotPoint{xy[2 * static_cast<std::size_t>(v)], xy[2 * static_cast<std::size_t>(v) + 1]};
}

void Reverse(Stroke& s) {
    std::reverse(s.vertices.begin(), s.vertices.end());
}

} // namespace

double PenUpTravel(std::span<const Stroke> strokes, std::span<const double> vertexXY) {
    double travel = 0;
    // Every stroke must have at least one vertex; fewer than two strokes travel nothing.
    for (std::size_t i = 1; i < strokes.size(); ++i) {
        travel += Distance(VertexAt(vertexXY, strokes[i - 1].vertices.back()),
                           VertexAt(vertexXY, strokes[i].vertices.front()));
    }
    return travel;
}

void SortAlongCurve(std::vector<Stroke>& strokes) {
    // A stable sort keeps strokes with equal firstPosition in the tour's order.
    std::stable_sort(strokes.begin(), strokes.end(), [](const Stroke& a, const Stroke& b) {
        return a.firstPosition < b.firstPosition;
    });
}

void OrderForTravel(std::vector<Stroke>& strokes, std::span<const double> vertexXY,
                    std::int64_t budget) {
    const int n = static_cast<int>(strokes.size());
    if (n < 2) {
        return;
    }
    // Nearest neighbour: ends 2i (first vertex) and 2i + 1 (last vertex) of stroke i.
    std::vector<PlotPoint> ends(2 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ends[2 * i] = VertexAt(vertexXY, strokes[i].vertices.front());
        ends[2 * i + 1] = VertexAt(vertexXY, strokes[i].vertices.back());
    }
    NearestGrid grid(ends);
    std::vector<char> used(static_cast<std::size_t>(n), 0);
    // The chain starts at stroke 0, drawn forwards, with the pen at its last vertex, ends[1].
    std::vector<int> order{0};
    std::vector<char> reversed{0};
    used[0] = 1;
    PlotPoint pen = ends[1];
    for (int k = 1; k < n; ++k) {
        // An end is free while its stroke is unused. At least one stroke is always left here, so
        // the search finds an end.
        const int end = grid.nearest(pen, [&](int e) { return !used[e / 2]; });
        const int s = end / 2;
        used[s] = 1;
        order.push_back(s);
        // An odd end is a stroke's last vertex: when that end is the nearer one, the stroke is
        // drawn backwards and the pen finishes at its first vertex.
        reversed.push_back(static_cast<char>(end % 2));
        pen = ends[end % 2 == 0 ? 2 * s + 1 : 2 * s];
    }
    // 2-opt on the strokes' ends, from the nearest-neighbour order or the order given,
    // whichever travels less: A[i] where stroke i of the order starts, B[i] where it ends.
    std::vector<PlotPoint> A(n), B(n);
    auto takeOrder = [&] {
        for (int i = 0; i < n; ++i) {
            const int s = order[i];
            A[i] = ends[reversed[i] ? 2 * s + 1 : 2 * s];
            B[i] = ends[reversed[i] ? 2 * s : 2 * s + 1];
        }
    };
    auto travelOf = [&] {
        double travel = 0;
        for (int i = 1; i < n; ++i) {
            travel += Distance(B[i - 1], A[i]);
        }
        return travel;
    };
    takeOrder();
    const double greedy = travelOf();
    double given = 0;
    for (int i = 1; i < n; ++i) {
        // ends[2i - 1] is where stroke i - 1 ends and ends[2i] is where stroke i starts.
        given += Distance(ends[2 * i - 1], ends[2 * i]);
    }
    if (given < greedy) {
        for (int i = 0; i < n; ++i) {
            order[i] = i;
            reversed[i] = 0;
        }
        takeOrder();
    }
    // Full 2-opt up to a few thousand strokes; runs of limited length beyond.
    const std::int64_t fullPass = std::int64_t{n} * n / 2;
    const int window =
        fullPass <= budget / 4 ? n : static_cast<int>(std::max<std::int64_t>(16, budget / 4 / n));
    std::int64_t evaluations = 0;
    // The budget is checked once per i, so a single row can run over it by up to the window's
    // length.
    for (bool improved = true; improved && evaluations < budget;) {
        improved = false;
        for (int i = 0; i < n && evaluations < budget; ++i) {
            const int last = std::min(n - 1, i + window);
            for (int j = i + 1; j <= last; ++j) {
                ++evaluations;
                double before = 0, after = 0;
                // Reversing the run i..j changes only the joins at its two ends. The joins inside
                // keep their lengths because distance is symmetric, and a run touching either end
                // of the order has no join there.
                if (i > 0) {
                    before += Distance(B[i - 1], A[i]);
                    after += Distance(B[i - 1], B[j]);
                }
                if (j < n - 1) {
                    before += Distance(B[j], A[j + 1]);
                    after += Distance(A[i], A[j + 1]);
                }
                // Only a clear gain counts, so that rounding cannot make the search cycle.
                if (after < before * (1 - 1e-12)) {
                    // After both ranges are reversed, swapping A and B makes each stroke of the
                    // run start where it used to end. For example, (A1, B1), (A2, B2) becomes (B2,
                    // A2), (B1, A1).
                    std::reverse(A.begin() + i, A.begin() + j + 1);
                    std::reverse(B.begin() + i, B.begin() + j + 1);
                    std::swap_ranges(A.begin() + i, A.begin() + j + 1, B.begin() + i);
                    // order and reversed follow A and B, so the rebuilt strokes match the travel
                    // measured here.
                    std::reverse(order.begin() + i, order.begin() + j + 1);
                    std::reverse(reversed.begin() + i, reversed.begin() + j + 1);
                    for (int k = i; k <= j; ++k) {
                        reversed[k] = static_cast<char>(!reversed[k]);
                    }
                    improved = true;
                }
            }
        }
    }
    // Travel equal to the given order's leaves the strokes untouched.
    if (travelOf() >= given) {
        return; // nothing better than the order given
    }
    std::vector<Stroke> result;
    result.reserve(strokes.size());
    for (int i = 0; i < n; ++i) {
        // order is a permutation, so each stroke is moved exactly once.
        result.push_back(std::move(strokes[order[i]]));
        if (reversed[i]) {
            Reverse(result.back());
        }
    }
    strokes = std::move(result);
}

} // namespace kelvoran
