#include "DetailExpansion.h"

#include "DetailBudget.h"
#include "Expansion.h"
#include "ParallelSplit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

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

// Whether a copy is expanded: the same operations, in the same order, as the plain recursion
// decides by, so that both keep and cut the same copies.
struct ViewCull {
    long double rho2, scale, stop2;
    long double left, right, top, bottom;

    ViewCull(const DetailView& view, long double rho, long double pixelSize, long double margin)
        : rho2(rho * rho), scale(view.scale), stop2(pixelSize * pixelSize),
          left(-view.centreX - margin), right(view.width - view.centreX + margin),
          top(-view.centreY - margin), bottom(view.height - view.centreY + margin) {}

    bool Expands(const TPointE& A, const TPointE& B, TLineAttr rule, int level) const {
        return ExpandedChord2(A, B, rule, level) > 0;
    }

    // The copy's squared chord in pixels when it is expanded, otherwise 0.
    long double ExpandedChord2(const TPointE& A, const TPointE& B, TLineAttr rule,
                               int level) const {
        if (rule.side == 0 || level >= MaxDetailLevels) {
            return 0;
        }
        const long double dx = (B.x - A.x) * scale;
        const long double dy = (B.y - A.y) * scale;
        const long double chord2 = dx * dx + dy * dy;
        if (!(chord2 >= stop2)) {
            return 0;
        }
        const long double radius2 = rho2 * chord2;
        const long double mx = 0.5L * (A.x + B.x) * scale;
        const long double my = -0.5L * (A.y + B.y) * scale;
        const long double ex = mx < left ? left - mx : (mx > right ? mx - right : 0.0L);
        const long double ey = my < top ? top - my : (my > bottom ? my - bottom : 0.0L);
        return ex * ex + ey * ey > radius2 ? 0 : chord2;
    }
};

// The streamed walk's test: ViewCull's, and a copy whose disc, widened by the pen's reach, lies
// on pixels drawn solid already stays its chord. Both the copy and its chord would be drawn
// within that disc, where nothing can change any more.
struct StreamCull : ViewCull {
    const SolidPixels* solid;
    long double centreX, centreY;
    // Copies with chords under two pixel sizes are not worth the look: each would spare only a
    // few points.
    long double solidTest2;

    StreamCull(const DetailView& view, const DetailStream& stream)
        : ViewCull(view, stream.rho, stream.pixelSize, stream.margin), solid(stream.solid),
          centreX(view.centreX), centreY(view.centreY),
          solidTest2(4 * stream.pixelSize * stream.pixelSize) {}

    long double ExpandedChord2(const TPointE& A, const TPointE& B, TLineAttr rule,
                               int level) const {
        const long double chord2 = ViewCull::ExpandedChord2(A, B, rule, level);
        if (!(chord2 >= solidTest2) || solid == nullptr) {
            return chord2;
        }
        const double r =
            std::sqrt(static_cast<double>(rho2 * chord2)) + static_cast<double>(solid->reach());
        const auto x = static_cast<double>(0.5L * (A.x + B.x) * scale + centreX);
        const auto y = static_cast<double>(-0.5L * (A.y + B.y) * scale + centreY);
        return solid->AllSolid(x - r, y - r, x + r, y + r) ? 0 : chord2;
    }
};

// Above this factor times a copy's squared chord the longest of its children may reach the pixel
// size; below it none can, and the children are ends of the path without a test of their own.
// A child's chord is its ratio times the parent's up to the rounding of points placed within
// some thousand pixels of the view (the copies farther away are cut before their children are
// looked at): relative errors far below the millionth allowed here, so every child skipped is
// one the test would have stopped at too.
long double LeafFactor(const Generator& g) {
    long double longest2 = 0;
    const TPointE* q = g.UnitPoints.data();
    for (int k = 1; k <= g.GenNo; ++k) {
        if (g.LineAttr[k].side != 0) {
            const long double dx = q[k].x - q[k - 1].x;
            const long double dy = q[k].y - q[k - 1].y;
            longest2 = std::max(longest2, dx * dx + dy * dy);
        }
    }
    return longest2 * (1 + 1e-6L);
}

