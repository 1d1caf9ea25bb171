#include "StrokeKernel.h"
#include "SegmentGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <vector>

using namespace kelvoran;

namespace {

// A polyline's segments as the screen painter hands them over.
std::vector<StrokeSegment> Segments(const std::vector<std::pair<float, float>>& points) {
    std::vector<StrokeSegment> out;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        StrokeSegment s{};
        s.ax = points[i].first;
        s.ay = points[i].second;
        s.bx = points[i + 1].first;
        s.by = points[i + 1].second;
        const float dx = s.bx - s.ax;
        const float dy = s.by - s.ay;
        s.length = std::sqrt(dx * dx + dy * dy);
        s.tx = dx / s.length;
        s.ty = dy / s.length;
        s.startCap = i == 0;
        s.endCap = i + 2 == points.size();
        out.push_back(s);
    }
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        JoinToNext(out[i], out[i + 1].tx, out[i + 1].ty);
    }
    return out;
}

constexpr std::int16_t One = 1 << StrokeOneShift;

// The kernel's ways: four pixels of a row at a time, eight, and eight of two rows.
enum class Lanes { Four, Eight, TwoRowsOfEight };

std::ostream& operator<<(std::ostream& out, Lanes lanes) {
    return out << (lanes == Lanes::Four    ? "four lanes"
                   : lanes == Lanes::Eight ? "eight lanes"
                                           : "two rows of eight");
}

// The ways this processor has.
std::vector<Lanes> AvailableLanes() {
    std::vector<Lanes> out{Lanes::Four};
    if (StrokeAvx2Available()) {
        out.push_back(Lanes::Eight);
    }
    if (StrokeAvx512Available()) {
        out.push_back(Lanes::TwoRowsOfEight);
    }
    return out;
}

void Stroke(Lanes lanes, const StrokeTarget& target, const std::vector<StrokeSegment>& segments) {
    const int count = static_cast<int>(segments.size());
    switch (lanes) {
    case Lanes::Four:
        StrokeSegmentsSse2(target, segments.data(), count);
        break;
    case Lanes::Eight:
        StrokeSegmentsAvx2(target, segments.data(), count);
        break;
    case Lanes::TwoRowsOfEight:
        StrokeSegmentsAvx512(target, segments.data(), count);
        break;
    }
}

// The cells as the kernel leaves them: the sums of the shares. Past one the kernel may stop
// adding to a pixel, so sums there only mean something for a single pass over each pixel.
std::vector<std::int16_t> RawCells(Lanes lanes, int width, int height, float radius,
                                   const std::vector<StrokeSegment>& segments) {
    std::vector<std::int16_t> cells(static_cast<std::size_t>(width) * height, 0);
    Stroke(lanes, StrokeTarget{cells.data(), width, height, radius}, segments);
    return cells;
}

// The coverage of each pixel as the blending reads it: the sum of the shares, clamped to one.
std::vector<std::int16_t> Cells(Lanes lanes, int width, int height, float radius,
                                const std::vector<StrokeSegment>& segments) {
    std::vector<std::int16_t> cells = RawCells(lanes, width, height, radius, segments);
    for (std::int16_t& c : cells) {
        c = std::min(c, One);
    }
    return cells;
}

float Clamp01(float v) {
    return std::min(std::max(v, 0.0f), 1.0f);
}

// The share of a pixel-wide box centred at c in [lo, hi].
float Overlap(float c, float lo, float hi) {
    return std::max(std::min(c + 0.5f, hi) - std::max(c - 0.5f, lo), 0.0f);
}

