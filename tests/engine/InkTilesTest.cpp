#include "InkTiles.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvoran;

// Ink on 32-pixel tiles of a 100 x 70 image: a box is covered where four times the pen's radius
// times the ink of the tiles it touches reaches their area, tiles at the edges counting only what
// lies in the image; ink whose middle is off the image counts on the nearest tile.
TEST(InkTiles, ABoxIsCoveredWhereItsTilesHoldInkForTheirArea) {
    struct Ink {
        double x, y, length;
    };
    struct Case {
        const char* name;
        std::vector<Ink> ink;
        float left, top, right, bottom, radius;
        bool covered;
    };
    const Case cases[] = {
        {"empty", {}, 0, 0, 10, 10, 1, false},
        {"one tile, just enough", {{5, 5, 256}}, 0, 0, 10, 10, 1, true},
        {"one tile, just short", {{5, 5, 255}}, 0, 0, 10, 10, 1, false},
        {"a wider pen needs less", {{5, 5, 128}}, 0, 0, 10, 10, 2, true},
        {"ink in the next tile", {{40, 5, 5000}}, 0, 0, 10, 10, 1, false},
        {"box over two tiles", {{40, 5, 512}}, 20, 0, 40, 10, 1, true},
        {"box over two tiles, short", {{40, 5, 500}}, 20, 0, 40, 10, 1, false},
        // The last column holds 100 - 96 = 4 pixels, the last row 70 - 64 = 6.
        {"corner tile", {{98, 68, 6}}, 97, 65, 99, 69, 1, true},
        {"corner tile, short", {{98, 68, 5.9}}, 97, 65, 99, 69, 1, false},
        {"off the image", {{-50, 500, 48}}, 0, 64, 5, 69, 1, true},
        {"box off the image", {{98, 2, 32}}, 150, -20, 160, -10, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InkTiles tiles;
        tiles.reset(100, 70);
        for (const Ink& ink : c.ink) {
            tiles.add(ink.x, ink.y, ink.length);
        }
        EXPECT_EQ(tiles.covered(c.left, c.top, c.right, c.bottom, c.radius), c.covered);
    }
}

// A reset clears what the picture before left, and takes the new size.
TEST(InkTiles, ResetStartsAfresh) {
    InkTiles tiles;
    tiles.reset(64, 64);
    tiles.add(10, 10, 1e6);
    EXPECT_TRUE(tiles.covered(0, 0, 5, 5, 1));
    tiles.reset(200, 200);
    EXPECT_FALSE(tiles.covered(0, 0, 5, 5, 1));
    tiles.add(196, 196, 2 * 8 * 8); // the corner tile of 200 - 192 = 8 pixels a side
    EXPECT_TRUE(tiles.covered(195, 195, 199, 199, 0.5f));
}

// Tiles filled from parts of a curve apart and then added up hold what one pass over the whole
// curve gives, wherever the curve is cut: the covered test, at a radius just short of and just
// past the threshold for the ink laid, decides the same for every cut.
TEST(InkTiles, PartsAddUpToOnePassWhereverTheCurveIsCut) {
    std::vector<double> lengths;
    for (int i = 0; i < 3000; ++i) {
        lengths.push_back(0.1 + 1e-3 * (i % 7) + 1e-9 * i); // sums that depend on their order
    }
    InkTiles whole;
    whole.reset(100, 70);
    for (double length : lengths) {
        whole.add(5, 5, length);
    }
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{1499}, lengths.size()}) {
        SCOPED_TRACE(cut);
        InkTiles first;
        InkTiles second;
        InkTiles sum;
        for (InkTiles* t : {&first, &second, &sum}) {
            t->reset(100, 70);
        }
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            (i < cut ? first : second).add(5, 5, lengths[i]);
        }
        sum.addAll(second);
        sum.addAll(first);
        // About 310 pixels of ink on a tile of 32 x 32 pixels: covered from a radius of 0.826.
        int covered = 0;
        int steps = 0;
        for (float radius = 0.80f; radius < 0.85f; radius += 1e-5f, ++steps) {
            ASSERT_EQ(sum.covered(0, 0, 10, 10, radius), whole.covered(0, 0, 10, 10, radius));
            covered += whole.covered(0, 0, 10, 10, radius) ? 1 : 0;
        }
        // The sweep passes the threshold.
        EXPECT_GT(covered, 0);
        EXPECT_LT(covered, steps);
    }
}
