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

// Collects the flattened points, each once.
class FlatPoints {
public:
    FlatPoints(const CornerFlattening& how, std::vector<TPointE>& out) : how_(how), out_(out) {}

    void add(TPointE p) {
        if (out_.empty() || !Same(out_.back(), p)) {
            out_.push_back(p);
        }
    }

    // The curve from its entry (added already) to its exit, split at the middle until every
    // chord lies within the tolerance or cannot be seen.
    void addCurve(const RoundedCorner& piece, int splits = 0) {
        if (splits >= MaxSplits || !(CornerDepth(piece) > how_.tolerance) ||
            (how_.visible && !how_.visible(piece))) {
            add(piece.exit);
            return;
        }
        addCurve(FirstHalf(piece), splits + 1);
        addCurve(SecondHalf(piece), splits + 1);
    }

    // A whole corner: the corner itself when the curve never leaves its tolerance, else the
    // curve from its entry.
    void addCorner(TPointE corner, const std::optional<RoundedCorner>& rounded) {
        if (!rounded || !(CornerDepth(*rounded) > how_.tolerance)) {
            add(corner);
            return;
        }
        add(rounded->entry);
        addCurve(*rounded);
    }

private:
    const CornerFlattening& how_;
    std::vector<TPointE>& out_;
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

void RoundAndFlatten(const TPointE* points, int last, long double fraction,
                     const CornerFlattening& how, std::vector<TPointE>& out) {
    out.clear();
    if (last < 0) {
        return;
    }
    // The distinct points, in order: a repeated point adds no segment and no corner.
    std::vector<int> distinct;
    distinct.reserve(static_cast<std::size_t>(last) + 1);
    for (int i = 0; i <= last; ++i) {
        if (distinct.empty() || !Same(points[distinct.back()], points[i])) {
            distinct.push_back(i);
        }
    }
    const int n = static_cast<int>(distinct.size()) - 1; // the last distinct point
    out.reserve(distinct.size() + distinct.size() / 4);
    FlatPoints flat(how, out);
    if (n < 2) {
        for (const int i : distinct) {
            flat.add(points[i]);
        }
        return;
    }
    auto at = [&](int k) { return points[distinct[static_cast<std::size_t>(k)]]; };
    const bool closed = n >= 3 && Same(at(0), at(n));
    std::optional<RoundedCorner> closing;
    if (closed) {
        closing = RoundCorner(at(n - 1), at(0), at(1), fraction);
        if (closing && !(CornerDepth(*closing) > how.tolerance)) {
            closing.reset();
        }
    }
    if (closing) {
        flat.add(MiddleOf(*closing));
        flat.addCurve(SecondHalf(*closing));
    } else {
        flat.add(at(0));
    }
    for (int k = 1; k < n; ++k) {
        flat.addCorner(at(k), RoundCorner(at(k - 1), at(k), at(k + 1), fraction));
    }
    if (closing) {
        flat.add(closing->entry);
        flat.addCurve(FirstHalf(*closing));
    } else {
        flat.add(at(n));
    }
}

} // namespace kelvoran
