// The writer killed at every one of its system calls, racing writers and a target far larger
// than the memory the writer may use. A kill is a forked child that ends itself (_exit) inside
// the writer's own seam: nothing after that call runs, and the kernel closes its descriptors
// and gives up its locks, exactly as after SIGKILL.
#include "DocumentFile.h"
#include "SafeFileWriter.h"

#include "TempFolderTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvoran {
namespace {

namespace fs = std::filesystem;

constexpr int KilledStatus = 77;
constexpr int ChildThrew = 78;

// Counts every call into the seam and ends the process at the nth (never when n is 0), or makes
// the nth fail with an input/output error. Writes
// are cut to a thousand bytes so that kills fall between the parts of one file's bytes. A
// folder may be made to refuse new files, as a folder the user cannot write does.
class DyingCalls : public FileSystemCalls {
public:
    explicit DyingCalls(int dieAt) : dieAt_(dieAt) {}
    void FailAt(int n) { failAt_ = n; }
    int count() const { return count_; }
    void RefuseNewFilesIn(const std::string& folder) {
        struct stat info {};
        ::stat(folder.c_str(), &info);
        refusingDevice_ = info.st_dev;
        refusingInode_ = info.st_ino;
    }

    int OpenAt(int folder, const char* path, int flags, mode_t mode) override {
        if (Step()) {
            return -1;
        }
        if ((flags & (O_CREAT | O_TMPFILE)) != 0 && Refuses(folder)) {
            errno = EACCES;
            return -1;
        }
        return FileSystemCalls::OpenAt(folder, path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (Step()) {
            return -1;
        }
        return FileSystemCalls::Write(fd, data, std::min<std::size_t>(size, 1000));
    }
    // A kill loses nothing the system has taken, flushed or not: the flush itself is left out
    // to keep the many runs fast.
    int Fsync(int) override { return Step() ? -1 : 0; }
    int Fchown(int fd, uid_t owner, gid_t group) override {
        return Step() ? -1 : FileSystemCalls::Fchown(fd, owner, group);
    }
    int Fchmod(int fd, mode_t mode) override {
        return Step() ? -1 : FileSystemCalls::Fchmod(fd, mode);
    }
    int Ftruncate(int fd, off_t size) override {
        return Step() ? -1 : FileSystemCalls::Ftruncate(fd, size);
    }
    int Reserve(int fd, off_t size) override {
        return Step() ? -1 : FileSystemCalls::Reserve(fd, size);
    }
    int PunchHole(int fd, off_t offset, off_t length) override {
        return Step() ? -1 : FileSystemCalls::PunchHole(fd, offset, length);
    }
    int LinkAt(int fromFolder, const char* from, int toFolder, const char* to, int flags) override {
        if (Step()) {
            return -1;
        }
        if (Refuses(toFolder)) {
            errno = EACCES;
            return -1;
        }
        return FileSystemCalls::LinkAt(fromFolder, from, toFolder, to, flags);
    }
    int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) override {
        return Step() ? -1 : FileSystemCalls::RenameAt(fromFolder, from, toFolder, to);
    }
    int UnlinkAt(int folder, const char* path, int flags) override {
        return Step() ? -1 : FileSystemCalls::UnlinkAt(folder, path, flags);
    }
    int MkdirAt(int folder, const char* path, mode_t mode) override {
        return Step() ? -1 : FileSystemCalls::MkdirAt(folder, path, mode);
    }
    int Flock(int fd, int operation) override {
        return Step() ? -1 : FileSystemCalls::Flock(fd, operation);
    }
    int Close(int fd) override {
        // The descriptor is closed all the same, as the system does.
        const bool fails = Step();
        const int closed = FileSystemCalls::Close(fd);
        return fails ? -1 : closed;
    }

private:
    bool Step() {
        if (++count_ == dieAt_) {
            ::_exit(KilledStatus);
        }
        if (count_ == failAt_) {
            errno = EIO;
            return true;
        }
        return false;
    }
    bool Refuses(int folder) const {
        struct stat info {};
        return refusingInode_ != 0 && ::fstat(folder, &info) == 0 &&
               info.st_dev == refusingDevice_ && info.st_ino == refusingInode_;
    }

