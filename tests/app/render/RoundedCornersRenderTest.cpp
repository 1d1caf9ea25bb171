// Rounded corners through the real kelvoran-render binary: curves in the SVG and the PDF, the
// picture rounded in the PNG and the EMF, the document and the code keeping the rounding, and
// sharp corners giving exactly the files of before.
#include "InflateText.h"
#include "RenderRunner.h"
#include "TestTempName.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace kelvoran::rendertest;

namespace {

std::string Temp(const std::string& name) {
    return TestTempName("kelvoran_round_", name);
}

// One step of a path: its command letter and its numbers.
struct PathStep {
    char command = 0;
    std::vector<double> numbers;
};

// The steps of a path's data: letters start steps, numbers are separated by commas or blanks.
std::vector<PathStep> ParsePathData(const std::string& d) {
    std::vector<PathStep> steps;
    std::size_t i = 0;
    while (i < d.size()) {
        const char c = d[i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            steps.push_back(PathStep{c, {}});
            ++i;
        } else if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else {
            char* end = nullptr;
            const double v = std::strtod(d.c_str() + i, &end);
            if (end == d.c_str() + i || steps.empty()) {
                ADD_FAILURE() << "unreadable path data at " << i << ": " << d;
                return steps;
            }
            steps.back().numbers.push_back(v);
            i = static_cast<std::size_t>(end - d.c_str());
        }
    }
    return steps;
}

// The data of the first stroked path of an SVG.
std::string StrokedPathData(const std::string& svg) {
    const std::size_t path = svg.find("<path stroke=");
    if (path == std::string::npos) {
        return {};
    }
    const std::size_t start = svg.find(" d=\"", path) + 4;
    return svg.substr(start, svg.find('"', start) - start);
}

// The PDF's one content stream, inflated.
std::string PdfContent(const std::string& pdf) {
    const std::size_t start = pdf.find("stream\n");
    const std::size_t end = pdf.find("\nendstream", start);
    if (start == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no content stream";
        return {};
    }
    return Inflate(pdf.substr(start + 7, end - start - 7));
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The tent (0,0) (1/2,1/2) (1,0) at depth 1 is the tent itself. In the default view of the
// 630 x 624 image one world unit is 315 pixels of 8000/630 units, 4000 units, and x = 0 lies at
// 2000. Its one corner, between two segments of length sqrt(2)/2, rounded at 0.25: the curve
// starts and ends a quarter of the way along them from the apex, 0.125 world units (500 units)
// across and down from it.
const char* const Tent = "tent-forwards.kvr --depth 1";

} // namespace

TEST(RoundedCornersRender, SvgDrawsAQuadraticCurveFromCutToCut) {
    const RenderRun r = Render(Data(Tent) + " --round 0.25 --svg -");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<PathStep> steps = ParsePathData(StrokedPathData(r.out));
    ASSERT_EQ(steps.size(), 4u) << r.out;
    EXPECT_EQ(steps[0].command, 'M');
    EXPECT_EQ(steps[1].command, 'L');
    EXPECT_EQ(steps[2].command, 'Q');
    EXPECT_EQ(steps[3].command, 'L');
    ASSERT_EQ(steps[0].numbers.size(), 2u);
    const double y0 = steps[0].numbers[1]; // the chord's height in the picture
    const std::vector<std::vector<double>> want = {
        {2000, y0}, {3500, y0 - 1500}, {4000, y0 - 2000, 4500, y0 - 1500}, {6000, y0}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(steps[i].numbers.size(), want[i].size()) << "step " << i;
        for (std::size_t k = 0; k < want[i].size(); ++k) {
            EXPECT_NEAR(steps[i].numbers[k], want[i][k], 1e-9) << "step " << i << " number " << k;
        }
    }
}

TEST(RoundedCornersRender, PdfDrawsTheSameCurveAsACubic) {
    const RenderRun r = Render(Data(Tent) + " --round 0.25 --pdf -");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string content = PdfContent(r.out);
    ASSERT_EQ(Count(content, " c\n"), 1) << content;
    // The quadratic from (3500, y1) through (4000, y1 - 500) to (4500, y1) as a cubic: its
    // inner points two thirds of the way from each end to the quadratic's control point.
    const std::size_t c = content.find(" c\n");
    const std::size_t lineStart = content.rfind('\n', c) + 1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    ASSERT_EQ(std::sscanf(content.c_str() + lineStart, "%lf %lf %lf %lf %lf %lf c", &x1, &y1, &x2,
                          &y2, &x3, &y3),
              6);
    const std::size_t lineBefore = content.rfind('\n', lineStart - 2) + 1;
    double fromX = 0, fromY = 0;
    ASSERT_EQ(std::sscanf(content.c_str() + lineBefore, "%lf %lf l", &fromX, &fromY), 2);
    EXPECT_NEAR(fromX, 3500, 1e-9);
    EXPECT_NEAR(x1, 3500 + 1000.0 / 3, 1e-9);
    EXPECT_NEAR(y1, fromY - 1000.0 / 3, 1e-9);
    EXPECT_NEAR(x2, 4500 - 1000.0 / 3, 1e-9);
    EXPECT_NEAR(y2, fromY - 1000.0 / 3, 1e-9);
    EXPECT_NEAR(x3, 4500, 1e-9);
    EXPECT_NEAR(y3, fromY, 1e-9);
}

TEST(RoundedCornersRender, EveryCornerOfADeeperCurveIsACurveInBothFiles) {
    const RenderRun svg = Render(Data("tent-forwards.kvr") + " --depth 4 --round 0.25 --svg -");
    const RenderRun pdf = Render(Data("tent-forwards.kvr") + " --depth 4 --round 0.25 --pdf -");
    ASSERT_EQ(svg.status, 0);
    ASSERT_EQ(pdf.status, 0);
    // The corners that turn, counted from the curve's own points: the straight ones stay as
    // they are.
    const RenderRun points = Render(Data("tent-forwards.kvr") + " --depth 4 --points -");
    std::vector<std::pair<long double, long double>> p;
    std::istringstream in(points.out);
    for (std::string line; std::getline(in, line);) {
        long double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%Lg %Lg", &x, &y), 2);
        p.emplace_back(x, y);
    }
    ASSERT_EQ(p.size(), 17u); // 16 segments
    int turning = 0;
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        const long double cross = (p[i].first - p[i - 1].first) * (p[i + 1].second - p[i].second) -
                                  (p[i].second - p[i - 1].second) * (p[i + 1].first - p[i].first);
        turning += cross != 0 ? 1 : 0;
    }
    EXPECT_GT(turning, 0);
    EXPECT_EQ(Count(StrokedPathData(svg.out), "Q"), turning);
    EXPECT_EQ(Count(PdfContent(pdf.out), " c\n"), turning);
}

