// Runs the real kelvoran-render binary and checks what it prints and writes.
#include "RenderFolder.h"
#include "RenderRunner.h"
#include "TentCurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kelvoran::rendertest;

namespace {

// Parses --points output, one "x y" pair per line, into long doubles so that it can be compared
// exactly. A line without two numbers fails the test but still adds a pair, with any unread field
// left at zero.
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

} // namespace

// Compares each tent generator's depth-3 points exactly and in order, with no tolerance.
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
    // Removing the file first keeps a file left from an earlier run from passing the byte check if
    // --save writes nothing.
    std::remove(path.c_str());
    ASSERT_EQ(Render("--save " + path).status, 0);
    const std::string bytes = ReadFile(path);
    // The whole file is compared byte for byte, CRLF line ends included. Any change to the number
    // format, exponent width or line ends fails here.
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
    // The fields are found as substrings, so their spacing and key spelling, "lastPOintNo"
    // included, must stay exactly as written. At depth 2 the two-segment tent has 4 segments, so
    // its last point is numbered 4.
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
    // The number starts 13 characters after the key, which is the length of "\"dimension\": ".
    // strtod stops at the first character that is not part of the number.
    const std::size_t at = tent.out.find("\"dimension\": ");
    ASSERT_NE(at, std::string::npos) << tent.out;
    // log 2 / log sqrt(2) = 2.
    EXPECT_NEAR(std::strtod(tent.out.c_str() + at + 13, nullptr), 2.0, 1e-15) << tent.out;
    // The default unit segment is replaced by a copy as long as itself: no finite value.
    const RenderRun unit = Render("--depth 1 --info");
    ASSERT_EQ(unit.status, 0);
    // A scale of 1 makes log(1/r) zero, so the dimension prints as null, and it must be the
    // object's last field.
    EXPECT_NE(unit.out.find("\"dimension\": null}"), std::string::npos) << unit.out;
}

TEST(RenderCli, ExitStatuses) {
    // The statuses are 0 for done, 2 for bad usage and 3 for a refused document. A missing file
    // and a folder are both refused as documents.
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
            // i runs from 0 to 20, giving 21 points and 20 segments. x steps in twentieths and odd
            // i lift y to 0.1, so the generator zigzags.
            f << i / 20.0 << " " << (i % 2 ? 0.1 : 0.0) << " 1 1\n";
        }
    }
    const RenderRun r = Render(path + " --depth 16 --info");
    ASSERT_EQ(r.status, 0);
    // The point list is cut at 200000, and Perror reports the cut.
    EXPECT_NE(r.out.find("\"lastPOintNo\": 200000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"Perror\": true"), std::string::npos) << r.out;
    // 20^16 segments: the count saturates, so the warning says "more than".
    EXPECT_NE(r.err.find("has more than 2147483646 segments"), std::string::npos) << r.err;
    // 20^16 is about 6.6e20. The message must never print 2147483647, the int maximum.
    EXPECT_EQ(r.err.find("2147483647"), std::string::npos) << r.err;
}

TEST(RenderCli, AnOutputThatCannotBeWrittenIsReported) {
    // A file cannot be created inside something that is not a folder.
    const std::string notAFolder = Data("tent-forwards.kvr");
    // Every output kind maps a failure to create its file to status 1, not to 2 or 3.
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
    // One stroke is in the default pen colour and one in the --pen-end colour, both written in
    // lower case.
    EXPECT_NE(s.find("<path stroke=\"#a00000\""), std::string::npos);
    EXPECT_NE(s.find("<path stroke=\"#0000ff\""), std::string::npos);
    // 254 mm are 720 points.
    EXPECT_NE(ReadFile(pdf).find("/MediaBox [0 0 720 540]"), std::string::npos);
    // The EMF's frame: 800 pixels at 96 dpi, 21166.67 hundredths of a millimetre, by 15875;
    // inclusive, so ending a hundredth before.
    const std::string e = ReadFile(emf);
    ASSERT_GE(e.size(), 40u);
    // Reads a little-endian 32-bit integer. The top byte is widened to uint32 before the shift by
    // 24, so a byte of 0x80 or more is not shifted into an int's sign bit.
    auto i32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(
            static_cast<std::uint8_t>(e[at]) | static_cast<std::uint8_t>(e[at + 1]) << 8 |
            static_cast<std::uint8_t>(e[at + 2]) << 16 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(e[at + 3])) << 24);
    };
    // Offsets 32 and 36 are the right and bottom of the EMF header's frame rectangle. 800 / 96 *
    // 2540 = 21166.67, which rounds to 21167, and the inclusive edge is one hundredth less.
    EXPECT_EQ(i32(32), 21167 - 1);
    // 600 / 96 * 2540 is exactly 15875.
    EXPECT_EQ(i32(36), 15875 - 1);

    // Without --mm the SVG is the image at 96 dpi: 800 pixels are 211.666... mm.
    ASSERT_EQ(Render(Data("tent-forwards.kvr") + " --depth 2 --size 800x600 --svg " + svg).status,
              0);
    // 800 / 96 * 25.4 is written with 17 significant digits, and 600 / 96 * 25.4 = 158.75.
    EXPECT_NE(ReadFile(svg).find("width=\"211.66666666666666mm\" height=\"158.75mm\""),
              std::string::npos)
        << ReadFile(svg).substr(0, 300);
    // Both of these are usage errors even with no document given.
    EXPECT_EQ(Render("--mm 0 --svg " + svg).status, 2);
    EXPECT_EQ(Render("--fill both --svg " + svg).status, 2);
}

