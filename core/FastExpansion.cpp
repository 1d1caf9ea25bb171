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
        for (int k = 0; k < n_; ++k) {
            uForward_[k] = g.UnitPoints[k + 1].x;
            uBackward_[k] = g.UnitPoints[n_ - 1 - k].x;
        }
    }

    Box box = OpenBox;

    std::int32_t Position() const { return pos_; }

    // The whole generator on the chord, for depths below 2.
    void RunSingleCopy(std::int32_t pos, std::int32_t limit) {
        pos_ = pos;
        limit_ = limit;
        EmitCopy(g_.GenPoints[0], g_.GenPoints[n_], MakeAttr(1, 1));
    }

    // Starts right after the curve's first point.
    void StartAtBeginning(std::int32_t limit) {
        PlaceRoot();
        pos_ = 1;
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
            std::uint64_t size = 0;
            for (; i < n_; ++i) {
                c = ChildRule(f.rule, i);
                size = c.side == 0 ? 1 : counts.Of(childDepth, c.side);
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
        pos_ = static_cast<std::int32_t>(base);
        return pos_;
    }

    // Walks until the end of the curve or until limit is reached.
    void Run() {
        int level = level_;
        const int lastInner = depth_ - 2; // the level whose children write points
        while (level >= 0) {
            Frame& f = frames_[level];
            if (level == lastInner) {
                for (int i = f.next; i < n_; ++i) {
                    if (pos_ >= limit_) {
                        return;
                    }
                    const TLineAttr c = ChildRule(f.rule, i);
                    if (c.side == 0) {
                        EmitPoint(f.pts[i + 1]);
                    } else {
                        EmitCopy(f.pts[i], f.pts[i + 1], c);
                    }
                }
                f.next = n_;
                --level;
                continue;
            }
            if (f.next == n_) {
                --level;
                continue;
            }
            if (pos_ >= limit_) {
                return; // every segment contributes at least one point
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
    }

private:
    struct Frame {
        PointArray pts;
        TLineAttr rule;
        int next;
    };

    // side * UnitPoints[i].y for the points a copy writes, in writing order for both
    // directions; computed once per side value.
    struct SideValues {
        std::int32_t side;
        bool valid = false;
        long double forward[MaxSegments];
        long double backward[MaxSegments];
    };

    TLineAttr ChildRule(TLineAttr rule, int i) const {
        const TLineAttr s = IsBackwards(rule) ? g_.LineAttr[n_ - i] : g_.LineAttr[i + 1];
        return MulAttr(rule, s);
    }

    void PlaceRoot() {
        Frame& root = frames_[0];
        root.rule = MakeAttr(1, 1);
        root.next = 0;
        MapGenerator(g_, g_.GenPoints[0], g_.GenPoints[n_], root.rule, root.pts.data());
    }

    void Descend(int level, int i, TLineAttr c) {
        const Frame& f = frames_[level];
        Frame& child = frames_[level + 1];
        child.rule = c;
        child.next = 0;
        MapGenerator(g_, f.pts[i], f.pts[i + 1], c, child.pts.data());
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
        for (int k = 0; k < n_; ++k) {
            s.forward[k] = factor * g_.UnitPoints[k + 1].y;
            s.backward[k] = factor * g_.UnitPoints[n_ - 1 - k].y;
        }
        s.side = side;
        s.valid = true;
        return s;
    }

    void TakeIntoBox(long double x, long double y) {
        if (x < box.Lx) {
            box.Lx = x;
        }
        if (x > box.Hx) {
            box.Hx = x;
        }
        if (y < box.Ly) {
            box.Ly = y;
        }
        if (y > box.Hy) {
            box.Hy = y;
        }
    }

    void EmitPoint(const TPointE& p) {
        points_[pos_++] = p;
        TakeIntoBox(p.x, p.y);
    }

    // The points 1..GenNo of the generator placed on A->B under c (side not 0), as
    // MapGenerator computes them: X = (dx*u - dy*v) + P.x, Y = (dx*v + dy*u) + P.y.
    void EmitCopy(const TPointE& A, const TPointE& B, TLineAttr c) {
        const bool backwards = IsBackwards(c);
        const TPointE P = backwards ? B : A;
        const TPointE Q = backwards ? A : B;
        const long double dx = Q.x - P.x;
        const long double dy = Q.y - P.y;
        const SideValues& values = ValuesFor(c.side);
        const long double* u = backwards ? uBackward_ : uForward_;
        const long double* v = backwards ? values.backward : values.forward;
        const int count = std::min(n_, limit_ - pos_);
        TPointE* out = points_ + pos_;
        for (int k = 0; k < count; ++k) {
            const long double x = (dx * u[k] - dy * v[k]) + P.x;
            const long double y = (dx * v[k] + dy * u[k]) + P.y;
            out[k].x = x;
            out[k].y = y;
        }
        for (int k = 0; k < count; ++k) {
            TakeIntoBox(out[k].x, out[k].y);
        }
        pos_ += count;
    }

    static constexpr int CacheSlots = 2;

    const Generator& g_;
    const int n_;
    const int depth_;
    TPointE* const points_;
    std::int32_t pos_ = 0;
    std::int32_t limit_ = 0;
    int level_ = 0;
    long double uForward_[MaxSegments];
    long double uBackward_[MaxSegments];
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
