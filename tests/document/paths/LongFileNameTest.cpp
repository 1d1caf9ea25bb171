/*
 * Tests LongFileName, which rewrites a path into the form stored on disk. Each component that is
 * found takes its stored name, short aliases become long names, a trailing separator is dropped,
 * and a path that names nothing comes back as typed. Lookups run against FakeDirectoryTree, as a
 * case-insensitive drive with aliases and as a case-sensitive POSIX tree, and against the real
 * disk through PosixDirectoryLookup. DirectoryPart and MakeAbsolute are checked alone and then
 * feeding LongFileName, because a relative path must be made absolute before lookup.
 */
#include "LongFileName.h"
#include "FakeDirectoryTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelvoran {
namespace {

using testing::FakeDirectoryTree;

// One row of a parameterised suite: the path passed in and the exact text LongFileName must
// return.
struct PathCase {
    const char* path;
    const char* expected;
};

// gtest calls PrintTo to name a failing parameter; printing just the quoted input makes blanks and
// trailing separators visible.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << '"' << c.path << '"';
}

// A Windows-like drive: case-insensitive names, short aliases for long ones.
FakeDirectoryTree WindowsDrive() {
    // The root "C:" is compared without regard to case, so "c:" reaches it too, and a component
    // matches either an entry's long name or its alias.
    FakeDirectoryTree tree(WindowsPathStyle, "C:", true);
    tree.Add({}, "Data");
    tree.Add({"Data"}, "curve.kvr");
    tree.Add({}, "My Documents", "MYDOCU~1");
    tree.Add({"My Documents"}, "curve.kvr");
    tree.Add({"My Documents"}, "snow flake.kvr", "SNOWFL~1.KVR");
    return tree;
}

class WindowsLongFileName : public ::testing::TestWithParam<PathCase> {};

TEST_P(WindowsLongFileName, GivesStoredForm) {
    const FakeDirectoryTree drive = WindowsDrive();
    EXPECT_EQ(LongFileName(GetParam().path, drive, WindowsPathStyle), GetParam().expected);
}

// In C:\MYDOCU~1\SNOWFL~1.KVR, MYDOCU~1 matches the alias of "My Documents" and SNOWFL~1.KVR the
// alias of "snow flake.kvr", so both components are replaced by their long names.
INSTANTIATE_TEST_SUITE_P(
    FakeDrive, WindowsLongFileName,
    ::testing::Values(
        // A long path as stored comes back as it is.
        PathCase{R"(C:\My Documents\curve.kvr)", R"(C:\My Documents\curve.kvr)"},
        // Short aliases become the long names, folder and file alike.
        PathCase{R"(C:\MYDOCU~1\SNOWFL~1.KVR)", R"(C:\My Documents\snow flake.kvr)"},
        PathCase{R"(C:\MYDOCU~1\curve.kvr)", R"(C:\My Documents\curve.kvr)"},
        // Every component found takes its stored case; the drive stays as typed.
        PathCase{R"(c:\data\CURVE.kvr)", R"(c:\Data\curve.kvr)"},
        PathCase{R"(C:\DATA)", R"(C:\Data)"},
        // The drive root names no entry and loses its separator.
        PathCase{R"(C:\)", "C:"}, PathCase{"C:", "C:"},
        // A trailing separator: nothing is looked up, the separator goes.
        PathCase{R"(C:\nothere\)", R"(C:\nothere)"}, PathCase{R"(c:\data\)", R"(c:\data)"},
        // A path that names nothing comes back unchanged, its existing folders included.
        PathCase{R"(C:\nothere\curve.kvr)", R"(C:\nothere\curve.kvr)"},
        PathCase{R"(c:\data\nothere.kvr)", R"(c:\data\nothere.kvr)"},
        PathCase{R"(D:\Data\curve.kvr)", R"(D:\Data\curve.kvr)"}, PathCase{"", ""}));