    int dieAt_;
    int failAt_ = 0;
    int count_ = 0;
    dev_t refusingDevice_ = 0;
    ino_t refusingInode_ = 0;
};

// The real calls without the flushes, for the saves that follow a kill: a killed process loses
// nothing the system has taken, so flushing only slows the many runs down.
class Unflushed : public FileSystemCalls {
public:
    int Fsync(int) override { return 0; }
};

// Runs body in a child process and gives back its exit status (or -signal).
int InChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Nothing may return into the test runner: the child would run the other tests too.
        int status = ChildThrew;
        try {
            status = body();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

const std::string OldBytes = std::string(2500, 'o') + "\nthe old document, whole\n";
const std::string NewBytes = std::string(4200, 'n') + "\nthe new document, whole\n";
const std::string ShortBytes = "a short new document\n";

// What one save starts from: the names written to and their files.
struct Fixture {
    const char* what;
    // Makes the folder's files; every name in names must hold a whole document afterwards.
    std::function<void(const fs::path& dir)> prepare;
    std::vector<std::string> names;
    std::string newBytes;
    bool withoutTmpfile = false;
    bool folderRefusesNewFiles = false;
};

class SafeFileWriterKillTest : public test::TempFolderTest {
protected:
    fs::path Case(int n) const { return dir_ / ("case-" + std::to_string(n)); }
    std::string Spare() const { return (dir_ / "spare").string(); }
    // The names in a folder, hidden ones included.
    static std::set<std::string> NamesIn(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
};

class WithoutTmpfile : public DyingCalls {
public:
    using DyingCalls::DyingCalls;
    int OpenAt(int folder, const char* path, int flags, mode_t mode) override {
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return DyingCalls::OpenAt(folder, path, flags, mode);
    }
};

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<Fixture> Fixtures() {
    auto hardLinked = [](const std::string& old) {
        return [old](const fs::path& d) {
            WriteFile(d / "doc.kvr", old);
            fs::create_hard_link(d / "doc.kvr", d / "link.kvr");
        };
    };
    auto single = [](const fs::path& d) { WriteFile(d / "doc.kvr", OldBytes); };
    auto sparse = [](const fs::path& d) {
        // Old contents with a hole in the middle: put back, the hole reads as zeros again.
        const int fd = ::open((d / "doc.kvr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(::pwrite(fd, OldBytes.data(), OldBytes.size(), 0), ssize_t(OldBytes.size()));
        ASSERT_EQ(::pwrite(fd, OldBytes.data(), OldBytes.size(), 3 << 20),
                  ssize_t(OldBytes.size()));
        ::close(fd);
        fs::create_hard_link(d / "doc.kvr", d / "link.kvr");
    };
    std::vector<Fixture> fixtures = {
        {"hard-linked, rewritten in place and longer",
         hardLinked(OldBytes),
         {"doc.kvr", "link.kvr"},
         NewBytes},
        {"hard-linked, rewritten in place and shorter",
         hardLinked(NewBytes),
         {"doc.kvr", "link.kvr"},
         ShortBytes},
        {"hard-linked with a hole, rewritten in place", sparse, {"doc.kvr", "link.kvr"}, NewBytes},
        {"one name, replaced by a rename", single, {"doc.kvr"}, NewBytes},
        {"one name, replaced by a rename from a named temporary",
         single,
         {"doc.kvr"},
         NewBytes,
         true},
        {"in a folder that takes no new file, rewritten in place with the journal in the spare "
         "folder",
         single,
         {"doc.kvr"},
         NewBytes,
         false,
         true},
    };
    return fixtures;
}

std::unique_ptr<DyingCalls> CallsFor(const Fixture& f, int dieAt, const fs::path& folder) {
    std::unique_ptr<DyingCalls> calls = f.withoutTmpfile ? std::make_unique<WithoutTmpfile>(dieAt)
                                                         : std::make_unique<DyingCalls>(dieAt);
    if (f.folderRefusesNewFiles) {
        calls->RefuseNewFilesIn(folder.string());
    }
    return calls;
}

// A save killed at every one of its calls: once the next save has run in the folder, every name
// holds the old document or the new one, whole, and nothing else is left in the folder or in
// the spare folder.
TEST_F(SafeFileWriterKillTest, KilledAtAnyCallLeavesOldOrNewWholeAfterTheNextSave) {
    int caseNumber = 0;
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.what);
        // Counted on a save that runs through.
        const fs::path counted = Case(caseNumber++);
        fs::create_directory(counted);
        f.prepare(counted);
        const std::string old = ReadBytes((counted / f.names[0]).string());
        auto whole = CallsFor(f, 0, counted);
        ASSERT_TRUE(
            SafeFileWriter(*whole, Spare()).Write((counted / "doc.kvr").string(), f.newBytes));
        const int calls = whole->count();
        ASSERT_GT(calls, 5);
        for (const std::string& name : f.names) {
            ASSERT_EQ(ReadBytes((counted / name).string()), f.newBytes);
        }
        std::set<std::string> expected(f.names.begin(), f.names.end());
        expected.insert("next.kvr");

        for (int dieAt = 1; dieAt <= calls; ++dieAt) {
            SCOPED_TRACE("killed at call " + std::to_string(dieAt) + " of " +
                         std::to_string(calls));
            const fs::path folder = Case(caseNumber++);
            fs::create_directory(folder);
            f.prepare(folder);
            const int status = InChild([&] {
                auto dying = CallsFor(f, dieAt, folder);
                return SafeFileWriter(*dying, Spare())
                               .Write((folder / "doc.kvr").string(), f.newBytes)
                               .ok()
                           ? 0
                           : 1;
            });
            ASSERT_EQ(status, KilledStatus);
            // The next save, of another file in the same folder.
            Unflushed next;
            ASSERT_TRUE(
                SafeFileWriter(next, Spare()).Write((folder / "next.kvr").string(), "next\n"));
            const std::string first = ReadBytes((folder / f.names[0]).string());
            EXPECT_TRUE(first == old || first == f.newBytes) << first.size() << " bytes";
            if (first != old && first != f.newBytes) {
                break; // one mixed file says enough
            }
            for (const std::string& name : f.names) {
                EXPECT_EQ(ReadBytes((folder / name).string()), first) << name;
            }
            EXPECT_EQ(NamesIn(folder), expected);
            if (fs::exists(Spare())) {
                EXPECT_TRUE(NamesIn(Spare()).empty());
            }
            fs::remove_all(folder);
        }
    }
}

// A failure at any one call of the save: the save reports it with its reason and every name
// keeps the old document, or the failure came after the new one was safe and the save
// succeeds; either way the folder holds nothing else once the next save has run.
TEST_F(SafeFileWriterKillTest, FailureAtAnyCallKeepsTheOldDocumentOrSucceeds) {
    int caseNumber = 0;
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.what);
        const fs::path counted = Case(caseNumber++);
        fs::create_directory(counted);
        f.prepare(counted);
        const std::string old = ReadBytes((counted / f.names[0]).string());
        auto whole = CallsFor(f, 0, counted);
        ASSERT_TRUE(
            SafeFileWriter(*whole, Spare()).Write((counted / "doc.kvr").string(), f.newBytes));
        std::set<std::string> expected(f.names.begin(), f.names.end());
        expected.insert("next.kvr");
        for (int failAt = 1; failAt <= whole->count(); ++failAt) {
            SCOPED_TRACE("call " + std::to_string(failAt) + " fails");
            const fs::path folder = Case(caseNumber++);
            fs::create_directory(folder);
            f.prepare(folder);
            // In a child, so that a temporary it leaves is a gone writer's.
            const int status = InChild([&] {
                auto failing = CallsFor(f, 0, folder);
                failing->FailAt(failAt);
                const WriteResult result = SafeFileWriter(*failing, Spare())
                                               .Write((folder / "doc.kvr").string(), f.newBytes);
                if (result) {
                    return 0;
                }
                return result.failure.find(std::strerror(EIO)) != std::string::npos ? 1 : 2;
            });
            ASSERT_TRUE(status == 0 || status == 1) << "a failure without its reason";
            const std::string expectedBytes = status == 0 ? f.newBytes : old;
            for (const std::string& name : f.names) {
                EXPECT_EQ(ReadBytes((folder / name).string()), expectedBytes) << name;
            }
            Unflushed next;
            ASSERT_TRUE(
                SafeFileWriter(next, Spare()).Write((folder / "next.kvr").string(), "next\n"));
            for (const std::string& name : f.names) {
                EXPECT_EQ(ReadBytes((folder / name).string()), expectedBytes) << name;
            }
            EXPECT_EQ(NamesIn(folder), expected);
            if (fs::exists(Spare())) {
                EXPECT_TRUE(NamesIn(Spare()).empty());
            }
            fs::remove_all(folder);
        }
    }
}

// A save killed while it rewrote a file, and the save after it killed at every call as well
// (it finishes the first one's journal before it starts): a third save still finds a whole
// document under every name and nothing else.
TEST_F(SafeFileWriterKillTest, KilledWhileFinishingAKilledSave) {
    const std::string interim = std::string(3000, 'i') + "\nan interim document\n";
    auto prepare = [&](const fs::path& d, int firstDiesAt) {
        WriteFile(d / "doc.kvr", OldBytes);
        fs::create_hard_link(d / "doc.kvr", d / "link.kvr");
        return InChild([&] {
            DyingCalls dying(firstDiesAt);
            SafeFileWriter(dying, Spare()).Write((d / "doc.kvr").string(), interim);
            return 0;
        });
    };
    // The first save dies in the middle of rewriting the file: its journal is there and the
    // file is neither document. The first call where that holds is found by trying each.
    const fs::path probe = Case(0);
    int firstDiesAt = 0;
    for (int dieAt = 1; dieAt < 200 && firstDiesAt == 0; ++dieAt) {
        fs::remove_all(probe);
        fs::create_directory(probe);
        ASSERT_EQ(prepare(probe, dieAt), KilledStatus);
        const std::string now = ReadBytes((probe / "doc.kvr").string());
        if (now != OldBytes && now != interim) {
            firstDiesAt = dieAt;
        }
    }
    ASSERT_NE(firstDiesAt, 0);
    ASSERT_EQ(NamesIn(probe).size(), 3u) << "the two names and the journal";

    DyingCalls counting(0);
    ASSERT_TRUE(SafeFileWriter(counting, Spare()).Write((probe / "doc.kvr").string(), NewBytes));
    EXPECT_EQ(ReadBytes((probe / "link.kvr").string()), NewBytes);
    for (int dieAt = 1; dieAt <= counting.count(); ++dieAt) {
        SCOPED_TRACE("the second save killed at call " + std::to_string(dieAt));
        const fs::path folder = Case(dieAt);
        fs::create_directory(folder);
        ASSERT_EQ(prepare(folder, firstDiesAt), KilledStatus);
        const int status = InChild([&] {
            DyingCalls dying(dieAt);
            SafeFileWriter(dying, Spare()).Write((folder / "doc.kvr").string(), NewBytes);
            return 0;
        });
        ASSERT_EQ(status, KilledStatus);
        Unflushed next;
        ASSERT_TRUE(SafeFileWriter(next, Spare()).Write((folder / "next.kvr").string(), "next\n"));
        const std::string result = ReadBytes((folder / "doc.kvr").string());
        EXPECT_TRUE(result == OldBytes || result == NewBytes || result == interim)
            << result.size() << " bytes";
        EXPECT_EQ(ReadBytes((folder / "link.kvr").string()), result);
        EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"doc.kvr", "link.kvr", "next.kvr"}));
        fs::remove_all(folder);
    }
}

