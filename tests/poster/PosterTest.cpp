// Posters against the single picture: kelvoran-render writes the same curve once as one page
// and once as 2 x 3 A4 sheets; pdftoppm rasterizes both at 127 dpi (5 pixels a millimetre, so
// that the margins and steps fall on whole pixels), and every pixel of the picture is found
// again on the sheet that holds it, outside the overlap it shares with the sheet before.
#include "PosterPdf.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelvoran {
namespace {

constexpr int PixelsPerMm = 5;
constexpr int Dpi = 127;

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

// A binary PPM as pdftoppm writes it: "P6", width, height, 255, then the pixels.
Raster ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Raster r;
    in >> magic >> r.width >> r.height >> maxValue;
    in.get();
    r.rgb.resize(std::size_t(r.width) * r.height * 3);
    in.read(reinterpret_cast<char*>(r.rgb.data()), static_cast<std::streamsize>(r.rgb.size()));
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(maxValue, 255);
    EXPECT_TRUE(in) << path;
    return r;
}

class PosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("kelvoran-poster-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    int Run(const std::string& command) { return std::system((command + " 2>&1").c_str()); }

    std::string Render(const std::string& options, const std::string& pdf) {
        const std::string path = (folder / pdf).string();
        EXPECT_EQ(Run(std::string(KELVORAN_RENDER) + " " + KELVORAN_EXAMPLES_DIR +
                      "/koch.kvr --depth 6 --width 6 " + options + " --pdf " + path),
                  0);
        return path;
    }

    std::vector<Raster> Rasterize(const std::string& pdf, const std::string& stem) {
        const std::string prefix = (folder / stem).string();
        EXPECT_EQ(
            Run(std::string(PDFTOPPM) + " -r " + std::to_string(Dpi) + " " + pdf + " " + prefix),
            0);
        std::vector<Raster> pages;
        for (int page = 1;; ++page) {
            std::string name = prefix + "-" + std::to_string(page) + ".ppm";
            if (!std::filesystem::exists(name)) {
                name = prefix + "-" + (page < 10 ? "0" : "") + std::to_string(page) + ".ppm";
            }
            if (!std::filesystem::exists(name)) {
                break;
            }
            pages.push_back(ReadPpm(name));
        }
        return pages;
    }

    std::filesystem::path folder;
};

TEST_F(PosterTest, SixA4SheetsJoinIntoTheWholePicture) {
    const std::vector<Raster> single = Rasterize(Render("--mm 360", "single.pdf"), "single");
    const std::vector<Raster> sheets =
        Rasterize(Render("--mm 360 --tiles 2x3 --paper A4 --overlap 10", "poster.pdf"), "poster");
    ASSERT_EQ(single.size(), 1u);
    ASSERT_EQ(sheets.size(), 6u);
    for (const Raster& sheet : sheets) {
        // A4 upright; pdftoppm rounds a page's size up to whole pixels
        EXPECT_NEAR(sheet.width, 210 * PixelsPerMm, 1);
        EXPECT_NEAR(sheet.height, 297 * PixelsPerMm, 1);
    }
    // A4 less two 10 mm margins is 190 x 277 mm; with 10 mm shared, a tile starts 180 mm
    // (900 pixels) right of the one before and 267 mm (1335 pixels) below.
    const int margin = 10 * PixelsPerMm;
    const int stepX = 180 * PixelsPerMm;
    const int stepY = 267 * PixelsPerMm;
    const Raster& whole = single[0];
    ASSERT_NEAR(whole.width, 360 * PixelsPerMm, 1);
    long long compared = 0;
    long long different = 0;
    long long inked = 0;
    for (int y = 0; y < whole.height - 1; ++y) {
        const int row = y / stepY;
        for (int x = 0; x < 360 * PixelsPerMm; ++x) {
            const int column = x / stepX;
            ASSERT_LT(column, 2);
            ASSERT_LT(row, 3);
            const Raster& sheet = sheets[row * 2 + column];
            const unsigned char* want = whole.at(x, y);
            const unsigned char* got =
                sheet.at(margin + x - column * stepX, margin + y - row * stepY);
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::abs(int(want[c]) - int(got[c])));
            }
            ++compared;
            different += worst > 48;
            inked += want[0] < 200 && want[1] < 100; // the dark red line
        }
    }
    EXPECT_GT(inked, compared / 200) << "the picture holds the curve";
    // a sheet one pixel off gives some 6000 (measured), antialiasing alone none
    EXPECT_LT(different, compared / 10000) << different << " of " << compared << " pixels differ";
    // Each sheet names itself: page/pages (row,column), pages row by row.
    const std::string text = (folder / "labels.txt").string();
    ASSERT_EQ(Run(std::string(PDFTOTEXT) + " " + (folder / "poster.pdf").string() + " " + text), 0);
    std::ifstream labels(text);
    const std::string words(std::istreambuf_iterator<char>(labels), {});
    for (const char* label :
         {"1/6 (1,1)", "2/6 (1,2)", "3/6 (2,1)", "4/6 (2,2)", "5/6 (3,1)", "6/6 (3,2)"}) {
        EXPECT_NE(words.find(label), std::string::npos) << label;
    }
    // The third row of sheets lies below the picture: only paper, marks and label.
    for (int sheetIndex : {4, 5}) {
        const Raster& sheet = sheets[sheetIndex];
        long long coloured = 0;
        for (int y = margin + 2; y < sheet.height - margin - 2; ++y) {
            for (int x = margin + 2; x < sheet.width - margin - 2; ++x) {
                const unsigned char* p = sheet.at(x, y);
                coloured += p[0] != 255 || p[1] != 255 || p[2] != 255;
            }
        }
        EXPECT_EQ(coloured, 0) << "sheet " << sheetIndex + 1;
    }
}

TEST(PosterLayout, RefusesAPictureLargerThanItsTiles) {
    PosterOptions options{2, 3, *PaperNamed("A4"), 10};
    std::string why;
    EXPECT_TRUE(LayOutPoster(options, {370, 811}, why));
    EXPECT_FALSE(LayOutPoster(options, {370.5, 100}, why));
    EXPECT_NE(why.find("larger than the 2 x 3 tiles"), std::string::npos) << why;
    EXPECT_FALSE(LayOutPoster(options, {100, 812}, why));
    options.overlapMm = 190;
    EXPECT_FALSE(LayOutPoster(options, {10, 10}, why));
    EXPECT_DOUBLE_EQ(LargestPosterWidthMm(PosterOptions{2, 3, *PaperNamed("A4"), 10}, 1.0), 370);
    EXPECT_FALSE(PaperNamed("A5"));
    EXPECT_DOUBLE_EQ(PaperNamed("Letter")->widthMm, 215.9);
}

} // namespace
} // namespace kelvoran
