// BuildCurve must give exactly what the plain recursion gives: every bit of every point, the
// point count, the error flag and the box.

#include "BuildCurve.h"
#include "Expansion.h"
#include "FixedSeedRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace kelvoran;
using kelvoran::testgen::Lcg;

namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// The 80 bits of an extended value; the rest of its 16 bytes is padding.
bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

std::string Show(long double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", v);
    return text;
}

struct Rule {
    std::int32_t order, side;
};

// n segments wandering along the x axis, rules drawn from choices, normalized.
Generator Random(int n, std::uint64_t seed, const std::vector<Rule>& choices) {
    Lcg rng(seed);
    Generator g;
    InitGenerator(g);
    g.GenNo = n;
    for (int i = 0; i <= n; ++i) {
        g.GenPoints[i] = PointE(i + (rng.Next() - 0.5L) * 0.8L, (rng.Next() - 0.5L) * 2);
    }
    for (int k = 1; k <= n; ++k) {
        const Rule r = choices[rng.Below(static_cast<int>(choices.size()))];
        g.LineAttr[k] = TLineAttr{r.order, r.side};
    }
    NormalizeGenerator(g);
    return g;
}

// The same shapes with rules given segment by segment.
Generator WithRules(int n, std::uint64_t seed, const std::vector<Rule>& rules) {
    Generator g = Random(n, seed, {{1, 1}});
    for (int k = 1; k <= n; ++k) {
        g.LineAttr[k] =
            TLineAttr{rules[(k - 1) % rules.size()].order, rules[(k - 1) % rules.size()].side};
    }
    return g;
}

const std::vector<Rule> kEditorRules = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, 0}, {-1, 0}};
const std::vector<Rule> kReplacedRules = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

