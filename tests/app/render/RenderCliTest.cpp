// Runs the real kelvoran-render binary and checks what it prints and writes.
#include "TentCurves.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

TEST(RenderCli, InfoGivesTheSimilarityDimension) {
    // Two copies scaled by 1/sqrt(2): dimension 2.
    const RenderRun tent = Render(Data("tent-forwards.kvr") + " --depth 2 --info");
    ASSERT_EQ(tent.status, 0);
    const std::size_t at = tent.out.find("\"dimension\": ");
    ASSERT_NE(at, std::string::npos) << tent.out;
    EXPECT_NEAR(std::strtod(tent.out.c_str() + at + 13, nullptr), 2.0, 1e-15) << tent.out;
    // The default unit segment is replaced by a copy as long as itself: no finite value.
    const RenderRun unit = Render("--depth 1 --info");
    ASSERT_EQ(unit.status, 0);
    EXPECT_NE(unit.out.find("\"dimension\": null}"), std::string::npos) << unit.out;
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

// The vector files: the SVG and PDF as wide as --mm says (or the image at 96 dpi), the EMF's
// frame the image at 96 dpi; a gradient in the SVG from the pen colour to the end colour.
TEST(RenderCli, VectorFilesHaveTheirPhysicalSizeAndTheGradient) {
    const std::string dir = ::testing::TempDir();
    const std::string svg = dir + "kelvoran_mm.svg";
    const std::string pdf = dir + "kelvoran_mm.pdf";
    const std::string emf = dir + "kelvoran_mm.emf";
    ASSERT_EQ(Render(Data("tent-forwards.kvr") + " --depth 6 --size 800x600 --mm 254 --svg " + svg +
                     " --pdf " + pdf + " --emf " + emf + " --pen-end 0000FF")
                  .status,
              0);
    const std::string s = ReadFile(svg);
    // 254 mm wide; 6000 of 8000 units high: 190.5 mm.
    EXPECT_NE(s.find("width=\"254mm\" height=\"190.5mm\" viewBox=\"0 0 8000 6000\""),
              std::string::npos);
    EXPECT_NE(s.find("<path stroke=\"#a00000\""), std::string::npos);
    EXPECT_NE(s.find("<path stroke=\"#0000ff\""), std::string::npos);
    // 254 mm are 720 points.
    EXPECT_NE(ReadFile(pdf).find("/MediaBox [0 0 720 540]"), std::string::npos);
    // The EMF's frame: 800 pixels at 96 dpi, 21166.67 hundredths of a millimetre, by 15875.
    const std::string e = ReadFile(emf);
    ASSERT_GE(e.size(), 40u);
    auto i32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(
            static_cast<std::uint8_t>(e[at]) | static_cast<std::uint8_t>(e[at + 1]) << 8 |
            static_cast<std::uint8_t>(e[at + 2]) << 16 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(e[at + 3])) << 24);
    };
    EXPECT_EQ(i32(32), 21167);
    EXPECT_EQ(i32(36), 15875);

    // Without --mm the SVG is the image at 96 dpi: 800 pixels are 211.666... mm.
    ASSERT_EQ(Render(Data("tent-forwards.kvr") + " --depth 2 --size 800x600 --svg " + svg).status,
              0);
    EXPECT_NE(ReadFile(svg).find("width=\"211.66666666666666mm\" height=\"158.75mm\""),
              std::string::npos)
        << ReadFile(svg).substr(0, 300);
    EXPECT_EQ(Render("--mm 0 --svg " + svg).status, 2);
    EXPECT_EQ(Render("--fill both --svg " + svg).status, 2);
}
