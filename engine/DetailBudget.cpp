#include "DetailBudget.h"

#include "Expansion.h"

#include <algorithm>
#include <array>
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

std::size_t DetailPointBudget(int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(std::max(width, 0)) *
                               static_cast<std::size_t>(std::max(height, 0));
    return std::clamp<std::size_t>(pixels / 10, 20000, 250000);
}

DetailCurve ExpandWithinBudget(const Generator& g, const DetailView& view,
                               const DetailLimits& limits, const ViewWalk& walk) {
    DetailCurve curve;
    const TPointE A{g.GenPoints[0].x - view.centre.x, g.GenPoints[0].y - view.centre.y};
    const TPointE B{g.GenPoints[g.GenNo].x - view.centre.x, g.GenPoints[g.GenNo].y - view.centre.y};
    const std::size_t budget = std::max<std::size_t>(limits.pointBudget, 2);
    const std::optional<long double> rho = CopyDiscFactor(g);
    if (!rho) {
        curve.fellBack = true;
        const std::size_t fallbackBudget = std::max<std::size_t>(limits.fallbackPointBudget, 2);
        std::int32_t depth = std::max(limits.fallbackDepth, 0);
        while (depth > 0 && static_cast<std::size_t>(CountSegments(g, depth)) >= fallbackBudget) {
            --depth;
            curve.budgetMet = true;
        }
        curve.offsets.clear();
        curve.offsets.push_back(A);
        DepthWalk{g, fallbackBudget, curve.offsets}.Copy(A, B, MakeAttr(1, 1), depth);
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
    // Probes from sixteen times the pixel size down to four, each taken only where the one
    // before has at most a quarter of the budget: with the curve in the plane, halving the pixel
    // size about quadruples the points at most, so a probe seldom runs up to the budget only to
    // be thrown away (copies are expanded by whole levels, so it can still happen). The last two
    // probes tell how fast the points grow. Where that says the points at the pixel size would
    // be well over the budget, the size is coarsened to where they fit; nearer the budget the
    // asked size is tried as it is, an estimate being too rough to refuse it on. Sizes that
    // failed are not tried again: the loop goes on between the finest failure and the finest
    // size that fitted.
    std::array<std::optional<std::size_t>, 3> probes; // at 16, 8 and 4 times
    long double probeSize = 16 * pixelSize;
    long double fitting = 0; // the finest size whose points fit
    long double failing = 0; // the coarsest size whose points did not
    for (std::size_t k = 0; k < probes.size(); ++k, probeSize /= 2) {
        if (k > 0 && !(probes[k - 1] && *probes[k - 1] * 4 <= budget)) {
            break;
        }
        probes[k] = count(probeSize);
        if (probes[k]) {
            fitting = probeSize;
        } else {
            failing = std::max(failing, probeSize);
        }
    }
    if (probes[0]) {
        // The finest probe that fitted, and the growth from the one before it (fourfold when
        // there is none: about the most it can be).
        const std::size_t k = probes[2] ? 2 : (probes[1] ? 1 : 0);
        long double growth = 2;
        if (k > 0 && *probes[k - 1] > 0) {
            growth = std::clamp(std::log2(static_cast<long double>(*probes[k]) /
                                          static_cast<long double>(*probes[k - 1])),
                                1.0L, 2.0L);
        }
        const long double factor = static_cast<long double>(16 >> k);
        const long double expected = *probes[k] * std::pow(factor, growth);
        if (expected > 4.0L * budget) {
            pixelSize *= std::min(factor, 1.1L * std::pow(expected / budget, 1 / growth));
        }
    }
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (!(pixelSize > failing)) {
            // Known not to fit: halfway, in the ratio of sizes, to the finest size that did, or
            // up from the failure when none did.
            pixelSize = fitting > 0 ? std::sqrt(failing * fitting) : 2 * failing;
            if (fitting > 0 && !(pixelSize > failing && pixelSize < fitting)) {
                pixelSize = fitting; // no room left between them
            }
        }
        if (count(pixelSize)) {
            break;
        }
        failing = std::max(failing, pixelSize);
        // Each failure at least doubles the size from the finest failure when nothing finer
        // fitted, and a size beyond the whole curve leaves one chord; otherwise the sizes close
        // in on one that fitted. Either way this ends.
        pixelSize = fitting > 0 ? fitting : 2 * failing;
    }
    curve.budgetMet = pixelSize > std::max(limits.pixelSize, 1e-3L);
    curve.pixelSize = pixelSize;
    return curve;
}

} // namespace kelvoran
