#pragma once

#include "AreaAccumulator.h"

#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kelvoran {

// Evenly spaced directions round the circle, 8 * m of them, the first along +x, each a step
// of at most the angle whose chord strays Tolerance from a circle of the given radius: an arc
// flattened through those that lie on it is close enough. Listed three times over, so that a
// walk from any of them can go on for a full turn and more without wrapping.
class ArcDirections {
public:
    static constexpr float Tolerance = 0.12f;

    explicit ArcDirections(float radius) {
        const double c = std::max(1.0 - Tolerance / static_cast<double>(radius), -1.0);
        const double maxStep = 2.0 * std::acos(c);
        const double eighth = std::atan(1.0);
        perOctant_ = std::clamp(static_cast<int>(std::ceil(eighth / maxStep)), 1, MaxPerOctant);
        count_ = 8 * perOctant_;
        for (int i = 0; i < 3 * count_; ++i) {
            const double a = eighth * static_cast<double>(i) / perOctant_;
            xs_[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(a));
            ys_[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(a));
        }
        // The compass points exactly, so that octants are told apart by signs and sizes alone.
        for (int i = 0; i < 3 * count_; i += 2 * perOctant_) {
            const int q = (i / (2 * perOctant_)) % 4;
            xs_[static_cast<std::size_t>(i)] = q == 0 ? 1.0f : q == 2 ? -1.0f : 0.0f;
            ys_[static_cast<std::size_t>(i)] = q == 1 ? 1.0f : q == 3 ? -1.0f : 0.0f;
        }
    }

    int count() const { return count_; }
    const float* xs() const { return xs_.data(); }
    const float* ys() const { return ys_.data(); }

    // The first direction after unit direction (x, y), turning positively.
    int after(float x, float y) const {
        // The octant of (x, y), counted from +x towards +y.
        int o;
        if (y >= 0) {
            o = x > 0 ? (y < x ? 0 : 1) : (y > -x ? 2 : 3);
        } else {
            o = x < 0 ? (-y < -x ? 4 : 5) : (-y > x ? 6 : 7);
        }
        // The octant's first direction is at or before (x, y): step past those up to it.
        int k = o * perOctant_;
        const int end = k + perOctant_ + 1;
        while (k < end &&
               xs_[static_cast<std::size_t>(k)] * y - ys_[static_cast<std::size_t>(k)] * x >= 0) {
            ++k;
        }
        return k;
    }

private:
    static constexpr int MaxPerOctant = 32;
    int perOctant_ = 1;
    int count_ = 8;
    std::array<float, 24 * MaxPerOctant> xs_{};
    std::array<float, 24 * MaxPerOctant> ys_{};
};

// The outline of a polyline stroked with round caps and joins, as the raster painter's stroker
// draws it: out along one side, round the end, back along the other side, round the start.
// At a join the side on the inside of the turn runs through the joining point when the next
// segment is longer than half the pen width. Everywhere else the stroker draws an arc that
// turns from the incoming side point by the difference of the two segments' angles, each
// taken in [0, 360) - the long way round when the turn crosses the direction of the positive
// x axis, and away from the turn on the inside - and then a line to the next side point.
// That is what the painter shows, so it is drawn the same. Arcs are drawn through the fixed
// directions of ArcDirections that lie on them, close enough that no chord strays more than
// ArcDirections::Tolerance from the circle.
class StrokeOutline {
public:
    static constexpr int MaxPoints = 50;

    StrokeOutline(AreaAccumulator& out, const ArcDirections& arcs, float radius, int penWidth)
        : out_(out), arcs_(arcs), radius_(radius),
          penWidth2_(static_cast<std::int64_t>(penWidth) * penWidth) {}