// The generator placed on the chord AB by the rule: the same operations on the same operands as
// MapGenerator, so the same points, for the points of out's indices from..n only, written from
// out[0]. Taking the chord by reference keeps its 80-bit values in memory where they were
// written, rather than copying them through the vector registers, which stalls on every copy.
inline void PlaceGenerator(const Generator& g, const TPointE& A, const TPointE& B, TLineAttr rule,
                           int from, TPointE* out) {
    const bool backwards = IsBackwards(rule);
    const TPointE& P = backwards ? B : A;
    const TPointE& Q = backwards ? A : B;
    const long double dx = Q.x - P.x;
    const long double dy = Q.y - P.y;
    const long double px = P.x;
    const long double py = P.y;
    const long double side = static_cast<long double>(rule.side);
    const int n = g.GenNo;
    for (int j = from; j <= n; ++j) {
        const int i = backwards ? n - j : j;
        const long double u = g.UnitPoints[i].x;
        const long double v = side * g.UnitPoints[i].y;
        out[j - from].x = (dx * u - dy * v) + px;
        out[j - from].y = (dx * v + dy * u) + py;
    }
}

// Points appended without a capacity test of their own: the storage only grows, and is kept
// from walk to walk.
struct PointList {
    std::vector<TPointE> points;
    std::size_t size = 0;

    TPointE* Extend(std::size_t count) {
        if (points.size() < size + count) {
            points.resize(std::max(2 * points.size(), size + count + 256));
        }
        TPointE* at = points.data() + size;
        size += count;
        return at;
    }
};

// A copy still to be walked: its chord, rule and level.
struct CopyTask {
    TPointE A, B;
    TLineAttr rule;
    int level;
};

// Enough copies still to be expanded for the two threads to share by taking the next one as they
// finish. In a deep zoom most copies of the first levels stay chords, so levels are opened until
// that many are left to expand, up to the level where copies are as small as the view itself at
// a magnification of 10^15 (the chord shrinks by at least a little with every level).
constexpr std::size_t SharedTasks = 64;
constexpr int MaxSharedLevels = 160;
// Copies left as chords stay tasks of their own, one point each; at most this many tasks in all.
constexpr std::size_t MaxSharedTaskList = 1024;
// Points a thread emits between looks at the other's count.
constexpr std::size_t BudgetLook = 4096;

// The walk of one thread: an explicit stack of placed generators, one level per entry, held
// from walk to walk.
class CopyWalker {
public:
    explicit CopyWalker(const Generator& g)
        : g_(g), leafFactor_(LeafFactor(g)), stride_(static_cast<std::size_t>(g.GenNo) + 1),
          rules_(static_cast<std::size_t>(MaxDetailLevels) + 1),
          next_(static_cast<std::size_t>(MaxDetailLevels) + 1) {}

    // Appends the points of the copy after its start to out; false when the points of every
    // thread together passed the budget.
    bool Walk(const ViewCull& cull, const CopyTask& task, PointList& out,
              std::atomic<std::size_t>& emitted, std::size_t budget, std::size_t& pending) {
        return Walk(cull, task, out, pending, [&](PointList&, std::size_t& waiting) {
            return Settle(emitted, budget, waiting);
        });
    }

