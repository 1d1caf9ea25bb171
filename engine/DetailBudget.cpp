#include "DetailBudget.h"

#include "Expansion.h"

#include <algorithm>
#include <cmath>

namespace kelvoran {
namespace {

// Every copy to the depth, none left out: for generators without a bound.
struct DepthWalk {
    const Generator& g;
    std::size_t budget;
    std::vector<TPointE>& out;

    void Copy(TPointE A, TPointE B, TLineAttr rule, std::int32_t depth) {
        if (out.size() >= budget) {
            return; // already at the budget: the depth was chosen so that this does not happen
        }
        if (rule.side == 0 || depth <= 0) {
            out.push_back(B);
            return;
        }
        PointArray points;
        MapGenerator(g, A, B, rule, points.data());
        const int n = g.GenNo;
        for (int i = 0; i < n; ++i) {
            const TLineAttr s = IsBackwards(rule) ? g.LineAttr[n - i] : g.LineAttr[i + 1];
            Copy(points[i], points[i + 1], MulAttr(rule, s), depth - 1);
        }
    }
};

} // namespace

DetailCurve ExpandWithinBudget(const Generator& g, const DetailView& view,
                               const DetailLimits& limits, const ViewWalk& walk) {
    DetailCurve curve;
    const TPointE A{g.GenPoints[0].x - view.centre.x, g.GenPoints[0].y - view.centre.y};
    const TPointE B{g.GenPoints[g.GenNo].x - view.centre.x, g.GenPoints[g.GenNo].y - view.centre.y};
    const std::size_t budget = std::max<std::size_t>(limits.pointBudget, 2);
    const std::optional<long double> rho = CopyDiscFactor(g);
    if (!rho) {
        curve.fellBack = true;
        std::int32_t depth = std::max(limits.fallbackDepth, 0);
        while (depth > 0 && static_cast<std::size_t>(CountSegments(g, depth)) >= budget) {
            --depth;
            curve.budgetMet = true;
        }
        curve.offsets.clear();
        curve.offsets.push_back(A);
        DepthWalk{g, budget, curve.offsets}.Copy(A, B, MakeAttr(1, 1), depth);
        return curve;
    }
    long double pixelSize = std::max(limits.pixelSize, 1e-3L);
    // Points at a pixel size, or nothing when they exceed the budget.
    auto count = [&](long double size) -> std::optional<std::size_t> {
        if (!walk(*rho, size, curve.offsets)) {
            return std::nullopt;
        }
        return curve.offsets.size();
    };
    // A probe at four times the pixel size costs a small part of the real expansion and tells
    // whether the budget can be met: halving the pixel size at most quadruples the points (the
    // curve lies in the plane). When it cannot, a second probe at eight times tells how fast the
    // points grow, and the pixel size is chosen to fit; a doubling loop catches what the estimate
    // misses.
    const std::optional<std::size_t> at4 = count(4 * pixelSize);
    if (!at4) {
        // Four times is known to be too fine already: the doubling goes on from there.
        curve.budgetMet = true;
        pixelSize *= 8;
    } else if (*at4 * 16 > budget) {
        const std::optional<std::size_t> at8 = count(8 * pixelSize);
        if (at8 && *at8 > 0) {
            const long double growth = std::clamp(
                std::log2(static_cast<long double>(*at4) / static_cast<long double>(*at8)), 1.0L,
                2.0L);
            const long double expected = *at4 * std::pow(4.0L, growth);
            if (expected > budget) {
                curve.budgetMet = true;
                pixelSize *= std::min(4.0L, 1.05L * std::pow(expected / budget, 1 / growth));
            }
        }
    }
    for (int attempt = 0;; ++attempt) {
        // Each doubling at least halves the copies that can be expanded, and a pixel size
        // beyond the whole curve leaves one chord, so this ends.
        if (count(pixelSize) || attempt >= 200) {
            break;
        }
        curve.budgetMet = true;
        pixelSize *= 2;
    }
    curve.pixelSize = pixelSize;
    return curve;
}

} // namespace kelvoran