// The Linux form: "/" separates, the root is "/", names are case-sensitive.
FakeDirectoryTree PosixTree() {
    // The root name is empty: splitting "/home" at '/' gives "" and "home", and the empty first
    // part matches this root. "/" splits into two empty parts, and an empty part never matches a
    // child.
    FakeDirectoryTree tree(PosixPathStyle, "", false);
    tree.Add({}, "home");
    tree.Add({"home"}, "x");
    tree.Add({"home", "x"}, "curve.kvr");
    tree.Add({"home", "x"}, "Curves");
    return tree;
}

class PosixLongFileName : public ::testing::TestWithParam<PathCase> {};

TEST_P(PosixLongFileName, GivesStoredForm) {
    const FakeDirectoryTree tree = PosixTree();
    // The style argument is left out here, so the default style is used.
    EXPECT_EQ(LongFileName(GetParam().path, tree), GetParam().expected);
}

// Case counts in this tree: "/home/x/Curve.kvr" finds nothing and comes back as typed.
INSTANTIATE_TEST_SUITE_P(FakeTree, PosixLongFileName,
                         ::testing::Values(PathCase{"/home/x/curve.kvr", "/home/x/curve.kvr"},
                                           PathCase{"/home/x/Curves", "/home/x/Curves"},
                                           PathCase{"/home/x/Curve.kvr", "/home/x/Curve.kvr"},
                                           PathCase{"/home/x/Curves/", "/home/x/Curves"},
                                           PathCase{"/home", "/home"}, PathCase{"/", ""},
                                           PathCase{"/nothere", "/nothere"},
                                           PathCase{"/home/x/nothere/", "/home/x/nothere"}));

// A separator is kept only when the parent is a root, as in "C:\" and "/". "\abc", which has no
// drive before the separator, gives the empty string.
TEST(DirectoryPart, KeepsTheSeparatorOnlyAtTheRoot) {
    EXPECT_EQ(DirectoryPart(R"(C:\abc)", WindowsPathStyle), R"(C:\)");
    EXPECT_EQ(DirectoryPart(R"(C:\abc\def)", WindowsPathStyle), R"(C:\abc)");
    EXPECT_EQ(DirectoryPart(R"(\abc)", WindowsPathStyle), "");
    EXPECT_EQ(DirectoryPart("curve.kvr", WindowsPathStyle), "");
    EXPECT_EQ(DirectoryPart("/abc"), "/");
    EXPECT_EQ(DirectoryPart("/home/x"), "/home");
    EXPECT_EQ(DirectoryPart("data/curve.kvr"), "data");
    EXPECT_EQ(DirectoryPart("curve.kvr"), "");
}

// Paths are joined without being normalised, so ".." stays. A folder that already ends in a
// separator gets no second one. Absolute paths, including those on another drive, pass through,
// and an empty path or an empty folder leaves the path as it is.
TEST(MakeAbsolute, TakesRelativePathsAgainstTheFolder) {
    EXPECT_EQ(MakeAbsolute("curve.kvr", "/home/x"), "/home/x/curve.kvr");
    EXPECT_EQ(MakeAbsolute("Curves/a.kvr", "/home/x/"), "/home/x/Curves/a.kvr");
    EXPECT_EQ(MakeAbsolute("../x/curve.kvr", "/home/x"), "/home/x/../x/curve.kvr");
    EXPECT_EQ(MakeAbsolute("curve.kvr", "/"), "/curve.kvr");
    EXPECT_EQ(MakeAbsolute("/etc/curve.kvr", "/home/x"), "/etc/curve.kvr");
    EXPECT_EQ(MakeAbsolute("", "/home/x"), "");
    EXPECT_EQ(MakeAbsolute("curve.kvr", ""), "curve.kvr");
    EXPECT_EQ(MakeAbsolute("curve.kvr", R"(C:\Data)", WindowsPathStyle), R"(C:\Data\curve.kvr)");
    EXPECT_EQ(MakeAbsolute(R"(D:\x.kvr)", R"(C:\Data)", WindowsPathStyle), R"(D:\x.kvr)");
}