// The kernel's sums worked out plainly: every segment's share of every pixel of the image, one
// pixel at a time, rounded and added as the kernel adds them, then clamped to one.
std::vector<int> PlainCoverage(int width, int height, float radius,
                               const std::vector<StrokeSegment>& segments) {
    std::vector<int> cells(static_cast<std::size_t>(width) * height, 0);
    const float outer = radius + 0.5f;
    for (const StrokeSegment& s : segments) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float px = static_cast<float>(x) + 0.5f - s.ax;
                const float py = static_cast<float>(y) + 0.5f - s.ay;
                const float u = px * s.tx + py * s.ty;
                const float v = py * s.tx - px * s.ty;
                float share = Overlap(u, 0, s.length) * Overlap(v, -radius, radius);
                const float qx = px - (s.bx - s.ax);
                const float qy = py - (s.by - s.ay);
                const float d = std::sqrt(qx * qx + qy * qy);
                const float radial = Clamp01(outer - d);
                const float past = u - s.length;
                if (s.endCap) {
                    share += radial * Clamp01(past + 0.5f);
                } else if (s.join) {
                    const float before = qx * s.nx + qy * s.ny;
                    const float side = qx * s.ox + qy * s.oy;
                    const float arc = std::min(d * s.turn, 1.0f);
                    float wedge = std::min(std::min(past + 0.5f, 0.5f - before), arc);
                    wedge = std::max(wedge, 0.0f) * Clamp01(side + 0.5f);
                    share += radial * wedge;
                }
                if (s.startCap) {
                    const float d0 = std::sqrt(px * px + py * py);
                    share += Clamp01(outer - d0) * Clamp01(0.5f - u);
                }
                int& cell = cells[static_cast<std::size_t>(y) * width + x];
                cell = std::min(cell + static_cast<int>(std::nearbyint(share * One)), 32767);
            }
        }
    }
    for (int& c : cells) {
        c = std::min(c, static_cast<int>(One));
    }
    return cells;
}

// A wobbly loop: an ellipse-like figure (the y frequency `turns` times the x one) with a ripple
// on it, `count` points `step` radians apart.
struct Scribble {
    float cx, cy, rx, ry, turns, ripple, rippleX, rippleY;

    std::vector<std::pair<float, float>> points(int count, float step) const {
        std::vector<std::pair<float, float>> out;
        for (int i = 0; i < count; ++i) {
            const float a = step * static_cast<float>(i);
            out.emplace_back(cx + rx * std::cos(a) + ripple * std::cos(rippleX * a),
                             cy + ry * std::sin(turns * a) + ripple * std::sin(rippleY * a));
        }
        return out;
    }
};

const std::vector<std::pair<float, float>> Zigzag = {{1.3f, 2.2f},  {8.7f, 3.1f},  {9.2f, 7.6f},
                                                     {15.5f, 7.4f}, {16.1f, 2.5f}, {18.9f, 2.4f}};

} // namespace

// The same coverage every way (sums past one depend on which groups were passed over as
// covered), also where the last group of a row is pulled back to the edge and
// where two-row groups have a row below the image (heights 11 and 12), for short segments with
// joins (the zigzag) and for runs of tiny ones (the scribble).
TEST(StrokeKernel, EveryWayGivesWhatFourLanesGive) {
    const std::vector<Lanes> lanes = AvailableLanes();
    if (lanes.size() < 2) {
        GTEST_SKIP() << "this processor has neither AVX2 nor AVX-512";
    }
    const std::vector<std::vector<StrokeSegment>> polylines = {
        Segments(Zigzag),
        Segments(Scribble{12.0f, 6.0f, 9.0f, 5.0f, 2.0f, 0.4f, 23.0f, 19.0f}.points(301, 0.013f)),
    };
    for (std::size_t p = 0; p < polylines.size(); ++p) {
        for (int width : {8, 9, 13, 20, 21, 40}) {
            for (int height : {11, 12}) {
                for (float radius : {0.6f, 1.5f, 4.0f}) {
                    const auto four = Cells(Lanes::Four, width, height, radius, polylines[p]);
                    for (std::size_t k = 1; k < lanes.size(); ++k) {
                        EXPECT_EQ(Cells(lanes[k], width, height, radius, polylines[p]), four)
                            << lanes[k] << ", polyline " << p << ", " << width << " x " << height
                            << ", radius " << radius;
                    }
                }
            }
        }
    }
}

