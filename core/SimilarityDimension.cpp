/*
 * Computes a generator's similarity dimension: each replaced segment's length over the chord is a
 * ratio, and D solves sum(r^D) = 1. SimilarityDimension gathers the ratios, refusing unusable
 * chords and copies that are not smaller, and hands them to SolveSimilarityDimension. That
 * function brackets the single root and halves the bracket until it stops shrinking.
 */
#include "SimilarityDimension.h"

#include <algorithm>
#include <cmath>

namespace kelvoran {

namespace {

// Positive below the root and negative above it, since each r lies in (0, 1), so the sign alone
// steers the bisection.
long double PowerSumMinusOne(const std::vector<long double>& ratios, long double D) {
    long double sum = 0;
    for (long double r : ratios) {
        sum += std::pow(r, D);
    }
    return sum - 1;
}

long double Distance(TPointE a, TPointE b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

long double SolveSimilarityDimension(const std::vector<long double>& ratios) {
    if (ratios.size() <= 1) {
        return 0;
    }
    // The sum falls strictly from n - 1 >= 1 at D = 0 towards -1: one root. n * rmax^D < 1
    // past log(n) / -log(rmax), which bounds it from above.
    const long double rmax = *std::max_element(ratios.begin(), ratios.end());
    long double lo = 0;
    // The + 1 keeps hi strictly past the root. Example: four ratios of 1/3 give log 4 / log 3 ≈
    // 1.26, so hi ≈ 2.26 and the root lies inside.
    long double hi = std::log(static_cast<long double>(ratios.size())) / -std::log(rmax) + 1;
    for (int step = 0; step < 200; ++step) {
        const long double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi) {
            break; // the bracket is two neighbouring numbers
        }
        if (PowerSumMinusOne(ratios, mid) > 0) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    // The nearer end of the final bracket.
    return std::fabs(PowerSumMinusOne(ratios, lo)) <= std::fabs(PowerSumMinusOne(ratios, hi)) ? lo
                                                                                              : hi;
}

DimensionResult SimilarityDimension(const Generator& g) {
    DimensionResult result;
    const long double chord = Distance(g.GenPoints[0], g.GenPoints[g.GenNo]);
    // A chord of zero, NaN or infinite length gives NoChord before any ratio is divided by it.
    if (!(chord > 0) || !std::isfinite(chord)) {
        result.finite = false;
        result.problem = DimensionProblem::NoChord;
        return result;
    }
    std::vector<long double> ratios;
    bool straightPresent = false;
    for (int k = 1; k <= g.GenNo; ++k) {
        const long double r = Distance(g.GenPoints[k - 1], g.GenPoints[k]) / chord;
        if (!std::isfinite(r)) {
            result.finite = false;
            result.problem = DimensionProblem::NoChord;
            return result;
        }
        // Straight segments give no ratio, only the floor of 1 applied at the end.
        if (g.LineAttr[k].side == 0) {
            straightPresent = true;
            continue;
        }
        if (r >= 1) {
            result.finite = false;
            result.problem = DimensionProblem::CopyNotSmaller;
            return result;
        }
        if (r > 0) {
            ratios.push_back(r);
        }
    }
    if (ratios.empty()) {
        result.value = 1;
        return result;
    }
    const long double D = SolveSimilarityDimension(ratios);
    result.value = straightPresent ? std::max(1.0L, D) : D;
    return result;
}

} // namespace kelvoran