// The fake tree rejects any path that does not start at its root, so relative paths only resolve
// once MakeAbsolute has put the folder in front of them.
TEST(MakeAbsolute, LetsRelativePathsComeBackInStoredForm) {
    const FakeDirectoryTree drive = WindowsDrive();
    EXPECT_EQ(LongFileName(MakeAbsolute(R"(data\CURVE.KVR)", R"(C:\)", WindowsPathStyle), drive,
                           WindowsPathStyle),
              R"(C:\Data\curve.kvr)");
    EXPECT_EQ(LongFileName(MakeAbsolute("SNOWFL~1.KVR", R"(C:\My Documents)", WindowsPathStyle),
                           drive, WindowsPathStyle),
              R"(C:\My Documents\snow flake.kvr)");
    const FakeDirectoryTree tree = PosixTree();
    EXPECT_EQ(LongFileName(MakeAbsolute("x/curve.kvr", "/home"), tree), "/home/x/curve.kvr");
}

// The real file system, in a folder of our own under the temporary folder.
class RealLongFileName : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvoran-paths-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The temporary folder's path is canonicalised so that the later comparison with
        // CurrentFolder does not depend on a link in that path.
        folder_ = std::filesystem::canonical(pattern).string();
        std::filesystem::create_directory(folder_ + "/Data");
        std::ofstream(folder_ + "/Data/curve.kvr") << "Kelvoran\r\n";
        // One test moves the process's working folder, so it is saved here and restored in
        // TearDown before the folder is removed.
        previous_ = std::filesystem::current_path();
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    std::string folder_;
    std::filesystem::path previous_;
};

TEST_F(RealLongFileName, KeepsExistingAndMissingPaths) {
    const PosixDirectoryLookup disk;
    EXPECT_EQ(LongFileName(folder_ + "/Data/curve.kvr", disk), folder_ + "/Data/curve.kvr");
    EXPECT_EQ(LongFileName(folder_ + "/Data", disk), folder_ + "/Data");
    EXPECT_EQ(LongFileName(folder_ + "/Data/", disk), folder_ + "/Data");
    // This expectation assumes a case-sensitive disk: "data" names nothing, so the path is kept as
    // typed rather than corrected to "Data".
    EXPECT_EQ(LongFileName(folder_ + "/data/curve.kvr", disk), folder_ + "/data/curve.kvr");
    EXPECT_EQ(LongFileName(folder_ + "/nothere/x.kvr", disk), folder_ + "/nothere/x.kvr");
}

// FindEntry returns only the stored name of the last component, and nothing for a trailing
// separator, the root or an empty path.
TEST_F(RealLongFileName, LooksUpEntriesOnly) {
    const PosixDirectoryLookup disk;
    EXPECT_EQ(disk.FindEntry(folder_ + "/Data/curve.kvr"), "curve.kvr");
    EXPECT_EQ(disk.FindEntry(folder_ + "/Data"), "Data");
    EXPECT_EQ(disk.FindEntry(folder_ + "/Data/"), std::nullopt);
    EXPECT_EQ(disk.FindEntry(folder_ + "/nothere"), std::nullopt);
    EXPECT_EQ(disk.FindEntry("/"), std::nullopt);
    EXPECT_EQ(disk.FindEntry(""), std::nullopt);
}

// Without an explicit lookup, LongFileName resolves a relative path against the process's current
// folder. A missing file still gains that folder as its prefix.
TEST_F(RealLongFileName, TakesRelativePathsAgainstTheCurrentFolder) {
    std::filesystem::current_path(folder_);
    EXPECT_EQ(CurrentFolder(), folder_);
    EXPECT_EQ(LongFileName("Data/curve.kvr"), folder_ + "/Data/curve.kvr");
    EXPECT_EQ(LongFileName("nothere.kvr"), folder_ + "/nothere.kvr");
    std::filesystem::current_path(folder_ + "/Data");
    EXPECT_EQ(LongFileName("curve.kvr"), folder_ + "/Data/curve.kvr");
    EXPECT_EQ(LongFileName(folder_ + "/Data/curve.kvr"), folder_ + "/Data/curve.kvr");
}

} // namespace
} // namespace kelvoran
