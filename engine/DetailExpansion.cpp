#include "DetailExpansion.h"

#include "Expansion.h"

#include <algorithm>
#include <cmath>

namespace kelvoran {

// Why every copy lies in its disc.
//
// Take the generator in its normalized frame: chord q_0 = (0, 0) to q_n = (1, 0), midpoint
// m = (1/2, 0), segment k from q_(k-1) to q_k with length r_k and midpoint m_k. A copy of the
// curve on a chord AB is the image of the normalized curve under a similarity of ratio |AB|
// that sends the chord's midpoint to AB's midpoint: rules only turn it (side +1), mirror it in
// the chord (side -1) or run it backwards (a half turn about the midpoint), and all of these
// keep distances to the midpoint. So it is enough to bound the normalized curve.
//
// Let R = max(1/2, max over replaced k of |m_k - m| / (1 - r_k), max over straight k of
// |q_(k-1) - m| and |q_k - m|), which needs r_k < 1 for every replaced k. Claim: every
// expansion of the chord, to any depth and with any copies left as chords, lies in the closed
// disc D(m, R). By induction on the depth of the expansion:
// - a copy left as its chord lies in D(m, 1/2), inside D(m, R);
// - otherwise it is the union of its children. A straight child is the segment
//   q_(k-1) q_k, whose ends are in D(m, R) by the choice of R, and so is the segment, a disc
//   being convex. A replaced child is, by the induction hypothesis applied to its own chord,
//   in D(m_k, r_k R); a point p of it has |p - m| <= |m_k - m| + r_k R <= (1 - r_k) R + r_k R
//   = R. A replaced child may turn straight deeper down (sides multiply and may wrap to 0);
//   its chord lies in D(m_k, r_k / 2), inside D(m_k, r_k R), so the bound holds either way.
// The limit curve is the closure of such expansions and lies in the closed disc as well.
// Scaled back, every copy on a chord AB lies within R |AB| of AB's midpoint: rho = R.
//
// Sides other than -1, 0 and +1 stretch the generator across the chord, which is no
// similarity; such generators, and those with a replaced segment as long as the chord, get no
// bound and are drawn at the fallback depth.

namespace {

long double Distance(TPointE a, TPointE b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Deeper copies than this stay as their chords, whatever their size; it keeps the recursion's
// stack small (a generator whose segments are nearly as long as the chord shrinks slowly).
constexpr int MaxLevels = 1000;

class DetailWalk {
public:
    DetailWalk(const Generator& g, const DetailView& view, long double rho, long double pixelSize,
               long double margin, std::size_t budget, std::vector<TPointE>& out)
        : g_(g), rho2_(rho * rho), scale_(view.scale), stop2_(pixelSize * pixelSize),
          budget_(budget), out_(out), left_(-view.centreX - margin),
          right_(view.width - view.centreX + margin), top_(-view.centreY - margin),
          bottom_(view.height - view.centreY + margin) {
        scratch_.reserve(static_cast<std::size_t>(MaxLevels + 1) *
                         (static_cast<std::size_t>(g.GenNo) + 1));
    }

    // Returns false when the budget ran out.
    bool Run(TPointE A, TPointE B) {
        out_.clear();
        out_.push_back(A);
        Copy(A, B, MakeAttr(1, 1), 0);
        return !over_;
    }

    // Every copy to depth levels, none left out: for generators without a bound.
    bool RunToDepth(TPointE A, TPointE B, std::int32_t depth) {
        out_.clear();
        out_.push_back(A);
        Uniform(A, B, MakeAttr(1, 1), depth);
        return !over_;
    }

private:
    void Emit(TPointE p) {
        if (out_.size() >= budget_) {
            over_ = true;
            return;
        }
        out_.push_back(p);
    }

    void Copy(TPointE A, TPointE B, TLineAttr rule, int level) {
        if (over_) {
            return;
        }
        if (rule.side == 0 || level >= MaxLevels) {
            Emit(B);
            return;
        }
        // Squares throughout: no root per copy.
        const long double dx = (B.x - A.x) * scale_;
        const long double dy = (B.y - A.y) * scale_;
        const long double chord2 = dx * dx + dy * dy; // pixels squared
        if (!(chord2 >= stop2_)) {
            Emit(B); // a chord below the pixel size (or not a number)
            return;
        }
        const long double radius2 = rho2_ * chord2;
        // The disc about the chord's midpoint, in pixels from the centre, against the image.
        const long double mx = 0.5L * (A.x + B.x) * scale_;
        const long double my = -0.5L * (A.y + B.y) * scale_;
        const long double ex = mx < left_ ? left_ - mx : (mx > right_ ? mx - right_ : 0.0L);
        const long double ey = my < top_ ? top_ - my : (my > bottom_ ? my - bottom_ : 0.0L);
        if (ex * ex + ey * ey > radius2) {
            Emit(B); // nothing of the copy can show: its chord keeps the path whole
            return;
        }
        // Each level's placed points in scratch memory of its own, set aside once per walk.
        const int n = g_.GenNo;
        TPointE* out = Scratch(level);
        MapGenerator(g_, A, B, rule, out);
        for (int i = 0; i < n; ++i) {
            const TLineAttr s = IsBackwards(rule) ? g_.LineAttr[n - i] : g_.LineAttr[i + 1];
            Copy(out[i], out[i + 1], MulAttr(rule, s), level + 1);
        }
    }

    TPointE* Scratch(int level) {
        const std::size_t stride = static_cast<std::size_t>(g_.GenNo) + 1;
        const std::size_t need = (static_cast<std::size_t>(level) + 1) * stride;
        if (scratch_.size() < need) {
            // Capacity for every level is reserved up front, so growing never moves the points
            // that shallower levels are still walking through.
            scratch_.resize(need);
        }
        return scratch_.data() + static_cast<std::size_t>(level) * stride;
    }

    void Uniform(TPointE A, TPointE B, TLineAttr rule, std::int32_t depth) {
        if (over_) {
            return;
        }
        if (rule.side == 0 || depth <= 0) {
            Emit(B);
            return;
        }
        PointArray out;
        MapGenerator(g_, A, B, rule, out.data());
        const int n = g_.GenNo;
        for (int i = 0; i < n; ++i) {
            const TLineAttr s = IsBackwards(rule) ? g_.LineAttr[n - i] : g_.LineAttr[i + 1];
            Uniform(out[i], out[i + 1], MulAttr(rule, s), depth - 1);
        }
    }

    const Generator& g_;
    long double rho2_;
    long double scale_;
    long double stop2_;
    std::size_t budget_;
    std::vector<TPointE>& out_;
    long double left_, right_, top_, bottom_;
    bool over_ = false;
    std::vector<TPointE> scratch_;
};

} // namespace

std::optional<long double> CopyDiscFactor(const Generator& g) {
    const int n = g.GenNo;
    if (n < 1 || n > MaxSegments) {
        return std::nullopt;
    }
    const TPointE* q = g.UnitPoints.data();
    // The bound is about the frame the expansion uses: the chord from (0, 0) to (1, 0).
    if (q[0].x != 0 || q[0].y != 0 || q[n].x != 1 || q[n].y != 0) {
        return std::nullopt;
    }
    const TPointE m{0.5L, 0};
    long double R = 0.5L;
    for (int k = 1; k <= n; ++k) {
        if (!std::isfinite(q[k].x) || !std::isfinite(q[k].y)) {
            return std::nullopt;
        }
        const std::int32_t side = g.LineAttr[k].side;
        if (side == 0) {
            R = std::max({R, Distance(q[k - 1], m), Distance(q[k], m)});
            continue;
        }
        if (side != 1 && side != -1) {
            return std::nullopt;
        }
        const long double r = Distance(q[k - 1], q[k]);
        // Room for rounding: a ratio this close to 1 gives a uselessly large disc anyway.
        if (!(r < 1 - 1e-6L)) {
            return std::nullopt;
        }
        const TPointE mk{0.5L * (q[k - 1].x + q[k].x), 0.5L * (q[k - 1].y + q[k].y)};
        R = std::max(R, Distance(mk, m) / (1 - r));
    }
    // A little more than the exact bound, for the rounding of the points themselves.
    return R * (1 + 1e-9L);
}

DetailCurve ExpandForView(const Generator& g, const DetailView& view, const DetailLimits& limits) {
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
        DetailWalk walk(g, view, 0, 0, 0, budget, curve.offsets);
        walk.RunToDepth(A, B, depth);
        return curve;
    }
    long double pixelSize = std::max(limits.pixelSize, 1e-3L);
    // Points at a pixel size, or nothing when they exceed the budget.
    auto count = [&](long double size) -> std::optional<std::size_t> {
        DetailWalk walk(g, view, *rho, size, limits.margin, budget, curve.offsets);
        if (!walk.Run(A, B)) {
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
        curve.budgetMet = true;
        pixelSize *= 4;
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