// A document opened before anything is saved beside it is read as the killed save found it:
// the old contents are put back from the journal first.
TEST_F(SafeFileWriterKillTest, OpeningADocumentFinishesItsKilledSave) {
    const fs::path folder = Case(0);
    bool mixed = false;
    for (int dieAt = 1; dieAt < 200 && !mixed; ++dieAt) {
        fs::remove_all(folder);
        fs::create_directory(folder);
        WriteFile(folder / "doc.kvr", OldBytes);
        fs::create_hard_link(folder / "doc.kvr", folder / "link.kvr");
        ASSERT_EQ(InChild([&] {
                      DyingCalls dying(dieAt);
                      SafeFileWriter(dying, Spare()).Write((folder / "doc.kvr").string(), NewBytes);
                      return 0;
                  }),
                  KilledStatus);
        const std::string now = ReadBytes((folder / "doc.kvr").string());
        mixed = now != OldBytes && now != NewBytes;
    }
    ASSERT_TRUE(mixed) << "some kill leaves the document half rewritten";
    LoadDocumentFile((folder / "doc.kvr").string());
    EXPECT_EQ(ReadBytes((folder / "doc.kvr").string()), OldBytes);
    EXPECT_EQ(ReadBytes((folder / "link.kvr").string()), OldBytes);
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"doc.kvr", "link.kvr"}));
}