    // The same with what happens every BudgetLook points or so left to `look`, which is given
    // the list and the points added since its last call, and stops the walk by returning false.
    template <typename Cull, typename Look>
    bool Walk(const Cull& cull, const CopyTask& task, PointList& out, std::size_t& pending,
              Look&& look) {
        const long double chord2 = cull.ExpandedChord2(task.A, task.B, task.rule, task.level);
        if (!(chord2 > 0)) {
            *out.Extend(1) = task.B;
            ++pending;
            return look(out, pending);
        }
        const int n = g_.GenNo;
        if (chord2 * leafFactor_ < cull.stop2) {
            EmitLeaves(task.A, task.B, task.rule, out, pending);
            return look(out, pending);
        }
        int top = 0;
        PlaceGenerator(g_, task.A, task.B, task.rule, 0, Frame(0));
        rules_[0] = task.rule;
        next_[0] = 0;
        while (top >= 0) {
            const int i = next_[top];
            if (i == n) {
                --top;
                continue;
            }
            next_[top] = i + 1;
            const TPointE* p = Frame(top);
            const TLineAttr rule = rules_[top];
            const TLineAttr s = IsBackwards(rule) ? g_.LineAttr[n - i] : g_.LineAttr[i + 1];
            const TLineAttr child = MulAttr(rule, s);
            const long double childChord2 =
                cull.ExpandedChord2(p[i], p[i + 1], child, task.level + top + 1);
            if (childChord2 > 0 && childChord2 * leafFactor_ < cull.stop2) {
                EmitLeaves(p[i], p[i + 1], child, out, pending);
                if (pending >= BudgetLook && !look(out, pending)) {
                    return false;
                }
                continue;
            }
            if (childChord2 > 0) {
                ++top;
                PlaceGenerator(g_, p[i], p[i + 1], child, 0, Frame(top));
                rules_[top] = child;
                next_[top] = 0;
                continue;
            }
            *out.Extend(1) = p[i + 1];
            if (++pending >= BudgetLook && !look(out, pending)) {
                return false;
            }
        }
        return look(out, pending);
    }

    // Adds the pending points to the common count; false once it passed the budget.
    static bool Settle(std::atomic<std::size_t>& emitted, std::size_t budget,
                       std::size_t& pending) {
        const std::size_t total = emitted.fetch_add(pending, std::memory_order_relaxed) + pending;
        pending = 0;
        return total <= budget;
    }

private:
    // A copy whose children all stay chords: their ends, in order.
    void EmitLeaves(const TPointE& A, const TPointE& B, TLineAttr rule, PointList& out,
                    std::size_t& pending) {
        const auto n = static_cast<std::size_t>(g_.GenNo);
        PlaceGenerator(g_, A, B, rule, 1, out.Extend(n));
        pending += n;
    }

    TPointE* Frame(int level) {
        const std::size_t need = (static_cast<std::size_t>(level) + 1) * stride_;
        if (scratch_.size() < need) {
            // Each level's points stay where they are while deeper levels are added.
            scratch_.reserve(static_cast<std::size_t>(MaxDetailLevels + 1) * stride_);
            scratch_.resize(need);
        }
        return scratch_.data() + static_cast<std::size_t>(level) * stride_;
    }

    const Generator& g_;
    long double leafFactor_;
    std::size_t stride_;
    std::vector<TPointE> scratch_;
    std::vector<TLineAttr> rules_;
    std::vector<int> next_;
};

// The fast walk: the first levels are opened on the calling thread until there are enough
// copies to share, then both threads take the next copy as they finish one, each into the
// copy's own list; the lists are joined in order.
class SharedViewWalk {
public:
    SharedViewWalk(const Generator& g, const DetailView& view, const DetailLimits& limits,
                   std::size_t budget)
        : g_(g), view_(view), margin_(limits.margin), budget_(budget),
          parts_(PartsFor(limits.pointBudget)), walkers_{CopyWalker(g), CopyWalker(g)} {
        A_ = TPointE{g.GenPoints[0].x - view.centre.x, g.GenPoints[0].y - view.centre.y};
        B_ =
            TPointE{g.GenPoints[g.GenNo].x - view.centre.x, g.GenPoints[g.GenNo].y - view.centre.y};
    }

