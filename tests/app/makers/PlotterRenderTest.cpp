// Plotter-ready drawings through the real kelvoran-render binary, checked against the plain SVG
// of the same curve: the edges are read back from both files and compared as sets.
#include "RenderRunner.h"
#include "TestTempName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace kelvoran::rendertest;

namespace {

using Point = std::pair<double, double>;
using Edge = std::pair<Point, Point>;
using Polyline = std::vector<Point>;

std::string Temp(const std::string& name) {
    return TestTempName("kelvoran_plotter_", name);
}

std::string Example(const std::string& name) {
    return std::string(EXAMPLES) + "/" + name;
}

// Every stroked path of an SVG as its points (the fill's path, stroke="none", is left out).
std::vector<Polyline> StrokedPaths(const std::string& svg) {
    std::vector<Polyline> paths;
    for (std::size_t at = svg.find("<path"); at != std::string::npos;
         at = svg.find("<path", at + 1)) {
        const std::string tag = svg.substr(at, svg.find("/>", at) - at);
        if (tag.find("stroke=\"none\"") != std::string::npos) {
            continue;
        }
        const std::size_t d = tag.find(" d=\"");
        Polyline line;
        const char* p = tag.c_str() + d + 4;
        while (*p != '"' && *p != '\0') {
            if (*p == 'M' || *p == ' ' || *p == '\n' || *p == ',' || *p == 'Z') {
                ++p;
                continue;
            }
            char* end = nullptr;
            const double x = std::strtod(p, &end);
            const double y = std::strtod(end + 1, &end); // past the comma
            line.emplace_back(x, y);
            p = end;
        }
        paths.push_back(line);
    }
    return paths;
}

Edge Undirected(Point a, Point b) {
    return a < b ? Edge{a, b} : Edge{b, a};
}

double Length(const Edge& e) {
    return std::hypot(e.second.first - e.first.first, e.second.second - e.first.second);
}

// How often each undirected edge is drawn.
std::map<Edge, int> EdgeCounts(const std::vector<Polyline>& paths) {
    std::map<Edge, int> counts;
    for (const Polyline& line : paths) {
        for (std::size_t k = 1; k < line.size(); ++k) {
            if (line[k] != line[k - 1]) {
                ++counts[Undirected(line[k - 1], line[k])];
            }
        }
    }
    return counts;
}

std::set<Edge> Keys(const std::map<Edge, int>& counts) {
    std::set<Edge> keys;
    for (const auto& [edge, n] : counts) {
        keys.insert(edge);
    }
    return keys;
}

// The fewest strokes of a graph: max(1, odd vertices / 2) for each connected part.
int FewestStrokes(const std::set<Edge>& edges) {
    std::map<Point, int> id;
    for (const Edge& e : edges) {
        id.emplace(e.first, static_cast<int>(id.size()));
        id.emplace(e.second, static_cast<int>(id.size()));
    }
    std::vector<int> parent(id.size()), degree(id.size(), 0);
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int v) {
        while (parent[v] != v) {
            v = parent[v];
        }
        return v;
    };
    for (const Edge& e : edges) {
        const int a = id[e.first], b = id[e.second];
        ++degree[a];
        ++degree[b];
        parent[find(a)] = find(b);
    }
    std::map<int, int> oddOfPart;
    for (int v = 0; v < static_cast<int>(id.size()); ++v) {
        oddOfPart[find(v)] += degree[v] % 2;
    }
    int strokes = 0;
    for (const auto& [part, odd] : oddOfPart) {
        strokes += std::max(1, odd / 2);
    }
    return strokes;
}

double InfoNumber(const std::string& json, const std::string& key) {
    std::smatch m;
    const std::regex pattern("\"" + key + "\": ([-0-9.e+]+)");
    EXPECT_TRUE(std::regex_search(json, m, pattern)) << key << " in " << json;
    return m.empty() ? NAN : std::stod(m[1]);
}

// The SVG's width in millimetres over its viewBox width.
double MmPerUnit(const std::string& svg) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(svg, m,
                                  std::regex("width=\"([0-9.]+)mm\".*viewBox=\"0 0 "
                                             "([0-9]+) ([0-9]+)\"")));
    return std::stod(m[1]) / std::stod(m[2]);
}