namespace {

// Binary mode writes the bytes exactly as given.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// How each kind of output begins.
struct OutputKind {
    const char* option;
    std::string magic;
};

// The EMF magic is built with an explicit length of 4, because a plain literal would stop at its
// first zero byte. The --points magic is the default generator's first point.
const OutputKind OutputKinds[] = {
    {"--svg", "<?xml"},         {"--emf", std::string("\x01\x00\x00\x00", 4)},
    {"--pdf", "%PDF"},          {"--png", "\x89PNG"},
    {"--save", "Kelvoran\r\n"}, {"--points", "0 0\n"},
};

} // namespace

TEST(RenderCli, DashMeansStandardOutputForEveryOutput) {
    RenderFolder dir;
    for (const OutputKind& kind : OutputKinds) {
        SCOPED_TRACE(kind.option);
        // Run inside an empty folder, so that a file named "-" would show up in Entries.
        const RenderRun r =
            RunShell("cd " + dir.path() + " && " + KELVORAN_RENDER + " " + kind.option + " -");
        ASSERT_EQ(r.status, 0) << r.err;
        // Only the first magic.size() bytes are compared.
        EXPECT_EQ(r.out.substr(0, kind.magic.size()), kind.magic);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(dir.Entries().empty()) << "no file named -";
    }
}

TEST(RenderCli, FailedOutputsExitOneAndKeepTheOldFiles) {
    // The file size limit makes every write past 512 bytes fail, as a full disk would; the
    // signal it raises is ignored so that the write reports the error. Every output at depth
    // 10 is larger than that.
    RenderFolder dir;
    std::string args = Data("tent-forwards.kvr") + " --depth 10";
    std::set<std::string> names;
    for (const OutputKind& kind : OutputKinds) {
        if (std::string(kind.option) == "--save") {
            continue; // a document is smaller than the limit
        }
        const std::string name = std::string("old") + kind.option;
        // RenderFolder's operator/ joins the folder and the name, giving names such as "old--svg".
        WriteFile(dir / name, "old contents of " + name);
        args += std::string(" ") + kind.option + " " + (dir / name);
        names.insert(name);
    }
    const RenderRun r =
        RunShell("trap '' XFSZ; ulimit -f 1; exec " + std::string(KELVORAN_RENDER) + " " + args);
    EXPECT_EQ(r.status, 1) << r.err;
    for (const std::string& name : names) {
        // A failed output must leave the old file untouched, and the Entries check below adds that
        // no temporary file survives.
        EXPECT_EQ(ReadFile(dir / name), "old contents of " + name);
        EXPECT_NE(r.err.find("cannot write " + (dir / name) + ": "), std::string::npos) << r.err;
    }
    EXPECT_EQ(dir.Entries(), names) << "no temporary left behind";
}