    std::optional<std::size_t> operator()(long double rho, long double pixelSize,
                                          std::size_t budget, std::vector<TPointE>* out) {
        const ViewCull cull(view_, rho, pixelSize, margin_);
        OpenFirstLevels(cull);
        lists_.resize(std::max(lists_.size(), tasks_.size()));
        std::atomic<std::size_t> taken{0};
        std::atomic<std::size_t> emitted{0};
        std::atomic<bool> over{false};
        // The start point is the first of the budget.
        const std::size_t room = budget - 1;
        RunParts(tasks_.size() > 1 ? parts_ : 1, {[&](int part, int) {
                     CopyWalker& walker = walkers_[static_cast<std::size_t>(part)];
                     std::size_t pending = 0;
                     for (;;) {
                         const std::size_t k = taken.fetch_add(1, std::memory_order_relaxed);
                         if (k >= tasks_.size() || over.load(std::memory_order_relaxed)) {
                             return;
                         }
                         lists_[k].size = 0;
                         if (!walker.Walk(cull, tasks_[k], lists_[k], emitted, room, pending)) {
                             over.store(true, std::memory_order_relaxed);
                             return;
                         }
                     }
                 }});
        const bool fits = !over.load() && emitted.load() <= room;
        std::optional<std::size_t> points;
        if (fits) {
            points = emitted.load() + 1;
        }
        if (out != nullptr) {
            out->clear();
            if (points) {
                out->reserve(*points);
                out->push_back(A_);
                for (std::size_t k = 0; k < tasks_.size(); ++k) {
                    const TPointE* from = lists_[k].points.data();
                    out->insert(out->end(), from, from + lists_[k].size);
                }
            }
        }
        KeepListsSmall();
        return points;
    }

private:
    // Each list keeps the most its copy ever held; views that put their points in different
    // copies could make them hold many budgets together. Beyond twice the budget they start
    // afresh.
    void KeepListsSmall() {
        std::size_t held = 0;
        for (const PointList& list : lists_) {
            held += list.points.size();
        }
        if (held > 2 * budget_ + MaxSharedTaskList * 256) {
            for (PointList& list : lists_) {
                list = PointList{};
            }
        }
    }

    // Opens the copies level by level, in the order of the curve, until there are enough to
    // share; a copy that is not expanded stays a task that gives its end point. Each copy is
    // tested once, when it is made, and a level only reorders the indices of the copies made so
    // far: in a deep zoom most copies of the first hundred levels stay chords, and copying all
    // of them level after level cost more than the walk of the view.
    void OpenFirstLevels(const ViewCull& cull) {
        made_.assign(1, CopyTask{A_, B_, MakeAttr(1, 1), 0});
        if (parts_ < 2) {
            tasks_ = made_;
            return;
        }
        const int n = g_.GenNo;
        expands_.assign(1, cull.Expands(A_, B_, MakeAttr(1, 1), 0));
        order_.assign(1, 0);
        std::size_t expanding = expands_[0] ? 1 : 0;
        PointArray points;
        for (int level = 0; level < MaxSharedLevels && expanding > 0 && expanding < SharedTasks &&
                            order_.size() < MaxSharedTaskList;
             ++level) {
            opened_.clear();
            expanding = 0;
            for (const std::uint32_t k : order_) {
                if (!expands_[k]) {
                    opened_.push_back(k);
                    continue;
                }
                const CopyTask t = made_[k]; // made_ grows below
                MapGenerator(g_, t.A, t.B, t.rule, points.data());
                for (int i = 0; i < n; ++i) {
                    const TLineAttr s =
                        IsBackwards(t.rule) ? g_.LineAttr[n - i] : g_.LineAttr[i + 1];
                    const CopyTask child{points[i], points[i + 1], MulAttr(t.rule, s), t.level + 1};
                    const bool expands = cull.Expands(child.A, child.B, child.rule, child.level);
                    expanding += expands ? 1 : 0;
                    opened_.push_back(static_cast<std::uint32_t>(made_.size()));
                    made_.push_back(child);
                    expands_.push_back(expands);
                }
            }
            order_.swap(opened_);
        }
        tasks_.clear();
        for (const std::uint32_t k : order_) {
            tasks_.push_back(made_[k]);
        }
    }

    const Generator& g_;
    DetailView view_;
    long double margin_;
    std::size_t budget_;
    int parts_;
    TPointE A_, B_;
    std::array<CopyWalker, 2> walkers_;
    std::vector<CopyTask> tasks_;
    // While the first levels are opened: every copy made, whether it expands, and the order of
    // the current level's copies along the curve.
    std::vector<CopyTask> made_;
    std::vector<bool> expands_;
    std::vector<std::uint32_t> order_, opened_;
    // The copies' lists live as long as the thread that asks: fresh memory for some megabytes of
    // points on every picture costs more in page faults than the walk itself.
    std::vector<PointList>& lists_ = ListsOfThisThread();