TEST(RoundedCornersRender, ThePictureIsRoundedInThePngAndTheEmf) {
    const std::string sharpPng = Temp("sharp.png");
    const std::string roundPng = Temp("round.png");
    const std::string sharpEmf = Temp("sharp.emf");
    const std::string roundEmf = Temp("round.emf");
    ASSERT_EQ(Render(Data(Tent) + " --png " + sharpPng + " --emf " + sharpEmf).status, 0);
    ASSERT_EQ(Render(Data(Tent) + " --round 0.5 --png " + roundPng + " --emf " + roundEmf).status,
              0);
    const QImage sharp(QString::fromStdString(sharpPng));
    const QImage round(QString::fromStdString(roundPng));
    ASSERT_FALSE(sharp.isNull());
    ASSERT_FALSE(round.isNull());
    // Pixels: x = 157.5 + 315 x, y = 416 - 315 y. The apex (1/2, 1/2) lies at (315, 258.5); the
    // middle of the curve at 0.5, (entry + 2 apex + exit) / 4 = (1/2, 3/8), at (315, 297.9).
    auto darkest = [](const QImage& image, int x, int y) {
        int least = 255;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                least = std::min(least, qGreen(image.pixel(x + dx, y + dy)));
            }
        }
        return least;
    };
    // The line is A00000 (green 0) on FFD0B0 (green 208).
    EXPECT_LT(darkest(sharp, 315, 259), 100);
    EXPECT_GT(darkest(round, 315, 259), 200);
    EXPECT_GT(darkest(sharp, 315, 298), 200);
    EXPECT_LT(darkest(round, 315, 298), 100);
    // The EMF draws the picture's points: the curve's chords make it longer.
    EXPECT_GT(ReadFile(roundEmf).size(), ReadFile(sharpEmf).size());
}

