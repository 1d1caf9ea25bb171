// Animations through the real kelvoran-render binary, read back with ImageMagick and ffprobe.
#include "RenderRunner.h"
#include "TestTempName.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace kelvoran::rendertest;

namespace {

std::string Temp(const std::string& name) {
    return TestTempName("kelvoran_animation_", name);
}

std::string Koch() {
    return std::string(EXAMPLES) + "/koch.kvr";
}

int CountLines(const std::string& text) {
    int n = 0;
    for (char c : text) {
        n += c == '\n';
    }
    return n;
}

// The frames of an animation as whole pictures (each frame laid over the ones before).
std::vector<QImage> Frames(const std::string& animation) {
    const std::string pattern = Temp("frame-%03d.png");
    RunShell("rm -f " + Temp("frame-") + "*.png");
    EXPECT_EQ(RunShell("convert " + animation + " -coalesce PNG24:" + pattern).status, 0);
    std::vector<QImage> frames;
    for (int k = 0;; ++k) {
        char name[512];
        std::snprintf(name, sizeof name, pattern.c_str(), k);
        QImage image(QString::fromStdString(name));
        if (image.isNull()) {
            break;
        }
        frames.push_back(image.convertToFormat(QImage::Format_RGB32));
    }
    return frames;
}

QImage Png(const std::string& args) {
    const std::string file = Temp("still.png");
    EXPECT_EQ(Render(args + " --png " + file).status, 0) << args;
    return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

// The largest difference of one colour channel between two pictures of the same size.
int LargestDifference(const QImage& a, const QImage& b) {
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size()) {
        return 256;
    }
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The box of the pixels that are not the background.
QRect InkBox(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

} // namespace

// --depths 1-5 has four steps: 4 x --frames + 1 frames, in every kind of file.
TEST(AnimationRender, FilesHoldTheAskedFrameCount) {
    const int perStep = 5, expected = 4 * perStep + 1;
    for (const char* kind : {"gif", "webp", "mp4", "webm"}) {
        SCOPED_TRACE(kind);
        const std::string file = Temp(std::string("koch.") + kind);
        std::remove(file.c_str());
        const RenderRun run =
            Render(Koch() + " --size 201x161 --depths 1-5 --frames " + std::to_string(perStep) +
                   " --fps 10 --loop --animate " + file);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string kindText(kind);
        if (kindText == "gif" || kindText == "webp") {
            const RenderRun identify = RunShell("identify " + file);
            ASSERT_EQ(identify.status, 0) << identify.err;
            EXPECT_EQ(CountLines(identify.out), expected) << identify.out;
        } else {
            const RenderRun probe =
                RunShell("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                         "stream=nb_read_frames,codec_name,width,height -of csv=p=0 " +
                         file);
            ASSERT_EQ(probe.status, 0) << probe.err;
            // The odd size gets one more column and row for the 4:2:0 video.
            EXPECT_EQ(probe.out, (kindText == "mp4" ? "h264,202,162," : "vp9,202,162,") +
                                     std::to_string(expected) + "\n");
        }
    }
}

// The frame that starts each step is the PNG of its depth, pixel for pixel in the lossless
// WebP and within the palette's steps in the GIF; the frames between differ from both depths
// and stay within the ink of the two.
TEST(AnimationRender, StepsStartAtTheirDepthsAndGrowBetween) {
    const std::string webp = Temp("steps.webp"), gif = Temp("steps.gif");
    const std::string common = Koch() + " --size 240x200 --depths 2-4 --frames 4 --animate ";
    ASSERT_EQ(Render(common + webp).status, 0);
    ASSERT_EQ(Render(common + gif + " --pen-end 0000FF").status, 0);
    const std::vector<QImage> frames = Frames(webp);
    ASSERT_EQ(frames.size(), 9u);
    const QImage depth2 = Png(Koch() + " --size 240x200 --depth 2");
    const QImage depth3 = Png(Koch() + " --size 240x200 --depth 3");
    const QImage depth4 = Png(Koch() + " --size 240x200 --depth 4");
    EXPECT_EQ(LargestDifference(frames[0], depth2), 0);
    EXPECT_EQ(LargestDifference(frames[4], depth3), 0);
    EXPECT_EQ(LargestDifference(frames[8], depth4), 0);
    for (int k : {1, 2, 3}) {
        EXPECT_GT(LargestDifference(frames[k], depth2), 0) << k;
        EXPECT_GT(LargestDifference(frames[k], depth3), 0) << k;
        EXPECT_TRUE((InkBox(depth2) | InkBox(depth3)).contains(InkBox(frames[k]))) << k;
    }
    const std::vector<QImage> gifFrames = Frames(gif);
    ASSERT_EQ(gifFrames.size(), 9u);
    const QImage gradient3 = Png(Koch() + " --size 240x200 --depth 3 --pen-end 0000FF");
    // 16 colours along the line and 16 steps of coverage: an eighth of the range at most.
    EXPECT_LE(LargestDifference(gifFrames[4], gradient3), 32);
}

// A morph's first and last frames are the two documents' pictures.
TEST(AnimationRender, MorphRunsFromOneDocumentToTheOther) {
    const std::string other = Temp("koch-tall.kvr");
    {
        std::string text = ReadFile(Koch());
        const std::string apex = " 2.88675134594813E-0001";
        text.replace(text.find(apex), apex.size(), " 4.50000000000000E-0001");
        std::ofstream(other, std::ios::binary) << text;
    }
    const std::string webp = Temp("morph.webp");
    const RenderRun run = Render(Koch() + " --size 200x180 --depth 3 --frames 6 --morph " + other +
                                 " --animate " + webp);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<QImage> frames = Frames(webp);
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(LargestDifference(frames.front(), Png(Koch() + " --size 200x180 --depth 3")), 0);
    EXPECT_EQ(LargestDifference(frames.back(), Png(other + " --size 200x180 --depth 3")), 0);
    EXPECT_GT(LargestDifference(frames[3], frames.front()), 0);
    EXPECT_GT(LargestDifference(frames[3], frames.back()), 0);
}

// Refusals name their reason and leave no file; a file that was there stays as it was.
TEST(AnimationRender, RefusalsLeaveNoFile) {
    const std::string file = Temp("refused.gif");
    std::ofstream(file) << "before";
    const RenderRun morph = Render(Koch() + " --depth 3 --morph " + std::string(EXAMPLES) +
                                   "/dragon.kvr --animate " + file);
    EXPECT_EQ(morph.status, 2);
    EXPECT_NE(morph.err.find("4 and 2 segments"), std::string::npos) << morph.err;
    EXPECT_EQ(ReadFile(file), "before");
    const std::string missing = Temp("no-such-folder/koch.gif");
    EXPECT_EQ(Render(Koch() + " --depths 1-2 --frames 2 --animate " + missing).status, 1);
    EXPECT_EQ(RunShell("test -e " + missing).status, 1);
    for (const char* args :
         {"--depths 1-3 --animate a.avi", "--depths 2-2 --animate a.gif", "--animate a.gif",
          "--depths 1-3 --frames 0 --animate a.gif", "--depths 1-3 --fps 0 --animate a.gif",
          "--depths 1-3 --animate a.gif --png b%d.png", "--loop", "--frames 3",
          "--depth 2 --morph b.kvr --animate a.gif"}) {
        EXPECT_EQ(Render(args).status, 2) << args;
    }
}