// A journal others could have written (readable or writable by them) is never put back: in a
// shared folder it could be planted to overwrite the user's file with anything.
TEST_F(SafeFileWriterKillTest, OnlyTheUsersOwnPrivateJournalsArePutBack) {
    const fs::path folder = Case(0);
    std::string journal;
    for (int dieAt = 1; dieAt < 200 && journal.empty(); ++dieAt) {
        fs::remove_all(folder);
        fs::create_directory(folder);
        WriteFile(folder / "doc.kvr", OldBytes);
        fs::create_hard_link(folder / "doc.kvr", folder / "link.kvr");
        ASSERT_EQ(InChild([&] {
                      DyingCalls dying(dieAt);
                      SafeFileWriter(dying, Spare()).Write((folder / "doc.kvr").string(), NewBytes);
                      return 0;
                  }),
                  KilledStatus);
        for (const std::string& name : NamesIn(folder)) {
            if (name.size() > 8 && name.substr(name.size() - 8) == ".journal" &&
                ReadBytes((folder / "doc.kvr").string()) != OldBytes) {
                journal = name;
            }
        }
    }
    ASSERT_FALSE(journal.empty()) << "a kill that leaves a journal and a changed file";
    const std::string mixed = ReadBytes((folder / "doc.kvr").string());
    ASSERT_EQ(::chmod((folder / journal).c_str(), 0644), 0);
    Unflushed next;
    ASSERT_TRUE(SafeFileWriter(next, Spare()).Write((folder / "next.kvr").string(), "next\n"));
    EXPECT_TRUE(fs::exists(folder / journal));
    EXPECT_EQ(ReadBytes((folder / "doc.kvr").string()), mixed);

    ASSERT_EQ(::chmod((folder / journal).c_str(), 0600), 0);
    ASSERT_TRUE(SafeFileWriter(next, Spare()).Write((folder / "next.kvr").string(), "next\n"));
    EXPECT_EQ(ReadBytes((folder / "link.kvr").string()), OldBytes);
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"doc.kvr", "link.kvr", "next.kvr"}));
}

