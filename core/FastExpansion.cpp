// BuildCurve: the same curve as the recursion in Expansion.cpp, bit for bit, built without
// recursion, without a capacity test per point, and on two threads when the curve is large.
//
// Every point is computed by the same operations on the same operands as MapGenerator does,
// so the results cannot differ; what changes is only the bookkeeping around them:
// - the number of points every segment contributes is known in advance, so the walk knows
//   where each piece of the curve lands in the buffer and when the buffer is full;
// - the segments of the last level write their points straight into the buffer, leaving out
//   the image of their start point, which the recursion computes and throws away;
// - the two halves of a large curve are built at the same time, each keeping its own box,
//   and the boxes are joined afterwards as if the points had been taken in one by one.

#include "Expansion.h"

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>
#include <system_error>
#include <thread>

namespace kelvoran {
namespace {

// Deeper requests (the window never goes beyond 16) are left to the recursion.
constexpr int MaxWalkDepth = 32;
// Below this many points a second thread costs more than it saves.
constexpr std::int64_t ParallelThreshold = 20000;
// Point counts saturate here, far beyond the capacity of the buffer.
constexpr std::uint64_t CountCap = std::uint64_t{1} << 50;
// A side whose power of two reaches this is 0: the segment stays straight.
constexpr int StraightPower = 32;

// The power of two in a side value. Sides multiply with 32-bit wrap-around, so the power of
// a product is the sum of the powers, and the product is 0 once that sum reaches 32.
int PowerOfTwo(std::int32_t side) {
    return side == 0 ? StraightPower : std::countr_zero(static_cast<std::uint32_t>(side));
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return std::min(a + b, CountCap);
}

// Points appended by the expansion of one segment, by depth and by the power of two of the
// segment's side. The orders only permute the children, so they do not change the counts.
class PointCounts {
public:
    PointCounts(const Generator& g, int depth) {
        const int n = g.GenNo;
        for (int p = 0; p <= StraightPower; ++p) {
            count_[1][p] = p == StraightPower ? 1 : static_cast<std::uint64_t>(n);
        }
        for (int d = 2; d <= depth; ++d) {
            for (int p = 0; p <= StraightPower; ++p) {
                std::uint64_t sum = 0;
                if (p == StraightPower) {
                    sum = 1;
                } else {
                    for (int k = 1; k <= n; ++k) {
                        const int child =
                            std::min(p + PowerOfTwo(g.LineAttr[k].side), StraightPower);
                        sum = SaturatingAdd(sum, count_[d - 1][child]);
                    }
                }
                count_[d][p] = sum;
            }
        }
    }

    std::uint64_t Of(int depth, std::int32_t side) const {
        return count_[std::max(depth, 1)][PowerOfTwo(side)];
    }

private:
    std::uint64_t count_[MaxWalkDepth + 1][StraightPower + 1];
};

struct Box {
    long double Lx, Hx, Ly, Hy;
};

// A box that any stored point replaces: used for the second half of a curve.
constexpr Box OpenBox{
    std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity(),
    std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity()};

// Takes the box of the points that follow into box. The comparisons of Tpolyline::add keep
// the first point in curve order that reaches an extreme (a NaN never does), so comparing the
// later half's extremes once each gives what comparing all its points would have given.
void JoinLater(Box& box, const Box& later) {
    if (later.Lx < box.Lx) {
        box.Lx = later.Lx;
    }
    if (later.Hx > box.Hx) {
        box.Hx = later.Hx;
    }
    if (later.Ly < box.Ly) {
        box.Ly = later.Ly;
    }
    if (later.Hy > box.Hy) {
        box.Hy = later.Hy;
    }
}

// The walk over the segments of one stretch of the curve, writing its points into the buffer
// from pos up to (not including) limit.
class CurveWalk {
public:
    CurveWalk(const Generator& g, int depth, TPointE* points)
        : g_(g), n_(g.GenNo), depth_(depth), points_(points) {
        for (int i = 0; i <= n_; ++i) {
            uForward_[i] = g.UnitPoints[i].x;
            uBackward_[i] = g.UnitPoints[n_ - i].x;
        }
    }

    // The box of the points written so far; the points of the last stretch are taken in by
    // Finish.
    Box box = OpenBox;

    // The whole generator on the chord, for depths below 2.
    void RunSingleCopy(std::int32_t pos, std::int32_t limit) {
        pos_ = boxed_ = pos;
        limit_ = limit;
        EmitCopy(ToPoint(g_.GenPoints[0]), ToPoint(g_.GenPoints[n_]), MakeAttr(1, 1));
        Finish();
    }

