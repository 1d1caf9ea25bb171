// The gallery's lattice curves against an exact expansion of their own: every step of the
// curve at a depth is a product of lattice units, kept as whole numbers, so the expected
// points carry no rounding until they are laid onto the unit chord. The plane-filling ones
// are also checked never to draw a lattice edge twice, which is what makes them fill an area
// rather than pile up on themselves. The index lists exactly the documents of the folder.
#include "BuildCurve.h"
#include "DocumentFile.h"
#include "Expansion.h"
#include "GalleryIndex.h"
#include "Generator.h"
#include "Polyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kelvoran {
namespace {

using Complex = std::complex<long double>;
using Node = std::pair<long long, long long>; // a lattice point in its basis (1, u)

constexpr TLineAttr F = MakeAttr(1, 1);  // forwards, as drawn
constexpr TLineAttr M = MakeAttr(-1, 1); // forwards, mirrored
constexpr TLineAttr B = MakeAttr(1, -1); // backwards, as drawn
constexpr long double PointTolerance = 1e-14L;
constexpr long double CurveTolerance = 1e-12L;

enum class Lattice { Square, Triangular };

// The unit vectors in the basis (1, i) of the square lattice or (1, w), w = e^(i pi/3), of the
// triangular one; unit k is turned k steps (90 or 60 degrees) from the first.
const std::vector<Node>& Units(Lattice lattice) {
    static const std::vector<Node> square = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    static const std::vector<Node> triangular = {{1, 0},  {0, 1},  {-1, 1},
                                                 {-1, 0}, {0, -1}, {1, -1}};
    return lattice == Lattice::Square ? square : triangular;
}

Node Times(Lattice lattice, Node p, Node q) {
    if (lattice == Lattice::Square) {
        return {p.first * q.first - p.second * q.second, p.first * q.second + p.second * q.first};
    }
    // w^2 = w - 1
    return {p.first * q.first - p.second * q.second,
            p.first * q.second + p.second * q.first + p.second * q.second};
}

Node Conjugate(Lattice lattice, Node p) {
    if (lattice == Lattice::Square) {
        return {p.first, -p.second};
    }
    return {p.first + p.second, -p.second}; // conj(w) = 1 - w
}

Complex ToComplex(Lattice lattice, Node p) {
    if (lattice == Lattice::Square) {
        return {static_cast<long double>(p.first), static_cast<long double>(p.second)};
    }
    return {p.first + 0.5L * p.second, std::sqrt(3.0L) / 2 * p.second};
}

struct LatticeCurve {
    const char* file;
    Lattice lattice;
    std::vector<int> steps; // unit numbers of the generator's steps
    std::vector<TLineAttr> rules;
    int depth;          // compared at this depth
    bool fillsThePlane; // no lattice edge is drawn twice
};

void PrintTo(const LatticeCurve& c, std::ostream* os) {
    *os << c.file;
}

// The curve at depth as unit numbers. A segment n levels above the units is u c^n for a unit
// u and the chord c; its copy's steps are u s_k c^(n-1), or u (c / conj c) conj(s_k) c^(n-1)
// when mirrored, in reverse order when laid backwards, each with its rule times the copy's.
std::vector<int> ExpandExactly(const LatticeCurve& curve) {
    const std::vector<Node>& units = Units(curve.lattice);
    const int unitCount = static_cast<int>(units.size());
    Node chord{0, 0};
    for (const int k : curve.steps) {
        chord = {chord.first + units[k].first, chord.second + units[k].second};
    }
    int mirrorTurn = -1; // c / conj(c) as a unit, where it is one
    for (int r = 0; r < unitCount; ++r) {
        if (Times(curve.lattice, units[r], Conjugate(curve.lattice, chord)) == chord) {
            mirrorTurn = r;
        }
    }
    std::vector<int> out;
    const int n = static_cast<int>(curve.steps.size());
    auto expand = [&](auto&& self, int unit, int depth, TLineAttr rule) -> void {
        if (depth == 0) {
            out.push_back(((unit % unitCount) + unitCount) % unitCount);
            return;
        }
        for (int j = 0; j < n; ++j) {
            const int k = rule.order == -1 ? n - 1 - j : j;
            int child = unit + curve.steps[k];
            if (rule.side == -1) {
                EXPECT_GE(mirrorTurn, 0) << "a mirrored copy off the lattice";
                child = unit + mirrorTurn - curve.steps[k];
            }
            self(self, child, depth - 1, MulAttr(rule, curve.rules[k]));
        }
    };
    expand(expand, 0, curve.depth, F);
    return out;
}

std::vector<Node> Walk(Lattice lattice, const std::vector<int>& steps) {
    std::vector<Node> nodes = {{0, 0}};
    for (const int k : steps) {
        const Node u = Units(lattice)[k];
        nodes.emplace_back(nodes.back().first + u.first, nodes.back().second + u.second);
    }
    return nodes;
}

std::vector<Complex> OntoUnitChord(Lattice lattice, const std::vector<Node>& nodes) {
    const Complex chord = ToComplex(lattice, nodes.back());
    std::vector<Complex> out;
    for (const Node& p : nodes) {
        out.push_back(ToComplex(lattice, p) / chord);
    }
    return out;
}

std::vector<LatticeCurve> LatticeCurves() {
    const auto Sq = Lattice::Square;
    const auto Tr = Lattice::Triangular;
    const std::vector<TLineAttr> alternating = {F, B, F, B, F, B, F, B, F, B};
    return {
        {"koch.kvr", Tr, {0, 1, 5, 0}, {F, F, F, F}, 5, false},
        {"koch-quadratic-1.kvr", Sq, {0, 1, 0, 3, 0}, std::vector<TLineAttr>(5, F), 5, false},
        {"minkowski.kvr", Sq, {0, 1, 0, 3, 3, 0, 1, 0}, std::vector<TLineAttr>(8, F), 4, false},
        {"peano-cesaro.kvr", Sq, {0, 1, 3, 0}, {F, F, F, F}, 6, false},
        {"dragon.kvr", Sq, {0, 3}, {F, B}, 12, true},
        {"levy.kvr", Sq, {0, 3}, {F, F}, 12, false},
        {"terdragon.kvr", Tr, {0, 4, 0}, {F, F, F}, 8, true},
        {"peano.kvr", Sq, {0, 1, 0, 3, 2, 3, 0, 1, 0}, std::vector<TLineAttr>(9, F), 4, true},
        {"gosper.kvr", Tr, {0, 5, 3, 4, 0, 0, 1}, {F, B, B, F, F, F, B}, 5, true},
        {"sierpinski-arrowhead.kvr", Tr, {1, 0, 5}, {M, F, M}, 7, false},
        {"square-5.kvr", Sq, {1, 0, 3, 0, 1}, std::vector<TLineAttr>(5, F), 5, true},
        {"square-5-reversed.kvr", Sq, {0, 0, 0, 1, 2}, {F, B, F, F, F}, 5, true},
        {"square-8.kvr", Sq, {0, 0, 3, 0, 1, 1, 2, 1}, {F, B, F, F, B, F, B, B}, 4, true},
        {"square-8-alternate.kvr", Sq, {0, 0, 3, 0, 1, 1, 2, 1}, {F, B, F, B, F, B, F, B}, 4, true},
        {"square-10.kvr", Sq, {0, 0, 0, 0, 0, 3, 2, 2, 1, 1}, alternating, 4, true},
        {"square-10-hook.kvr", Sq, {0, 0, 1, 1, 2, 1, 0, 0, 3, 3}, alternating, 4, true},
        {"triangle-4.kvr", Tr, {0, 1, 0, 4}, {F, B, F, F}, 6, true},
        {"triangle-7.kvr", Tr, {0, 0, 0, 4, 2, 2, 0}, std::vector<TLineAttr>(7, F), 5, true},
        {"triangle-9.kvr", Tr, {0, 0, 1, 0, 0, 2, 3, 5, 4}, {F, F, B, F, F, F, B, B, F}, 4, true},
        {"triangle-9-folded.kvr",
         Tr,
         {0, 0, 1, 0, 0, 4, 5, 3, 2},
         {F, F, B, F, F, F, B, B, F},
         4,
         true},
    };
}

Generator Load(const std::string& name) {
    LoadResult result = LoadDocumentFile(std::string(KELVORAN_EXAMPLES_DIR) + "/" + name);
    EXPECT_EQ(result.error, LoadError::None) << name;
    return result.generator;
}

void ExpectNear(const TPointE& p, Complex expected, long double tolerance) {
    EXPECT_NEAR(p.x, expected.real(), tolerance);
    EXPECT_NEAR(p.y, expected.imag(), tolerance);
}

class LatticeDocument : public ::testing::TestWithParam<LatticeCurve> {};

TEST_P(LatticeDocument, HoldsTheWalkOnTheUnitChord) {
    const LatticeCurve& c = GetParam();
    const Generator g = Load(c.file);
    ASSERT_EQ(g.GenNo, static_cast<std::int32_t>(c.steps.size()));
    const std::vector<Complex> want = OntoUnitChord(c.lattice, Walk(c.lattice, c.steps));
    for (std::int32_t i = 0; i <= g.GenNo; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(g.GenPoints[i], want[i], PointTolerance);
        ExpectNear(g.UnitPoints[i], want[i], PointTolerance);
    }
    for (std::int32_t k = 1; k <= g.GenNo; ++k) {
        EXPECT_EQ(g.LineAttr[k], c.rules[k - 1]) << "segment " << k;
    }
}

TEST_P(LatticeDocument, DrawsTheExactExpansion) {
    const LatticeCurve& c = GetParam();
    const std::vector<int> steps = ExpandExactly(c);
    const std::vector<Complex> want = OntoUnitChord(c.lattice, Walk(c.lattice, steps));
    const Generator g = Load(c.file);
    auto line = std::make_unique<Tpolyline>();
    BuildCurve(g, c.depth, *line);
    ASSERT_FALSE(line->Perror);
    ASSERT_EQ(line->lastPOintNo + 1, static_cast<std::int32_t>(want.size()));
    int wrong = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const TPointE& p = line->LinePoints[i];
        wrong += !(std::fabs(p.x - want[i].real()) <= CurveTolerance &&
                   std::fabs(p.y - want[i].imag()) <= CurveTolerance);
    }
    EXPECT_EQ(wrong, 0) << "points away from the exact expansion";
}

