#include "BuildCurve.h"
#include "DocumentFile.h"
#include "Expansion.h"
#include "Generator.h"
#include "Polyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvoran {
namespace {

using Complex = std::complex<long double>;

constexpr TLineAttr F = MakeAttr(1, 1);        // forwards, as drawn
constexpr TLineAttr M = MakeAttr(-1, 1);       // forwards, mirrored
constexpr TLineAttr B = MakeAttr(1, -1);       // backwards, as drawn
constexpr long double PointTolerance = 1e-14L; // documents keep 15 significant digits
constexpr long double CurveTolerance = 1e-12L;

std::string ExamplePath(const std::string& name) {
    return std::string(KELVORAN_EXAMPLES_DIR) + "/" + name;
}

// The textbook generators on the unit chord, with the rules each curve needs.
struct Example {
    const char* file;
    std::vector<Complex> points;
    std::vector<TLineAttr> rules;
};

void PrintTo(const Example& e, std::ostream* os) {
    *os << e.file;
}

std::vector<Example> Gallery() {
    const long double r3 = std::sqrt(3.0L);
    const long double t = 1.0L / 3;
    const long double turn = 85 * std::acos(-1.0L) / 180;
    const long double s = 1 / (2 + 2 * std::cos(turn));
    // The flowsnake's seven lattice steps, seen from its chord: they visit eight different
    // lattice points.
    const Complex w(0.5L, -r3 / 2);
    std::vector<Complex> gosper = {
        0, 1, 1.0L + w, w, 2.0L * w - 1.0L, 2.0L * w, 2.0L * w + 1.0L, w + 2.0L};
    const Complex chord = gosper.back();
    for (Complex& z : gosper) {
        z /= chord;
    }
    return {
        {"koch.kvr", {0, t, {0.5L, r3 / 6}, 2 * t, 1}, {F, F, F, F}},
        {"dragon.kvr", {0, {0.5L, 0.5L}, 1}, {F, B}},
        {"levy.kvr", {0, {0.5L, 0.5L}, 1}, {F, F}},
        {"peano.kvr",
         {0, t, {t, t}, {2 * t, t}, 2 * t, t, {t, -t}, {2 * t, -t}, 2 * t, 1},
         std::vector<TLineAttr>(9, F)},
        {"sierpinski-arrowhead.kvr", {0, {0.25L, r3 / 4}, {0.75L, r3 / 4}, 1}, {M, F, M}},
        {"cesaro.kvr", {0, s, {0.5L, s * std::sin(turn)}, 1 - s, 1}, {F, F, F, F}},
        {"minkowski.kvr",
         {0, 0.25L, {0.25L, 0.25L}, {0.5L, 0.25L}, 0.5L, {0.5L, -0.25L}, {0.75L, -0.25L}, 0.75L, 1},
         std::vector<TLineAttr>(8, F)},
        {"gosper.kvr", gosper, {F, B, B, F, F, F, B}},
    };
}

Generator Load(const std::string& name) {
    LoadResult result = LoadDocumentFile(ExamplePath(name));
    EXPECT_EQ(result.error, LoadError::None) << name;
    return result.generator;
}

void ExpectNear(const TPointE& p, Complex expected, long double tolerance) {
    EXPECT_NEAR(p.x, expected.real(), tolerance);
    EXPECT_NEAR(p.y, expected.imag(), tolerance);
}

class GalleryDocument : public ::testing::TestWithParam<Example> {};

TEST_P(GalleryDocument, HoldsItsGeneratorAndRules) {
    const Example& e = GetParam();
    const Generator g = Load(e.file);
    ASSERT_EQ(g.GenNo, static_cast<std::int32_t>(e.rules.size()));
    for (std::int32_t i = 0; i <= g.GenNo; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(g.GenPoints[i], e.points[i], PointTolerance);
        ExpectNear(g.UnitPoints[i], e.points[i], PointTolerance);
    }
    for (std::int32_t k = 1; k <= g.GenNo; ++k) {
        EXPECT_EQ(g.LineAttr[k], e.rules[k - 1]) << "segment " << k;
    }
    EXPECT_EQ(g.LineAttr[g.GenNo + 1], F) << "spare rule";
}

TEST_P(GalleryDocument, OffersTheDepthsWhoseCurvesFit) {
    const Generator g = Load(GetParam().file);
    // Every segment is replaced, so depth d has GenNo^d segments, saturating.
    std::int64_t expected = 1;
    for (std::int32_t depth = 0; depth <= MaxDepth; ++depth) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(CountSegments(g, depth), expected);
        if (depth >= 1) {
            EXPECT_EQ(DepthEnabled(g, depth), expected < 200000);
        }
        expected = std::min<std::int64_t>(expected * g.GenNo, 2147483647);
    }
}

