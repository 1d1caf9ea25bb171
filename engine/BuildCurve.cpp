// BuildCurve: the same curve as the recursion in Expansion.cpp, bit for bit, built without
// recursion, without a capacity test per point, and on two threads when the curve is large.
//
// Every point is computed by the same operations on the same operands as MapGenerator does,
// so the results cannot differ; what changes is only the bookkeeping around them:
// - the number of points every segment contributes is known in advance, so the walk knows
//   where each part of the curve lands in the buffer and when the buffer is full;
// - the segments of the last level write their points straight into the buffer, leaving out
//   the image of their start point, which the recursion computes and throws away;
// - the factors of the placement are fetched without the slow 80-bit load where they allow;
// - the box is taken over the written points a little later, with a cheap test that lets
//   through every point that may change it;
// - the pieces of a large curve are built on two threads, each piece keeping its own box,
//   and the boxes are joined afterwards as if the points had been taken in one by one.

#include "BuildCurve.h"
#include "CurveAppend.h"

#include "Expansion.h"
#include "ParallelSplit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kelvoran {
namespace {

// Deeper requests (the window never goes beyond 16) are left to the recursion.
constexpr int MaxWalkDepth = 32;
// A large curve is cut into pieces for the two threads, ending at these fractions of it: the
// pieces get smaller towards the end, so that neither thread waits long for the other.
constexpr std::array<int, 8> PieceEnds{8, 16, 20, 24, 26, 28, 29, 30};
constexpr int Pieces = PieceEnds.size();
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

bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// A factor of the placement split as (m + 2^64) * scale: the 64-bit mantissa as a signed
// integer and a power of two. Both operations are exact, so the result is the factor itself,
// and the integer and double loads are much cheaper than the 80-bit one.
struct SplitFactor {
    std::int64_t m;
    double scale;
};

inline long double Join(const SplitFactor& f) {
    return (static_cast<long double>(f.m) + 0x1p64L) * static_cast<long double>(f.scale);
}

// Splits x, for zeros and normal numbers of moderate size; false for anything else.
bool Split(long double x, SplitFactor& f) {
    std::uint64_t mantissa;
    std::uint16_t signExponent;
    std::memcpy(&mantissa, &x, 8);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    const bool negative = (signExponent & 0x8000) != 0;
    const int exponent = signExponent & 0x7fff;
    if (exponent == 0 && mantissa == 0) {
        f = SplitFactor{std::numeric_limits<std::int64_t>::min(), negative ? -0.0 : 0.0};
    } else {
        const int power = exponent - 16383 - 63;
        if (exponent == 0 || exponent == 0x7fff || (mantissa >> 63) == 0 || power < -1022 ||
            power > 1023) {
            return false;
        }
        f = SplitFactor{static_cast<std::int64_t>(mantissa),
                        std::ldexp(negative ? -1.0 : 1.0, power)};
    }
    return SameBits(Join(f), x);
}

struct Box {
    long double Lx, Hx, Ly, Hy;
};

// A box that any stored point replaces: the start of every piece of a curve.
constexpr Box OpenBox{
    std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity(),
    std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity()};

// Takes the box of the points that follow into box. The comparisons of Tpolyline::add keep
// the first point in curve order that reaches an extreme (a NaN never does), so comparing the
// extremes of the following points once each gives what comparing all of them would give.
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

// Sign, exponent and the upper 48 mantissa bits of an extended value, arranged to compare as
// an unsigned integer. For canonically encoded values (as arithmetic produces them) the key
// never decreases as the value increases, -0 counting as below +0: so a strictly smaller key
// means a strictly smaller value unless a NaN or two zeros are involved, and equal keys leave
// the question to the exact comparison.
inline std::uint64_t KeyOf(const long double& x) {
    std::uint64_t q;
    std::memcpy(&q, reinterpret_cast<const char*>(&x) + 2, 8);
    const std::uint64_t flip =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(q) >> 63) | (std::uint64_t{1} << 63);
    return q ^ flip;
}

struct Parts {
    std::uint64_t mantissa;
    std::uint16_t signExponent;
};