    // Starts right after the curve's first point.
    void StartAtBeginning(std::int32_t limit) {
        PlaceRoot();
        pos_ = boxed_ = 1;
        limit_ = limit;
        level_ = 0;
    }

    // Starts at the beginning of the segment that holds point index target, going down to the
    // last level above the point-writing segments; returns the index of its first point.
    std::int32_t StartAt(std::int64_t target, const PointCounts& counts, std::int32_t limit) {
        PlaceRoot();
        limit_ = limit;
        std::int64_t base = 1;
        int level = 0;
        for (;;) {
            Frame& f = frames_[level];
            const int childDepth = depth_ - level - 1;
            int i = 0;
            TLineAttr c{};
            for (; i < n_; ++i) {
                c = ChildRule(f.rule, i);
                const std::uint64_t size = c.side == 0 ? 1 : counts.Of(childDepth, c.side);
                if (static_cast<std::uint64_t>(base) + size > static_cast<std::uint64_t>(target)) {
                    break;
                }
                base += static_cast<std::int64_t>(size);
            }
            if (i < n_ && c.side != 0 && childDepth >= 2 && base < target) {
                f.next = i + 1;
                Descend(level, i, c);
                ++level;
                continue;
            }
            f.next = i;
            break;
        }
        level_ = level;
        pos_ = boxed_ = static_cast<std::int32_t>(base);
        return pos_;
    }

    // Walks until the end of the curve or until limit is reached.
    void Run() {
        int level = level_;
        const int lastInner = depth_ - 2; // the level whose children write points
        while (level >= 0 && pos_ < limit_) {
            Frame& f = frames_[level];
            if (level == lastInner) {
                for (int i = f.next; i < n_ && pos_ < limit_; ++i) {
                    const TLineAttr c = ChildRule(f.rule, i);
                    if (c.side == 0) {
                        EmitPoint(f.pts[i + 1]);
                    } else {
                        EmitCopy(f.pts[i], f.pts[i + 1], c);
                    }
                }
                f.next = n_;
                --level;
                BoxWritten(BoxLag);
                continue;
            }
            if (f.next == n_) {
                --level;
                continue;
            }
            const int i = f.next++;
            const TLineAttr c = ChildRule(f.rule, i);
            if (c.side == 0) {
                EmitPoint(f.pts[i + 1]);
                continue;
            }
            Descend(level, i, c);
            ++level;
        }
        Finish();
    }

private:
    // A point without default initializers, so that the frames cost nothing to set up.
    struct Point {
        long double x;
        long double y;
    };

    struct Frame {
        Point pts[MaxSegments + 1];
        TLineAttr rule;
        int next;
    };

    // side * UnitPoints[i].y, for i = 0..GenNo and in reverse, as the placement computes it;
    // computed once per side value.
    struct SideValues {
        std::int32_t side = 0;
        bool valid = false;
        long double forward[MaxSegments + 1];
        long double backward[MaxSegments + 1];
    };

    static Point ToPoint(const TPointE& p) { return Point{p.x, p.y}; }

    TLineAttr ChildRule(TLineAttr rule, int i) const {
        const TLineAttr s = IsBackwards(rule) ? g_.LineAttr[n_ - i] : g_.LineAttr[i + 1];
        return MulAttr(rule, s);
    }

    void PlaceRoot() {
        Frame& root = frames_[0];
        root.rule = MakeAttr(1, 1);
        root.next = 0;
        Place(ToPoint(g_.GenPoints[0]), ToPoint(g_.GenPoints[n_]), root.rule, root.pts, 0);
    }

    void Descend(int level, int i, TLineAttr c) {
        const Frame& f = frames_[level];
        Frame& child = frames_[level + 1];
        child.rule = c;
        child.next = 0;
        Place(f.pts[i], f.pts[i + 1], c, child.pts, 0);
    }

    const SideValues& ValuesFor(std::int32_t side) {
        for (SideValues& s : sideCache_) {
            if (s.valid && s.side == side) {
                return s;
            }
        }
        SideValues& s = sideCache_[nextSlot_];
        nextSlot_ = (nextSlot_ + 1) % CacheSlots;
        const long double factor = static_cast<long double>(side);
        for (int i = 0; i <= n_; ++i) {
            s.forward[i] = factor * g_.UnitPoints[i].y;
            s.backward[i] = factor * g_.UnitPoints[n_ - i].y;
        }
        s.side = side;
        s.valid = true;
        return s;
    }