struct Case {
    std::string name;
    Generator g;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (int n = 1; n <= 20; ++n) {
        cases.push_back({"editor rules, " + std::to_string(n) + " segments",
                         Random(n, 100 + n, n % 3 == 0 ? kReplacedRules : kEditorRules)});
    }
    cases.push_back({"all forwards left, 2", WithRules(2, 7, {{1, 1}})});
    cases.push_back({"all forwards left, 3", WithRules(3, 8, {{1, 1}})});
    cases.push_back({"all backwards mirrored, 4", WithRules(4, 9, {{-1, -1}})});
    cases.push_back({"one replaced among 20", WithRules(20, 10, {{1, 1}, {1, 0}, {1, 0}, {1, 0}})});
    cases.push_back({"sides 2 and -3", Random(5, 11, {{1, 2}, {-1, -3}, {1, 1}, {-1, -1}})});
    cases.push_back({"side 7 alone", WithRules(3, 12, {{1, 7}})});
    // Orders 0, 3 and 5 count as forwards; 3 * 1431655765 wraps to -1, which is backwards.
    cases.push_back({"odd orders", Random(6, 13, {{0, 1}, {5, -1}, {3, 1}, {-1, 1}, {1, 0}})});
    cases.push_back({"orders whose product is -1", WithRules(3, 14, {{3, 1}, {1431655765, -1}})});
    // Sides whose products wrap to 0 deep down: those segments then stay straight.
    cases.push_back({"side 65536", WithRules(3, 15, {{1, 65536}, {-1, 1}})});
    cases.push_back({"side 256", WithRules(4, 16, {{1, 256}, {-1, -1}, {1, 1}})});
    cases.push_back({"side INT_MIN", WithRules(2, 17, {{1, INT_MIN}, {1, -1}})});
    {
        Generator g = Random(4, 18, kEditorRules);
        g.UnitPoints[2].y = kNaN;
        cases.push_back({"NaN in the normalized points", g});
    }
    {
        Generator g = Random(3, 19, kReplacedRules);
        g.UnitPoints[1].x = kInf;
        cases.push_back({"infinity in the normalized points", g});
    }
    {
        Generator g = Random(5, 20, kEditorRules);
        g.GenPoints[0] = PointE(kNaN, 0);
        cases.push_back({"NaN first point", g});
    }
    {
        Generator g = Random(3, 21, kReplacedRules);
        g.GenPoints[3] = PointE(1e4900L, -1e4900L);
        cases.push_back({"huge last point", g});
    }
    {
        // Not normalized at all: the copies grow at every level until they overflow.
        Generator g = Random(4, 22, kReplacedRules);
        Lcg rng(23);
        for (int i = 0; i <= 4; ++i) {
            g.UnitPoints[i] = PointE(rng.Next() * 3 - 1, rng.Next() * 3 - 1);
        }
        cases.push_back({"growing copies", g});
    }
    {
        // Exact binary fractions, negative zeros included, so the box meets +0 and -0.
        Generator g;
        InitGenerator(g);
        g.GenNo = 3;
        g.GenPoints[0] = PointE(-0.0L, -0.0L);
        g.GenPoints[1] = PointE(-0.0L, 0.5L);
        g.GenPoints[2] = PointE(0.5L, -0.0L);
        g.GenPoints[3] = PointE(1, -0.0L);
        g.LineAttr[1] = MakeAttr(1, 1);
        g.LineAttr[2] = MakeAttr(0, 1);
        g.LineAttr[3] = MakeAttr(-1, -1);
        g.UnitPoints[0] = PointE(-0.0L, -0.0L);
        g.UnitPoints[1] = PointE(-0.0L, 0.5L);
        g.UnitPoints[2] = PointE(0.5L, -0.0L);
        g.UnitPoints[3] = PointE(1, -0.0L);
        cases.push_back({"negative zeros", g});
    }
    {
        Generator g = Random(3, 24, kReplacedRules);
        for (int i = 0; i <= 3; ++i) {
            g.GenPoints[i].x += 1e6L;
            g.GenPoints[i].y -= 1e6L;
        }
        cases.push_back({"far from the origin", g});
    }
    {
        // The low bound of y is the first point's -0, and both halves of the curve reach
        // y = +0 many times: a +0 must never replace it.
        Generator g;
        InitGenerator(g);
        g.GenNo = 2;
        g.GenPoints[0] = PointE(0, -0.0L);
        g.GenPoints[2] = PointE(-0.0L, 0);
        g.UnitPoints[0] = PointE(1, 1);
        g.UnitPoints[1] = PointE(-0.0L, -0.5L);
        g.UnitPoints[2] = PointE(-0.0L, 0.5L);
        g.LineAttr[1] = MakeAttr(1, -1);
        g.LineAttr[2] = MakeAttr(1, -1);
        cases.push_back({"zero as a bound", g});
    }
    {
        // The high bound of x is the first point's -0, and the curve reaches x = +0 again and
        // again: a +0 must never replace it.
        Generator g;
        InitGenerator(g);
        g.GenNo = 2;
        g.GenPoints[0] = PointE(-0.0L, 0.5L);
        g.GenPoints[2] = PointE(-0.0L, -0.0L);
        g.UnitPoints[0] = PointE(1, -0.0L);
        g.UnitPoints[1] = PointE(0, 0);
        g.UnitPoints[2] = PointE(1, 0);
        g.LineAttr[1] = MakeAttr(-1, 1);
        g.LineAttr[2] = MakeAttr(-1, 1);
        cases.push_back({"negative zero as the high bound", g});
    }
    {
        // Zero coordinates of both signs inside the copies.
        Generator g;
        InitGenerator(g);
        g.GenNo = 4;
        g.GenPoints[0] = PointE(-0.0L, -0.0L);
        g.GenPoints[4] = PointE(0, -0.0L);
        const TPointE unit[] = {{-0.0L, 0}, {1, -1}, {-1, -0.5L}, {-0.0L, -0.0L}, {0.5L, -0.0L}};
        for (int i = 0; i <= 4; ++i) {
            g.UnitPoints[i] = unit[i];
        }
        g.LineAttr[1] = MakeAttr(-1, 1);
        g.LineAttr[2] = MakeAttr(1, -1);
        g.LineAttr[3] = MakeAttr(-1, 1);
        g.LineAttr[4] = MakeAttr(-1, 1);
        cases.push_back({"zeros inside the copies", g});
    }
    {
        // Coordinates near the largest finite value: differences overflow.
        Generator g = Random(4, 27, kEditorRules);
        for (int i = 0; i <= 4; ++i) {
            g.GenPoints[i].x *= 4e4931L;
            g.GenPoints[i].y *= 4e4931L;
        }
        cases.push_back({"near overflow", g});
    }
    {
        // Huge coordinates of opposite signs: some differences overflow to infinity.
        Generator g;
        InitGenerator(g);
        g.GenNo = 3;
        g.GenPoints[0] = PointE(-7e4931L, -7e4931L);
        g.GenPoints[3] = PointE(0, 1);
        const TPointE unit[] = {{0, 0}, {0, 0.25L}, {1, -0.5L}, {0.5L, -1}};
        for (int i = 0; i <= 3; ++i) {
            g.UnitPoints[i] = unit[i];
        }
        g.LineAttr[1] = MakeAttr(1, 1);
        g.LineAttr[2] = MakeAttr(-1, -1);
        g.LineAttr[3] = MakeAttr(-1, 1);
        cases.push_back({"opposite huge coordinates", g});
    }
    {
        // Subnormal coordinates: the points lose precision gradually.
        Generator g = Random(4, 25, kEditorRules);
        for (int i = 0; i <= 4; ++i) {
            g.GenPoints[i].x *= 1e-4940L;
            g.GenPoints[i].y *= 1e-4940L;
        }
        cases.push_back({"subnormal coordinates", g});
    }
    {
        // A first point whose encoding arithmetic never produces (exponent 0 with the integer
        // bit set, 1.5 times the smallest normal number): still a value, and the first bound
        // of the box. The curve runs among the smallest normal numbers around it.
        Generator g = Random(3, 26, kReplacedRules);
        const std::uint64_t mantissa = 0xC000000000000000ULL;
        const std::uint16_t signExponent = 0;
        std::memcpy(&g.GenPoints[0].x, &mantissa, 8);
        std::memcpy(reinterpret_cast<char*>(&g.GenPoints[0].x) + 8, &signExponent, 2);
        g.GenPoints[0].y = 0;
        const long double smallest = std::ldexp(1.0L, -16382);
        g.GenPoints[3] = PointE(1.2L * smallest, 0.25L * smallest);
        cases.push_back({"pseudo-denormal first point", g});
    }
    return cases;
}

