// Options and inputs a hostile or careless user gives the renderer: each ends in success or a
// clear error with its exit status, nothing a terminal acts on reaches standard error, no SVG
// or PDF holds an infinity or a NaN, and nothing but the asked-for files is left behind.
#include "InflateText.h"
#include "RenderFolder.h"
#include "RenderRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace kelvoran::rendertest;

namespace {

// The text of a file as a reader parses it: a PDF's streams inflated.
std::string ReadableText(const std::filesystem::path& file) {
    const std::string bytes = ReadFile(file.string());
    if (file.extension() != ".pdf") {
        return bytes;
    }
    std::string text;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t start = bytes.find("stream\n", pos);
        if (start == std::string::npos) {
            text += bytes.substr(pos);
            return text;
        }
        const std::size_t end = bytes.find("\nendstream", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "a stream without its end in " << file;
            return text;
        }
        text += bytes.substr(pos, start - pos);
        text += Inflate(bytes.substr(start + 7, end - start - 7));
        pos = end + 10;
    }
}

// Where "inf" or "nan" stands as a number of its own, any case, signed or not; words such as
// the PDF's /Info are passed over. npos when nowhere.
std::size_t NonFiniteNumberAt(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"inf", "nan"}) {
        for (std::size_t at = text.find(word); at != std::string::npos;
             at = text.find(word, at + 1)) {
            const unsigned char before = at == 0 ? ' ' : text[at - 1];
            if (!std::isalpha(before) && before != '/') {
                return at;
            }
        }
    }
    return std::string::npos;
}

// No number of any SVG or PDF in the folder is an infinity or a NaN.
void ExpectOnlyFiniteNumbers(const RenderFolder& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const auto ext = entry.path().extension();
        if (ext == ".svg" || ext == ".pdf") {
            EXPECT_EQ(NonFiniteNumberAt(ReadableText(entry.path())), std::string::npos)
                << entry.path();
        }
    }
}

// Nothing on standard error that a terminal acts on: no C0 control but the line ends, no DEL,
// no C1 control.
void ExpectNoControlCharacters(const std::string& err) {
    for (std::size_t i = 0; i < err.size(); ++i) {
        const auto c = static_cast<unsigned char>(err[i]);
        EXPECT_TRUE((c >= 0x20 && c != 0x7F) || c == '\n') << "byte " << int(c) << " at " << i;
        const bool c1 =
            c == 0xC2 && i + 1 < err.size() && static_cast<unsigned char>(err[i + 1]) <= 0x9F;
        EXPECT_FALSE(c1) << "C1 control at " << i;
    }
}

struct Attack {
    const char* what;
    std::string args;                     // run in the case's folder; "doc.kvr" is the document
    int status;                           // 0 done, 1 an output failed, 2 bad usage, 3 refused
    std::string reason;                   // a part of standard error; empty when none is expected
    std::set<std::string> files;          // the folder's entries afterwards, doc.kvr aside
    std::string document = std::string(); // the bytes of doc.kvr, when the case has one
};

std::string Repeated(char c, std::size_t n) {
    return std::string(n, c);
}

// The tent document with a bad extension line that makes the document as long as one may be.
struct LongLine {
    std::string document;
    std::size_t lineBytes = 0;
};
LongLine MegabyteLineDocument() {
    const std::string head = ReadFile(Data("tent-forwards.kvr")) + "[Kelvoran extensions]\r\n";
    const std::size_t lineBytes = (std::size_t{1} << 20) - head.size() - 2;
    return {head + "fill_color=" + Repeated('A', lineBytes - 11) + "\r\n", lineBytes};
}

