// Documents whose thin lines once held the renderer for a minute or more: each is painted at
// every pen width and written as a PNG, and the run ends with success. (How long it takes is
// measured by picture_bench and `kelvoran-render --time`, not here.)
#include "RenderRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace kelvoran::rendertest;

// zigzag.kvr: twenty segments between heights +1 and -1, every rule forwards-left; at depth 3
// its 8000 long lines cross each other all over the image.
TEST(ThinPenRender, CrowdedLongLinesPaintAtEveryWidth) {
    const std::string png = ::testing::TempDir() + "kelvoran_zigzag.png";
    for (int width = 0; width <= 10; ++width) {
        SCOPED_TRACE(width);
        std::remove(png.c_str());
        const RenderRun run = Render(Data("zigzag.kvr") + " --depth 3 --width " +
                                     std::to_string(width) + " --size 630x624 --png " + png);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string bytes = ReadFile(png);
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
    }
    // Three pixels wide and 1400 tall: narrower than the painter's groups of pixels.
    const RenderRun narrow =
        Render(Data("zigzag.kvr") + " --depth 3 --width 2 --size 3x1400 --png " + png);
    EXPECT_EQ(narrow.status, 0) << narrow.err;
}