    static std::vector<PointList>& ListsOfThisThread() {
        static thread_local std::vector<PointList> lists;
        return lists;
    }
};

// Copies a shared streamed walk is cut into: enough for two threads taking the next one as they
// finish to end together; a streamed walk of a sharp picture runs long enough that opening a
// few levels more costs nothing.
constexpr std::size_t StreamTasks = 256;

// The curve cut into consecutive copies, in its order: the first levels opened one after the
// other until enough of the copies are still to be expanded (or the list is long enough), each
// copy that is not expanded a task that gives its chord. Only the view decides, so the cut is
// the same from walk to walk.
std::vector<CopyTask> OpenStreamTasks(const Generator& g, const ViewCull& cull, const TPointE& A,
                                      const TPointE& B) {
    const int n = g.GenNo;
    std::vector<CopyTask> tasks{CopyTask{A, B, MakeAttr(1, 1), 0}};
    std::vector<CopyTask> opened;
    PointArray points;
    for (int level = 0; level < MaxSharedLevels && tasks.size() < MaxSharedTaskList; ++level) {
        std::size_t expanding = 0;
        for (const CopyTask& t : tasks) {
            expanding += cull.Expands(t.A, t.B, t.rule, t.level) ? 1 : 0;
        }
        if (expanding == 0 || expanding >= StreamTasks) {
            break;
        }
        opened.clear();
        for (const CopyTask& t : tasks) {
            if (!cull.Expands(t.A, t.B, t.rule, t.level)) {
                opened.push_back(t);
                continue;
            }
            MapGenerator(g, t.A, t.B, t.rule, points.data());
            for (int i = 0; i < n; ++i) {
                const TLineAttr s = IsBackwards(t.rule) ? g.LineAttr[n - i] : g.LineAttr[i + 1];
                opened.push_back(
                    CopyTask{points[i], points[i + 1], MulAttr(t.rule, s), t.level + 1});
            }
        }
        tasks.swap(opened);
    }
    return tasks;
}

} // namespace

SolidPixels::SolidPixels(int width, int height, long double reach)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), words_((width_ + 63) / 64),
      reach_(reach), bits_(std::make_unique<std::atomic<std::uint64_t>[]>(
                         static_cast<std::size_t>(words_) * static_cast<std::size_t>(height_))) {}

bool SolidPixels::AllSolid(double x0, double y0, double x1, double y1) const {
    if (!(x0 >= 0 && y0 >= 0 && x1 < width_ && y1 < height_)) {
        return false;
    }
    const int i0 = static_cast<int>(x0);
    const int i1 = static_cast<int>(x1);
    const int w0 = i0 / 64;
    const int w1 = i1 / 64;
    // The bits of pixels i0..i1 in the first and the last word they touch.
    const std::uint64_t first = ~std::uint64_t{0} << (i0 % 64);
    const std::uint64_t last = ~std::uint64_t{0} >> (63 - i1 % 64);
    for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y) {
        const std::atomic<std::uint64_t>* row =
            bits_.get() + static_cast<std::ptrdiff_t>(y) * words_;
        for (int w = w0; w <= w1; ++w) {
            std::uint64_t wanted = ~std::uint64_t{0};
            if (w == w0) {
                wanted &= first;
            }
            if (w == w1) {
                wanted &= last;
            }
            if ((row[w].load(std::memory_order_relaxed) & wanted) != wanted) {
                return false;
            }
        }
    }
    return true;
}

void SolidPixels::Mark(int y, int word, std::uint64_t bits) {
    std::atomic<std::uint64_t>& w = bits_[static_cast<std::size_t>(y) * words_ + word];
    if ((w.load(std::memory_order_relaxed) & bits) != bits) {
        w.fetch_or(bits, std::memory_order_relaxed);
    }
}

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
    const std::size_t budget = std::max<std::size_t>(limits.pointBudget, 2);
    SharedViewWalk walk(g, view, limits, budget);
    return ExpandWithinBudget(g, view, limits, std::ref(walk));
}