TEST(StrokeKernel, RowEndsAreCountedOnce) {
    // A horizontal stroke through the whole width: every covered cell holds one full share,
    // whatever the width, also where the last group of a row is pulled back to the edge.
    for (const Lanes lanes : AvailableLanes()) {
        for (int width : {8, 9, 10, 11, 13, 17}) {
            const auto segments = Segments({{-5.0f, 5.0f}, {static_cast<float>(width) + 5, 5.0f}});
            const auto cells = RawCells(lanes, width, 10, 2.0f, segments);
            for (int x = 0; x < width; ++x) {
                EXPECT_EQ(cells[5 * width + x], 4096) << lanes << " " << width << " " << x;
                EXPECT_EQ(cells[4 * width + x], 4096);
                EXPECT_EQ(cells[9 * width + x], 0);
            }
        }
    }
}

TEST(StrokeKernel, AStraightChainAddsUpLikeOneSegment) {
    // Collinear pieces share their ends without seams: the same cells as one long segment.
    const auto one = Segments({{2.0f, 4.3f}, {30.0f, 4.3f}});
    const auto chain =
        Segments({{2.0f, 4.3f}, {7.25f, 4.3f}, {7.5f, 4.3f}, {19.1f, 4.3f}, {30.0f, 4.3f}});
    const auto a = RawCells(Lanes::Four, 32, 10, 1.5f, one);
    const auto b = RawCells(Lanes::Four, 32, 10, 1.5f, chain);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i], b[i], 3) << i; // rounding of each piece's share
    }
}

TEST(StrokeKernel, CoveredPixelsArePassedOverWithoutChangingTheCoverage) {
    // A dense scribble with a wide pen covers most pixels many times over; the kernel stops
    // adding where a pixel is covered already. Each segment drawn on its own, the shares summed
    // and clamped, must give the same coverage.
    const auto segments =
        Segments(Scribble{30.0f, 25.0f, 18.0f, 14.0f, 1.3f, 3.0f, 7.3f, 5.1f}.points(401, 0.05f));
    for (const Lanes lanes : AvailableLanes()) {
        for (float radius : {0.6f, 2.5f, 6.0f}) {
            SCOPED_TRACE(testing::Message() << lanes << ", radius " << radius);
            constexpr int width = 61;
            constexpr int height = 50;
            std::vector<int> sums(static_cast<std::size_t>(width) * height, 0);
            for (const StrokeSegment& s : segments) {
                const auto alone = RawCells(lanes, width, height, radius, {s});
                for (std::size_t k = 0; k < sums.size(); ++k) {
                    sums[k] += alone[k];
                }
            }
            const auto together = Cells(lanes, width, height, radius, segments);
            int covered = 0;
            for (std::size_t k = 0; k < sums.size(); ++k) {
                ASSERT_EQ(together[k], std::min(sums[k], static_cast<int>(One))) << k;
                covered += together[k] == One ? 1 : 0;
            }
            EXPECT_GT(covered, 100);
        }
    }
}

TEST(StrokeKernel, GivesTheSharesWorkedOutPixelByPixel) {
    // The kernel only looks at the pixels within each segment's reach, row by row within a span,
    // takes runs of short segments together, and passes over pixels covered already. Against every
    // segment's share of every pixel, worked out plainly: nothing within reach is missed, near the
    // image's edges, for short segments with caps and joins and long diagonal ones. The two may
    // differ by the last bit of a share here and there, and by the corners of the rectangle's boxes
    // that reach past the segment's reach with shares below one level.
    const std::vector<std::vector<std::pair<float, float>>> polylines = {
        Zigzag,
        Scribble{20.0f, 15.0f, 21.0f, 16.0f, 1.7f, 2.5f, 6.1f, 4.3f}.points(121, 0.11f),
        // Steps of a tenth of a pixel and less: runs of segments.
        Scribble{21.0f, 14.0f, 9.0f, 7.0f, 2.0f, 0.4f, 23.0f, 19.0f}.points(301, 0.013f),
        {{-3.0f, -2.0f}, {44.0f, 33.0f}, {1.0f, 29.5f}, {40.5f, 0.2f}},
        {{0.2f, 0.3f}, {0.5f, 0.4f}, {0.4f, 0.9f}},
        {{40.6f, 29.7f}, {39.9f, 29.1f}, {40.8f, 28.8f}, {40.1f, 29.9f}},
    };
    constexpr int width = 41;
    constexpr int height = 30;
    for (std::size_t p = 0; p < polylines.size(); ++p) {
        const auto segments = Segments(polylines[p]);
        for (float radius : {0.6f, 2.5f, 6.0f}) {
            const std::vector<int> plain = PlainCoverage(width, height, radius, segments);
            for (const Lanes lanes : AvailableLanes()) {
                SCOPED_TRACE(testing::Message()
                             << "polyline " << p << " radius " << radius << ", " << lanes);
                const auto cells = Cells(lanes, width, height, radius, segments);
                for (std::size_t k = 0; k < cells.size(); ++k) {
                    ASSERT_NEAR(cells[k], plain[k], 16)
                        << "pixel " << k % width << "," << k / width;
                }
            }
        }
    }
}