struct PlotterCase {
    std::string document;
    int depth;
    bool repeats; // whether the curve draws some edge twice
};

} // namespace

// On curves with and without repeated edges: the plotter SVG draws exactly the plain SVG's
// edges, each once, in the fewest strokes; --info's figures agree with what the files hold.
TEST(PlotterRender, DrawsThePlainEdgesOnceInTheFewestStrokes) {
    const std::vector<PlotterCase> cases = {
        {"twindragon.kvr", 10, false}, // the dragon and its twin share no edge
        {"levy.kvr", 12, true},
        {"gosper.kvr", 4, false}, // the flowsnake walks every lattice edge once
    };
    for (const PlotterCase& c : cases) {
        SCOPED_TRACE(c.document);
        const std::string plain = Temp("plain.svg"), plotter = Temp("plotter.svg");
        const std::string common = Example(c.document) + " --depth " + std::to_string(c.depth);
        ASSERT_EQ(Render(common + " --svg " + plain).status, 0);
        const RenderRun run = Render(common + " --plotter --info --svg " + plotter);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string plainSvg = ReadFile(plain), plotterSvg = ReadFile(plotter);

        const std::map<Edge, int> plainCounts = EdgeCounts(StrokedPaths(plainSvg));
        const std::vector<Polyline> strokes = StrokedPaths(plotterSvg);
        const std::map<Edge, int> plotterCounts = EdgeCounts(strokes);
        for (const auto& [edge, n] : plotterCounts) {
            ASSERT_EQ(n, 1) << "an edge drawn twice";
        }
        EXPECT_EQ(Keys(plotterCounts), Keys(plainCounts));

        double plainLength = 0, repeatedLength = 0;
        int repeated = 0;
        for (const auto& [edge, n] : plainCounts) {
            plainLength += n * Length(edge);
            repeatedLength += (n - 1) * Length(edge);
            repeated += n - 1;
        }
        EXPECT_EQ(repeated > 0, c.repeats);
        const double mm = MmPerUnit(plotterSvg);
        EXPECT_EQ(MmPerUnit(plainSvg), mm);
        EXPECT_NEAR(InfoNumber(run.out, "drawn_mm"), (plainLength - repeatedLength) * mm,
                    1e-9 * plainLength * mm);
        EXPECT_EQ(InfoNumber(run.out, "repeated_edges"), repeated);
        EXPECT_EQ(InfoNumber(run.out, "strokes"), FewestStrokes(Keys(plainCounts)));
        EXPECT_EQ(static_cast<int>(strokes.size()), FewestStrokes(Keys(plainCounts)));
        // Pen-up travel in the file's order, as the info reports it after ordering.
        double travel = 0;
        for (std::size_t k = 1; k < strokes.size(); ++k) {
            travel += Length(Edge{strokes[k - 1].back(), strokes[k].front()});
        }
        EXPECT_NEAR(InfoNumber(run.out, "travel_after_mm"), travel * mm, 1e-6);
        EXPECT_LE(InfoNumber(run.out, "travel_after_mm"),
                  InfoNumber(run.out, "travel_before_mm") / 2);
        // Nothing for a plotter to draw but the line: no background, no fill.
        EXPECT_EQ(plotterSvg.find("<rect"), std::string::npos);
        EXPECT_EQ(std::regex_search(plotterSvg, std::regex("fill=\"(?!none)")), false);
    }
}