bool StreamForView(const Generator& g, const DetailView& view, const DetailStream& stream,
                   const std::function<void(std::span<const TPointE>)>& piece) {
    const StreamCull cull(view, stream);
    const std::size_t piecePoints = std::max<std::size_t>(stream.piecePoints, 2);
    CopyWalker walker(g);
    PointList list;
    const TPointE A{g.GenPoints[0].x - view.centre.x, g.GenPoints[0].y - view.centre.y};
    const TPointE B{g.GenPoints[g.GenNo].x - view.centre.x, g.GenPoints[g.GenNo].y - view.centre.y};
    *list.Extend(1) = A;
    auto cancelled = [&] {
        return stream.cancel != nullptr && stream.cancel->load(std::memory_order_relaxed);
    };
    // A full piece is handed over and the next one starts at its last point.
    auto look = [&](PointList& out, std::size_t& pending) {
        pending = 0;
        if (out.size >= piecePoints) {
            piece(std::span<const TPointE>(out.points.data(), out.size));
            const TPointE last = out.points[out.size - 1];
            out.size = 0;
            *out.Extend(1) = last;
        }
        return !cancelled();
    };
    if (cancelled()) {
        return false;
    }
    std::size_t pending = 0;
    if (!walker.Walk(cull, CopyTask{A, B, MakeAttr(1, 1), 0}, list, pending, look)) {
        return false;
    }
    if (list.size > 1) {
        piece(std::span<const TPointE>(list.points.data(), list.size));
    }
    return true;
}

bool StreamForViewInParts(const Generator& g, const DetailView& view, const DetailStream& stream,
                          const std::function<void(const StreamPiece&)>& piece) {
    const StreamCull cull(view, stream);
    const std::size_t piecePoints = std::max<std::size_t>(stream.piecePoints, 2);
    const TPointE A{g.GenPoints[0].x - view.centre.x, g.GenPoints[0].y - view.centre.y};
    const TPointE B{g.GenPoints[g.GenNo].x - view.centre.x, g.GenPoints[g.GenNo].y - view.centre.y};
    auto cancelled = [&] {
        return stream.cancel != nullptr && stream.cancel->load(std::memory_order_relaxed);
    };
    if (cancelled()) {
        return false;
    }
    const std::vector<CopyTask> tasks = OpenStreamTasks(g, cull, A, B);
    std::atomic<std::size_t> taken{0};
    std::atomic<bool> stopped{false};
    RunParts(
        PartsFor(tasks.size() > 1 ? MinParallelWork : 0), {[&](int part, int) {
            CopyWalker walker(g);
            PointList list;
            bool copyStart = true;
            std::size_t copy = 0;
            // A full piece is handed over and the next one starts at its last point.
            auto look = [&](PointList& out, std::size_t& pending) {
                pending = 0;
                if (out.size >= piecePoints) {
                    piece(StreamPiece{part, copy, {out.points.data(), out.size}, copyStart, false});
                    copyStart = false;
                    const TPointE last = out.points[out.size - 1];
                    out.size = 0;
                    *out.Extend(1) = last;
                }
                return !cancelled();
            };
            for (;;) {
                const std::size_t k = taken.fetch_add(1, std::memory_order_relaxed);
                if (k >= tasks.size() || stopped.load(std::memory_order_relaxed)) {
                    return;
                }
                list.size = 0;
                *list.Extend(1) = tasks[k].A;
                copyStart = true;
                copy = k;
                std::size_t pending = 0;
                if (!walker.Walk(cull, tasks[k], list, pending, look)) {
                    stopped.store(true, std::memory_order_relaxed);
                    return;
                }
                piece(StreamPiece{part, k, {list.points.data(), list.size}, copyStart, true});
            }
        }});
    return !stopped.load() && !cancelled();
}

} // namespace kelvoran
