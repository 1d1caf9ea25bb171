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

// Lattice walks: each step one of the unit vectors of the square lattice (0 east, 1 north,
// 2 west, 3 south) or of the triangular lattice (k: turned k times 60 degrees from east).
enum class Lattice { Square, Triangular };

std::vector<Point> Walk(Lattice lattice, const std::vector<int>& steps) {
    const long double h = std::sqrt(3.0L) / 2;
    const Point square[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const Point triangular[6] = {{1, 0}, {0.5L, h}, {-0.5L, h}, {-1, 0}, {-0.5L, -h}, {0.5L, -h}};
    std::vector<Point> points = {{0, 0}};
    for (const int k : steps) {
        const Point u = lattice == Lattice::Square ? square[k] : triangular[k];
        points.emplace_back(points.back().first + u.first, points.back().second + u.second);
    }
    return points;
}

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

// The Cesaro curve of the given apex angle in degrees: the middle of the chord raised into
// two sides of an isosceles triangle, all four sides of the same length.
Generator Cesaro(long double degrees) {
    const long double turn = degrees * std::acos(-1.0L) / 180;
    const long double side = 1 / (2 + 2 * std::cos(turn));
    return Make({{0, 0}, {side, 0}, {0.5L, side * std::sin(turn)}, {1 - side, 0}, {1, 0}},
                All(Forward, 4));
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

// The generator on a polygon of the given sides, outward or inward, moved so that the polygon
// is centred on the origin's horizontal as the snowflake is.
std::pair<Generator, kelvoran::FigureSettings> Centred(const Generator& g, int sides, bool inward,
                                                       long double apothem) {
    auto [moved, figure] = OnPolygon(g, sides, inward ? -apothem : apothem);
    figure.initiatorInward = inward;
    return {moved, figure};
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
    const Generator cesaro = Cesaro(85);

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

    // Gosper curve (the flowsnake): seven unit steps on the triangular lattice that visit
    // eight different points; the steps the flowsnake draws in reverse are laid backwards.
    const Generator gosper =
        Make(Walk(Lattice::Triangular, {0, 5, 3, 4, 0, 0, 1}),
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

    // Quadratic Koch curve of type 1: five thirds, a square bump on the middle third.
    const Generator quadratic1 = Make(Walk(Lattice::Square, {0, 1, 0, 3, 0}), All(Forward, 5));

    // Terdragon: three steps of a third's root in length, turning by 120 degrees, so that
    // three copies tile the plane around every lattice point.
    const Generator terdragon = Make(Walk(Lattice::Triangular, {0, 4, 0}), All(Forward, 3));

    // Plane-filling curves: the chord's square length equals the number of unit steps, so
    // the copies shrink by exactly the factor that makes them cover an area, and the rules are
    // those for which no lattice edge is ever drawn twice (checked to depth four by the test).
    const Generator square5 = Make(Walk(Lattice::Square, {1, 0, 3, 0, 1}), All(Forward, 5));
    const Generator square5Turned = Make(Walk(Lattice::Square, {0, 0, 0, 1, 2}),
                                         {Forward, Backwards, Forward, Forward, Forward});
    std::vector<TLineAttr> alternating;
    for (int k = 0; k < 10; ++k) {
        alternating.push_back(k % 2 == 0 ? Forward : Backwards);
    }
    const Generator square10 =
        Make(Walk(Lattice::Square, {0, 0, 0, 0, 0, 3, 2, 2, 1, 1}), alternating);
    const Generator square10Hook =
        Make(Walk(Lattice::Square, {0, 0, 1, 1, 2, 1, 0, 0, 3, 3}), alternating);
    const Generator square8 =
        Make(Walk(Lattice::Square, {0, 0, 3, 0, 1, 1, 2, 1}),
             {Forward, Backwards, Forward, Forward, Backwards, Forward, Backwards, Backwards});
    const Generator square8Alternate =
        Make(Walk(Lattice::Square, {0, 0, 3, 0, 1, 1, 2, 1}),
             {Forward, Backwards, Forward, Backwards, Forward, Backwards, Forward, Backwards});
    const Generator triangle7 =
        Make(Walk(Lattice::Triangular, {0, 0, 0, 4, 2, 2, 0}), All(Forward, 7));
    const std::vector<TLineAttr> triangle9Rules = {Forward, Forward,   Backwards, Forward, Forward,
                                                   Forward, Backwards, Backwards, Forward};
    const Generator triangle9 =
        Make(Walk(Lattice::Triangular, {0, 0, 1, 0, 0, 2, 3, 5, 4}), triangle9Rules);
    const Generator triangle9Mirror =
        Make(Walk(Lattice::Triangular, {0, 0, 1, 0, 0, 4, 5, 3, 2}), triangle9Rules);
    const Generator triangle4 =
        Make(Walk(Lattice::Triangular, {0, 1, 0, 4}), {Forward, Backwards, Forward, Forward});

    const auto [antisnowflake, triangleInward] = Centred(koch, 3, true, root3 / 6);
    const auto [quadratic1Island, square1] = Centred(quadratic1, 4, false, 0.5L);
    const auto [minkowskiIsland, square2] = Centred(minkowski, 4, false, 0.5L);
    const auto [tornSquare, squareInward] = Centred(cesaro, 4, true, 0.5L);
    const auto [fudgeflake, triangle3] = Centred(terdragon, 3, false, root3 / 6);
    const auto [levySquare, square4] = Centred(levy, 4, false, 0.5L);

    // The gallery in the order it is shown: file, group, name and a one-line note.
    struct Entry {
        const char* file;
        Generator generator;
        kelvoran::FigureSettings figure;
        const char* group;
        const char* name;
        const char* note;
    };
    const char* kochGroup = "コッホ曲線の仲間";
    const char* dragonGroup = "ドラゴン";
    const char* peanoGroup = "ペアノとゴスパー";
    const char* sierpinskiGroup = "シェルピンスキーとミンコフスキー";
    const char* planeGroup = "平面充填曲線";
    const std::vector<Entry> entries = {
        {"koch.kvr", koch, {}, kochGroup, "コッホ曲線", "中央の 1/3 を正三角形の 2 辺に置き換える"},
        {"koch-snowflake.kvr", snowflake, triangle, kochGroup, "コッホ雪片",
         "正三角形の各辺をコッホ曲線で置き換える"},
        {"koch-antisnowflake.kvr", antisnowflake, triangleInward, kochGroup, "反コッホ雪片",
         "正三角形の内側へ向けたコッホ曲線"},
        {"koch-quadratic-1.kvr",
         quadratic1,
         {},
         kochGroup,
         "二次コッホ曲線（1 型）",
         "中央の 1/3 を正方形の 3 辺に置き換える"},
        {"koch-quadratic-1-island.kvr", quadratic1Island, square1, kochGroup,
         "二次コッホ島（1 型）", "正方形の各辺を 1 型の二次コッホ曲線で置き換える"},
        {"cesaro-75.kvr",
         Cesaro(75),
         {},
         kochGroup,
         "チェザロ曲線（75°）",
         "コッホ曲線の頂角 60° を 75° に開く"},
        {"cesaro.kvr", cesaro, {}, kochGroup, "チェザロ曲線（85°）", "頂角 85° のコッホ型曲線"},
        {"cesaro-torn-square.kvr", tornSquare, squareInward, kochGroup, "チェザロの裂けた正方形",
         "正方形の内側へ向けた頂角 85° の曲線"},
        {"peano-cesaro.kvr",
         Cesaro(90),
         {},
         kochGroup,
         "ペアノ・チェザロ曲線",
         "頂角 90° で直角二等辺三角形を埋める"},
        {"dragon.kvr",
         dragon,
         {},
         dragonGroup,
         "ハイウェイのドラゴン",
         "紙を半分に折り続けて開いた形"},
        {"twindragon.kvr", dragon, thereAndBack, dragonGroup, "ツインドラゴン",
         "ドラゴン曲線を弦の上で往復させる"},
        {"terdragon.kvr",
         terdragon,
         {},
         dragonGroup,
         "テルドラゴン",
         "長さ 1/√3 の 3 本を 120° ずつ折る"},
        {"fudgeflake.kvr", fudgeflake, triangle3, dragonGroup, "ファッジフレーク",
         "正三角形の各辺をテルドラゴンで置き換える"},
        {"levy.kvr",
         levy,
         {},
         dragonGroup,
         "レヴィの C 曲線",
         "直角の折れ線を両方とも同じ向きに置く"},
        {"levy-square.kvr", levySquare, square4, dragonGroup, "レヴィの C 曲線の正方形",
         "正方形の各辺をレヴィの C 曲線で置き換える"},
        {"peano.kvr", peano, {}, peanoGroup, "ペアノ曲線", "1/3 の 9 本で正方形を埋める"},
        {"gosper.kvr",
         gosper,
         {},
         peanoGroup,
         "ゴスパー曲線（フロースネーク）",
         "三角格子の 7 歩で六角形状の領域を埋める"},
        {"gosper-island.kvr", island, hexagon, peanoGroup, "ゴスパー島",
         "正六角形の各辺を 3 本に置き換え，面積を保つ"},
        {"sierpinski-arrowhead.kvr",
         arrowhead,
         {},
         sierpinskiGroup,
         "シェルピンスキーの矢じり",
         "正六角形の半分を折り返してシェルピンスキーの三角形に近づく"},
        {"minkowski.kvr",
         minkowski,
         {},
         sierpinskiGroup,
         "ミンコフスキーのソーセージ",
         "二次コッホ曲線の 2 型：1/4 の 8 本で上下に段をつける"},
        {"minkowski-island.kvr", minkowskiIsland, square2, sierpinskiGroup, "二次コッホ島（2 型）",
         "正方形の各辺をミンコフスキーのソーセージで置き換える"},
        {"square-5.kvr",
         square5,
         {},
         planeGroup,
         "正方格子 5 歩の曲線",
         "5 歩の弦 (2,1)：同じ向きの写しで平面を埋める"},
        {"square-5-reversed.kvr",
         square5Turned,
         {},
         planeGroup,
         "正方格子 5 歩の曲線（逆順入り）",
         "2 本目だけ逆順の写しにした 5 歩の曲線"},
        {"square-10.kvr",
         square10,
         {},
         planeGroup,
         "正方格子 10 歩の曲線",
         "弦 (3,1)：正順と逆順を交互に置く"},
        {"square-10-hook.kvr",
         square10Hook,
         {},
         planeGroup,
         "正方格子 10 歩の鉤形曲線",
         "弦 (3,1) を鉤形の 10 歩でたどる"},
        {"square-8.kvr",
         square8,
         {},
         planeGroup,
         "正方格子 8 歩の曲線",
         "弦 (2,2) の 8 歩：2，5，7，8 本目を逆順に置く"},
        {"square-8-alternate.kvr",
         square8Alternate,
         {},
         planeGroup,
         "正方格子 8 歩の曲線（別の規則）",
         "同じ 8 歩に正順と逆順を交互に置く"},
        {"triangle-7.kvr",
         triangle7,
         {},
         planeGroup,
         "三角格子 7 歩の曲線",
         "ゴスパー曲線と同じ弦の長さ √7：すべて正順の写し"},
        {"triangle-9.kvr",
         triangle9,
         {},
         planeGroup,
         "三角格子 9 歩の曲線",
         "弦 3 の 9 歩：3 本の逆順の写しで平面を埋める"},
        {"triangle-9-folded.kvr",
         triangle9Mirror,
         {},
         planeGroup,
         "三角格子 9 歩の曲線（折り返し）",
         "後半の 4 歩を逆回りにたどる 9 歩の曲線"},
        {"triangle-4.kvr",
         triangle4,
         {},
         planeGroup,
         "三角格子 4 歩の曲線",
         "三角格子の 4 歩：2 本目を逆順にして平面を埋める"},
    };
    bool ok = true;
    std::string index = "# file\tgroup\tname\tnote (the gallery of examples, in its order)\n";
    for (const Entry& e : entries) {
        ok = WriteFile(folder, e.file, e.generator, e.figure) && ok;
        index += std::string(e.file) + "\t" + e.group + "\t" + e.name + "\t" + e.note + "\n";
    }
    std::ofstream indexFile(folder + "/gallery.txt", std::ios::binary | std::ios::trunc);
    indexFile << index;
    ok = static_cast<bool>(indexFile) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_gallery: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
