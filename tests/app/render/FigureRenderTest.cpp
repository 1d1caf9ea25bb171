// Whole figures and successive depths through the real kelvoran-render binary.
#include "RenderRunner.h"
#include "TestTempName.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace kelvoran::rendertest;

namespace {

// Splits on newlines with getline, so a final newline adds no empty last line and the --points
// output compares as whole lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Each test file passes its own prefix, so this file's temporary names stay apart from those of
// the other render tests.
std::string Temp(const std::string& name) {
    return TestTempName("kelvoran_figure_", name);
}

} // namespace

// The tent (0,0) (1/2,1/2) (1,0) on a square below the chord: each bump points outward.
TEST(FigureRender, InitiatorOverridesTheDocument) {
    // Four sides of two tent segments each give eight segments and nine points, starting and
    // ending at (0,0); every side's bump lands outside the square, e.g. (1.5,-0.5) for the side
    // from (1,0) to (1,-1).
    const RenderRun r = Render(Data("tent-forwards.kvr") + " --initiator 4 --depth 1 --points -");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"0 0", "0.5 0.5", "1 0", "1.5 -0.5", "1 -1",
                                                      "0.5 -1.5", "0 -1", "-0.5 -0.5", "0 0"}));
    const RenderRun in =
        Render(Data("tent-forwards.kvr") + " --initiator 4 --inward --depth 1 --points -");
    ASSERT_EQ(in.status, 0);
    // Inward, every side's bump (on the left of its travel) points at the square's centre.
    EXPECT_EQ(Lines(in.out), (std::vector<std::string>{"0 0", "0.5 0.5", "1 0", "0.5 0.5", "1 1",
                                                       "0.5 0.5", "0 1", "0.5 0.5", "0 0"}));
}

TEST(FigureRender, DocumentCarriesTheFigureAndSaveKeepsIt) {
    // Removing the file first means the bytes read below can only come from this run's --save.
    const std::string saved = Temp("square.kvr");
    std::remove(saved.c_str());
    ASSERT_EQ(
        Render(Data("tent-forwards.kvr") + " --initiator 4 --fill nonzero --save " + saved).status,
        0);
    const std::string bytes = ReadFile(saved);
    EXPECT_NE(bytes.find("\r\n[Kelvoran extensions]\r\ninitiator=4\r\nfill=nonzero\r\n"),
              std::string::npos)
        << bytes;
    // Reloading the saved file must rebuild the square, whose eight segments end at point number
    // 8, agreeing with the nine points of the test above.
    const RenderRun r = Render(saved + " --depth 1 --info");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"lastPOintNo\": 8"), std::string::npos) << r.out;
}

// Each of these is refused as usage before any drawing: out-of-range or malformed initiators and
// depth ranges, --depths without a per-depth %d name, name patterns with two numbers, other
// conversions, flags or too wide a field, and mixes of --depths with --depth or --points.
TEST(FigureRender, BadUsageIsStatusTwo) {
    for (const char* args :
         {"--initiator 0", "--initiator 13", "--initiator x", "--initiator", "--depths 0-3",
          "--depths 3-2", "--depths 1-17", "--depths 4", "--depths 1-3 --png f.png",
          "--depths 1-3 --svg f%d%d.svg", "--depths 1-3 --emf f%s.emf",
          "--depths 1-3 --png f%x.png", "--depths 1-3 --png f%-2d.png",
          "--depths 1-3 --png f%123d.png", "--depths 1-3 --depth 2", "--depths 1-3 --points -",
          "--fill maybe", "--fill-color 12"}) {
        EXPECT_EQ(Render(args).status, 2) << args;
    }
}

TEST(FigureRender, BadExtensionIsRefusedWithItsReason) {
    const std::string path = Temp("bad-extension.kvr");
    {
        std::ofstream f(path, std::ios::binary);
        f << ReadFile(Data("tent-forwards.kvr")) << "[Kelvoran extensions]\r\ninitiator=13\r\n";
    }
    // The binary is run directly with stderr joined to stdout, so the refusal's message is read
    // from the one pipe.
    const std::string cmd = std::string(KELVORAN_RENDER) + " " + path + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string err;
    char buf[512];
    // Reads until fread returns zero, i.e. end of the child's output.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) {
        err.append(buf, n);
    }
    const int st = pclose(p);
    // Status 3 keeps a bad value inside the document apart from the status 2 of bad command-line
    // usage.
    EXPECT_EQ(WEXITSTATUS(st), 3);
    EXPECT_NE(err.find("initiator=13"), std::string::npos) << err;
}