namespace {

// A thin pen's segment as the screen painter hands it over: distances across it stretched to
// its minor axis.
StrokeSegment ThinSegment(float ax, float ay, float bx, float by, bool startCap, bool endCap,
                          float opacity) {
    StrokeSegment s = Segments({{ax, ay}, {bx, by}}).front();
    s.startCap = startCap;
    s.endCap = endCap;
    s.thinStretch = 1.0f / std::max(std::fabs(s.tx), std::fabs(s.ty));
    s.thinOpacity = opacity;
    return s;
}

// The kernel's cells for thin lines: the sums of the table's values for every share.
std::vector<std::int16_t> RawThinCells(Lanes lanes, int width, int height,
                                       const std::vector<StrokeSegment>& segments) {
    std::vector<std::int16_t> cells(static_cast<std::size_t>(width) * height, 0);
    Stroke(lanes, StrokeTarget{cells.data(), width, height, 0.5f, ThinLineShares()}, segments);
    return cells;
}

// A thin segment's share of every pixel of the image worked out plainly, one pixel at a time,
// rounded, turned into the table's value and added as the kernel adds it.
void AddPlainThinShares(std::vector<int>& cells, int width, int height, const StrokeSegment& s) {
    constexpr float radius = 0.5f;
    constexpr float outer = radius + 0.5f;
    const std::int32_t* table = ThinLineShares();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f - s.ax;
            const float py = static_cast<float>(y) + 0.5f - s.ay;
            const float u = px * s.tx + py * s.ty;
            const float v = (py * s.tx - px * s.ty) * s.thinStretch;
            float share = Overlap(u, 0, s.length) * Overlap(v, -radius, radius);
            if (s.endCap) {
                const float qx = px - (s.bx - s.ax);
                const float qy = py - (s.by - s.ay);
                const float d = std::sqrt(qx * qx + qy * qy);
                share += Clamp01(outer - d) * Clamp01(u - s.length + 0.5f);
            }
            if (s.startCap) {
                const float d0 = std::sqrt(px * px + py * py);
                share += Clamp01(outer - d0) * Clamp01(0.5f - u);
            }
            if (s.thinOpacity < 1.0f) {
                share *= s.thinOpacity;
            }
            const int q =
                std::clamp(static_cast<int>(std::nearbyint(share * One)), 0, ThinShareSteps - 1);
            int& cell = cells[static_cast<std::size_t>(y) * width + x];
            cell = std::min(cell + table[q], 32767);
        }
    }
}

} // namespace

