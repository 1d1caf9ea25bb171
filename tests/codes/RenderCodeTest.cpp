// kelvoran-render with curve codes: --info prints the code of what it draws, --code reads it
// back into the same document, a damaged code is refused with its place; and the poster
// options' usage errors.
#include "CurveCode.h"
#include "DocumentFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kelvoran {
namespace {

// Result of one renderer run: status is the exit code, and stays -1 when the process did not exit
// normally, which no expected status in these tests matches.
struct Outcome {
    int status = -1;
    std::string output; // standard output and error together
};

// Runs the renderer through the shell with the arguments pasted in unchanged, so codes are wrapped
// in single quotes by the callers; 2>&1 merges standard error into the captured text, so messages
// are found whichever stream the renderer uses.
Outcome RunRenderer(const std::string& arguments) {
    Outcome out;
    const std::string command = std::string(KELVORAN_RENDER) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    std::size_t n;
    // Reads 4096-byte chunks until fread returns 0.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string Example(const char* name) {
    return std::string(KELVORAN_EXAMPLES_DIR) + "/" + name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes the text after the first `"code": "` up to the next double quote. When the key is absent
// it returns empty, so a failed --info makes the comparisons below fail instead of crashing.
std::string CodeField(const std::string& json) {
    const std::string key = "\"code\": \"";
    const std::size_t at = json.find(key);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + key.size();
    return json.substr(start, json.find('"', start) - start);
}

class RenderCode : public ::testing::Test {
protected:
    // The folder name carries the process id, so test processes running at once do not share a
    // folder; TearDown removes it with everything saved in it.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("kelvoran-code-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

// For each example: the code printed by --info must equal EncodeCurveCode of the loaded document,
// and feeding that code back with --save must give the same code and a file identical to the
// example.
TEST_F(RenderCode, InfoAndCodeRoundTripEveryFigureDocument) {
    for (const char* name :
         {"koch.kvr", "koch-snowflake.kvr", "gosper-island.kvr", "fudgeflake.kvr"}) {
        SCOPED_TRACE(name);
        const Outcome info = RunRenderer(Example(name) + " --info");
        ASSERT_EQ(info.status, 0) << info.output;
        const std::string code = CodeField(info.output);
        const LoadResult doc = LoadDocumentFile(Example(name));
        EXPECT_EQ(code, EncodeCurveCode(doc.generator, doc.figure));
        const std::string saved = (folder / "saved.kvr").string();
        const Outcome back = RunRenderer("--code '" + code + "' --info --save " + saved);
        ASSERT_EQ(back.status, 0) << back.output;
        EXPECT_EQ(CodeField(back.output), code);
        EXPECT_EQ(ReadFile(saved), ReadFile(Example(name))) << "the same document, byte for byte";
    }
}

// The size check keeps index 15 inside the code. The ternary always changes that character: a '3'
// becomes '4', anything else becomes '3'.
TEST_F(RenderCode, ADamagedCodeIsRefusedWithItsPlace) {
    const std::string code = CodeField(RunRenderer(Example("koch.kvr") + " --info").output);
    ASSERT_GT(code.size(), 20u);
    std::string changed = code;
    changed[15] = changed[15] == '3' ? '4' : '3';
    const Outcome refused = RunRenderer("--code '" + changed + "' --info");
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.output.find("code refused: at character 6:"), std::string::npos)
        << refused.output;
    // A hand-written code that must be refused with status 3 and the position and reason shown.
    const Outcome garbage = RunRenderer("--code 'kvr1:abcd0.0_1o0.0' --info");
    EXPECT_EQ(garbage.status, 3);
    EXPECT_NE(garbage.output.find("at character 14: the denominator is 0"), std::string::npos)
        << garbage.output;
}

// Each case runs the renderer with bad poster or input options and expects its exit status (2 for
// usage errors, 1 for a size that does not fit the tiles) and a phrase of its message.
TEST_F(RenderCode, UsageErrors) {
    const std::string pdf = (folder / "p.pdf").string();
    struct Case {
        std::string arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {Example("koch.kvr") + " --code kvr1:abc", 2, "give one or the other"},
        {"--tiles 2x3", 2, "needs --pdf"},
        {"--tiles 0x3 --pdf " + pdf, 2, "--tiles takes CxR"},
        {"--tiles 21x1 --pdf " + pdf, 2, "--tiles takes CxR"},
        {"--tiles 2x2 --paper A5 --pdf " + pdf, 2, "--paper takes"},
        {"--paper A3 --pdf " + pdf, 2, "need it"},
        {"--tiles 2x2 --overlap 60 --pdf " + pdf, 2, "--overlap takes"},
        {"--tiles 1x1 --depths 1-2 --pdf " + pdf, 2, "--depths"},
        {"--tiles 1x1 --mm 500 --pdf " + pdf, 1, "larger than the 1 x 1 tiles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome r = RunRenderer(c.arguments);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    // Every refused case names the same pdf path, so its absence shows that none of them wrote it;
    // it is checked before the valid run that creates it.
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "nothing is written on a refusal";
    const Outcome fitted =
        RunRenderer(Example("koch.kvr") + " --depth 3 --tiles 2x2 --paper A3 --pdf " + pdf);
    EXPECT_EQ(fitted.status, 0) << fitted.output;
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

} // namespace
} // namespace kelvoran