void RunAttacks(const std::vector<Attack>& attacks) {
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.what);
        RenderFolder folder;
        if (!a.document.empty()) {
            std::ofstream(folder.path() + "/doc.kvr", std::ios::binary) << a.document;
        }
        const RenderRun r =
            RunShell("cd '" + folder.path() + "' && " + KELVORAN_RENDER + " " + a.args);
        EXPECT_EQ(r.status, a.status) << r.err;
        if (!a.reason.empty()) {
            EXPECT_NE(r.err.find(a.reason), std::string::npos) << r.err.substr(0, 2000);
        } else {
            EXPECT_EQ(r.err.find("kelvoran-render: cannot"), std::string::npos) << r.err;
        }
        // A refusal is a line or two, whatever the input held.
        EXPECT_LT(r.err.size(), 2000u);
        ExpectNoControlCharacters(r.err);
        ExpectOnlyFiniteNumbers(folder);
        std::set<std::string> left = folder.Entries();
        left.erase("doc.kvr");
        EXPECT_EQ(left, a.files);
    }
}

TEST(HostileInput, ExtremeOptionsEndInSuccessOrAClearError) {
    const std::string tent = " " + Data("tent-forwards.kvr") + " --depth 2 ";
    RunAttacks({
        {"--magnify nan", tent + "--magnify nan --png a.png", 2, "--magnify takes", {}},
        {"--magnify -1", tent + "--magnify -1 --png a.png", 2, "--magnify takes", {}},
        {"--magnify 1e16", tent + "--magnify 1e16 --png a.png", 2, "--magnify takes", {}},
        {"--magnify inf", tent + "--magnify inf --svg a.svg", 2, "--magnify takes", {}},
        {"--size 0x0", tent + "--size 0x0 --png a.png", 2, "--size takes", {}},
        {"--size 100000x100000", tent + "--size 100000x100000 --png a.png", 2, "--size takes", {}},
        {"--size 1x1",
         tent + "--size 1x1 --png a.png --svg a.svg --pdf a.pdf --emf a.emf",
         0,
         "",
         {"a.png", "a.svg", "a.pdf", "a.emf"}},
        {"--mm 0", tent + "--mm 0 --svg a.svg", 2, "--mm takes", {}},
        {"--mm 1e308", tent + "--mm 1e308 --svg a.svg --pdf a.pdf", 2, "--mm takes", {}},
        {"--mm nan", tent + "--mm nan --pdf a.pdf", 2, "--mm takes", {}},
        {"a centre beyond the double range",
         tent + "--centre 0,1e309 --svg a.svg --pdf a.pdf",
         2,
         "beyond the range of its numbers",
         {}},
        {"a centre that the magnification takes beyond it",
         tent + "--centre 1e300,0 --magnify 1e15 --svg a.svg --pdf a.pdf --png a.png",
         2,
         "beyond the range of its numbers",
         {}},
        {"a centre of NaN", tent + "--centre nan,0 --svg a.svg", 2, "--centre takes", {}},
        {"a centre far out but within the range",
         tent + "--centre 1e285,-1e285 --magnify 1e15 --svg a.svg --pdf a.pdf",
         0,
         "",
         {"a.svg", "a.pdf"}},
    });
}

TEST(HostileInput, SuccessiveDepthsOfATwelveSidedFigure) {
    RunAttacks({{"--depths 1-16 on a 12-sided figure",
                 Data("tent-forwards.kvr") + " --initiator 12 --depths 1-16 --pdf a.pdf",
                 0,
                 "only the first 200001 points are kept",
                 {"a.pdf"}}});
}

// A document far out: a long double holds its chord of 1e400, no double does. The writers
// refuse rather than write infinities; fitted, the same curve is written.
TEST(HostileInput, ACurveBeyondTheDoubleRangeIsNeverWrittenAsInfinities) {
    const std::string farDoc = " " + Data("far-away.kvr") + " ";
    const std::string far = farDoc + "--depth 2 ";
    RunAttacks({
        {"the reset view",
         far + "--svg a.svg --pdf a.pdf --png a.png",
         1,
         "cannot write a.svg: the view puts the curve beyond the range of the file's numbers",
         {"a.png"}},
        {"successive depths",
         farDoc + "--depths 1-2 --pdf a.pdf",
         1,
         "cannot write a.pdf: the view puts the curve beyond the range",
         {}},
        {"fitted", far + "--fit --svg a.svg --pdf a.pdf", 0, "", {"a.svg", "a.pdf"}},
    });
}