TEST(StrokeKernel, ThinLinesGetTheSharesWorkedOutPixelByPixel) {
    // Steep thin lines are walked row by row, a few pixels round the line in each; the others
    // go round the pixels within their reach. Each segment alone must give every pixel exactly
    // its share worked out plainly: none is missed or counted twice, at any slope, length or
    // place, near the image's edges and beyond them, with caps or without, at any opacity.
    std::mt19937 random(20261217);
    std::uniform_real_distribution<float> place(-12.0f, 60.0f);
    std::uniform_real_distribution<float> step(-3.0f, 3.0f);
    std::uniform_real_distribution<float> steepness(-1.0f, 1.0f);
    std::uniform_int_distribution<int> flip(0, 1);
    for (int width : {8, 9, 13, 47}) {
        constexpr int height = 44;
        for (int k = 0; k < 300; ++k) {
            const float ax = place(random);
            const float ay = place(random);
            // Lengths from a fraction of a pixel to beyond the image; steep ones to most.
            const float length = k % 5 == 0 ? std::fabs(step(random)) : 4.0f + 15.0f * (k % 7);
            const float across = steepness(random);
            const bool steep = flip(random) != 0;
            const float dx = steep ? across * length : length;
            const float dy = (steep ? length : across * length) * (flip(random) != 0 ? -1 : 1);
            const float opacity = k % 3 == 0 ? 0.375f : 1.0f;
            const StrokeSegment s =
                ThinSegment(ax, ay, ax + dx * (flip(random) != 0 ? -1 : 1), ay + dy,
                            flip(random) != 0, flip(random) != 0, opacity);
            if (!(s.length > 0)) {
                continue;
            }
            std::vector<int> plain(static_cast<std::size_t>(width) * height, 0);
            AddPlainThinShares(plain, width, height, s);
            for (const Lanes lanes : AvailableLanes()) {
                const auto cells = RawThinCells(lanes, width, height, {s});
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    ASSERT_EQ(cells[i], plain[i])
                        << "segment " << k << " width " << width << ", " << lanes << ", pixel "
                        << i % width << "," << i / width << " from " << s.ax << "," << s.ay
                        << " to " << s.bx << "," << s.by;
                }
            }
        }
    }
}

// The painter works out its segments' lengths, directions and joins four at a time: the very
// numbers the scalar code gives, for polylines of every length up to the painter's longest
// (each leaves a different remainder to the scalar tail), straight runs and reversals among them.
TEST(StrokeKernel, SegmentsWorkedOutFourAtATimeAreTheScalarOnes) {
    std::mt19937 random(20261217);
    std::uniform_real_distribution<float> coordinate(-40.0f, 1240.0f);
    std::uniform_int_distribution<int> kind(0, 4);
    for (int points = 2; points <= 50; ++points) {
        SCOPED_TRACE(points);
        std::vector<float> xs;
        std::vector<float> ys;
        for (int i = 0; i < points; ++i) {
            switch (i < 2 ? 0 : kind(random)) {
            case 1: // straight on
                xs.push_back(2 * xs[i - 1] - xs[i - 2]);
                ys.push_back(2 * ys[i - 1] - ys[i - 2]);
                break;
            case 2: // straight back
                xs.push_back(xs[i - 2]);
                ys.push_back(ys[i - 2]);
                break;
            default:
                xs.push_back(coordinate(random));
                ys.push_back(coordinate(random));
            }
        }
        const int count = points - 1;
        std::vector<float> length(static_cast<std::size_t>(count));
        std::vector<float> tx(length.size());
        std::vector<float> ty(length.size());
        SegmentDirections(xs.data(), ys.data(), count, length.data(), tx.data(), ty.data());
        SegmentJoins joins;
        JoinsOf(tx.data(), ty.data(), count, joins);
        const std::vector<StrokeSegment> scalar = Segments([&] {
            std::vector<std::pair<float, float>> p;
            for (int i = 0; i < points; ++i) {
                p.emplace_back(xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]);
            }
            return p;
        }());
        for (int i = 0; i < count; ++i) {
            const StrokeSegment& s = scalar[static_cast<std::size_t>(i)];
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(length[k], s.length) << i;
            EXPECT_EQ(tx[k], s.tx) << i;
            EXPECT_EQ(ty[k], s.ty) << i;
            if (i + 1 < count) {
                EXPECT_EQ(joins.turn[i], s.turn) << i;
                EXPECT_EQ(joins.join[i], s.join) << i;
                EXPECT_EQ(joins.ox[i], s.ox) << i;
                EXPECT_EQ(joins.oy[i], s.oy) << i;
            }
        }
    }
}
