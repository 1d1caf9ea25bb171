// Morphing one generator into another by lengths and angles.
#include "GeneratorMorph.h"
#include "TestGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kelvoran;
using kelvoran::testgen::MakeGenerator;

namespace {

// Degrees are turned into radians by pi / 180; Polar(2, 90) is about (0, 2).
TPointE Polar(long double length, long double degrees) {
    const long double r = degrees * std::numbers::pi_v<long double> / 180;
    return PointE(length * std::cos(r), length * std::sin(r));
}

// Points from the start (0,0) along segments given as (length, degrees).
Generator FromSegments(TPointE first, std::initializer_list<TPointE> segments) {
    Generator g;
    InitGenerator(g);
    // GenNo is the number of segments, so points 0 through GenNo are filled, each one the previous
    // point plus its segment's offset.
    g.GenNo = static_cast<int>(segments.size());
    g.GenPoints[0] = first;
    int k = 1;
    for (const TPointE& s : segments) {
        g.GenPoints[k] = PointE(g.GenPoints[k - 1].x + s.x, g.GenPoints[k - 1].y + s.y);
        ++k;
    }
    NormalizeGenerator(g);
    return g;
}

} // namespace

TEST(GeneratorMorph, RefusesOtherCountsAndRules) {
    const Generator two = MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {});
    const Generator three = MakeGenerator({{0, 0}, {0.3L, 0.1L}, {0.6L, 0.2L}, {1, 0}}, {});
    const Generator mirrored = MakeGenerator(
        {{0, 0}, {0.5L, 0.5L}, {1, 0}}, {TLineAttr::Forwards(SideLeft), TLineAttr::Straight()});
    const Generator otherShape = MakeGenerator({{0, 0}, {0.5L, -0.2L}, {1, 0}}, {});
    // Only substrings of the refusal are checked: the two segment counts, and segment 2 for the
    // differing rules.
    EXPECT_NE(MorphRefusal(two, three).find("2 and 3 segments"), std::string::npos);
    EXPECT_NE(MorphRefusal(two, mirrored).find("segment 2"), std::string::npos);
    // otherShape has the same count and rules as two and differs only in its points, so it gets an
    // empty refusal, which means it can be morphed.
    EXPECT_EQ(MorphRefusal(two, otherShape), "");
}

TEST(GeneratorMorph, EndsAreTheGeneratorsThemselves) {
    const Generator a = MakeGenerator({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {});
    const Generator b = MakeGenerator({{0.1L, 0}, {0.5L, -0.2L}, {1, 0.3L}}, {});
    // At t = 0 and t = 1 every coordinate must equal the end generator's exactly, with no
    // tolerance.
    for (const auto& [t, expected] : {std::pair{0.0L, &a}, std::pair{1.0L, &b}}) {
        const Generator m = MorphGenerator(a, b, t);
        for (int k = 0; k <= a.GenNo; ++k) {
            EXPECT_EQ(m.GenPoints[k].x, expected->GenPoints[k].x);
            EXPECT_EQ(m.GenPoints[k].y, expected->GenPoints[k].y);
        }
    }
}

TEST(GeneratorMorph, LengthsGeometricAnglesTheShortWay) {
    // Segment 1: length 1 at 0° into length 4 at 90°: half way 2 at 45°. Segment 2: 2 at 170°
    // into 0.5 at -170°: half way 1 at 180°, across the half turn rather than through 0°.
    // The first point moves in a straight line from (0,0) to (1,1).
    const Generator a = FromSegments(PointE(0, 0), {Polar(1, 0), Polar(2, 170)});
    // b starts at (1,1), so the first point moves as well as the segments.
    const Generator b = FromSegments(PointE(1, 1), {Polar(4, 90), Polar(0.5L, -170)});
    const Generator m = MorphGenerator(a, b, 0.5L);
    EXPECT_NEAR(static_cast<double>(m.GenPoints[0].x), 0.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(m.GenPoints[0].y), 0.5, 1e-15);
    const TPointE s1 = Polar(2, 45);
    // Offsets between consecutive points are compared, so the segment's length and angle are
    // checked independently of where it starts.
    EXPECT_NEAR(static_cast<double>(m.GenPoints[1].x - m.GenPoints[0].x), static_cast<double>(s1.x),
                1e-15);
    EXPECT_NEAR(static_cast<double>(m.GenPoints[1].y - m.GenPoints[0].y), static_cast<double>(s1.y),
                1e-15);
    // Length 1 at 180° is the offset (-1, 0).
    EXPECT_NEAR(static_cast<double>(m.GenPoints[2].x - m.GenPoints[1].x), -1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(m.GenPoints[2].y - m.GenPoints[1].y), 0.0, 1e-15);
    // A quarter of the way: length 4^(1/4) = sqrt(2) at 22.5°.
    const Generator q = MorphGenerator(a, b, 0.25L);
    // The angle moves linearly, 0 + 0.25 × 90 = 22.5°, while the length moves geometrically,
    // 1^0.75 × 4^0.25.
    const TPointE s1q = Polar(std::sqrt(2.0L), 22.5L);
    EXPECT_NEAR(static_cast<double>(q.GenPoints[1].x - q.GenPoints[0].x),
                static_cast<double>(s1q.x), 1e-15);
    EXPECT_NEAR(static_cast<double>(q.GenPoints[1].y - q.GenPoints[0].y),
                static_cast<double>(s1q.y), 1e-15);
}