// The temporary a rename-route save leaves when it is killed between naming it and the rename
// is removed by the next save; a living writer's temporary is not.
TEST_F(SafeFileWriterKillTest, TemporariesOfGoneWritersAreRemovedAndLivingOnesKept) {
    WriteBytes(PathOf("doc.kvr"), OldBytes);
    // A name a living process (this one) holds, and one of a process that has gone.
    const std::string living = ".kvrsave-" + std::to_string(::getpid()) + "-9999.tmp";
    WriteBytes(PathOf(living), "a living writer's bytes");
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    const std::string left = ".kvrsave-" + std::to_string(gone) + "-0.tmp";
    WriteBytes(PathOf(left), "a killed writer's bytes");
    // Locked by a living descriptor although its process has gone: kept as well.
    const std::string locked = ".kvrsave-" + std::to_string(gone) + "-1.tmp";
    WriteBytes(PathOf(locked), "a writer's bytes handed on to another process");
    const int lockedFd = ::open(PathOf(locked).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lockedFd, LOCK_EX), 0);
    // Names the cleaner must not take for its own.
    for (const std::string& other :
         {std::string(".kvrsave-x-1.tmp"), std::string(".kvrsave-1.tmp"),
          std::string("kvrsave-1-1.tmp"), std::string(".kvrsave-1-2.journal")}) {
        WriteBytes(PathOf(other), "a user's file");
    }
    const std::set<std::string> before = Entries();
    ASSERT_TRUE(WriteFileSafely(PathOf("doc.kvr"), NewBytes));
    std::set<std::string> expected = before;
    expected.erase(left);
    EXPECT_EQ(Entries(), expected);
    ::close(lockedFd);
}