// Every frame of a run over successive depths is byte for byte the single render of its depth.
TEST(FigureRender, FramesAreTheSingleRenders) {
    // The trailing space lets the options below be appended directly.
    const std::string doc = Data("tent-forwards.kvr") + " --initiator 3 ";
    const std::string pattern = Temp("frame-%02d");
    // "%%" leaves a literal percent in the SVG names, e.g. frame-02%.svg, which is why the loop
    // below uses "%.svg" for frames and maps it to ".svg" for the single render.
    ASSERT_EQ(Render(doc + "--depths 2-5 --png " + pattern + ".png --svg " + pattern +
                     "%%.svg --emf " + pattern + ".emf")
                  .status,
              0);
    for (int d = 2; d <= 5; ++d) {
        SCOPED_TRACE(d);
        char number[8];
        // Formats the depth as the pattern's %02d did, so depth 2 finds frame-02.
        std::snprintf(number, sizeof number, "%02d", d);
        const std::string frame = Temp("frame-") + number;
        const std::string single = Temp("single");
        ASSERT_EQ(Render(doc + "--depth " + std::to_string(d) + " --png " + single + ".png --svg " +
                         single + ".svg --emf " + single + ".emf")
                      .status,
                  0);
        // Byte equality in every format shows the per-depth run adds nothing a single render
        // lacks.
        for (const std::string ext : {".png", "%.svg", ".emf"}) {
            const std::string bytes = ReadFile(frame + ext);
            EXPECT_FALSE(bytes.empty()) << ext;
            EXPECT_EQ(bytes, ReadFile(single + (ext == "%.svg" ? std::string(".svg") : ext)))
                << ext;
        }
    }
}

TEST(FigureRender, PdfHasOnePagePerDepth) {
    const std::string pdf = Temp("depths.pdf");
    std::remove(pdf.c_str());
    ASSERT_EQ(Render(Data("tent-forwards.kvr") + " --depths 3-7 --pdf " + pdf).status, 0);
    const std::string bytes = ReadFile(pdf);
    // rfind at position 0 tests only whether the file starts with the PDF header.
    ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
    size_t pages = 0;
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1)) {
        // "/Type /Page" is also the start of the page tree's "/Type /Pages", so twelve characters
        // are compared to skip it; depths 3 to 7 make five pages.
        if (bytes.compare(at, 12, "/Type /Pages") != 0) {
            ++pages;
        }
    }
    EXPECT_EQ(pages, 5u);
}

// The previous depth drawn faintly takes only pixels of bare background.
TEST(FigureRender, FaintPreviousDepthOnlyFillsBackground) {
    const std::string plain = Temp("plain.png");
    const std::string faint = Temp("faint.png");
    const std::string doc = Data("tent-forwards.kvr") + " --depth 4 --png ";
    ASSERT_EQ(Render(doc + plain).status, 0);
    ASSERT_EQ(Render(doc + faint + " --faint-previous").status, 0);
    const QImage a(QString::fromStdString(plain));
    const QImage b(QString::fromStdString(faint));
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    // The default background, the same one PlainDocumentKeepsTheDefaultLook expects.
    const QRgb background = qRgb(0xFF, 0xD0, 0xB0);
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                // Any changed pixel that was not bare background means the faint line was drawn
                // over the curve.
                ASSERT_EQ(a.pixel(x, y), background) << x << "," << y;
                ++changed;
            }
        }
    }
    // Requires the faint depth to have actually appeared, not merely changed nothing.
    EXPECT_GT(changed, 100);
    // Depth 1 has no previous depth.
    ASSERT_EQ(Render(Data("tent-forwards.kvr") + " --depth 1 --png " + plain).status, 0);
    ASSERT_EQ(
        Render(Data("tent-forwards.kvr") + " --depth 1 --faint-previous --png " + faint).status, 0);
    // Identical bytes show depth 1 draws nothing extra.
    EXPECT_EQ(ReadFile(plain), ReadFile(faint));
}
