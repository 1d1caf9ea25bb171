#pragma once

namespace kelvoran {

// A point in world units, y growing upwards.
struct TPointE {
    long double x = 0;
    long double y = 0;
};

inline TPointE PointE(long double x, long double y) {
    return TPointE{x, y};
}

// A pixel point of the images: origin top left, Y downwards.
struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

} // namespace kelvoran