TEST_P(LatticeDocument, FillsThePlaneWithoutDrawingAnEdgeTwice) {
    const LatticeCurve& c = GetParam();
    if (!c.fillsThePlane) {
        GTEST_SKIP() << "not a plane-filling curve";
    }
    // Plane-filling: the chord's square length is the number of steps.
    const std::vector<Node> walk = Walk(c.lattice, c.steps);
    const Complex chord = ToComplex(c.lattice, walk.back());
    EXPECT_NEAR(std::norm(chord), static_cast<long double>(c.steps.size()), 1e-15L);
    const std::vector<Node> nodes = Walk(c.lattice, ExpandExactly(c));
    std::set<std::pair<Node, Node>> edges;
    int repeated = 0;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const auto edge = std::minmax(nodes[i - 1], nodes[i]);
        repeated += !edges.insert(edge).second;
    }
    EXPECT_EQ(repeated, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, LatticeDocument, ::testing::ValuesIn(LatticeCurves()),
                         [](const ::testing::TestParamInfo<LatticeCurve>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The figures of the gallery: their settings, their generator on the unit chord, and the
// chord lifted by the polygon's apothem so that the figure sits round the origin.
struct FigureDocument {
    const char* file;
    const char* curve; // the document of the single curve on the chord
    int sides;
    bool inward;
    long double lift;
};

TEST(GalleryFigures, AreTheirCurvesOnCentredPolygons) {
    const long double r3 = std::sqrt(3.0L);
    const FigureDocument figures[] = {
        {"koch-antisnowflake.kvr", "koch.kvr", 3, true, -r3 / 6},
        {"koch-quadratic-1-island.kvr", "koch-quadratic-1.kvr", 4, false, 0.5L},
        {"minkowski-island.kvr", "minkowski.kvr", 4, false, 0.5L},
        {"cesaro-torn-square.kvr", "cesaro.kvr", 4, true, -0.5L},
        {"fudgeflake.kvr", "terdragon.kvr", 3, false, r3 / 6},
        {"levy-square.kvr", "levy.kvr", 4, false, 0.5L},
    };
    for (const FigureDocument& f : figures) {
        SCOPED_TRACE(f.file);
        const LoadResult doc = LoadDocumentFile(std::string(KELVORAN_EXAMPLES_DIR) + "/" + f.file);
        ASSERT_EQ(doc.error, LoadError::None);
        EXPECT_EQ(doc.figure.initiatorSides, f.sides);
        EXPECT_EQ(doc.figure.initiatorInward, f.inward);
        const Generator curve = Load(f.curve);
        ASSERT_EQ(doc.generator.GenNo, curve.GenNo);
        for (int i = 0; i <= curve.GenNo; ++i) {
            SCOPED_TRACE(i);
            ExpectNear(doc.generator.UnitPoints[i], {curve.UnitPoints[i].x, curve.UnitPoints[i].y},
                       PointTolerance);
            ExpectNear(doc.generator.GenPoints[i],
                       {curve.UnitPoints[i].x, curve.UnitPoints[i].y + f.lift}, PointTolerance);
            if (i > 0) {
                EXPECT_EQ(doc.generator.LineAttr[i], curve.LineAttr[i]);
            }
        }
    }
}

// The Cesaro family: the apex raised so that all four sides have the same length.
TEST(GalleryFigures, CesaroCurvesHaveTheirApexAngle) {
    for (const auto& [file, degrees] : {std::pair{"cesaro-75.kvr", 75}, std::pair{"cesaro.kvr", 85},
                                        std::pair{"peano-cesaro.kvr", 90}}) {
        SCOPED_TRACE(file);
        const Generator g = Load(file);
        ASSERT_EQ(g.GenNo, 4);
        const long double turn = degrees * std::acos(-1.0L) / 180;
        const long double s = 1 / (2 + 2 * std::cos(turn));
        const Complex want[] = {0, s, {0.5L, s * std::sin(turn)}, 1 - s, 1};
        for (int i = 0; i <= 4; ++i) {
            ExpectNear(g.GenPoints[i], want[i], PointTolerance);
        }
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GalleryIndex, ListsEveryExampleOnceWithItsNameAndNote) {
    const std::string folder = KELVORAN_EXAMPLES_DIR;
    const std::vector<GalleryEntry> entries =
        ParseGalleryIndex(ReadFile(folder + "/" + std::string(GalleryIndexName)));
    EXPECT_GE(entries.size(), 30u);
    std::set<std::string> listed;
    std::set<std::string> groups;
    for (const GalleryEntry& e : entries) {
        SCOPED_TRACE(e.file);
        EXPECT_TRUE(listed.insert(e.file).second) << "listed twice";
        groups.insert(e.group);
        EXPECT_EQ(e.note.find('\n'), std::string::npos);
        EXPECT_EQ(LoadDocumentFile(folder + "/" + e.file).error, LoadError::None);
    }
    EXPECT_EQ(groups.size(), 5u);
    std::set<std::string> present;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.path().extension() == ".kvr") {
            present.insert(item.path().filename().string());
        }
    }
    EXPECT_EQ(listed, present);
}

TEST(GalleryIndex, PassesOverCommentsAndMalformedLines) {
    const std::vector<GalleryEntry> entries =
        ParseGalleryIndex("# comment\n\na.kvr\tG\tN\tnote\r\nb.kvr\tG\tN\n"
                          "../c.kvr\tG\tN\tx\nd.kvr\tG\t\tx\ne.kvr\tG\tN\tx\ty\nf.kvr\tH\tM\tz");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].file, "a.kvr");
    EXPECT_EQ(entries[0].note, "note");
    EXPECT_EQ(entries[1].file, "f.kvr");
    EXPECT_EQ(entries[1].group, "H");
    EXPECT_EQ(entries[1].note, "z");
}

} // namespace
} // namespace kelvoran
