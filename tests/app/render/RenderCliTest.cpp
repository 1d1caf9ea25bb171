// Runs the real kelvoran-render binary and checks what it prints and writes.
#include "TentCurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct RenderRun {
    int status = -1;
    std::string out;
};

RenderRun Render(const std::string& args) {
    RenderRun r;
    const std::string cmd = std::string(KELVORAN_RENDER) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        return r;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        r.out.append(buf, n);
    }
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string Data(const std::string& name) {
    return std::string(RENDER_TEST_DATA) + "/" + name;
}

std::vector<std::pair<long double, long double>> ParsePoints(const std::string& text) {
    std::vector<std::pair<long double, long double>> pts;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        long double x = 0, y = 0;
        EXPECT_EQ(std::sscanf(line.c_str(), "%Lg %Lg", &x, &y), 2) << line;
        pts.emplace_back(x, y);
    }
    return pts;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(RenderCli, DepthThreePointsOfTheTentGenerators) {
    for (const kelvoran::testdata::TentCurve& c : kelvoran::testdata::TentCurves()) {
        const std::string file = std::string("tent-") + c.name + ".kvr";
        SCOPED_TRACE(file);
        const RenderRun r = Render(Data(file) + " --depth 3 --points -");
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(ParsePoints(r.out), c.depth3);
    }
}

TEST(RenderCli, SavesTheDefaultGeneratorAsTheKnownBytes) {
    const std::string path = ::testing::TempDir() + "kelvoran_default.kvr";
    std::remove(path.c_str());
    ASSERT_EQ(Render("--save " + path).status, 0);
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes.size(), 261u);
    EXPECT_EQ(bytes, "Kelvoran\r\nFirstPoint , LastPoint\r\n"
                     " 0.00000000000000E+0000  0.00000000000000E+0000  1.00000000000000E+0000 "
                     " 0.00000000000000E+0000\r\nCount of Data\r\n1\r\nData\r\n"
                     " 0.00000000000000E+0000  0.00000000000000E+0000 1 1\r\n"
                     " 1.00000000000000E+0000  0.00000000000000E+0000 1 1\r\n");
}

TEST(RenderCli, InfoDescribesCountsAndBox) {
    const RenderRun r = Render(Data("tent-forwards.kvr") + " --depth 2 --info");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"GenNo\": 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"counts\": [2, 4, 8, 16,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"enabled\": [true, true,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"lastPOintNo\": 4"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"Perror\": false"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"box\": [0, 0, 1, 0.5]"), std::string::npos) << r.out;
}

TEST(RenderCli, ExitStatuses) {
    EXPECT_EQ(Render("--help").status, 0);
    EXPECT_EQ(Render("--depth 99").status, 2);
    EXPECT_EQ(Render("--bg nothex").status, 2);
    EXPECT_EQ(Render(Data("bad-header.kvr")).status, 3);
    EXPECT_EQ(Render(Data("no-such-file.kvr")).status, 3);
    EXPECT_EQ(Render(std::string(RENDER_TEST_DATA)).status, 3); // a folder
}

TEST(RenderCli, DepthBeyondCapacityKeepsTheFirstPoints) {
    // Written by hand: 20 segments, every rule (+1, +1), so depth 16 has 20^16 segments.
    const std::string path = ::testing::TempDir() + "kelvoran_twenty.kvr";
    {
        std::ofstream f(path, std::ios::binary);
        f << "Kelvoran\nFirstPoint , LastPoint\n0 0 1 0\nCount of Data\n20\nData\n";
        for (int i = 0; i <= 20; ++i) {
            f << i / 20.0 << " " << (i % 2 ? 0.1 : 0.0) << " 1 1\n";
        }
    }
    const RenderRun r = Render(path + " --depth 16 --info");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"lastPOintNo\": 200000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"Perror\": true"), std::string::npos) << r.out;
}

TEST(RenderCli, AnOutputThatCannotBeWrittenIsReported) {
    // A file cannot be created inside something that is not a folder.
    const std::string notAFolder = Data("tent-forwards.kvr");
    EXPECT_EQ(Render("--save " + notAFolder + "/x.kvr").status, 1);
    EXPECT_EQ(Render("--points " + notAFolder + "/x.txt").status, 1);
    EXPECT_EQ(Render("--png " + notAFolder + "/x.png").status, 1);
}

// --detail draws the curve expanded for the view, far more points than depth 1 gives; at the
// largest magnification it still writes its picture. --centre and --magnify alone move the view
// of the fixed-depth curve.
TEST(RenderCli, DetailAndTheView) {
    const std::string dir = testing::TempDir();
    const std::string doc = Data("tent-forwards.kvr");
    auto svg = [&](const std::string& name, const std::string& args) {
        const std::string path = dir + "/" + name;
        EXPECT_EQ(Render(doc + " --depth 1 --size 300x200 --svg " + path + " " + args).status, 0)
            << args;
        return ReadFile(path);
    };
    auto points = [](const std::string& text) { return std::count(text.begin(), text.end(), ','); };
    const std::string plain = svg("plain.svg", "");
    const std::string detail = svg("detail.svg", "--detail");
    EXPECT_GT(points(detail), 100 * points(plain));
    const std::string moved = svg("moved.svg", "--centre 0.25,0.1 --magnify 4");
    EXPECT_NE(moved, plain);
    EXPECT_EQ(points(moved), points(plain));
    const std::string deep = svg("deep.svg", "--centre 0.25,0.1 --magnify 1e15 --detail");
    EXPECT_FALSE(deep.empty());
}
