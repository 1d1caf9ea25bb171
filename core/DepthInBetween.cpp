/*
 * Builds the stages in between a curve and the same curve one depth deeper. NextLevelCounts says
 * how many points each segment of one side turns into. Make uses those counts to pair every point
 * of the deeper curve with a start on the shallower one, and At blends each pair. The counts
 * describe one side and repeat for every side, so Make accepts only curves whose segment counts
 * are exactly the counts times the sides.
 */
#include "DepthInBetween.h"

#include "Expansion.h"

#include <cmath>

namespace kelvoran {

namespace {

// The rule each segment of the curve at depth d would be expanded with one level deeper, in
// the order Expand draws them (a straight segment's rule has side 0).
void LeafRules(const Generator& g, std::int32_t d, TLineAttr rule, std::vector<TLineAttr>& out) {
    // A straight segment stays one segment at every depth, so its rule is pushed once whatever d
    // is; NextLevelCounts turns side 0 into a count of 1.
    if (rule.side == 0) {
        out.push_back(rule);
        return;
    }
    const int n = g.GenNo;
    for (int i = 0; i < n; ++i) {
        // A backwards rule takes the generator's rules in reverse, as Expand does, so the rules
        // come out in the curve's point order.
        const TLineAttr s = IsBackwards(rule) ? g.LineAttr[n - i] : g.LineAttr[i + 1];
        if (d < 2) {
            out.push_back(MulAttr(rule, s));
        } else {
            LeafRules(g, d - 1, MulAttr(rule, s), out);
        }
    }
}

TPointE Lerp(TPointE a, TPointE b, long double t) {
    return PointE((1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y);
}

long double Distance(TPointE a, TPointE b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

std::vector<int> NextLevelCounts(const Generator& g, std::int32_t depth) {
    std::vector<int> counts;
    if (depth < 1 || CountSegments(g, depth) >= CurveCapacity) {
        return counts;
    }
    std::vector<TLineAttr> rules;
    LeafRules(g, depth, MakeAttr(1, 1), rules);
    counts.reserve(rules.size());
    for (const TLineAttr& r : rules) {
        counts.push_back(r.side == 0 ? 1 : g.GenNo);
    }
    return counts;
}

std::optional<DepthInBetween> DepthInBetween::Make(const Tpolyline& from, const Tpolyline& to,
                                                   const std::vector<int>& countsPerSide,
                                                   int sides) {
    if (from.Perror || to.Perror || countsPerSide.empty() || sides < 1) {
        return std::nullopt;
    }
    std::int64_t deeper = 0;
    for (int c : countsPerSide) {
        deeper += c;
    }
    // Example: counts {4, 1, 4} and 3 sides need 9 segments in from and (4 + 1 + 4) * 3 = 27 in
    // to; any other count, such as a curve cut short by a full buffer, gives none.
    if (from.lastPOintNo != static_cast<std::int64_t>(countsPerSide.size()) * sides ||
        to.lastPOintNo != deeper * sides) {
        return std::nullopt;
    }
    DepthInBetween m;
    m.starts_.reserve(static_cast<std::size_t>(to.lastPOintNo) + 1);
    m.ends_.assign(to.LinePoints.begin(), to.LinePoints.begin() + to.lastPOintNo + 1);
    m.starts_.push_back(from.LinePoints[0]);
    int j = 0; // the deeper curve's point where the current replacement starts
    for (int i = 0; i < from.lastPOintNo; ++i) {
        const int count = countsPerSide[static_cast<std::size_t>(i) % countsPerSide.size()];
        const TPointE a = from.LinePoints[i], b = from.LinePoints[i + 1];
        // The replacement's arc length up to each of its points, as a share of its whole.
        long double total = 0;
        for (int k = 1; k <= count; ++k) {
            total += Distance(to.LinePoints[j + k - 1], to.LinePoints[j + k]);
        }
        long double along = 0;
        for (int k = 1; k < count; ++k) {
            along += Distance(to.LinePoints[j + k - 1], to.LinePoints[j + k]);
            // Example: a replacement of segments 1, 2 and 1 long (total 4) puts its inner points
            // at shares 1/4 and 3/4; a zero or non-finite total falls back to even shares k/count.
            const long double share = std::isfinite(total) && total > 0
                                          ? along / total
                                          : static_cast<long double>(k) / count;
            m.starts_.push_back(Lerp(a, b, share));
        }
        // The segment's end b stands in for the replacement's last point, so starts_ ends with one
        // point per entry of ends_, to.lastPOintNo + 1 in all.
        m.starts_.push_back(b);
        j += count;
    }
    return m;
}

void DepthInBetween::At(long double t, Tpolyline& out) const {
    out.Perror = false;
    out.Init();
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        out.add(Lerp(starts_[i], ends_[i], t));
    }
}

} // namespace kelvoran
