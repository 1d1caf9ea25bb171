// The detail expansion written plainly: one recursive call per copy, every point appended as it
// comes. ExpandForView must give the same points; the tests hold it against this one.
#include "DetailBudget.h"

#include "Expansion.h"

#include <algorithm>
#include <vector>

namespace kelvoran {
namespace {

class DetailWalk {
public:
    DetailWalk(const Generator& g, const DetailView& view, long double rho, long double pixelSize,
               long double margin, std::size_t budget, std::vector<TPointE>& out)
        : g_(g), rho2_(rho * rho), scale_(view.scale), stop2_(pixelSize * pixelSize),
          budget_(budget), out_(out), left_(-view.centreX - margin),
          right_(view.width - view.centreX + margin), top_(-view.centreY - margin),
          bottom_(view.height - view.centreY + margin) {
        scratch_.reserve(static_cast<std::size_t>(MaxDetailLevels + 1) *
                         (static_cast<std::size_t>(g.GenNo) + 1));
    }

    // Returns false when the budget ran out.
    bool Run(TPointE A, TPointE B) {
        out_.clear();
        out_.push_back(A);
        Copy(A, B, MakeAttr(1, 1), 0);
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
        if (rule.side == 0 || level >= MaxDetailLevels) {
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

DetailCurve ExpandForViewReference(const Generator& g, const DetailView& view,
                                   const DetailLimits& limits) {
    const TPointE A{g.GenPoints[0].x - view.centre.x, g.GenPoints[0].y - view.centre.y};
    const TPointE B{g.GenPoints[g.GenNo].x - view.centre.x, g.GenPoints[g.GenNo].y - view.centre.y};
    std::vector<TPointE> counted;
    return ExpandWithinBudget(g, view, limits,
                              [&](long double rho, long double size, std::size_t budget,
                                  std::vector<TPointE>* out) -> std::optional<std::size_t> {
                                  std::vector<TPointE>& points = out != nullptr ? *out : counted;
                                  DetailWalk walk(g, view, rho, size, limits.margin, budget,
                                                  points);
                                  if (!walk.Run(A, B)) {
                                      return std::nullopt;
                                  }
                                  return points.size();
                              });
}

} // namespace kelvoran