class FastExpansionTest : public ::testing::Test {
protected:
    std::unique_ptr<Tpolyline> fast = std::make_unique<Tpolyline>();
    std::unique_ptr<Tpolyline> reference = std::make_unique<Tpolyline>();

    // Builds both ways from the same starting Perror and compares everything.
    void ExpectSame(const Generator& g, int depth, bool perrorBefore) {
        SCOPED_TRACE(::testing::Message()
                     << "depth " << depth << ", Perror before " << perrorBefore);
        fast->Perror = perrorBefore;
        reference->Perror = perrorBefore;
        BuildCurve(g, depth, *fast);
        BuildCurveReference(g, depth, *reference);
        ASSERT_EQ(fast->lastPOintNo, reference->lastPOintNo);
        EXPECT_EQ(fast->Perror, reference->Perror);
        for (int i = 0; i <= reference->lastPOintNo; ++i) {
            const TPointE& a = fast->LinePoints[i];
            const TPointE& b = reference->LinePoints[i];
            ASSERT_TRUE(SameBits(a.x, b.x) && SameBits(a.y, b.y))
                << "point " << i << ": (" << Show(a.x) << ", " << Show(a.y) << ") instead of ("
                << Show(b.x) << ", " << Show(b.y) << ")";
        }
        EXPECT_TRUE(SameBits(fast->Lx, reference->Lx))
            << Show(fast->Lx) << " " << Show(reference->Lx);
        EXPECT_TRUE(SameBits(fast->Hx, reference->Hx))
            << Show(fast->Hx) << " " << Show(reference->Hx);
        EXPECT_TRUE(SameBits(fast->Ly, reference->Ly))
            << Show(fast->Ly) << " " << Show(reference->Ly);
        EXPECT_TRUE(SameBits(fast->Hy, reference->Hy))
            << Show(fast->Hy) << " " << Show(reference->Hy);
    }
};

} // namespace

TEST_F(FastExpansionTest, SameAsRecursionForATableOfGenerators) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (int depth = -1; depth <= 16; ++depth) {
            ExpectSame(c.g, depth, depth % 3 == 0);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST_F(FastExpansionTest, SameAsRecursionAtTheDeepestLevels) {
    // 2^32 segments, of which the first 200001 points are kept; beyond 32 levels the
    // recursion itself is used.
    const Generator g = Random(2, 30, kReplacedRules);
    for (int depth : {31, 32, 33, 40}) {
        ExpectSame(g, depth, false);
    }
}

TEST_F(FastExpansionTest, SameAsRecursionAroundTheBufferCapacity) {
    // Sides 256, 65536 and INT_MIN carry 2^8, 2^16 and 2^31: their products wrap to 0 after a
    // few levels, and those segments stay straight from there on. Counting level by level,
    // the first generator makes 199999 segments at depth 6 (one point short of the
    // capacity), the second 200001 at depth 5 (one point too many).
    const Rule one{1, 1}, back{-1, -3}, s8{1, 256}, s8b{-1, -768}, s16{-1, 65536}, s31{1, INT_MIN},
        straight{1, 0};
    const Generator below = WithRules(19, 50,
                                      {s8, one, s16, s8b, straight, s16, s8, s31, s16, s8b,
                                       straight, s16, s8, s16, s8b, straight, s16, s8, s8b});
    const Generator above = WithRules(17, 51,
                                      {one, s31, back, s8, s31, one, straight, s31, back, s16, s31,
                                       one, s8b, s31, straight, back, s31});
    ExpectSame(below, 6, false);
    EXPECT_EQ(reference->lastPOintNo, 199999);
    EXPECT_FALSE(reference->Perror);
    ExpectSame(above, 5, false);
    EXPECT_EQ(reference->lastPOintNo, 200000);
    EXPECT_TRUE(reference->Perror);
}