    // MapGenerator's placement of generator points first..GenNo in storage order (storage
    // index j holds generator point j, or GenNo - j when backwards), at most count of them,
    // into out[0..]: X = (dx*u - dy*v) + P.x, Y = (dx*v + dy*u) + P.y.
    template <typename Out>
    int Place(const Point& A, const Point& B, TLineAttr c, Out* out, int first,
              int count = MaxSegments + 1) {
        const bool backwards = IsBackwards(c);
        const Point P = backwards ? B : A;
        const Point Q = backwards ? A : B;
        const long double dx = Q.x - P.x;
        const long double dy = Q.y - P.y;
        const SideValues& values = ValuesFor(c.side);
        const long double* u = (backwards ? uBackward_ : uForward_) + first;
        const long double* v = (backwards ? values.backward : values.forward) + first;
        count = std::min(count, n_ + 1 - first);
        for (int k = 0; k < count; ++k) {
            const long double x = (dx * u[k] - dy * v[k]) + P.x;
            const long double y = (dx * v[k] + dy * u[k]) + P.y;
            out[k].x = x;
            out[k].y = y;
        }
        return count;
    }

    void EmitPoint(const Point& p) {
        points_[pos_].x = p.x;
        points_[pos_].y = p.y;
        ++pos_;
    }

    // A copy on the last level: its points 1..GenNo of storage order, the start being the
    // point already written.
    void EmitCopy(const Point& A, const Point& B, TLineAttr c) {
        pos_ += Place(A, B, c, points_ + pos_, 1, limit_ - pos_);
    }

    // Takes the written points into the box, in curve order, all but the last lag of them:
    // reading back what was stored a moment ago would stall on the stores.
    void BoxWritten(std::int32_t lag) {
        const std::int32_t end = pos_ - lag;
        if (end - boxed_ < BoxChunk && lag != 0) {
            return;
        }
        Box b = box;
        for (const TPointE* p = points_ + boxed_; p < points_ + end; ++p) {
            const long double x = p->x;
            const long double y = p->y;
            if (x < b.Lx) {
                b.Lx = x;
            }
            if (x > b.Hx) {
                b.Hx = x;
            }
            if (y < b.Ly) {
                b.Ly = y;
            }
            if (y > b.Hy) {
                b.Hy = y;
            }
        }
        box = b;
        boxed_ = std::max(boxed_, end);
    }

    void Finish() { BoxWritten(0); }

    static constexpr int CacheSlots = 4;
    static constexpr std::int32_t BoxLag = 64;
    static constexpr std::int32_t BoxChunk = 512;

    const Generator& g_;
    const int n_;
    const int depth_;
    TPointE* const points_;
    std::int32_t pos_ = 0;
    std::int32_t limit_ = 0;
    std::int32_t boxed_ = 0; // points before this index are in the box
    int level_ = 0;
    long double uForward_[MaxSegments + 1];
    long double uBackward_[MaxSegments + 1];
    SideValues sideCache_[CacheSlots];
    int nextSlot_ = 0;
    Frame frames_[MaxWalkDepth];
};

} // namespace

void BuildCurve(const Generator& g, std::int32_t depth, Tpolyline& line) {
    if (depth > MaxWalkDepth) {
        BuildCurveReference(g, depth, line);
        return;
    }
    line.Init();
    line.add(g.GenPoints[0]);

    const PointCounts counts(g, depth);
    const std::uint64_t total = 1 + counts.Of(depth, 1);
    const std::int32_t stored =
        static_cast<std::int32_t>(std::min<std::uint64_t>(total, CurveCapacity));
    if (total > static_cast<std::uint64_t>(CurveCapacity)) {
        line.Perror = true; // the points beyond the capacity are dropped
    }

    CurveWalk first(g, depth, line.LinePoints.data());
    first.box = Box{line.Lx, line.Hx, line.Ly, line.Hy};
    if (depth < 2) {
        first.RunSingleCopy(1, stored);
    } else if (stored <= ParallelThreshold) {
        first.StartAtBeginning(stored);
        first.Run();
    } else {
        CurveWalk second(g, depth, line.LinePoints.data());
        const std::int32_t split = second.StartAt(stored / 2, counts, stored);
        first.StartAtBeginning(split);
        // The second thread must round exactly as this one does.
        std::fenv_t env;
        std::fegetenv(&env);
        std::thread worker;
        try {
            worker = std::thread([&second, &env] {
                std::fesetenv(&env);
                second.Run();
            });
        } catch (const std::system_error&) {
            second.Run(); // no thread to be had: build the second half here
        }
        first.Run();
        if (worker.joinable()) {
            worker.join();
        }
        JoinLater(first.box, second.box);
    }
    line.lastPOintNo = stored - 1;
    line.Lx = first.box.Lx;
    line.Hx = first.box.Hx;
    line.Ly = first.box.Ly;
    line.Hy = first.box.Hy;
}

} // namespace kelvoran