TEST_P(GalleryDocument, RunsFromFirstToLastPointAtEveryOfferedDepth) {
    const Generator g = Load(GetParam().file);
    auto line = std::make_unique<Tpolyline>();
    for (std::int32_t depth = 1; depth <= MaxDepth && DepthEnabled(g, depth); ++depth) {
        SCOPED_TRACE(depth);
        BuildCurve(g, depth, *line);
        EXPECT_FALSE(line->Perror);
        ASSERT_EQ(line->lastPOintNo, CountSegments(g, depth));
        EXPECT_EQ(line->LinePoints[0].x, g.GenPoints[0].x);
        EXPECT_EQ(line->LinePoints[0].y, g.GenPoints[0].y);
        const TPointE& last = line->LinePoints[line->lastPOintNo];
        EXPECT_NEAR(last.x, g.GenPoints[g.GenNo].x, CurveTolerance);
        EXPECT_NEAR(last.y, g.GenPoints[g.GenNo].y, CurveTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, GalleryDocument, ::testing::ValuesIn(Gallery()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A turtle path laid onto the unit chord: every vertex divided by the last one.
std::vector<Complex> OntoUnitChord(const std::vector<Complex>& path) {
    std::vector<Complex> out;
    for (const Complex& z : path) {
        out.push_back(z / path.back());
    }
    return out;
}

void ExpectCurve(const std::string& file, std::int32_t depth, const std::vector<Complex>& want) {
    const Generator g = Load(file);
    auto line = std::make_unique<Tpolyline>();
    BuildCurve(g, depth, *line);
    ASSERT_EQ(line->lastPOintNo + 1, static_cast<std::int32_t>(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(line->LinePoints[i], want[i], CurveTolerance);
    }
}

// The dragon by paper folding: after step n = k * 2^j (k odd) the path turns right when
// k = 1 mod 4 and left when k = 3 mod 4. Unit steps on the integer lattice.
TEST(GalleryCurve, DragonFollowsThePaperFoldingTurns) {
    const int depth = 10;
    const int steps = 1 << depth;
    const int dx[4] = {1, 0, -1, 0};
    const int dy[4] = {0, 1, 0, -1};
    std::vector<Complex> path = {0};
    long long x = 0;
    long long y = 0;
    int heading = 0;
    for (int n = 1; n <= steps; ++n) {
        x += dx[heading];
        y += dy[heading];
        path.emplace_back(static_cast<long double>(x), static_cast<long double>(y));
        int k = n;
        while (k % 2 == 0) {
            k /= 2;
        }
        heading = (heading + (k % 4 == 1 ? 3 : 1)) % 4;
    }
    ExpectCurve("dragon.kvr", depth, OntoUnitChord(path));
}

// The Koch curve by its turns: after step n = m * 4^j (m not a multiple of 4) the path turns
// 60 degrees left, or 120 right when m = 2 mod 4. Steps on the triangular lattice, counted in
// whole units of 1 and e^(i pi/3) so that only the last conversion rounds.
TEST(GalleryCurve, KochFollowsItsTurtleTurns) {
    const int depth = 5;
    const int steps = 1 << (2 * depth);
    const int da[6] = {1, 0, -1, -1, 0, 1};
    const int db[6] = {0, 1, 1, 0, -1, -1};
    const long double h = std::sqrt(3.0L) / 2;
    std::vector<Complex> path = {0};
    long long a = 0;
    long long b = 0;
    int heading = 0;
    for (int n = 1; n <= steps; ++n) {
        a += da[heading];
        b += db[heading];
        path.emplace_back(a + 0.5L * b, h * b);
        int m = n;
        while (m % 4 == 0) {
            m /= 4;
        }
        heading = (heading + (m % 4 == 2 ? 4 : 1)) % 6;
    }
    ExpectCurve("koch.kvr", depth, OntoUnitChord(path));
}

} // namespace
} // namespace kelvoran
