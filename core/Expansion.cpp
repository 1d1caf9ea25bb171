#include "Expansion.h"

#include "Numbers.h"

namespace kelvoran {

void AddMapped(const Generator& g, Tpolyline& line, const TPointE* out) {
    for (int i = 1; i <= g.GenNo; ++i) {
        line.add(out[i]);
    }
}

void Expand(const Generator& g, Tpolyline& line, std::int32_t depth, TPointE A, TPointE B,
            TLineAttr rule) {
    // Every call appends at least one point; when the buffer is already full none of the
    // remaining points can be stored, so there is no point in computing them.
    if (line.IsFull()) {
        line.Perror = true;
        return;
    }
    if (rule.side == 0) {
        line.add(B);
        return;
    }
    PointArray out;
    MapGenerator(g, A, B, rule, out.data());
    if (depth < 2) {
        AddMapped(g, line, out.data());
        return;
    }
    const int n = g.GenNo;
    for (int i = 0; i < n; ++i) {
        const TLineAttr s = IsBackwards(rule) ? g.LineAttr[n - i] : g.LineAttr[i + 1];
        Expand(g, line, depth - 1, out[i], out[i + 1], MulAttr(rule, s));
    }
}

std::int32_t CountSegments(const Generator& g, std::int32_t depth) {
    int a = 0;
    int b = 0;
    for (int k = 1; k <= g.GenNo; ++k) {
        if (g.LineAttr[k].side != 0) {
            ++a;
        } else {
            ++b;
        }
    }
    long double x = 1.0L;
    for (std::int32_t d = 0; d < depth; ++d) {
        x = x * a + b;
        // Saturating inside the loop changes nothing (the count only grows) but keeps x from
        // overflowing for any depth.
        if (x > SegmentCountLimit) {
            x = SegmentCountLimit;
        }
    }
    if (x > SegmentCountLimit) {
        x = SegmentCountLimit;
    }
    return RoundToInt32(x);
}

bool DepthEnabled(const Generator& g, std::int32_t depth) {
    return CountSegments(g, depth) < CurveCapacity - 1;
}

} // namespace kelvoran