// The command line is the renderer's own: Qt's options are names of files here.
TEST(HostileInput, QtDoesNotTakeTheOptions) {
    const std::string tent = " " + Data("tent-forwards.kvr") + " --depth 2 ";
    RunAttacks({
        {"-platform as a file name",
         tent + "--png -platform --svg x.svg",
         0,
         "",
         {"-platform", "x.svg"}},
        {"-reverse as a file name", tent + "--png -reverse", 0, "", {"-reverse"}},
        {"-style as a file name",
         tent + "--svg -style --png -qwindowgeometry",
         0,
         "",
         {"-style", "-qwindowgeometry"}},
    });
    // Right to left would mirror nothing in the picture, but the PNG is the same as one written
    // under an ordinary name all the same, so Qt saw no option.
    RenderFolder folder;
    const RenderRun r = RunShell("cd '" + folder.path() + "' && " + KELVORAN_RENDER + tent +
                                 "--png -reverse && " + KELVORAN_RENDER + tent + "--png plain.png");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(folder.path() + "/-reverse"), ReadFile(folder.path() + "/plain.png"));
}

TEST(HostileInput, FrameNamesHoldOneDepthFieldOrAreRefusedWithTheReason) {
    const std::string depths = " " + Data("tent-forwards.kvr") + " --depths 1-2 --png ";
    RunAttacks({
        {"%n", depths + "'f%n.png'", 2, "'%n' is not a depth field", {}},
        {"%s", depths + "'f%s.png'", 2, "'%s' is not a depth field", {}},
        {"%*d", depths + "'f%*d.png'", 2, "'%*' is not a depth field", {}},
        {"%999999d", depths + "'f%999999d.png'", 2, "more than two digits", {}},
        {"a width past the int range",
         depths + "'f%0400000000000d.png'",
         2,
         "more than two digits",
         {}},
        {"two %d", depths + "'f%d-%d.png'", 2, "more than one depth field", {}},
        {"%% alone", depths + "'f%%.png'", 2, "it has no depth field", {}},
        {"%% and %02d", depths + "'100%%-%02d.png'", 0, "", {"100%-01.png", "100%-02.png"}},
    });
}

// What a document holds reaches the terminal escaped and cut; so does what the command line
// holds.
TEST(HostileInput, FileAndCommandLineTextIsShownSafely) {
    const LongLine longLine = MegabyteLineDocument();
    RunAttacks({
        {"an extension value that clears the screen and sets the title",
         Data("hostile-escape.kvr") + " --info",
         3,
         "a bad value: fill=\\x1B[2J\\x1B]0;owned\\x07\\u009B2J",
         {}},
        {"the same through a picture",
         Data("hostile-escape.kvr") + " --png a.png",
         3,
         "fill=\\x1B[2J",
         {}},
        {"a megabyte line",
         "doc.kvr --info",
         3,
         "fill_color=" + Repeated('A', 189) + " \xE2\x80\xA6 (" +
             std::to_string(longLine.lineBytes) + " bytes in all)",
         {},
         longLine.document},
        {"an option value with escapes",
         "--depth \"$(printf '\\033[2J\\007')\"",
         2,
         "not '\\x1B[2J\\x07'",
         {}},
        {"a document name with escapes",
         "\"$(printf 'no\\033]0;t\\007.kvr')\"",
         3,
         "document refused: no\\x1B]0;t\\x07.kvr: the file cannot be read",
         {}},
        {"an output name with escapes",
         Data("tent-forwards.kvr") + " --png \"$(printf 'none/\\033[2J.png')\"",
         1,
         "cannot write none/\\x1B[2J.png: ",
         {}},
    });
}

} // namespace
