#include "CornerRounding.h"

#include <algorithm>
#include <cmath>

namespace kelvoran {

namespace {

// Deep enough for a curve millions of times the picture's size to reach the tolerance, and a
// bound on the work when the tolerance cannot be reached.
constexpr int MaxSplits = 48;

long double Length(long double x, long double y) {
    const long double squares = std::sqrt(x * x + y * y);
    // The squares overflow long before the coordinates do.
    return std::isfinite(squares) ? squares : std::hypot(x, y);
}

TPointE Half(TPointE a, TPointE b) {
    return TPointE{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

bool Same(TPointE a, TPointE b) {
    return a.x == b.x && a.y == b.y;
}

// The most chords one curve wholly in sight is cut into: a curve across the whole picture
// needs a few hundred at the finest tolerance.
constexpr long double MaxChords = 1024;

// The square of CornerDepth, without its root.
long double SquaredDepth(const RoundedCorner& c) {
    const long double x = c.entry.x - 2 * c.corner.x + c.exit.x;
    const long double y = c.entry.y - 2 * c.corner.y + c.exit.y;
    return (x * x + y * y) / 16;
}

enum class Sight { Out, Partly, Whole };

// Where a curve lies against the box it can be seen in: it lies within the triangle of its
// three points.
Sight SightOf(const RoundedCorner& c, const std::optional<PointBox>& seen) {
    if (!seen) {
        return Sight::Whole;
    }
    const long double lowX = std::min({c.entry.x, c.corner.x, c.exit.x});
    const long double highX = std::max({c.entry.x, c.corner.x, c.exit.x});
    const long double lowY = std::min({c.entry.y, c.corner.y, c.exit.y});
    const long double highY = std::max({c.entry.y, c.corner.y, c.exit.y});
    if (highX < seen->minX || lowX > seen->maxX || highY < seen->minY || lowY > seen->maxY) {
        return Sight::Out;
    }
    if (lowX >= seen->minX && highX <= seen->maxX && lowY >= seen->minY && highY <= seen->maxY) {
        return Sight::Whole;
    }
    return Sight::Partly;
}

// Collects the flattened points, each once.
class FlatPoints {
public:
    FlatPoints(const CornerFlattening& how, std::vector<TPointE>& out)
        : how_(how), out_(out), squaredTolerance_(how.tolerance * how.tolerance) {}

    void add(TPointE p) {
        if (out_.empty() || !Same(out_.back(), p)) {
            out_.push_back(p);
        }
    }

    // The curve from its entry (added already) to its exit: in equal steps of its parameter
    // where it is wholly in sight, as its chord where it is out of sight, and split at the
    // middle where it is partly in sight, until its pieces are one or the other.
    void addCurve(const RoundedCorner& piece, int splits = 0) {
        const long double squaredDepth = SquaredDepth(piece);
        if (!(squaredDepth > squaredTolerance_) || splits >= MaxSplits) {
            add(piece.exit);
            return;
        }
        switch (SightOf(piece, how_.seen)) {
        case Sight::Out:
            add(piece.exit);
            return;
        case Sight::Whole:
            addSteps(piece, squaredDepth);
            return;
        case Sight::Partly:
            addCurve(FirstHalf(piece), splits + 1);
            addCurve(SecondHalf(piece), splits + 1);
            return;
        }
    }

    // A whole corner: the corner itself when the curve never leaves its tolerance, else the
    // curve from its entry.
    void addCorner(TPointE corner, const std::optional<RoundedCorner>& rounded) {
        if (!rounded || !(SquaredDepth(*rounded) > squaredTolerance_)) {
            add(corner);
            return;
        }
        add(rounded->entry);
        addCurve(*rounded);
    }

private:
    // n chords of equal parameter steps stray depth / n^2 from the curve: the fewest within the
    // tolerance.
    void addSteps(const RoundedCorner& c, long double squaredDepth) {
        const long double ratio = std::sqrt(std::sqrt(squaredDepth / squaredTolerance_));
        const int n = static_cast<int>(std::ceil(std::min(ratio, MaxChords)));
        for (int j = 1; j < n; ++j) {
            const long double t = static_cast<long double>(j) / n;
            const long double a = (1 - t) * (1 - t);
            const long double b = 2 * t * (1 - t);
            const long double d = t * t;
            add(TPointE{a * c.entry.x + b * c.corner.x + d * c.exit.x,
                        a * c.entry.y + b * c.corner.y + d * c.exit.y});
        }
        add(c.exit);
    }

    const CornerFlattening& how_;
    std::vector<TPointE>& out_;
    long double squaredTolerance_;
};

} // namespace

std::optional<RoundedCorner> RoundCorner(TPointE before, TPointE corner, TPointE after,
                                         long double fraction) {
    if (!(fraction > 0)) {
        return std::nullopt;
    }
    // Beyond it the curves of neighbouring corners would overlap.
    fraction = std::min<long double>(fraction, MaxCornerRounding);
    const long double ux = before.x - corner.x;
    const long double uy = before.y - corner.y;
    const long double vx = after.x - corner.x;
    const long double vy = after.y - corner.y;
    const long double lu = Length(ux, uy);
    const long double lv = Length(vx, vy);
    if (!(lu > 0) || !(lv > 0) || !std::isfinite(lu) || !std::isfinite(lv) ||
        ux * vy - uy * vx == 0) {
        return std::nullopt;
    }
    // The shorter side is cut at the fraction itself, the longer at the same distance.
    const long double su = lu <= lv ? fraction : fraction * lv / lu;
    const long double sv = lv <= lu ? fraction : fraction * lu / lv;
    return RoundedCorner{TPointE{corner.x + ux * su, corner.y + uy * su}, corner,
                         TPointE{corner.x + vx * sv, corner.y + vy * sv}};
}

TPointE MiddleOf(const RoundedCorner& c) {
    return Half(Half(c.entry, c.corner), Half(c.corner, c.exit));
}

RoundedCorner FirstHalf(const RoundedCorner& c) {
    return RoundedCorner{c.entry, Half(c.entry, c.corner), MiddleOf(c)};
}

RoundedCorner SecondHalf(const RoundedCorner& c) {
    return RoundedCorner{MiddleOf(c), Half(c.corner, c.exit), c.exit};
}

long double CornerDepth(const RoundedCorner& c) {
    return Length(c.entry.x - 2 * c.corner.x + c.exit.x, c.entry.y - 2 * c.corner.y + c.exit.y) / 4;
}

namespace {

long double SquaredLength(TPointE a, TPointE b) {
    const long double dx = b.x - a.x;
    const long double dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// The corner's curve surely stays within the tolerance of the corner: its cut points lie at d
// from the corner, so it strays at most d / 2, d the fraction of the shorter segment. Squared
// lengths only, no root: most corners of a dense curve are this small.
bool SurelyWithin(long double shorterSquared, long double fraction, long double tolerance) {
    const long double d2 = fraction * fraction * shorterSquared;
    return d2 <= 4 * tolerance * tolerance;
}

// Steps through the distinct points of a polyline: a repeated point is passed over.
class DistinctPoints {
public:
    DistinctPoints(const TPointE* points, int last) : points_(points), last_(last) {}
    // The index of the first point after i that differs from point i; last + 1 when none.
    int next(int i) const {
        int j = i + 1;
        while (j <= last_ && Same(points_[j], points_[i])) {
            ++j;
        }
        return j;
    }
    // The index of the last point before i that differs from point i; -1 when none.
    int previous(int i) const {
        int j = i - 1;
        while (j >= 0 && Same(points_[j], points_[i])) {
            --j;
        }
        return j;
    }

private:
    const TPointE* points_;
    int last_;
};

} // namespace

namespace {

// What both passes over a polyline share: its distinct points, whether it is closed, and the
// quick test of a corner.
class CornerPass {
public:
    CornerPass(const TPointE* points, int last, long double fraction, long double tolerance)
        : points_(points), last_(last),
          fraction_(std::min<long double>(fraction, MaxCornerRounding)), tolerance_(tolerance),
          distinct_(points, last) {
        closed_ = last >= 2 && Same(points[0], points[last]) && distinct_.next(0) <= last &&
                  distinct_.previous(last) > distinct_.next(0);
    }

    bool closed() const { return closed_; }

    // The corner at point at, between the distinct points before and after it: whether its
    // curve may stray beyond the tolerance.
    bool mayShow(int before, int at, int after) const {
        return !SurelyWithin(std::min(SquaredLength(points_[before], points_[at]),
                                      SquaredLength(points_[at], points_[after])),
                             fraction_, tolerance_);
    }
    // Its curve, where it may show.
    std::optional<RoundedCorner> corner(int before, int at, int after) const {
        if (!mayShow(before, at, after)) {
            return std::nullopt;
        }
        return RoundCorner(points_[before], points_[at], points_[after], fraction_);
    }
    // The closing corner of a closed polyline, where its curve strays beyond the tolerance.
    std::optional<RoundedCorner> closing() const {
        if (!closed_) {
            return std::nullopt;
        }
        auto c = corner(distinct_.previous(last_), 0, distinct_.next(0));
        if (c && !(SquaredDepth(*c) > tolerance_ * tolerance_)) {
            c.reset();
        }
        return c;
    }

    // Calls f(before, at, after) for every corner whose point lies in [from, to): each point
    // that is not a repetition of the one before it, with distinct points on both sides.
    template <typename F> bool forEachCorner(int from, int to, F f) const {
        for (int at = std::max(from, 1); at < std::min(to, last_); ++at) {
            if (Same(points_[at], points_[at - 1])) {
                continue;
            }
            const int after = distinct_.next(at);
            if (after > last_) {
                return true; // the last distinct point is the line's end
            }
            if (!f(at - 1, at, after)) { // point at - 1 differs from point at
                return false;
            }
        }
        return true;
    }

private:
    const TPointE* points_;
    int last_;
    long double fraction_;
    long double tolerance_;
    DistinctPoints distinct_;
    bool closed_ = false;
};

} // namespace

bool AnyCornerToRound(const TPointE* points, int last, long double fraction,
                      long double tolerance) {
    return AnyCornerToRoundIn(points, last, fraction, tolerance, 0, last + 1);
}

bool AnyCornerToRoundIn(const TPointE* points, int last, long double fraction,
                        long double tolerance, int from, int to) {
    if (last < 2 || !(fraction > 0)) {
        return false;
    }
    const CornerPass pass(points, last, fraction, tolerance);
    bool found = false;
    pass.forEachCorner(from, to, [&](int before, int at, int after) {
        found = pass.mayShow(before, at, after);
        return !found;
    });
    return found || (from == 0 && pass.closing().has_value());
}

void RoundAndFlattenPart(const TPointE* points, int last, long double fraction,
                         const CornerFlattening& how, int from, int to, std::vector<TPointE>& out) {
    out.clear();
    if (last < 0 || from >= to) {
        return;
    }
    const CornerPass pass(points, last, fraction, how.tolerance);
    out.reserve(static_cast<std::size_t>(to - from) + static_cast<std::size_t>(to - from) / 4 + 2);
    FlatPoints flat(how, out);
    const std::optional<RoundedCorner> closing = pass.closing();
    if (from == 0) {
        if (closing) {
            flat.add(MiddleOf(*closing));
            flat.addCurve(SecondHalf(*closing));
        } else {
            flat.add(points[0]);
        }
    }
    pass.forEachCorner(from, to, [&](int before, int at, int after) {
        flat.addCorner(points[at], pass.corner(before, at, after));
        return true;
    });
    if (to > last) {
        if (closing) {
            flat.add(closing->entry);
            flat.addCurve(FirstHalf(*closing));
        } else {
            flat.add(points[last]);
        }
    }
}

bool RoundAndFlatten(const TPointE* points, int last, long double fraction,
                     const CornerFlattening& how, std::vector<TPointE>& out) {
    out.clear();
    if (!AnyCornerToRound(points, last, fraction, how.tolerance)) {
        return false;
    }
    RoundAndFlattenPart(points, last, fraction, how, 0, last + 1, out);
    return true;
}

} // namespace kelvoran
