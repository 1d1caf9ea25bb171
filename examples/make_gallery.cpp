// Writes the gallery of classic curves as documents into the folder given as the only
// argument. Each curve is its textbook generator on the chord (0,0)-(1,0) with the rules that
// make it: side +1 keeps the generator's bend on the left of travel, -1 mirrors it, order -1
// lays the copy backwards. The whole figures replace every side of a starting figure instead:
// their chord is the figure's first side, placed so that the figure sits around the origin.

#include "DocumentWriter.h"
#include "FigureSettings.h"
#include "Generator.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using kelvoran::Generator;
using kelvoran::MakeAttr;
using kelvoran::TLineAttr;
using Point = std::pair<long double, long double>;

constexpr TLineAttr Forward = MakeAttr(1, 1);
constexpr TLineAttr Mirrored = MakeAttr(-1, 1);
constexpr TLineAttr Backwards = MakeAttr(1, -1);

// The generator through points with one rule per segment, laid onto the chord (0,0)-(1,0).
Generator Make(const std::vector<Point>& points, const std::vector<TLineAttr>& rules) {
    Generator g = kelvoran::DefaultGenerator();
    g.GenNo = static_cast<std::int32_t>(points.size()) - 1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        g.GenPoints[i] = kelvoran::PointE(points[i].first, points[i].second);
    }
    for (std::size_t k = 0; k < rules.size(); ++k) {
        g.LineAttr[k + 1] = rules[k];
    }
    kelvoran::NormalizeGenerator(g);
    for (std::int32_t i = 0; i <= g.GenNo; ++i) {
        g.GenPoints[i] = g.UnitPoints[i];
    }
    return g;
}

std::vector<TLineAttr> All(TLineAttr rule, int count) {
    return std::vector<TLineAttr>(count, rule);
}

bool WriteFile(const std::string& folder, const char* name, const Generator& g,
               const kelvoran::FigureSettings& figure = {}) {
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out << kelvoran::WriteDocument(g, figure);
    return static_cast<bool>(out);
}

// The generator on the starting figure of the given sides, its chord moved up by the polygon's
// apothem so that the regular polygon below it is centred on the origin's horizontal.
std::pair<Generator, kelvoran::FigureSettings> OnPolygon(Generator g, int sides,
                                                         long double apothem) {
    for (std::int32_t i = 0; i <= g.GenNo; ++i) {
        g.GenPoints[i].y += apothem;
    }
    kelvoran::FigureSettings figure;
    figure.initiatorSides = sides;
    return {g, figure};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_gallery FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const long double third = 1.0L / 3;
    const long double root3 = std::sqrt(3.0L);

    // Koch curve: the middle third replaced by two sides of an equilateral triangle.
    const Generator koch =
        Make({{0, 0}, {third, 0}, {0.5L, root3 / 6}, {2 * third, 0}, {1, 0}}, All(Forward, 4));

    // Heighway dragon: the right-angle fold whose second half is laid backwards, so that the
    // folds alternate sides along the curve.
    const Generator dragon = Make({{0, 0}, {0.5L, 0.5L}, {1, 0}}, {Forward, Backwards});

    // Levy C curve: the same fold with both halves as drawn.
    const Generator levy = Make({{0, 0}, {0.5L, 0.5L}, {1, 0}}, All(Forward, 2));

    // Peano curve: nine thirds, up and over, back through the middle, down and over.
    const Generator peano = Make({{0, 0},
                                  {third, 0},
                                  {third, third},
                                  {2 * third, third},
                                  {2 * third, 0},
                                  {third, 0},
                                  {third, -third},
                                  {2 * third, -third},
                                  {2 * third, 0},
                                  {1, 0}},
                                 All(Forward, 9));

    // Sierpinski arrowhead: half a hexagon whose outer segments are mirrored.
    const Generator arrowhead = Make({{0, 0}, {0.25L, root3 / 4}, {0.75L, root3 / 4}, {1, 0}},
                                     {Mirrored, Forward, Mirrored});

    // Cesaro curve: the Koch bend with 85-degree turns instead of 60.
    const long double turn = 85 * std::acos(-1.0L) / 180;
    const long double side = 1 / (2 + 2 * std::cos(turn));
    const Generator cesaro = Make(
        {{0, 0}, {side, 0}, {0.5L, side * std::sin(turn)}, {1 - side, 0}, {1, 0}}, All(Forward, 4));

    // Minkowski sausage: eight quarters, a square step up and a square step down.
    const Generator minkowski = Make({{0, 0},
                                      {0.25L, 0},
                                      {0.25L, 0.25L},
                                      {0.5L, 0.25L},
                                      {0.5L, 0},
                                      {0.5L, -0.25L},
                                      {0.75L, -0.25L},
                                      {0.75L, 0},
                                      {1, 0}},
                                     All(Forward, 8));

    // Gosper curve: seven unit steps on the triangular lattice; the steps the flowsnake draws
    // in reverse are laid backwards.
    const long double h = root3 / 2;
    const Generator gosper =
        Make({{0, 0},
              {1, 0},
              {1.5L, -h},
              {0.5L, -h},
              {0, 0},
              {-0.5L, -h},
              {-1, -2 * h},
              {-0.5L, -3 * h}},
             {Forward, Backwards, Backwards, Forward, Forward, Forward, Backwards});

    // Koch snowflake: the Koch curve on every side of a triangle, growing outward.
    const auto [snowflake, triangle] = OnPolygon(koch, 3, root3 / 6);

    // Twindragon: the dragon there and back along its chord.
    kelvoran::FigureSettings thereAndBack;
    thereAndBack.initiatorSides = 2;

    // Gosper island: each side of a hexagon replaced by three steps of a seventh's root in
    // length, up and down by the same angle, so that no step changes the enclosed area.
    const Generator islandSide =
        Make({{0, 0}, {2.5L / 7, root3 / 14}, {4.5L / 7, -root3 / 14}, {1, 0}}, All(Forward, 3));
    const auto [island, hexagon] = OnPolygon(islandSide, 6, root3 / 2);

    bool ok = true;
    ok = WriteFile(folder, "koch.kvr", koch) && ok;
    ok = WriteFile(folder, "dragon.kvr", dragon) && ok;
    ok = WriteFile(folder, "levy.kvr", levy) && ok;
    ok = WriteFile(folder, "peano.kvr", peano) && ok;
    ok = WriteFile(folder, "sierpinski-arrowhead.kvr", arrowhead) && ok;
    ok = WriteFile(folder, "cesaro.kvr", cesaro) && ok;
    ok = WriteFile(folder, "minkowski.kvr", minkowski) && ok;
    ok = WriteFile(folder, "gosper.kvr", gosper) && ok;
    ok = WriteFile(folder, "koch-snowflake.kvr", snowflake, triangle) && ok;
    ok = WriteFile(folder, "twindragon.kvr", dragon, thereAndBack) && ok;
    ok = WriteFile(folder, "gosper-island.kvr", island, hexagon) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_gallery: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
