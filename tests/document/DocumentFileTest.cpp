/*
 * Runs SaveDocumentFile and LoadDocumentFile against a fresh folder provided by the TempFolderTest
 * base, whose PathOf, WriteBytes, ReadBytes and Entries helpers build files and inspect the folder
 * afterwards. The save tests require output equal byte for byte to the sample documents,
 * replacement of an existing file as a whole with its permissions kept, writing through a symbolic
 * link to its target, and, on each failure, the old content kept with no extra entry left behind.
 * The load tests map unreadable paths, non-regular files, the size limit, the header line and an
 * empty file to LoadError values. Several tests use POSIX calls such as mkfifo, setrlimit and
 * truncate.
 */
#include "DocumentFile.h"

#include "DocumentSamples.h"

#include "TempFolderTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvoran {
namespace {

namespace fs = std::filesystem;

// Adds nothing. The temporary folder dir_ and the file helpers come from the base fixture.
class DocumentFileTest : public test::TempFolderTest {
protected:
};

TEST_F(DocumentFileTest, SaveWritesTheDocumentAndLoadReadsItBack) {
    const std::string path = PathOf("curve.kvr");
    ASSERT_TRUE(SaveDocumentFile(path, DefaultGenerator()));
    EXPECT_EQ(ReadBytes(path), samples::DefaultDocument);
    // A folder holding only the document shows that no temporary file is left beside it after a
    // successful save.
    EXPECT_EQ(Entries(), std::set<std::string>{"curve.kvr"});

    const LoadResult r = LoadDocumentFile(path);
    ASSERT_EQ(r.error, LoadError::None);
    EXPECT_EQ(r.generator.GenNo, 1);
    EXPECT_EQ(r.generator.GenPoints[1].x, 1);
}

TEST_F(DocumentFileTest, SavingOverALongerFileReplacesItWhole) {
    const std::string path = PathOf("curve.kvr");
    // The 10000-byte file is longer than any sample, so exact equality afterwards proves that no
    // tail of the old bytes survives.
    WriteBytes(path, std::string(10000, 'x'));
    ASSERT_TRUE(SaveDocumentFile(path, samples::TwoSegmentGenerator()));
    EXPECT_EQ(ReadBytes(path), samples::TwoSegmentDocument);
    EXPECT_EQ(Entries(), std::set<std::string>{"curve.kvr"});
}

TEST_F(DocumentFileTest, SavingOverAFileKeepsItsPermissions) {
    const std::string path = PathOf("curve.kvr");
    WriteBytes(path, "old");
    // Sets mode 0640, which the saved file must carry again instead of a mode of its own.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(SaveDocumentFile(path, DefaultGenerator()));
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(DocumentFileTest, SaveIntoAMissingFolderFails) {
    // The save must fail without creating the missing folder or anything else in dir_.
    EXPECT_FALSE(SaveDocumentFile(PathOf("missing/curve.kvr"), DefaultGenerator()));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(DocumentFileTest, SaveBelowARegularFileFailsAndLeavesItAlone) {
    const std::string file = PathOf("plain");
    WriteBytes(file, "keep me");
    // The path runs through a regular file as if it were a folder. The save fails, and the file
    // keeps its bytes.
    EXPECT_FALSE(SaveDocumentFile(file + "/curve.kvr", DefaultGenerator()));
    EXPECT_EQ(ReadBytes(file), "keep me");
    EXPECT_EQ(Entries(), std::set<std::string>{"plain"});
}

TEST_F(DocumentFileTest, SaveOntoAFolderFailsAndRemovesItsTemporary) {
    const std::string folder = PathOf("curve.kvr");
    fs::create_directory(folder);
    WriteBytes(folder + "/inside", "keep me");
    // The target name is a folder with content. The save fails, the folder and its file stay, and
    // no temporary remains beside it.
    EXPECT_FALSE(SaveDocumentFile(folder, DefaultGenerator()));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ReadBytes(folder + "/inside"), "keep me");
    EXPECT_EQ(Entries(), std::set<std::string>{"curve.kvr"});
}

TEST_F(DocumentFileTest, FailedWriteLeavesTheExistingDocumentIntact) {
    const std::string path = PathOf("curve.kvr");
    WriteBytes(path, samples::TwoSegmentDocument);

    // A file size limit below the document's size makes the write itself fail.
    rlimit saved{};
    // Saves the current limit so that it can be restored. SIGXFSZ is ignored so that going past
    // the 100-byte limit makes the write report an error instead of ending the test process.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved_ok = SaveDocumentFile(path, DefaultGenerator()).ok();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadBytes(path), samples::TwoSegmentDocument);
    EXPECT_EQ(Entries(), std::set<std::string>{"curve.kvr"});
}

TEST_F(DocumentFileTest, UnreadablePathsAreReported) {
    EXPECT_EQ(LoadDocumentFile(PathOf("missing.kvr")).error, LoadError::Unreadable);
    // A missing file, the folder itself and an empty path all give Unreadable.
    EXPECT_EQ(LoadDocumentFile(dir_.string()).error, LoadError::Unreadable);
    EXPECT_EQ(LoadDocumentFile("").error, LoadError::Unreadable);
}

TEST_F(DocumentFileTest, OnlyRegularFilesAreRead) {
    // A pipe without a writer would block a plain open for ever, and /dev/zero never ends.
    const std::string fifo = PathOf("pipe.kvr");
    // Mode 0600, with no writer ever opened on the pipe.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadDocumentFile(fifo).error, LoadError::Unreadable);
    EXPECT_EQ(LoadDocumentFile("/dev/zero").error, LoadError::Unreadable);
}

TEST_F(DocumentFileTest, LargeFileThatIsNoDocumentIsRefusedByItsHeader) {
    // Just below the size limit, so that the header alone refuses it.
    const std::string path = PathOf("video.kvr");
    // The header "Kelvoran2\n" plus MaxDocumentBytes - 100 bytes comes to MaxDocumentBytes - 90,
    // so the size check passes and the header is the check that refuses the file.
    WriteBytes(path, "Kelvoran2\n" + std::string(MaxDocumentBytes - 100, 'x'));
    EXPECT_EQ(LoadDocumentFile(path).error, LoadError::BadHeader);
}

TEST_F(DocumentFileTest, FilesAboveTheSizeLimitAreRefusedWhateverTheyHold) {
    // A document may carry anything after its rows, so padding keeps one loadable up to the
    // limit.
    const std::string document = samples::DefaultDocument;
    struct Case {
        const char* what;
        std::string bytes;
        LoadError error;
    };
    // Exactly MaxDocumentBytes loads and one byte more is TooLarge. The 3 MiB and CR cases show
    // that the size is judged on the raw bytes before the header, and that carriage returns the
    // reader would drop still count toward the size.
    const Case cases[] = {
        {"a document padded to the limit",
         document + std::string(MaxDocumentBytes - document.size(), ' '), LoadError::None},
        {"a document padded one byte beyond the limit",
         document + std::string(MaxDocumentBytes + 1 - document.size(), ' '), LoadError::TooLarge},
        {"three mebibytes behind a wrong header", "Kelvoran2\n" + std::string(3 << 20, 'x'),
         LoadError::TooLarge},
        {"a header followed by a long run of carriage returns",
         "Kelvoran" + std::string(2 * MaxDocumentBytes, '\r'), LoadError::TooLarge},
    };
    for (const Case& c : cases) {
        // Each case rewrites the same file, so WriteBytes must replace the previous case's
        // content.
        const std::string path = PathOf("big.kvr");
        WriteBytes(path, c.bytes);
        EXPECT_EQ(LoadDocumentFile(path).error, c.error) << c.what;
    }
}

TEST_F(DocumentFileTest, SparseHugeFileIsRefusedWithoutReadingIt) {
    // Two gigabytes of holes: the size is refused before any byte is read.
    const std::string path = PathOf("sparse.kvr");
    WriteBytes(path, samples::DefaultDocument);
    // Extends the file to 2 GiB (2 << 30) with holes. TooLarge must come from the size alone.
    ASSERT_EQ(::truncate(path.c_str(), off_t{2} << 30), 0);
    EXPECT_EQ(LoadDocumentFile(path).error, LoadError::TooLarge);
}

TEST_F(DocumentFileTest, CarriageReturnsWithinTheLimitAreRefusedByTheHeader) {
    const std::string path = PathOf("returns.kvr");
    // Within the limit, every CR lacks a following LF and is dropped, so the header line is empty
    // and is refused as BadHeader.
    WriteBytes(path, std::string(MaxDocumentBytes, '\r'));
    EXPECT_EQ(LoadDocumentFile(path).error, LoadError::BadHeader);
}

TEST_F(DocumentFileTest, HeaderLineMayEndInEveryWayTheReaderKnows) {
    // Drops the first ten bytes of the default document, and the loop puts header lines with
    // different endings in their place.
    const std::string rest = std::string(samples::DefaultDocument).substr(10);
    for (const std::string first : {"Kelvoran\r\n", "Kelvoran\n", "Kel\rvoran\n"}) {
        const std::string path = PathOf("header.kvr");
        WriteBytes(path, first + rest);
        EXPECT_EQ(LoadDocumentFile(path).error, LoadError::None) << first;
    }
    const std::string path = PathOf("short.kvr");
    // Control-Z ends the file right after the header. Only a header refusal is ruled out, because
    // the later values are missing.
    WriteBytes(path, "Kelvoran\x1a");
    EXPECT_NE(LoadDocumentFile(path).error, LoadError::BadHeader);
}

TEST_F(DocumentFileTest, SavingThroughALinkReplacesTheDocumentItPointsTo) {
    const std::string target = PathOf("real.kvr");
    const std::string link = PathOf("link.kvr");
    WriteBytes(target, samples::TwoSegmentDocument);
    fs::create_symlink(target, link);
    // The link must stay a link, and its target must receive the new bytes, with no third entry
    // created.
    ASSERT_TRUE(SaveDocumentFile(link, DefaultGenerator()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), samples::DefaultDocument);
    EXPECT_EQ(Entries(), (std::set<std::string>{"link.kvr", "real.kvr"}));
}

TEST_F(DocumentFileTest, FileWithoutReadPermissionIsUnreadable) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    const std::string path = PathOf("secret.kvr");
    WriteBytes(path, samples::DefaultDocument);
    // With no permission bits the open fails. The superuser bypasses this, hence the skip above.
    fs::permissions(path, fs::perms::none);
    EXPECT_EQ(LoadDocumentFile(path).error, LoadError::Unreadable);
}

TEST_F(DocumentFileTest, EmptyFileHasABadHeader) {
    const std::string path = PathOf("empty.kvr");
    WriteBytes(path, "");
    // An empty file reads as a bad header, not as an unreadable file.
    EXPECT_EQ(LoadDocumentFile(path).error, LoadError::BadHeader);
}

} // namespace
} // namespace kelvoran