inline Parts PartsOf(const long double& x) {
    Parts p;
    std::memcpy(&p.mantissa, &x, 8);
    std::memcpy(&p.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return p;
}

inline bool IsZero(const long double& x) {
    const Parts p = PartsOf(x);
    return (p.signExponent & 0x7fff) == 0 && p.mantissa == 0;
}

// Whether x is finite and small enough that the difference of two such values is finite.
inline bool IsModerate(const long double& x) {
    return (PartsOf(x).signExponent & 0x7fff) <= 0x7ffc;
}

// Whether x is encoded as arithmetic would encode its value (the integer bit set exactly for
// normal numbers, infinities and NaNs).
bool IsCanonical(const long double& x) {
    const Parts p = PartsOf(x);
    return ((p.mantissa >> 63) != 0) == ((p.signExponent & 0x7fff) != 0);
}

// Keys of some values: the range between the infinities holds every other non-NaN value.
constexpr std::uint64_t KeyPlusZero = std::uint64_t{1} << 63;
constexpr std::uint64_t KeyMinusZero = KeyPlusZero - 1;
constexpr std::uint64_t KeyPlusInf = 0xffff800000000000ULL;
constexpr std::uint64_t KeyMinusInf = ~KeyPlusInf;

// The comparisons of Tpolyline::add over points [begin, end) in order: each bound ends as the
// first point that beats all before it. A key outside the keys of the bounds settles the
// comparison unless infinities, NaNs or two zeros may be involved; everything else (equal
// keys above all) goes to the exact comparison. The bounds are read back at the end.
void TakeIntoBox(const TPointE* begin, const TPointE* end, Box& box) {
    if (!IsCanonical(box.Lx) || !IsCanonical(box.Hx) || !IsCanonical(box.Ly) ||
        !IsCanonical(box.Hy)) {
        for (const TPointE* p = begin; p < end; ++p) {
            if (p->x < box.Lx) {
                box.Lx = p->x;
            }
            if (p->x > box.Hx) {
                box.Hx = p->x;
            }
            if (p->y < box.Ly) {
                box.Ly = p->y;
            }
            if (p->y > box.Hy) {
                box.Hy = p->y;
            }
        }
        return;
    }
    const long double* Lx = &box.Lx;
    const long double* Hx = &box.Hx;
    const long double* Ly = &box.Ly;
    const long double* Hy = &box.Hy;
    std::uint64_t kLx = KeyOf(*Lx), kHx = KeyOf(*Hx), kLy = KeyOf(*Ly), kHy = KeyOf(*Hy);
    const auto lower = [](const long double& v, std::uint64_t kv, const long double*& bound,
                          std::uint64_t& kBound) {
        if (kv <= kBound) {
            const bool certain = kv != kBound && kv > KeyMinusInf && kBound != KeyPlusZero;
            if (certain || v < *bound) {
                bound = &v;
                kBound = kv;
            }
        }
    };
    const auto higher = [](const long double& v, std::uint64_t kv, const long double*& bound,
                           std::uint64_t& kBound) {
        if (kv >= kBound) {
            const bool certain = kv != kBound && kv < KeyPlusInf && kBound != KeyMinusZero;
            if (certain || v > *bound) {
                bound = &v;
                kBound = kv;
            }
        }
    };
    for (const TPointE* p = begin; p < end; ++p) {
        const std::uint64_t kx = KeyOf(p->x);
        const std::uint64_t ky = KeyOf(p->y);
        lower(p->x, kx, Lx, kLx);
        higher(p->x, kx, Hx, kHx);
        lower(p->y, ky, Ly, kLy);
        higher(p->y, ky, Hy, kHy);
    }
    box = Box{*Lx, *Hx, *Ly, *Hy};
}

// The walk over the segments of one stretch of the curve, writing its points into the buffer
// from pos up to (not including) limit.
class CurveWalk {
public:
    CurveWalk(const Generator& g, int depth, TPointE* points)
        : g_(g), n_(g.GenNo), depth_(depth), points_(points) {
        originFirst_ = IsZero(g.UnitPoints[0].x) && IsZero(g.UnitPoints[0].y);
        splitU_ = true;
        for (int i = 0; i <= n_; ++i) {
            for (int dir = 0; dir < 2; ++dir) {
                const long double u = g.UnitPoints[dir == 0 ? i : n_ - i].x;
                u_[dir][i] = u;
                splitU_ = Split(u, uSplit_[dir][i]) && splitU_;
            }
        }
    }

    // The box of the points written so far; Run and RunSingleCopy take in all their points.
    Box box = OpenBox;

    // The whole generator on the chord, for depths below 2.
    void RunSingleCopy(std::int32_t pos, std::int32_t limit) {
        pos_ = boxed_ = pos;
        limit_ = limit;
        EmitCopy(ToPoint(g_.GenPoints[0]), ToPoint(g_.GenPoints[n_]), MakeAttr(1, 1));
        Finish();
    }

    // The index of the first point of the segment that holds point index target, going down
    // to the last level above the point-writing segments. Only the rules are followed.
    std::int32_t SegmentStart(std::int64_t target, const PointCounts& counts) {
        return FindStart(target, counts, false);
    }

    // Starts at SegmentStart(target), placing the copies on the way down; returns that index.
    std::int32_t StartAt(std::int64_t target, const PointCounts& counts, std::int32_t limit) {
        limit_ = limit;
        return FindStart(target, counts, true);
    }

    // Walks until the end of the curve or until limit is reached.
    void Run() {
        // The two lowest levels run as plain loops: they hold nearly all the segments.
        const int lastInner = depth_ - 2; // the level whose children write points
        int level = level_;
        if (level == lastInner) {
            RunLastLevel(frames_[level]);
            --level;
        }
        while (level >= 0 && pos_ < limit_) {
            Frame& f = frames_[level];
            if (level == lastInner - 1) {
                for (int i = f.next; i < n_ && pos_ < limit_; ++i) {
                    const TLineAttr c = ChildRule(f.rule, i);
                    if (c.side == 0) {
                        EmitPoint(f.pts[i + 1]);
                    } else {
                        Descend(level, i, c);
                        RunLastLevel(frames_[lastInner]);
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

    // side * UnitPoints[i].y as the placement computes it, for i = 0..GenNo ([0]) and in
    // reverse ([1]), plain and split (split when the u values split too); computed once per
    // side value.
    struct SideValues {
        std::int32_t side = 0;
        bool valid = false;
        bool split = false;
        long double v[2][MaxSegments + 1];
        SplitFactor vSplit[2][MaxSegments + 1];
    };

    // Descends to the segment that holds point index target (see SegmentStart), placing the
    // copies on the way when asked to, and makes it the next one to walk.
    std::int32_t FindStart(std::int64_t target, const PointCounts& counts, bool place) {
        if (place) {
            PlaceRoot();
        } else {
            frames_[0].rule = MakeAttr(1, 1);
        }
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
                if (place) {
                    Descend(level, i, c);
                } else {
                    frames_[level + 1].rule = c;
                }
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

    static Point ToPoint(const TPointE& p) { return Point{p.x, p.y}; }

    TLineAttr ChildRule(TLineAttr rule, int i) const {
        const TLineAttr s = IsBackwards(rule) ? g_.LineAttr[n_ - i] : g_.LineAttr[i + 1];
        return MulAttr(rule, s);
    }

    void PlaceRoot() {
        Frame& root = frames_[0];
        root.rule = MakeAttr(1, 1);
        root.next = 0;
        Place(ToPoint(g_.GenPoints[0]), ToPoint(g_.GenPoints[n_]), root.rule, root.pts, 0, n_ + 1);
    }

    void Descend(int level, int i, TLineAttr c) {
        const Frame& f = frames_[level];
        Frame& child = frames_[level + 1];
        child.rule = c;
        child.next = 0;
        const Point& A = f.pts[i];
        const Point& B = f.pts[i + 1];
        if (!IsBackwards(c) && BaseImageIsP(A, B)) {
            std::memcpy(&child.pts[0], &A, sizeof(Point));
            Place(A, B, c, child.pts + 1, 1, n_);
        } else if (IsBackwards(c) && BaseImageIsP(B, A)) {
            Place(A, B, c, child.pts, 0, n_);
            std::memcpy(&child.pts[n_], &B, sizeof(Point));
        } else {
            Place(A, B, c, child.pts, 0, n_ + 1);
        }
    }

    // Whether the image of generator point 0 under the placement with base P and tip Q is P
    // itself, bit for bit: with that point at the origin and finite differences,
    // dx*u - dy*v is a zero, and adding a zero to a non-zero coordinate changes nothing.
    bool BaseImageIsP(const Point& P, const Point& Q) const {
        return originFirst_ && IsModerate(P.x) && IsModerate(P.y) && IsModerate(Q.x) &&
               IsModerate(Q.y) && !IsZero(P.x) && !IsZero(P.y);
    }

    const SideValues& ValuesFor(std::int32_t side) {
        if (lastValues_ != nullptr && lastValues_->side == side) {
            return *lastValues_;
        }
        lastValues_ = &Compute(side);
        return *lastValues_;
    }

    SideValues& Compute(std::int32_t side) {
        for (SideValues& s : sideCache_) {
            if (s.valid && s.side == side) {
                return s;
            }
        }
        SideValues& s = sideCache_[nextSlot_];
        nextSlot_ = (nextSlot_ + 1) % CacheSlots;
        const long double factor = static_cast<long double>(side);
        s.split = splitU_;
        for (int i = 0; i <= n_; ++i) {
            for (int dir = 0; dir < 2; ++dir) {
                const long double v = factor * g_.UnitPoints[dir == 0 ? i : n_ - i].y;
                s.v[dir][i] = v;
                s.split = Split(v, s.vSplit[dir][i]) && s.split;
            }
        }
        s.side = side;
        s.valid = true;
        return s;
    }

    // MapGenerator's placement on A->B under c, for storage indexes first..first+count-1
    // (storage index j holds the image of generator point j, or of GenNo - j when backwards),
    // written to out[0..count-1]: X = (dx*u - dy*v) + P.x, Y = (dx*v + dy*u) + P.y.
    template <typename Out>
    void Place(const Point& A, const Point& B, TLineAttr c, Out* out, int first, int count) {
        const bool backwards = IsBackwards(c);
        const Point& P = backwards ? B : A;
        const Point& Q = backwards ? A : B;
        const long double px = P.x;
        const long double py = P.y;
        const long double dx = Q.x - px;
        const long double dy = Q.y - py;
        const SideValues& values = ValuesFor(c.side);
        const int dir = backwards ? 1 : 0;
        if (values.split) {
            const SplitFactor* u = uSplit_[dir] + first;
            const SplitFactor* v = values.vSplit[dir] + first;
            for (int k = 0; k < count; ++k) {
                const long double uk = Join(u[k]);
                const long double vk = Join(v[k]);
                out[k].x = (dx * uk - dy * vk) + px;
                out[k].y = (dx * vk + dy * uk) + py;
            }
        } else {
            const long double* u = u_[dir] + first;
            const long double* v = values.v[dir] + first;
            for (int k = 0; k < count; ++k) {
                out[k].x = (dx * u[k] - dy * v[k]) + px;
                out[k].y = (dx * v[k] + dy * u[k]) + py;
            }
        }
    }

    void EmitPoint(const Point& p) {
        points_[pos_].x = p.x;
        points_[pos_].y = p.y;
        ++pos_;
    }

    // The remaining children of a frame whose children write points.
    void RunLastLevel(Frame& f) {
        for (int i = f.next; i < n_ && pos_ < limit_; ++i) {
            const TLineAttr c = ChildRule(f.rule, i);
            if (c.side == 0) {
                EmitPoint(f.pts[i + 1]);
            } else {
                EmitCopy(f.pts[i], f.pts[i + 1], c);
            }
        }
        f.next = n_;
        TakeWrittenIntoBox();
    }

    // A copy on the last level: its storage indexes 1..GenNo, the start being the point
    // already written.
    void EmitCopy(const Point& A, const Point& B, TLineAttr c) {
        const int count = std::min(n_, limit_ - pos_);
        if (IsBackwards(c) && count == n_ && BaseImageIsP(B, A)) {
            // The copy ends with the image of generator point 0, which is B.
            Place(A, B, c, points_ + pos_, 1, n_ - 1);
            std::memcpy(static_cast<void*>(&points_[pos_ + n_ - 1]), &B, sizeof(Point));
        } else {
            Place(A, B, c, points_ + pos_, 1, count);
        }
        pos_ += count;
    }

    // Takes the written points into the box once enough have gathered, all but the last few:
    // reading back what was stored a moment ago would wait for the stores.
    void TakeWrittenIntoBox() {
        if (pos_ - BoxLag - boxed_ >= BoxChunk) {
            const std::int32_t end = std::min(pos_ - BoxLag, boxEnd_);
            if (end > boxed_) {
                TakeIntoBox(points_ + boxed_, points_ + end, box);
            }
            boxed_ = pos_ - BoxLag;
        }
    }

    void Finish() {
        const std::int32_t end = std::min(pos_, boxEnd_);
        if (end > boxed_) {
            TakeIntoBox(points_ + boxed_, points_ + end, box);
        }
        boxed_ = pos_;
    }

public:
    // Points from this index on are left out of the box.
    std::int32_t boxEnd_ = std::numeric_limits<std::int32_t>::max();

private:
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
    bool originFirst_ = false; // generator point 0 normalized to a zero in both coordinates
    bool splitU_ = false;
    long double u_[2][MaxSegments + 1];
    SplitFactor uSplit_[2][MaxSegments + 1];
    SideValues sideCache_[CacheSlots];
    int nextSlot_ = 0;
    const SideValues* lastValues_ = nullptr;
    Frame frames_[MaxWalkDepth];
};

} // namespace

namespace {

// The curve's points after its first, written from index base + 1 on where line holds the
// curve's first point (or what stands for it) at index base; the box takes in every written
// point before index boxEnd. Stops at the capacity, setting Perror, as add would.
void WriteCurve(const Generator& g, std::int32_t depth, Tpolyline& line, std::int32_t base,
                std::int32_t boxEnd) {
    const PointCounts counts(g, depth);
    const std::uint64_t total = 1 + counts.Of(depth, 1);
    const std::int32_t stored = static_cast<std::int32_t>(
        std::min<std::uint64_t>(total, static_cast<std::uint64_t>(CurveCapacity - base)));
    if (total > static_cast<std::uint64_t>(CurveCapacity - base)) {
        line.Perror = true; // the points beyond the capacity are dropped
    }
    Box box{line.Lx, line.Hx, line.Ly, line.Hy};

    CurveWalk first(g, depth, line.LinePoints.data() + base);
    first.boxEnd_ = boxEnd - base;
    if (depth < 2) {
        first.RunSingleCopy(1, stored);
        JoinLater(box, first.box);
    } else {
        // A large curve is cut into pieces at segment starts, and two threads take the pieces
        // in turn: when the other processor is busy, this thread simply does more of them.
        const int parts = PartsFor(static_cast<std::size_t>(stored));
        const int pieces = parts > 1 ? Pieces : 1;
        std::array<std::int32_t, Pieces + 1> start{};
        start[0] = 1;
        for (int k = 1; k < pieces; ++k) {
            const std::int64_t target =
                1 + std::int64_t{stored - 1} * PieceEnds[k - 1] / PieceEnds.back();
            start[k] = first.SegmentStart(target, counts);
        }
        start[pieces] = stored;
        std::array<Box, Pieces> boxes;
        std::atomic<int> nextPiece{0};
        const auto work = [&](CurveWalk& walk) {
            for (int k = nextPiece++; k < pieces; k = nextPiece++) {
                walk.box = OpenBox;
                walk.StartAt(start[k], counts, start[k + 1]);
                walk.Run();
                boxes[k] = walk.box;
            }
        };
        RunParts(parts, {[&](int part, int) {
                     if (part == 0) {
                         work(first);
                     } else {
                         CurveWalk second(g, depth, line.LinePoints.data() + base);
                         second.boxEnd_ = boxEnd - base;
                         work(second);
                     }
                 }});
        for (int k = 0; k < pieces; ++k) {
            JoinLater(box, boxes[k]);
        }
    }
    line.lastPOintNo = base + stored - 1;
    line.Lx = box.Lx;
    line.Hx = box.Hx;
    line.Ly = box.Ly;
    line.Hy = box.Hy;
}

} // namespace

void BuildCurve(const Generator& g, std::int32_t depth, Tpolyline& line) {
    if (depth > MaxWalkDepth) {
        BuildCurveReference(g, depth, line);
        return;
    }
    line.Init();
    line.add(g.GenPoints[0]);
    WriteCurve(g, depth, line, 0, CurveCapacity);
}

bool AppendCurve(const Generator& g, std::int32_t depth, Tpolyline& line, bool lastOutOfBox) {
    if (depth > MaxWalkDepth) {
        return false;
    }
    const std::int32_t base = line.lastPOintNo;
    const PointCounts counts(g, depth);
    const std::uint64_t total = 1 + counts.Of(depth, 1);
    const std::int32_t boxEnd =
        lastOutOfBox && total <= static_cast<std::uint64_t>(CurveCapacity - base)
            ? base + static_cast<std::int32_t>(total) - 1
            : CurveCapacity;
    WriteCurve(g, depth, line, base, boxEnd);
    return true;
}

} // namespace kelvoran
