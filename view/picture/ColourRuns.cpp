#include "ColourRuns.h"

#include "CurvePicture.h"

#include <cmath>

namespace kelvoran {

namespace {

// Where each segment lies between the start and the end of the curve, from 0 for the first
// segment to 1 for the last: the arc length to its middle, measured from the first segment's
// middle to the last one's, so that the line begins in the first colour and ends in the
// second. A single segment lies halfway.
std::vector<long double> Shares(CurvePoints line) {
    const int segments = line.lastPOintNo;
    std::vector<long double> shares(static_cast<std::size_t>(segments));
    if (segments == 1) {
        shares[0] = 0.5L;
        return shares;
    }
    long double before = 0;
    long double previous = 0;
    for (int i = 0; i < segments; ++i) {
        const TPointE& a = line.LinePoints[i];
        const TPointE& b = line.LinePoints[i + 1];
        const long double dx = b.x - a.x;
        const long double dy = b.y - a.y;
        // The squares cannot overflow the extended range for any double-sized coordinate.
        const long double length = std::sqrt(dx * dx + dy * dy);
        if (i > 0) {
            before += (previous + length) / 2; // from the middle of one to the next
        }
        shares[i] = before;
        previous = length;
    }
    const long double total = before;
    if (std::isfinite(total) && total > 0) {
        for (long double& s : shares) {
            s /= total;
        }
    } else {
        // No usable length: shared out by segment count.
        for (int i = 0; i < segments; ++i) {
            shares[i] = static_cast<long double>(i) / (segments - 1);
        }
    }
    return shares;
}

// Adding 1.5 * 2^52 leaves no fraction bits for a double below 2^51, so the sum is rounded to
// an integer, ties to even; subtracting it again is exact.
constexpr double RoundDouble = 0x1.8p52;

std::uint32_t Mix(std::uint32_t from, std::uint32_t to, long double share) {
    const double t = static_cast<double>(share);
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = static_cast<double>((from >> shift) & 0xFFu);
        const double b = static_cast<double>((to >> shift) & 0xFFu);
        const double v = (a + (b - a) * t + RoundDouble) - RoundDouble;
        out |= static_cast<std::uint32_t>(v) << shift;
    }
    return out;
}

} // namespace

std::vector<std::uint32_t> SegmentColours(const Tpolyline& line, const PictureStyle& style) {
    return SegmentColours(CurvePoints{line.LinePoints.data(), line.lastPOintNo}, style);
}

std::vector<std::uint32_t> SegmentColours(CurvePoints line, const PictureStyle& style) {
    const int segments = std::max(line.lastPOintNo, 0);
    if (!style.gradient) {
        return std::vector<std::uint32_t>(static_cast<std::size_t>(segments),
                                          style.PenColor & 0x00FFFFFFu);
    }
    const std::vector<long double> shares = Shares(line);
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        colours[i] = Mix(style.PenColor, style.penEndColor, shares[i]);
    }
    return colours;
}

std::vector<ColourRun> ColourRunsAlong(const Tpolyline& line, const PictureStyle& style,
                                       int steps) {
    return ColourRunsAlong(CurvePoints{line.LinePoints.data(), line.lastPOintNo}, style, steps);
}

std::vector<ColourRun> ColourRunsAlong(CurvePoints line, const PictureStyle& style, int steps) {
    const int segments = line.lastPOintNo;
    std::vector<ColourRun> runs;
    if (segments < 1) {
        return runs;
    }
    if (!style.gradient) {
        runs.push_back(ColourRun{0, segments, style.PenColor & 0x00FFFFFFu});
        return runs;
    }
    const std::vector<long double> shares = Shares(line);
    auto stepOf = [&](int i) { return std::min(static_cast<int>(shares[i] * steps), steps - 1); };
    ColourRun run{0, 1, Mix(style.PenColor, style.penEndColor, shares[0])};
    int step = stepOf(0);
    for (int i = 1; i < segments; ++i) {
        const std::uint32_t colour = Mix(style.PenColor, style.penEndColor, shares[i]);
        const int s = stepOf(i);
        if (colour != run.color || s != step) {
            run.last = i;
            runs.push_back(run);
            run = ColourRun{i, i + 1, colour};
            step = s;
        }
    }
    run.last = segments;
    runs.push_back(run);
    return runs;
}

bool IsClosedFigure(const Tpolyline& line) {
    return IsClosedFigure(CurvePoints{line.LinePoints.data(), line.lastPOintNo});
}

bool IsClosedFigure(CurvePoints line) {
    const int last = line.lastPOintNo;
    return last >= 2 && line.LinePoints[last].x == line.LinePoints[0].x &&
           line.LinePoints[last].y == line.LinePoints[0].y;
}

} // namespace kelvoran
