// The render job as the window runs it: from a document held in memory, watched by a monitor
// that sees every step and can cancel, and with the background left out.
#include "RenderJob.h"
#include "RenderFolder.h"
#include "RenderMonitor.h"
#include "RenderOptions.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>

using namespace kelvoran;
using Folder = kelvoran::rendertest::RenderFolder;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

RenderOptions Options(std::vector<std::string> args) {
    const ParseOutcome parsed = ParseRenderOptions(args);
    EXPECT_EQ(parsed.error, "");
    return parsed.options;
}

int RunJob(const RenderOptions& o, RenderMonitor* monitor = nullptr) {
    std::FILE* err = std::tmpfile();
    const int status = RunRender(o, stdout, err, monitor);
    std::rewind(err);
    char line[512];
    while (std::fgets(line, sizeof line, err) != nullptr) {
        ADD_FAILURE() << line;
    }
    std::fclose(err);
    return status;
}

const std::string Dragon = EXAMPLES "/dragon.kvr";

} // namespace

// The same document from its file and from memory gives the same files, byte for byte.
TEST(RenderJob, ADocumentInMemoryDrawsAsItsFile) {
    Folder folder;
    const std::vector<std::string> outputs{
        "--depth", "9", "--size", "300x200", "--png", folder / "a.png", "--svg", folder / "a.svg"};
    std::vector<std::string> fromFile{Dragon};
    fromFile.insert(fromFile.end(), outputs.begin(), outputs.end());
    ASSERT_EQ(RunJob(Options(fromFile)), RenderOk);
    const std::string png = ReadAll(folder / "a.png"), svg = ReadAll(folder / "a.svg");
    RenderOptions inMemory = Options(outputs);
    inMemory.documentText = ReadAll(Dragon);
    ASSERT_EQ(RunJob(inMemory), RenderOk);
    EXPECT_FALSE(png.empty());
    EXPECT_EQ(ReadAll(folder / "a.png"), png);
    EXPECT_EQ(ReadAll(folder / "a.svg"), svg);
}

TEST(RenderJob, ARefusedDocumentInMemoryWritesNothing) {
    Folder folder;
    RenderOptions o = Options({"--depth", "2", "--png", folder / "a.png"});
    o.documentText = "not a document";
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(RunRender(o, stdout, err), RenderRefused);
    std::fclose(err);
    EXPECT_TRUE(folder.Entries().empty());
}

// Every step is reported, in order and of one total, for each kind of long job.
TEST(RenderJob, AMonitorSeesEveryStep) {
    Folder folder;
    struct Case {
        std::vector<std::string> args;
        int steps;
    };
    const std::vector<Case> cases{
        {{Dragon, "--depths", "2-6", "--png", folder / "d%d.png"}, 5},
        {{Dragon, "--depths", "3-4", "--pdf", folder / "pages.pdf"}, 2},
        {{Dragon, "--depth", "5", "--svg", folder / "one.svg"}, 1},
        {{Dragon, "--depth", "8", "--mm", "300", "--tiles", "2x2", "--pdf", folder / "poster.pdf"},
         1},
        {{EXAMPLES "/koch.kvr", "--depths", "1-3", "--frames", "4", "--size", "80x60", "--animate",
          folder / "grow.gif"},
         2 * 4 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        RenderMonitor monitor;
        std::vector<std::pair<int, int>> seen;
        monitor.progress = [&](int done, int total) { seen.emplace_back(done, total); };
        ASSERT_EQ(RunJob(Options(c.args), &monitor), RenderOk);
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.steps));
        for (int i = 0; i < c.steps; ++i) {
            EXPECT_EQ(seen[i], std::make_pair(i + 1, c.steps));
        }
    }
    EXPECT_EQ(folder.Entries(),
              (std::set<std::string>{"d2.png", "d3.png", "d4.png", "d5.png", "d6.png", "grow.gif",
                                     "one.svg", "pages.pdf", "poster.pdf"}));
}

// A job cancelled halfway leaves no file of its own behind, and a file it would have replaced
// keeps its old contents.
TEST(RenderJob, ACancelledJobLeavesNothingBehind) {
    Folder folder;
    struct Case {
        std::vector<std::string> args;
        std::string kept; // a file of that name before the job
    };
    const std::vector<Case> cases{
        {{Dragon, "--depths", "1-6", "--png", folder / "frame-%02d.png"}, "frame-01.png"},
        {{Dragon, "--depths", "1-6", "--pdf", folder / "pages.pdf"}, "pages.pdf"},
        {{EXAMPLES "/koch.kvr", "--depths", "1-4", "--frames", "5", "--size", "64x64", "--animate",
          folder / "grow.webp"},
         "grow.webp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        std::ofstream(folder / c.kept, std::ios::binary) << "old contents";
        RenderMonitor monitor;
        int steps = 0;
        monitor.progress = [&](int done, int) {
            steps = done;
            if (done == 2) {
                monitor.cancelRequested = true;
            }
        };
        EXPECT_EQ(RunJob(Options(c.args), &monitor), RenderCancelled);
        EXPECT_EQ(steps, 2) << "the job stops at the step after the cancel";
        EXPECT_EQ(folder.Entries(), std::set<std::string>{c.kept});
        EXPECT_EQ(ReadAll(folder / c.kept), "old contents");
        std::filesystem::remove(folder / c.kept);
    }
}

// Without the background, the PNG has the picture's pixels where the line covers them fully
// and nothing where only the background was; the SVG has no background rectangle.
TEST(RenderJob, TransparentLeavesOutTheBackground) {
    Folder folder;
    ASSERT_TRUE(Options({"--transparent"}).transparent);
    ASSERT_EQ(RunJob(Options({Dragon, "--depth", "8", "--png", folder / "opaque.png"})), RenderOk);
    ASSERT_EQ(RunJob(Options({Dragon, "--depth", "8", "--transparent", "--png",
                              folder / "clear.png", "--svg", folder / "clear.svg"})),
              RenderOk);
    const QImage opaque(QString::fromStdString(folder / "opaque.png"));
    const QImage clear =
        QImage(QString::fromStdString(folder / "clear.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(opaque.hasAlphaChannel());
    ASSERT_TRUE(clear.hasAlphaChannel());
    ASSERT_EQ(opaque.size(), clear.size());
    const QRgb background = opaque.pixel(0, 0);
    int solid = 0, empty = 0;
    for (int y = 0; y < opaque.height(); ++y) {
        for (int x = 0; x < opaque.width(); ++x) {
            const QRgb c = clear.pixel(x, y);
            if (opaque.pixel(x, y) == background) {
                ASSERT_EQ(qAlpha(c), 0) << x << "," << y;
                ++empty;
            } else if (qAlpha(c) == 255) {
                ASSERT_EQ(c, opaque.pixel(x, y)) << x << "," << y;
                ++solid;
            }
        }
    }
    EXPECT_GT(solid, 1000);
    EXPECT_GT(empty, 100000);
    EXPECT_EQ(ReadAll(folder / "clear.svg").find("<rect"), std::string::npos);
}

// Painting needs a GUI application, on the offscreen platform also when the test list is read
// at build time.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