TEST(RenderCli, AFullDeviceAndAFullStandardOutputAreReported) {
    for (const char* option : {"--svg", "--png"}) {
        // Every write to /dev/full fails with ENOSPC. The check that it is still a character
        // device shows the renderer wrote into the device and did not replace it with a regular
        // file.
        const RenderRun device = Render(std::string(option) + " /dev/full");
        EXPECT_EQ(device.status, 1);
        EXPECT_NE(device.err.find("cannot write /dev/full: "), std::string::npos) << device.err;
        EXPECT_NE(device.err.find("No space left on device"), std::string::npos) << device.err;
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    }

    for (const OutputKind& kind : OutputKinds) {
        SCOPED_TRACE(kind.option);
        // Standard output redirected to /dev/full makes every write to it fail. Each output kind,
        // and --info below, must report this with status 1.
        const RenderRun full = Render(std::string(kind.option) + " - >/dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_NE(full.err.find("cannot write standard output"), std::string::npos) << full.err;
    }
    const RenderRun info = Render("--info >/dev/full");
    EXPECT_EQ(info.status, 1);
}

// Devices and pipes are written directly: every output to /dev/null succeeds, and a shell's
// process substitution gets the same bytes as a file does.
TEST(RenderCli, EveryOutputGoesToDevNullAndThroughAPipe) {
    RenderFolder dir;
    const std::string render = std::string(KELVORAN_RENDER) + " " + Data("tent-forwards.kvr");
    for (const OutputKind& kind : OutputKinds) {
        SCOPED_TRACE(kind.option);
        const RenderRun null =
            Render(Data("tent-forwards.kvr") + " --depth 8 " + kind.option + " /dev/null");
        EXPECT_EQ(null.status, 0) << null.err;
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

        // Dropping the leading "--" gives file names such as "svg.file".
        const std::string option = std::string(kind.option).substr(2);
        const std::string file = dir / (option + ".file");
        const std::string piped = dir / (option + ".piped");
        ASSERT_EQ(RunShell(render + " --depth 8 " + kind.option + " " + file).status, 0);
        // bash replaces >(cat > ...) with a /dev/fd path to a pipe. wait $! waits for that cat so
        // the piped file is complete before it is read.
        const RenderRun r = RunShell("bash -c '" + render + " --depth 8 " + kind.option +
                                     " >(cat > " + piped + ") && wait $!'");
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string bytes = ReadFile(file);
        EXPECT_EQ(bytes.substr(0, kind.magic.size()), kind.magic);
        EXPECT_EQ(ReadFile(piped), bytes);
    }
}

TEST(RenderCli, CleanRunWithoutARuntimeFolderPrintsNothingOnStandardError) {
    RenderFolder dir;
    const RenderRun r =
        RunShell("env -u XDG_RUNTIME_DIR " + std::string(KELVORAN_RENDER) + " " +
                 Data("tent-forwards.kvr") + " --depth 4 --svg " + (dir / "a.svg") + " --emf " +
                 (dir / "a.emf") + " --pdf " + (dir / "a.pdf") + " --png " + (dir / "a.png"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"a.emf", "a.pdf", "a.png", "a.svg"}));
}

TEST(RenderCli, RefusalsGiveTheirTrueReason) {
    RenderFolder dir;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The "x" lines stand where the labels go. Each case checks that its reason text appears, not
    // only status 3. 2 << 20 spaces is two mebibytes.
    const Case cases[] = {
        {"coinciding points", "Kelvoran\nx\n3 4 3 4\nx\n1\nx\n0 0 1 1\n1 0 1 1\n",
         "the first and last points coincide"},
        {"a chord of 1e4000", "Kelvoran\nx\n0 0 1e4000 0\nx\n1\nx\n0 0 1 1\n1 0 1 1\n",
         "too far apart"},
        {"a chord of 1e-4900", "Kelvoran\nx\n0 0 1e-4900 0\nx\n1\nx\n0 0 1 1\n1 0 1 1\n",
         "too close together"},
        {"two mebibytes", "Kelvoran\n" + std::string(2 << 20, ' '), "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir / "doc.kvr", c.bytes);
        // Every case overwrites the same doc.kvr.
        const RenderRun r = Render(dir / "doc.kvr");
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

// --detail draws the curve expanded for the view, far more points than depth 1 gives; at the
// largest magnification it still writes its picture. --centre and --magnify alone move the view
// of the fixed-depth curve.
TEST(RenderCli, DetailAndTheView) {
    const std::string dir = testing::TempDir();
    const std::string doc = Data("tent-forwards.kvr");
    // Renders depth 1 at 300x200 with the extra arguments, checks for status 0 and returns the
    // SVG's bytes.
    auto svg = [&](const std::string& name, const std::string& args) {
        const std::string path = dir + "/" + name;
        EXPECT_EQ(Render(doc + " --depth 1 --size 300x200 --svg " + path + " " + args).status, 0)
            << args;
        return ReadFile(path);
    };
    // Counts commas, taking each one as a point in the SVG paths.
    auto points = [](const std::string& text) { return std::count(text.begin(), text.end(), ','); };
    const std::string plain = svg("plain.svg", "");
    const std::string detail = svg("detail.svg", "--detail");
    // --detail must give more than a hundred times the points of plain depth 1.
    EXPECT_GT(points(detail), 100 * points(plain));
    const std::string moved = svg("moved.svg", "--centre 0.25,0.1 --magnify 4");
    EXPECT_NE(moved, plain);
    // Moving the view changes the bytes but keeps the same number of points.
    EXPECT_EQ(points(moved), points(plain));
    const std::string deep = svg("deep.svg", "--centre 0.25,0.1 --magnify 1e15 --detail");
    // At magnification 1e15 the test asks only that a non-empty picture is written.
    EXPECT_FALSE(deep.empty());
}
