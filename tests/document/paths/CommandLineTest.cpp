/*
 * Checks how the program's arguments become the document to open. JoinArguments concatenates
 * everything after the program name with no separator. CommandLineDocument gives no document when
 * there is no argument; otherwise it gives the joined path, taken in its stored form where that
 * path names a real file. The second test builds a real folder under the temporary folder so that
 * the lookup has an entry to find.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelvoran {
namespace {

using Args = std::vector<std::string>;

TEST(JoinArguments, ConcatenatesTheArgumentsAfterTheProgram) {
    EXPECT_EQ(JoinArguments({}), "");
    EXPECT_EQ(JoinArguments({"kelvoran"}), "");
    EXPECT_EQ(JoinArguments({"kelvoran", "/home/x/curve.kvr"}), "/home/x/curve.kvr");
    // Arguments are joined with nothing between them, not with blanks.
    EXPECT_EQ(JoinArguments({"kelvoran", "/home/x/My", "Curves/a.kvr"}), "/home/x/MyCurves/a.kvr");
    EXPECT_EQ(JoinArguments({"kelvoran", "a b", "", "c"}), "a bc");
}

TEST(CommandLineDocument, OpensNothingWithoutArguments) {
    EXPECT_EQ(CommandLineDocument({}), std::nullopt);
    EXPECT_EQ(CommandLineDocument({"kelvoran"}), std::nullopt);
    // An empty argument still counts as an argument, so the result is an empty string rather than
    // nullopt.
    EXPECT_EQ(CommandLineDocument({"kelvoran", ""}), std::string());
}

TEST(CommandLineDocument, NamesTheJoinedPathInStoredForm) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvoran-args-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // canonical resolves any link in the temporary folder's path, so the expected strings spell
    // the folder as the disk does.
    const std::string folder = std::filesystem::canonical(pattern).string();
    std::filesystem::create_directory(folder + "/My Curves");
    std::ofstream(folder + "/My Curves/a.kvr") << "Kelvoran\r\n";

    EXPECT_EQ(CommandLineDocument({"kelvoran", folder + "/My Curves/a.kvr"}),
              folder + "/My Curves/a.kvr");
    // Splitting at the folder's trailing separator leaves the joined path unchanged, so it still
    // names the file.
    EXPECT_EQ(CommandLineDocument({"kelvoran", folder + "/My Curves/", "a.kvr"}),
              folder + "/My Curves/a.kvr");
    // Split at the blank, the path loses it and names nothing: it comes back as joined.
    EXPECT_EQ(CommandLineDocument({"kelvoran", folder + "/My", "Curves/a.kvr"}),
              folder + "/MyCurves/a.kvr");

    // The folder is removed by hand because this test has no fixture to do it.
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kelvoran
