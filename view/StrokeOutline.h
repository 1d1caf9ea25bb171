#pragma once

#include "AreaAccumulator.h"

#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kelvoran {

// The outline of a polyline stroked with round caps and joins, as the raster painter's stroker
// draws it: out along one side, round the end, back along the other side, round the start.
// At a join the side on the inside of the turn runs through the joining point when the next
// segment is longer than half the pen width. Everywhere else the stroker draws an arc that
// turns from the incoming side point by the difference of the two segments' angles, each
// taken in [0, 360) - the long way round when the turn crosses the direction of the positive
// x axis, and away from the turn on the inside - and then a line to the next side point.
// That is what the painter shows, so it is drawn the same. Arcs are halved until each chord
// strays at most ArcTolerance from the circle.
class StrokeOutline {
public:
    static constexpr int MaxPoints = 50;

    StrokeOutline(AreaAccumulator& out, float radius, int penWidth)
        : out_(out), radius_(radius), penWidth2_(static_cast<std::int64_t>(penWidth) * penWidth),
          cosMaxStep_(MaxStepCos(radius)) {}

    // Device points xs, ys of the picture points pts, no two neighbours equal, n >= 2.
    void stroke(const float* xs, const float* ys, const QPoint* pts, int n) {
        std::array<float, MaxPoints> tx{};
        std::array<float, MaxPoints> ty{};
        // Whether a segment is longer than half the pen width, in picture units.
        std::array<bool, MaxPoints> longer;
        for (int i = 0; i + 1 < n; ++i) {
            const float dx = xs[i + 1] - xs[i];
            const float dy = ys[i + 1] - ys[i];
            const float len = std::sqrt(dx * dx + dy * dy);
            tx[i] = dx / len;
            ty[i] = dy / len;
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
    static constexpr float ArcTolerance = 0.12f;

    static float MaxStepCos(float r) {
        const float c = std::max(1.0f - ArcTolerance / r, 0.0f); // cos of half the step
        return 2.0f * c * c - 1.0f;
    }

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
        float sx = ux + wx;
        float sy = uy + wy;
        const float sl = std::sqrt(sx * sx + sy * sy);
        float mx;
        float my;
        if (sl < 1e-4f) {
            mx = -uy; // half a circle: the middle is a quarter turn on
            my = ux;
        } else {
            const float sign = longWay ? -1.0f : 1.0f;
            mx = sign * sx / sl;
            my = sign * sy / sl;
        }
        if (longWay) {
            arcTo(cx, cy, ux, uy, mx, my, false);
            arcTo(cx, cy, mx, my, wx, wy, false);
            return;
        }
        if (ux * wx + uy * wy >= 0) {
            halfArc(cx, cy, ux, uy, wx, wy, 0);
            return;
        }
        halfArc(cx, cy, ux, uy, mx, my, 0);
        halfArc(cx, cy, mx, my, wx, wy, 0);
    }

    // An arc of at most a quarter turn: halved until its chords are close enough.
    void halfArc(float cx, float cy, float ux, float uy, float vx, float vy, int depth) {
        if (depth >= 8 || ux * vx + uy * vy >= cosMaxStep_) {
            lineTo(cx + radius_ * vx, cy + radius_ * vy);
            return;
        }
        float mx = ux + vx;
        float my = uy + vy;
        const float ml = std::sqrt(mx * mx + my * my);
        mx /= ml;
        my /= ml;
        halfArc(cx, cy, ux, uy, mx, my, depth + 1);
        halfArc(cx, cy, mx, my, vx, vy, depth + 1);
    }

    AreaAccumulator& out_;
    float radius_;
    std::int64_t penWidth2_;
    float cosMaxStep_;
    float x_ = 0;
    float y_ = 0;
};

} // namespace kelvoran