TEST(RoundedCornersRender, SharpCornersGiveTheSameBytesAsBefore) {
    const std::vector<std::string> figures = {
        Data("tent-forwards.kvr") + " --depth 5",
        Data("zigzag.kvr") + " --depth 2 --initiator 4 --fill evenodd --pen-end 0000FF",
    };
    for (const std::string& figure : figures) {
        SCOPED_TRACE(figure);
        for (const char* format : {"svg", "pdf", "png", "emf"}) {
            const RenderRun plain = Render(figure + " --" + format + " -");
            const RenderRun zero = Render(figure + " --round 0 --" + format + " -");
            ASSERT_EQ(plain.status, 0) << plain.err;
            EXPECT_EQ(zero.status, 0);
            EXPECT_FALSE(plain.out.empty());
            EXPECT_TRUE(zero.out == plain.out) << format;
        }
        const std::string plainDoc = Temp("plain.kvr");
        const std::string zeroDoc = Temp("zero.kvr");
        ASSERT_EQ(Render(figure + " --save " + plainDoc).status, 0);
        ASSERT_EQ(Render(figure + " --round 0 --save " + zeroDoc).status, 0);
        EXPECT_EQ(ReadFile(zeroDoc), ReadFile(plainDoc));
        EXPECT_EQ(ReadFile(zeroDoc).find("round"), std::string::npos);
    }
    // A saved document opened and saved again with sharp corners is the same document.
    for (const char* name : {"tent-forwards.kvr", "tent-backwards.kvr", "zigzag.kvr"}) {
        const std::string first = Temp(std::string("saved-") + name);
        const std::string again = Temp(std::string("resaved-") + name);
        ASSERT_EQ(Render(Data(name) + " --save " + first).status, 0);
        ASSERT_EQ(Render(first + " --round 0 --save " + again).status, 0);
        EXPECT_EQ(ReadFile(again), ReadFile(first)) << name;
    }
}

TEST(RoundedCornersRender, TheDocumentAndTheCodeKeepTheRounding) {
    const std::string saved = Temp("rounded.kvr");
    std::remove(saved.c_str());
    ASSERT_EQ(Render(Data(Tent) + " --round 0.25 --save " + saved).status, 0);
    const std::string bytes = ReadFile(saved);
    const std::string plain = Temp("plain-tent.kvr");
    ASSERT_EQ(Render(Data(Tent) + " --save " + plain).status, 0);
    EXPECT_EQ(bytes, ReadFile(plain) + "[Kelvoran extensions]\r\nround=0.25\r\n");
    // Opened again, it draws its curves without the option; --round 0 makes it sharp again.
    const RenderRun fromDocument = Render(saved + " --depth 1 --svg -");
    const RenderRun fromOption = Render(Data(Tent) + " --round 0.25 --svg -");
    ASSERT_EQ(fromDocument.status, 0);
    EXPECT_EQ(fromDocument.out, fromOption.out);
    EXPECT_EQ(Render(saved + " --depth 1 --round 0 --svg -").out,
              Render(Data(Tent) + " --svg -").out);
    // The code carries it, and draws it.
    const RenderRun info = Render(saved + " --info");
    const std::size_t at = info.out.find("\"code\": \"");
    ASSERT_NE(at, std::string::npos) << info.out;
    const std::string code = info.out.substr(at + 9, info.out.find('"', at + 9) - at - 9);
    EXPECT_NE(code.find("r.0-2E25"), std::string::npos) << code;
    EXPECT_EQ(Render("--code '" + code + "' --depth 1 --svg -").out, fromOption.out);
}

TEST(RoundedCornersRender, ARoundingOutsideAHalfIsBadUsage) {
    for (const char* args :
         {"--round", "--round 0.6", "--round 1", "--round -0.1", "--round -0", "--round x",
          "--round 1e-1", "--round nan", "--round inf", "--round 0.25x"}) {
        const RenderRun r = Render(std::string(args) + " --svg -");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("--round"), std::string::npos) << args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << args;
    }
    const RenderRun help = Render("--help");
    EXPECT_NE(help.out.find("--round F"), std::string::npos);
}