// Two writers of one hard-linked file: the first is held inside its rewrite, after its first
// write to the file, until the second has found the file locked. The second then waits, and
// its document is the one left, whole, under both names.
TEST_F(SafeFileWriterKillTest, ASecondWriterWaitsForTheFirst) {
    const std::string target = PathOf("doc.kvr");
    WriteBytes(target, OldBytes);
    fs::create_hard_link(target, PathOf("link.kvr"));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    const std::string first(200000, 'A');
    const std::string second(3000, 'B');

    int held[2], go[2], waiting[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(waiting), 0);

    // Holds its writer after the first write into the target until told to go on.
    class HeldInside : public FileSystemCalls {
    public:
        HeldInside(ino_t target, int held, int go) : target_(target), held_(held), go_(go) {}
        ssize_t Write(int fd, const void* data, std::size_t size) override {
            const ssize_t n = FileSystemCalls::Write(fd, data, std::min<std::size_t>(size, 1000));
            struct stat info {};
            if (!done_ && ::fstat(fd, &info) == 0 && info.st_ino == target_) {
                done_ = true;
                char c = 'h';
                (void)!::write(held_, &c, 1);
                (void)!::read(go_, &c, 1);
            }
            return n;
        }

    private:
        ino_t target_;
        int held_, go_;
        bool done_ = false;
    };
    // Says so when a lock it asks for is held by another.
    class SaysWhenItWaits : public FileSystemCalls {
    public:
        explicit SaysWhenItWaits(int waiting) : waiting_(waiting) {}
        int Flock(int fd, int operation) override {
            if (operation == LOCK_EX && FileSystemCalls::Flock(fd, LOCK_EX | LOCK_NB) != 0 &&
                errno == EWOULDBLOCK) {
                char c = 'w';
                (void)!::write(waiting_, &c, 1);
            }
            return FileSystemCalls::Flock(fd, operation);
        }

    private:
        int waiting_;
    };

    const pid_t a = ::fork();
    if (a == 0) {
        ::close(waiting[1]); // so that the second writer's end is the only one left
        HeldInside calls(info.st_ino, held[1], go[0]);
        try {
            ::_exit(SafeFileWriter(calls, Spare()).Write(target, first).ok() ? 0 : 1);
        } catch (...) {
            ::_exit(ChildThrew);
        }
    }
    char c = 0;
    ASSERT_EQ(::read(held[0], &c, 1), 1) << "the first writer reached the file";
    const pid_t b = ::fork();
    if (b == 0) {
        SaysWhenItWaits calls(waiting[1]);
        try {
            ::_exit(SafeFileWriter(calls, Spare()).Write(target, second).ok() ? 0 : 1);
        } catch (...) {
            ::_exit(ChildThrew);
        }
    }
    ::close(waiting[1]);
    // Either the second writer finds the file locked, or it ends without waiting (end of file).
    EXPECT_EQ(::read(waiting[0], &c, 1), 1) << "the second writer did not wait for the first";
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int status = 0;
    ::waitpid(a, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::waitpid(b, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadBytes(target), second);
    EXPECT_EQ(ReadBytes(PathOf("link.kvr")), second);
    EXPECT_EQ(Entries(), (std::set<std::string>{"doc.kvr", "link.kvr"}));
    for (int fd : {held[0], held[1], go[0], go[1], waiting[0]}) {
        ::close(fd);
    }
}

// A hard-linked file of 1.5 GiB (sparse, so that the test needs no such disk) is rewritten by
// a process that may map no more than 300 MiB: its old contents are copied a buffer at a time,
// never held in memory.
TEST_F(SafeFileWriterKillTest, AHugeHardLinkedFileIsRewrittenInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps far more than the limit by itself";
#endif
    constexpr off_t Huge = off_t{3} << 29;
    constexpr rlim_t Limit = rlim_t{300} << 20;
    const std::string target = PathOf("huge.pts");
    {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "head\n", 5, 0), 5);
        ASSERT_EQ(::pwrite(fd, "tail\n", 5, Huge - 5), 5);
        ::close(fd);
    }
    fs::create_hard_link(target, PathOf("link.pts"));
    const std::string bytes = "a small new file\n";
    const int status = InChild([&] {
        const rlimit limit{Limit, Limit};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            return 2;
        }
        return SafeFileWriter(FileSystemCalls::System(), Spare()).Write(target, bytes).ok() ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(PathOf("link.pts")), bytes);
    EXPECT_EQ(Entries(), (std::set<std::string>{"huge.pts", "link.pts"}));
}

} // namespace
} // namespace kelvoran