    // Device points xs, ys of the picture points pts, no two neighbours equal, n >= 2, and the
    // unit directions tx, ty of the n - 1 segments between them.
    void stroke(const float* xs, const float* ys, const float* tx, const float* ty,
                const QPoint* pts, int n) {
        // Whether a segment is longer than half the pen width, in picture units.
        std::array<bool, MaxPoints> longer;
        for (int i = 0; i + 1 < n; ++i) {
            const std::int64_t px = std::int64_t{pts[i + 1].x()} - pts[i].x();
            const std::int64_t py = std::int64_t{pts[i + 1].y()} - pts[i].y();
            longer[i] = 4 * (px * px + py * py) > penWidth2_;
        }
        const float r = radius_;
        // Each side lies a quarter turn back from the walk's direction: (ty, -tx).
        moveTo(xs[0] + r * ty[0], ys[0] - r * tx[0]);
        for (int i = 0; i + 1 < n; ++i) {
            lineTo(xs[i + 1] + r * ty[i], ys[i + 1] - r * tx[i]);
            if (i + 2 < n) {
                join(xs[i + 1], ys[i + 1], tx[i], ty[i], tx[i + 1], ty[i + 1], longer[i + 1]);
            }
        }
        const int last = n - 2;
        // Half a circle round the end, through the walk's direction.
        arcTo(xs[n - 1], ys[n - 1], ty[last], -tx[last], -ty[last], tx[last], false);
        for (int i = n - 2; i >= 0; --i) {
            lineTo(xs[i] - r * ty[i], ys[i] + r * tx[i]);
            if (i > 0) {
                join(xs[i], ys[i], -tx[i], -ty[i], -tx[i - 1], -ty[i - 1], longer[i - 1]);
            }
        }
        arcTo(xs[0], ys[0], -ty[0], tx[0], ty[0], -tx[0], false);
    }

private:
    void moveTo(float x, float y) {
        x_ = x;
        y_ = y;
    }
    void lineTo(float x, float y) {
        out_.line(x_, y_, x, y);
        x_ = x;
        y_ = y;
    }

    // The angle of a direction, measured with y upwards, lies in [0, 180).
    static bool UpperHalf(float x, float y) { return y < 0 || (y == 0 && x > 0); }

    // At point (px, py) the walk turns from direction a to direction b; nextLonger tells
    // whether the segment that follows is longer than half the pen width.
    void join(float px, float py, float ax, float ay, float bx, float by, bool nextLonger) {
        const float r = radius_;
        const float ux = ay; // this side's point before the join, seen from (px, py)
        const float uy = -ax;
        const float vx = by; // and after it
        const float vy = -bx;
        if (ux == vx && uy == vy) {
            return; // straight on: the side goes on without a join
        }
        // Turning positively (from +x towards +y) this side is on the outside.
        const bool outside = ax * by - ay * bx >= 0;
        if (!outside && nextLonger) {
            lineTo(px, py);
            lineTo(px + r * vx, py + r * vy);
            return;
        }
        const bool longWay = outside ? (UpperHalf(ax, ay) && !UpperHalf(bx, by))
                                     : (!UpperHalf(ax, ay) && UpperHalf(bx, by));
        // The arc turns positively from u by the turn's angle, or by a full turn less it.
        // Turning by the angle ends at v on the outside and at v mirrored about u inside;
        // the long way round it is the other way about.
        float wx = vx;
        float wy = vy;
        if (outside == longWay) {
            const float d = 2.0f * (ux * vx + uy * vy);
            wx = d * ux - vx;
            wy = d * uy - vy;
        }
        arcTo(px, py, ux, uy, wx, wy, longWay);
        lineTo(px + r * vx, py + r * vy);
    }

    // The arc round (cx, cy) turning positively from direction u to direction w; longWay
    // when that turn exceeds half a circle.
    void arcTo(float cx, float cy, float ux, float uy, float wx, float wy, bool longWay) {
        // Through every fixed direction strictly between u and w.
        const float* dx = arcs_.xs();
        const float* dy = arcs_.ys();
        int k = arcs_.after(ux, uy);
        const int half = arcs_.count() / 2;
        if (longWay) {
            // First the half circle on from u, then on as for a shorter arc.
            for (int i = 0; i <= half; ++i, ++k) {
                if (ux * dy[k] - uy * dx[k] <= 0) {
                    break;
                }
                lineTo(cx + radius_ * dx[k], cy + radius_ * dy[k]);
            }
            for (int i = 0; i <= half; ++i, ++k) {
                if (dx[k] * wy - dy[k] * wx <= 0) {
                    break;
                }
                lineTo(cx + radius_ * dx[k], cy + radius_ * dy[k]);
            }
        } else {
            for (int i = 0; i <= half; ++i, ++k) {
                const float ex = dx[k];
                const float ey = dy[k];
                if (ex * wy - ey * wx <= 0 || ux * ey - uy * ex <= 0) {
                    break;
                }
                lineTo(cx + radius_ * ex, cy + radius_ * ey);
            }
        }
        lineTo(cx + radius_ * wx, cy + radius_ * wy);
    }

    AreaAccumulator& out_;
    const ArcDirections& arcs_;
    float radius_;
    std::int64_t penWidth2_;
    float x_ = 0;
    float y_ = 0;
};

} // namespace kelvoran
