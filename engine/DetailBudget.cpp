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

// The finest size in [fine, coarse] whose load is at most one, to a millionth, for a load that
// falls as the size grows; coarse where none is.
template <class Load>
long double SizeForLoad(long double fine, long double coarse, const Load& load) {
    if (load(coarse) > 1) {
        return coarse;
    }
    for (int k = 0; k < 40 && coarse > fine * (1 + 1e-6L); ++k) {
        const long double middle = std::sqrt(fine * coarse);
        (load(middle) > 1 ? fine : coarse) = middle;
    }
    return coarse;
}

} // namespace

std::size_t DetailPointBudget(int width, int height) {
    const std::size_t pixels = static_cast<std::size_t>(std::max(width, 0)) *
                               static_cast<std::size_t>(std::max(height, 0));
    return std::clamp<std::size_t>(pixels / 10, 20000, 250000);
}

long double DetailDrawingBudget(int width, int height) {
    const long double pixels = static_cast<long double>(std::max(width, 0)) *
                               static_cast<long double>(std::max(height, 0));
    return 0.7L * pixels;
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
    // The points allowed at a size: the point budget, or as many as the drawing budget pays for
    // at that size where that is fewer. Coarser sizes are allowed fewer points.
    const auto budgetAt = [&](long double size) -> std::size_t {
        const long double paid = limits.drawingBudget / (size + PointWorkInPixels);
        if (!(limits.drawingBudget > 0) || !(paid < static_cast<long double>(budget))) {
            return budget;
        }
        return std::max<std::size_t>(static_cast<std::size_t>(paid), 2);
    };
    // Points at a pixel size, or nothing when they exceed what it is allowed; the curve keeps
    // them only when asked to.
    auto count = [&](long double size, bool keep) -> std::optional<std::size_t> {
        return walk(*rho, size, budgetAt(size), keep ? &curve.offsets : nullptr);
    };
    // Cheap probes first: from 64 times the pixel size, halving it while the probe before had at
    // most an eighth of what the next one is allowed, so that all of them together cost a third
    // of the walk that follows at most. With the curve in the plane, halving the size about
    // quadruples the points at most; the last two probes tell how fast they grow here. Fewer
    // probes leave the estimate to one of them, which misjudges a deep zoom often enough that
    // the walks thrown away cost more than the probe saved.
    constexpr int ProbeSteps = 6; // 64, 32, ... 2 times the pixel size
    long double fitting = 0;      // the finest size whose points fit
    long double failing = 0;      // the coarsest size whose points did not
    std::size_t fittingPoints = 0;
    std::optional<std::size_t> coarserPoints; // the probe before the finest one that fitted
    long double probeSize = 64 * pixelSize;
    for (int k = 0; k < ProbeSteps; ++k, probeSize /= 2) {
        if (k > 0 && !(fitting > 0 && fittingPoints * 8 <= budgetAt(probeSize))) {
            break;
        }
        const std::optional<std::size_t> points = count(probeSize, false);
        if (!points) {
            failing = std::max(failing, probeSize);
            break;
        }
        if (fitting > 0) {
            coarserPoints = fittingPoints;
        }
        fitting = probeSize;
        fittingPoints = *points;
    }
    long double growth = 2; // fourfold when the probes tell nothing: about the most it can be
    if (coarserPoints && *coarserPoints > 0) {
        growth = std::clamp(std::log2(static_cast<long double>(fittingPoints) /
                                      static_cast<long double>(*coarserPoints)),
                            1.0L, 2.0L);
    }
    // From the finest probe the points at the asked size are estimated. The estimate can be off
    // by a whole level of copies, which multiplies the points by four for most curves, and a
    // curve drawn within its budget must not be coarsened on it: up to four times what the
    // asked size is allowed, that size is tried as it is. Further over, the size is set where
    // four fifths of what that size is allowed are expected, which leaves room for the
    // estimate's error, so that a walk seldom runs up to the budget only to be thrown away.
    constexpr long double TargetShare = 0.8L;
    if (fitting > 0) {
        const auto expected = [&](long double size) {
            return fittingPoints * std::pow(fitting / size, growth);
        };
        if (expected(pixelSize) > 4 * budgetAt(pixelSize)) {
            pixelSize = SizeForLoad(pixelSize, fitting, [&](long double size) {
                return expected(size) / (TargetShare * budgetAt(size));
            });
        }
    }
    // A size that did not fit had more than it is allowed: the next one is where a quarter more
    // than that would come down to four fifths of it, or the finest size that fitted if that is
    // nearer. Sizes that failed are not tried again. Each failure at least doubles the size
    // from the finest failure when nothing fitted, and a size beyond the whole curve leaves one
    // chord; otherwise the sizes grow by a quarter at least until they reach one that fitted.
    // Either way this ends.
    const long double failureStep = std::pow(1.25L / TargetShare, 1 / growth);
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (!(pixelSize > failing)) {
            pixelSize = fitting > 0 ? std::min(fitting, failing * failureStep) : 2 * failing;
        }
        if (count(pixelSize, true)) {
            break;
        }
        failing = std::max(failing, pixelSize);
    }
    curve.budgetMet = pixelSize > std::max(limits.pixelSize, 1e-3L);
    curve.pixelSize = pixelSize;
    return curve;
}

} // namespace kelvoran
