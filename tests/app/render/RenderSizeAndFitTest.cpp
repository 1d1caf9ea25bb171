#include "RenderRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

using namespace kelvoran::rendertest;

namespace {

// The x coordinates of every point of the SVG's paths.
std::vector<double> PathXs(const std::string& svg) {
    std::vector<double> xs;
    const std::regex path(R"re(<path[^>]* d="([^"]*)")re");
    const std::regex point(R"re(([-0-9.e]+),([-0-9.e]+))re");
    for (auto p = std::sregex_iterator(svg.begin(), svg.end(), path); p != std::sregex_iterator();
         ++p) {
        const std::string d = (*p)[1];
        for (auto q = std::sregex_iterator(d.begin(), d.end(), point); q != std::sregex_iterator();
             ++q) {
            xs.push_back(std::strtod((*q)[1].str().c_str(), nullptr));
        }
    }
    return xs;
}

} // namespace

// koch-far-away.kvr: the Koch generator on the chord (200000, -300000)-(200001, -300000), so
// that the whole curve lies right of +100000 and below -100000, where the buffer's box starts.
// Fitted, its 0.95 of the picture's 8000 units across are centred: from 200 to 7800.
TEST(RenderSizeAndFit, FitTakesTheCurvesOwnExtentBeyondTheBoxStart) {
    for (const char* size : {"630x624", "300x200"}) {
        SCOPED_TRACE(size);
        const RenderRun r =
            Render(Data("koch-far-away.kvr") + " --depth 3 --fit --size " + size + " --svg -");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<double> xs = PathXs(r.out);
        ASSERT_EQ(xs.size(), 65u) << r.out;
        EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), 200, 1e-6);
        EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 7800, 1e-6);
    }
    // --info reports the buffer's box as it is: its lower x and upper y still at the start.
    const RenderRun info = Render(Data("koch-far-away.kvr") + " --depth 3 --info");
    ASSERT_EQ(info.status, 0);
    EXPECT_NE(info.out.find("\"box\": [100000, -300000, 200001, -100000]"), std::string::npos)
        << info.out;
}

// The vector files at the largest size paint no image: under a limit of 1 GB of address space
// (the image alone would take 3.4 GiB) SVG, PDF and EMF are written whole, and the stages
// timed have no painting.
TEST(RenderSizeAndFit, VectorFilesAloneNeedNoImage) {
    const std::string dir = testing::TempDir();
    const std::string svg = dir + "/large.svg", pdf = dir + "/large.pdf", emf = dir + "/large.emf";
    const RenderRun r = RunShell(
        "ulimit -v 1000000; " + std::string(KELVORAN_RENDER) + " " + Data("tent-forwards.kvr") +
        " --depth 10 --size 30000x30000 --time --svg " + svg + " --pdf " + pdf + " --emf " + emf);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("paint:"), std::string::npos) << r.err;
    EXPECT_NE(ReadFile(svg).find("</svg>"), std::string::npos);
    EXPECT_NE(ReadFile(pdf).find("%%EOF"), std::string::npos);
    EXPECT_GT(ReadFile(emf).size(), 1000u);
    // A PNG does paint.
    const RenderRun png = Render("--depth 2 --size 40x30 --time --png " + dir + "/small.png");
    ASSERT_EQ(png.status, 0) << png.err;
    EXPECT_NE(png.err.find("paint:"), std::string::npos) << png.err;
}

// An image the memory cannot hold is an output that cannot be written: exit 1 with the reason,
// never an abort, and the other outputs are still written. Both ways in: the image itself
// refused, and an allocation that fails while it is painted.
TEST(RenderSizeAndFit, TooLittleMemoryForTheImageExitsOneWithTheReason) {
    const std::string dir = testing::TempDir();
    struct Case {
        const char* size;
        const char* limitKb;
    };
    for (const Case c : {Case{"30000x30000", "1500000"}, Case{"22000x22000", "2150000"}}) {
        SCOPED_TRACE(c.size);
        const std::string svg = dir + "/beside.svg";
        std::remove(svg.c_str());
        const RenderRun r =
            RunShell(std::string("ulimit -v ") + c.limitKb + "; " + KELVORAN_RENDER + " " +
                     Data("tent-forwards.kvr") + " --depth 12 --width 1" + " --size " + c.size +
                     " --png " + dir + "/huge.png --svg " + svg);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("not enough memory"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
    }
}

TEST(RenderSizeAndFit, HelpSaysWhichSizesAreAllowed) {
    const RenderRun r = Render("--help");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("1..30000 pixels each way"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("only a PNG paints the image"), std::string::npos) << r.out;
    EXPECT_EQ(Render("--size 30001x10 --svg -").status, 2);
    EXPECT_EQ(Render("--size 0x10 --svg -").status, 2);
}