TEST(PlotterRender, PensAreInkscapeLayersAlongTheCurve) {
    const std::string plain = Temp("pens-plain.svg"), plotter = Temp("pens.svg");
    const std::string common = Example("levy.kvr") + " --depth 10 --pen-end 0000FF";
    ASSERT_EQ(Render(common + " --svg " + plain).status, 0);
    const std::string hpgl = Temp("pens.hpgl");
    ASSERT_EQ(Render(common + " --plotter --pens 3 --svg " + plotter + " --hpgl " + hpgl).status,
              0);
    const std::string svg = ReadFile(plotter);
    // Three pens in HP-GL as well, each chosen once, in order.
    const std::string commands = ReadFile(hpgl);
    std::vector<std::string> pens;
    const std::regex pen("SP([0-9]+);");
    for (auto it = std::sregex_iterator(commands.begin(), commands.end(), pen);
         it != std::sregex_iterator(); ++it) {
        pens.push_back((*it)[1]);
    }
    EXPECT_EQ(pens, (std::vector<std::string>{"1", "2", "3", "0"}));
    std::vector<std::string> labels;
    const std::regex layer("<g inkscape:groupmode=\"layer\" inkscape:label=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), layer);
         it != std::sregex_iterator(); ++it) {
        labels.push_back((*it)[1]);
    }
    // The pen's colour at the middle of each third of the line, from A00000 to 0000FF.
    EXPECT_EQ(labels, (std::vector<std::string>{"1 #85002b", "2 #500080", "3 #1b00d5"}));
    EXPECT_NE(svg.find("xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\""),
              std::string::npos);
    EXPECT_EQ(Keys(EdgeCounts(StrokedPaths(svg))), Keys(EdgeCounts(StrokedPaths(ReadFile(plain)))));
}

// HP-GL: IN, a pen, then PU to each stroke's start and PD through its points, in whole plotter
// units (40 to the millimetre) measured from the bottom left; the strokes of the plotter SVG.
TEST(PlotterRender, HpglHoldsTheStrokesInPlotterUnits) {
    const std::string svgFile = Temp("hpgl.svg"), hpglFile = Temp("curve.hpgl");
    const RenderRun run = Render(Example("levy.kvr") + " --depth 8 --mm 100 --plotter --svg " +
                                 svgFile + " --hpgl " + hpglFile);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = ReadFile(svgFile), hpgl = ReadFile(hpglFile);
    ASSERT_EQ(hpgl.rfind("IN;\nSP1;\nPU", 0), 0u) << hpgl.substr(0, 40);
    EXPECT_EQ(hpgl.substr(hpgl.size() - 9), "PU;\nSP0;\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("viewBox=\"0 0 ([0-9]+) ([0-9]+)\"")));
    const double pictureHeight = std::stod(m[2]);
    const double unitsPerPicture = 100.0 * 40 / std::stod(m[1]);
    // The expected commands from the SVG's strokes.
    std::vector<std::vector<std::pair<long, long>>> expected;
    for (const Polyline& line : StrokedPaths(svg)) {
        expected.emplace_back();
        for (const Point& p : line) {
            const std::pair<long, long> q{
                std::lround(p.first * unitsPerPicture),
                std::lround((pictureHeight - p.second) * unitsPerPicture)};
            if (expected.back().empty() || expected.back().back() != q) {
                expected.back().push_back(q);
            }
        }
    }
    std::vector<std::vector<std::pair<long, long>>> found;
    const std::regex command("(PU|PD)([-0-9,]+);");
    for (auto it = std::sregex_iterator(hpgl.begin(), hpgl.end(), command);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[1] == "PU") {
            found.emplace_back();
        }
        const std::string numbers = (*it)[2];
        const char* p = numbers.c_str();
        while (*p != '\0') {
            char* end = nullptr;
            const long x = std::strtol(p, &end, 10);
            const long y = std::strtol(end + 1, &end, 10);
            EXPECT_GE(x, 0);
            EXPECT_LE(x, 4000);
            EXPECT_GE(y, 0);
            found.back().emplace_back(x, y);
            p = *end == ',' ? end + 1 : end;
        }
    }
    EXPECT_EQ(found, expected);
}

TEST(PlotterRender, BadUsageIsStatusTwo) {
    for (const char* args : {"--pens 2 --svg a.svg", "--plotter --pens 0 --svg a.svg",
                             "--plotter --pens 65 --svg a.svg", "--plotter --detail --svg a.svg",
                             "--hpgl", "--depths 1-3 --hpgl a.hpgl"}) {
        EXPECT_EQ(Render(args).status, 2) << args;
    }
}
