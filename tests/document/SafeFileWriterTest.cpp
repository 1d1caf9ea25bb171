/*
 * Tests a writer that replaces a file's contents so that any failure leaves the old contents and
 * no stray entries behind. Each test hands the writer a FileSystemCalls object, either the real
 * calls through WriteFileSafely or a subclass that alters them. FaultyCalls counts each kind of
 * call, fails the nth one with a chosen errno, and can cut writes short the way a filling disk
 * would. The tests cover many kinds of target: missing and regular files, symbolic and hard links,
 * folders, devices, sockets and FIFOs. After each write they check the contents, the inode, the
 * mode, the owner and the listing of the fixture's temporary folder.
 */
#include "SafeFileWriter.h"

#include "TempFolderTest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvoran {
namespace {

namespace fs = std::filesystem;

// Every failure test expects the file to still read exactly these bytes afterwards, so any partial
// overwrite shows up as a mismatch.
const std::string OldBytes = "the old contents, which must survive every failure\n";
// This is 5001 bytes. Under CutWritesTo(1000) it takes six write calls (five of 1000 bytes, then
// one), so failing the third write comes after 2000 new bytes were already written.
const std::string NewBytes = std::string(5000, 'n') + "\n";

// The calls that may be made to fail, and a fault: the nth call of one kind fails with an
// error number. Writes may also be cut short, so that a failing write leaves part of the new
// bytes behind as a full disk would.
enum class Call {
    OpenTmpfile,
    OpenNamed,
    OpenExisting,
    Write,
    Fsync,
    Fchown,
    Fchmod,
    Ftruncate,
    Reserve,
    LinkAt,
    RenameAt,
    Close
};

// Forwards to the real calls in the base class. Each override first counts its kind, and at most
// one kind fails, at one count, per object.
class FaultyCalls : public FileSystemCalls {
public:
    // Only one fault is kept, and a later call replaces it. nth counts from 1 because Fails
    // increments before comparing, so the default nth_ of 0 never fails anything.
    void FailAt(Call call, int nth, int error) {
        failing_ = call;
        nth_ = nth;
        error_ = error;
    }
    // Makes every O_TMPFILE open fail with EOPNOTSUPP, which forces the writer onto its
    // named-temporary route.
    void WithoutTmpfile() { tmpfileUnsupported_ = true; }
    // Caps the length of each write. The real write then returns fewer bytes than asked, so the
    // writer has to call again for the rest.
    void CutWritesTo(std::size_t bytes) { writeLimit_ = bytes; }
    // Counts include the call that failed, since Fails increments before checking. A kind never
    // called reads 0 without adding an entry to the map.
    int Count(Call call) const {
        const auto it = counts_.find(call);
        return it == counts_.end() ? 0 : it->second;
    }

    int OpenAt(int folder, const char* path, int flags, mode_t mode) override {
        // O_TMPFILE is compared with == because its value includes the O_DIRECTORY bit, so a bare
        // nonzero test would also match plain directory opens. Anything else with O_CREAT counts
        // as a named temporary, and the rest as opening an existing file.
        const Call call = (flags & O_TMPFILE) == O_TMPFILE ? Call::OpenTmpfile
                          : (flags & O_CREAT)              ? Call::OpenNamed
                                                           : Call::OpenExisting;
        // This check runs before Fails, so these refusals are not counted and cannot use up an
        // injected OpenTmpfile fault.
        if (call == Call::OpenTmpfile && tmpfileUnsupported_) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return Fails(call) ? -1 : FileSystemCalls::OpenAt(folder, path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        return Fails(Call::Write) ? -1
                                  : FileSystemCalls::Write(fd, data, std::min(size, writeLimit_));
    }
    int Fsync(int fd) override { return Fails(Call::Fsync) ? -1 : FileSystemCalls::Fsync(fd); }
    int Fchown(int fd, uid_t owner, gid_t group) override {
        return Fails(Call::Fchown) ? -1 : FileSystemCalls::Fchown(fd, owner, group);
    }
    int Fchmod(int fd, mode_t mode) override {
        return Fails(Call::Fchmod) ? -1 : FileSystemCalls::Fchmod(fd, mode);
    }
    int Ftruncate(int fd, off_t size) override {
        return Fails(Call::Ftruncate) ? -1 : FileSystemCalls::Ftruncate(fd, size);
    }
    int Reserve(int fd, off_t size) override {
        return Fails(Call::Reserve) ? -1 : FileSystemCalls::Reserve(fd, size);
    }
    int LinkAt(int fromFolder, const char* from, int toFolder, const char* to, int flags) override {
        return Fails(Call::LinkAt) ? -1
                                   : FileSystemCalls::LinkAt(fromFolder, from, toFolder, to, flags);
    }
    int RenameAt(int fromFolder, const char* from, int toFolder, const char* to) override {
        return Fails(Call::RenameAt) ? -1
                                     : FileSystemCalls::RenameAt(fromFolder, from, toFolder, to);
    }
    // Counting happens before the real close, so the nth close reports failure while the
    // descriptor is still released.
    int Close(int fd) override {
        // The descriptor is closed all the same, as the system does.
        const bool fails = Fails(Call::Close);
        const int closed = FileSystemCalls::Close(fd);
        return fails ? -1 : closed;
    }

private:
    // Only the exact nth call of the chosen kind fails. Later calls of that kind succeed again,
    // which lets the writer's cleanup run on real calls.
    bool Fails(Call call) {
        const int n = ++counts_[call];
        if (call == failing_ && n == nth_) {
            errno = error_;
            return true;
        }
        return false;
    }

    std::map<Call, int> counts_;
    // With nth_ at 0 this default can never match, because counts start at 1.
    Call failing_ = Call::Close;
    int nth_ = 0;
    int error_ = 0;
    bool tmpfileUnsupported_ = false;
    // Casting -1 to size_t gives the maximum value, so std::min passes every size through
    // unchanged until CutWritesTo is called.
    std::size_t writeLimit_ = static_cast<std::size_t>(-1);
};

// The nth call of one kind fails with this error.
struct StepFailure {
    // The label passed to SCOPED_TRACE, so a failing case names itself.
    const char* what;
    Call call;
    int nth;
    int error;
};

class SafeFileWriterTest : public test::TempFolderTest {
protected:
    // Uses EXPECT rather than ASSERT so the test carries on. On failure the caller gets a zeroed
    // stat, whose inode and mode then mismatch.
    static struct stat Stat(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }
};

// What the folder holds before a write, and what must be true after it.
struct TargetKind {
    const char* what;
    std::function<void(const std::string& dir)> prepare;
    const char* name; // the name written to, inside the folder
    // Decides both whether ok() must hold and whether failure must be empty.
    bool succeeds;
    std::function<void(const std::string& dir)> check; // run after the write
};

// Each kind runs in its own subfolder, case-0, case-1 and so on, and the folder's names are
// compared before and after the write.
TEST_F(SafeFileWriterTest, EveryKindOfTarget) {
    // The temporary ofstream is flushed and closed at the end of the statement, so the bytes are
    // on disk before the writer runs.
    auto write = [](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    auto read = [](const std::string& path) { return ReadBytes(path); };
    const std::vector<TargetKind> kinds = {
        {"a missing file is created", [](const std::string&) {}, "new.kvr", true,
         [&](const std::string& d) { EXPECT_EQ(read(d + "/new.kvr"), NewBytes); }},
        {"a regular file is replaced", [&](const std::string& d) { write(d + "/a.kvr", OldBytes); },
         "a.kvr", true, [&](const std::string& d) { EXPECT_EQ(read(d + "/a.kvr"), NewBytes); }},
        {"a link to a regular file replaces the file and stays a link",
         [&](const std::string& d) {
             // A relative link target resolves against the link's own folder, so the link points
             // at real.kvr beside it.
             write(d + "/real.kvr", OldBytes);
             fs::create_symlink("real.kvr", d + "/link.kvr");
         },
         "link.kvr", true,
         [&](const std::string& d) {
             // The writer must follow the link and replace the file it points to, not turn the
             // link into a regular file.
             EXPECT_TRUE(fs::is_symlink(d + "/link.kvr"));
             EXPECT_EQ(fs::read_symlink(d + "/link.kvr"), "real.kvr");
             EXPECT_EQ(read(d + "/real.kvr"), NewBytes);
         }},
        {"a link to nothing is refused",
         [](const std::string& d) { fs::create_symlink("nowhere.kvr", d + "/dangling.kvr"); },
         "dangling.kvr", false,
         [](const std::string& d) {
             // Writing through a dangling link must neither change the link nor create the missing
             // target.
             EXPECT_EQ(fs::read_symlink(d + "/dangling.kvr"), "nowhere.kvr");
             EXPECT_FALSE(fs::exists(d + "/nowhere.kvr"));
         }},
        {"a loop of links is refused",
         [](const std::string& d) {
             // Two links pointing at each other. Resolving them fails, so the writer has nothing
             // it can write to.
             fs::create_symlink("b.kvr", d + "/a.kvr");
             fs::create_symlink("a.kvr", d + "/b.kvr");
         },
         "a.kvr", false,
         [](const std::string& d) {
             EXPECT_EQ(fs::read_symlink(d + "/a.kvr"), "b.kvr");
             EXPECT_EQ(fs::read_symlink(d + "/b.kvr"), "a.kvr");
         }},
        {"a folder is refused", [](const std::string& d) { fs::create_directory(d + "/sub"); },
         "sub", false, [](const std::string& d) { EXPECT_TRUE(fs::is_directory(d + "/sub")); }},
        {"a link to /dev/full fails as a full disk does, and both stay",
         [](const std::string& d) { fs::create_symlink("/dev/full", d + "/full.kvr"); }, "full.kvr",
         false,
         [](const std::string& d) {
             // Writing to /dev/full always fails with ENOSPC. Both the link and the device must
             // survive that failure.
             EXPECT_EQ(fs::read_symlink(d + "/full.kvr"), "/dev/full");
             EXPECT_TRUE(fs::is_character_file("/dev/full"));
         }},
        {"a link to /dev/null takes the bytes, and both stay",
         [](const std::string& d) { fs::create_symlink("/dev/null", d + "/null.kvr"); }, "null.kvr",
         true,
         [](const std::string& d) {
             EXPECT_EQ(fs::read_symlink(d + "/null.kvr"), "/dev/null");
             EXPECT_TRUE(fs::is_character_file("/dev/null"));
         }},
        {"a socket is refused",
         [](const std::string& d) {
             // Binding a Unix socket creates a socket entry at the path, and closing the
             // descriptor leaves that entry in place.
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = d + "/socket.kvr";
             // Strictly less than the buffer size leaves room for strcpy's terminating NUL.
             ASSERT_LT(path.size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, path.c_str());
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(s);
         },
         "socket.kvr", false,
         [](const std::string& d) { EXPECT_TRUE(fs::is_socket(d + "/socket.kvr")); }},
        {"a hard-linked file keeps its links",
         [&](const std::string& d) {
             write(d + "/one.kvr", OldBytes);
             // Two names for one inode. The writer must not break this by renaming a new file over
             // one of them.
             fs::create_hard_link(d + "/one.kvr", d + "/two.kvr");
         },
         "one.kvr", true,
         [&](const std::string& d) {
             EXPECT_EQ(read(d + "/one.kvr"), NewBytes);
             EXPECT_EQ(read(d + "/two.kvr"), NewBytes);
             // A count of 2 shows one.kvr is still the same inode as two.kvr, so the file was
             // rewritten in place.
             EXPECT_EQ(fs::hard_link_count(d + "/one.kvr"), 2u);
         }},
        {"a file of mode 0640 keeps it",
         [&](const std::string& d) {
             write(d + "/mode.kvr", OldBytes);
             ASSERT_EQ(::chmod((d + "/mode.kvr").c_str(), 0640), 0);
         },
         "mode.kvr", true,
         [&](const std::string& d) {
             // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops
             // the file-type bits.
             EXPECT_EQ(Stat(d + "/mode.kvr").st_mode & 07777, 0640u);
             EXPECT_EQ(read(d + "/mode.kvr"), NewBytes);
         }},
    };
    for (const TargetKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // The pointer difference gives the case's index in kinds, so every case gets a fresh
        // folder.
        const std::string folder = PathOf(std::string("case-") + std::to_string(&kind - &kinds[0]));
        fs::create_directory(folder);
        kind.prepare(folder);
        std::set<std::string> before;
        for (const auto& entry : fs::directory_iterator(folder)) {
            before.insert(entry.path().filename().string());
        }
        const WriteResult result = WriteFileSafely(folder + "/" + kind.name, NewBytes);
        // A failure text must be present exactly when the write failed, and absent exactly when it
        // succeeded.
        EXPECT_EQ(result.ok(), kind.succeeds) << result.failure;
        EXPECT_EQ(result.failure.empty(), kind.succeeds);
        kind.check(folder);
        std::set<std::string> after;
        for (const auto& entry : fs::directory_iterator(folder)) {
            after.insert(entry.path().filename().string());
        }
        // The expected listing is the earlier one plus the target's name, which only changes
        // anything for a newly created file. Any extra name would be a leftover temporary.
        before.insert(kind.name);
        if (!kind.succeeds && std::string(kind.name) == "new.kvr") {
            before.erase(kind.name);
        }
        EXPECT_EQ(after, before) << "nothing left behind, nothing removed";
    }
}

// A device is written directly and stays a device, even for the superuser, who could otherwise
// rename a regular file over it; a full one fails with its reason.
TEST_F(SafeFileWriterTest, DevicesAreWrittenDirectlyAndStayDevices) {
    struct Case {
        const char* path;
        int error; // 0: success
    };
    // /dev/null accepts every write. /dev/full fails every write with ENOSPC, and that reason's
    // text must appear in the failure.
    for (const Case& c : {Case{"/dev/null", 0}, Case{"/dev/full", ENOSPC}}) {
        SCOPED_TRACE(c.path);
        const WriteResult result = WriteFileSafely(c.path, NewBytes);
        EXPECT_EQ(result.ok(), c.error == 0) << result.failure;
        if (c.error != 0) {
            EXPECT_NE(result.failure.find(std::strerror(c.error)), std::string::npos)
                << result.failure;
        }
        // The device must still be a character device afterwards and must not have been replaced
        // by a regular file.
        EXPECT_TRUE(fs::is_character_file(c.path));
    }
    // Nothing may appear in the test's own folder either.
    EXPECT_TRUE(Entries().empty());
}

// Everything a reader at the other end of a FIFO reads, from a writer that is handed the
// bytes through calls. The test holds a reader of its own open from the start, as a shell's
// process substitution does, so that the writer finds the pipe read however the threads run.
std::string ThroughFifo(const std::string& fifo, FileSystemCalls& calls, const std::string& bytes,
                        WriteResult& result) {
    // A non-blocking read-only open of a FIFO returns at once even with no writer. It keeps a
    // reader present until after the join.
    const int present = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::string received;
    std::thread reader([&] {
        // This blocking open waits for a writer. The loop ends at end-of-file, which comes once
        // the writer has closed its end.
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
            received.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
    });
    // calls is taken by reference, so the caller's overrides shape every write while the thread
    // drains the pipe.
    result = SafeFileWriter(calls).Write(fifo, bytes);
    reader.join();
    ::close(present);
    return received;
}

// More than a pipe holds, so that the writer waits for the reader; writes cut short,
// interrupted or told to come back later (a non-blocking pipe) all continue where they were.
TEST_F(SafeFileWriterTest, AFifoGetsEveryByteWithoutATemporary) {
    // 3 MiB, far more than a pipe buffers, so the writer blocks until the reader drains it. The
    // varying pattern makes a lost or repeated chunk show up as a mismatch.
    std::string bytes(3 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7 + i / 4093);
    }
    // Caps every write at 10000 bytes. With a nonzero error, every second call (the 2nd, 4th and
    // so on) fails with that error instead.
    class Interrupted : public FileSystemCalls {
    public:
        explicit Interrupted(int error) : error_(error) {}
        ssize_t Write(int fd, const void* data, std::size_t size) override {
            // calls_ only advances when error_ is nonzero, because && short-circuits.
            if (error_ != 0 && ++calls_ % 2 == 0) {
                errno = error_;
                return -1;
            }
            return FileSystemCalls::Write(fd, data, std::min<std::size_t>(size, 10000));
        }

    private:
        int error_;
        int calls_ = 0;
    };
    // 0 runs with short writes only. EINTR and EAGAIN add failed calls that the writer must retry.
    for (const int error : {0, EINTR, EAGAIN}) {
        SCOPED_TRACE(error);
        const std::string fifo = PathOf("pipe.svg");
        // Clears the FIFO left by the previous round, since mkfifo fails on an existing name.
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        Interrupted calls(error);
        WriteResult result;
        EXPECT_EQ(ThroughFifo(fifo, calls, bytes, result), bytes);
        EXPECT_TRUE(result.ok()) << result.failure;
        EXPECT_TRUE(fs::is_fifo(fifo));
        // The FIFO is written directly, and no temporary may be left beside it.
        EXPECT_EQ(Entries(), std::set<std::string>{"pipe.svg"});
    }
}

// A reader that goes away makes the write fail with its reason; the writer's process lives on.
// The only reader leaves as soon as the writer has opened the pipe.
TEST_F(SafeFileWriterTest, AFifoWhoseReaderLeftFailsWithoutEndingTheProgram) {
    const std::string fifo = PathOf("pipe.svg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Closes the test's only reader right after the writer's open returns. The open therefore
    // finds a reader, but later writes meet a pipe with none and fail with EPIPE.
    class ReaderLeaves : public FileSystemCalls {
    public:
        explicit ReaderLeaves(int reader) : reader_(reader) {}
        int OpenAt(int folder, const char* path, int flags, mode_t mode) override {
            const int fd = FileSystemCalls::OpenAt(folder, path, flags, mode);
            ::close(reader_);
            return fd;
        }

    private:
        int reader_;
    } calls(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    // 1 MiB cannot fit in the pipe at once, so a write happens after the reader is gone.
    const WriteResult result = SafeFileWriter(calls).Write(fifo, std::string(1 << 20, 'x'));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.failure.find(std::strerror(EPIPE)), std::string::npos) << result.failure;
    // Reaching this point shows the process survived. No SIGPIPE may still be pending for it
    // afterwards.
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "the held-back signal was taken";
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A FIFO nobody reads is refused at once instead of holding the program for ever.
TEST_F(SafeFileWriterTest, AFifoNobodyReadsIsRefusedWithoutWaiting) {
    const std::string fifo = PathOf("pipe.kvr");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // No reader is open here at all, and the write must return with a failure rather than wait.
    const WriteResult result = WriteFileSafely(fifo, NewBytes);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.failure.find("nobody is reading the pipe"), std::string::npos)
        << result.failure;
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Entries(), std::set<std::string>{"pipe.kvr"});
}

// A plain file is replaced by a new inode through a rename. A file with a second hard link keeps
// its inode, because it is rewritten in place.
TEST_F(SafeFileWriterTest, ReplacedFileGetsANewInodeAndAHardLinkedOneKeepsItsOwn) {
    const std::string single = PathOf("single.kvr");
    WriteBytes(single, OldBytes);
    const ino_t singleBefore = Stat(single).st_ino;
    ASSERT_TRUE(WriteFileSafely(single, NewBytes));
    EXPECT_NE(Stat(single).st_ino, singleBefore) << "replaced by a rename";

    const std::string linked = PathOf("linked.kvr");
    WriteBytes(linked, OldBytes);
    fs::create_hard_link(linked, PathOf("other.kvr"));
    const ino_t linkedBefore = Stat(linked).st_ino;
    ASSERT_TRUE(WriteFileSafely(linked, NewBytes));
    EXPECT_EQ(Stat(linked).st_ino, linkedBefore) << "rewritten in place";
}

TEST_F(SafeFileWriterTest, AnotherUsersFileKeepsItsOwner) {
    // Changing a file's owner to another user needs the superuser, so other users skip this test.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can give a file to another user";
    }
    const std::string path = PathOf("theirs.kvr");
    WriteBytes(path, OldBytes);
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    // The writer must carry the old owner, group and mode over to the file it writes.
    ASSERT_TRUE(WriteFileSafely(path, NewBytes));
    const struct stat info = Stat(path);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadBytes(path), NewBytes);
}

// When creating the temporary or giving it the old owner fails, the write still succeeds, with the
// same inode and no extra entries.
TEST_F(SafeFileWriterTest, WhereTheRenameWouldLoseSomethingTheFileIsRewrittenInPlace) {
    struct Case {
        const char* what;
        Call call;
        int error;
    };
    // The folder refuses new files (as for a user without write permission on it), or the
    // new file cannot be given the old one's owner.
    const Case cases[] = {
        {"folder refuses an unnamed file", Call::OpenTmpfile, EACCES},
        {"owner cannot be given away", Call::Fchown, EPERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = PathOf("kept.kvr");
        WriteBytes(path, OldBytes);
        // Only the superuser can set up a file whose group the writer would need to restore, so
        // others skip this case.
        if (c.call == Call::Fchown) {
            // Only a file of another group makes the writer set the owner and group; the
            // fault then stands for a user who may not give the file that group.
            if (::geteuid() != 0) {
                continue;
            }
            // A group one above the writer's own, which differs from it, so the writer has to set
            // the group explicitly.
            ASSERT_EQ(::chown(path.c_str(), ::geteuid(), ::getegid() + 1), 0);
        }
        const ino_t before = Stat(path).st_ino;
        FaultyCalls calls;
        // Fails the first call of that kind. Calls made afterwards, including those of the
        // in-place route, succeed.
        calls.FailAt(c.call, 1, c.error);
        const WriteResult result = SafeFileWriter(calls).Write(path, NewBytes);
        EXPECT_TRUE(result.ok()) << result.failure;
        EXPECT_EQ(ReadBytes(path), NewBytes);
        EXPECT_EQ(Stat(path).st_ino, before);
        EXPECT_EQ(Entries(), std::set<std::string>{"kept.kvr"});
    }
}

TEST_F(SafeFileWriterTest, FolderWithoutWritePermissionIsWrittenInPlace) {
    // The superuser ignores folder permissions, so this real-permission test only runs for other
    // users.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser (the fault is injected above)";
    }
    // The copy of the old contents goes to the spare folder, which is gone again afterwards.
    const std::string path = PathOf("kept.kvr");
    WriteBytes(path, OldBytes);
    fs::create_directory(PathOf("spare"));
    // Read and search only: no entry can be created in the folder, but kept.kvr itself stays
    // writable.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // The second argument names the spare folder that receives the copy of the old contents.
    const WriteResult result =
        SafeFileWriter(FileSystemCalls::System(), PathOf("spare")).Write(path, NewBytes);
    // Write permission is restored before any checks so the fixture can still clean up the folder.
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_TRUE(result.ok()) << result.failure;
    EXPECT_EQ(ReadBytes(path), NewBytes);
    EXPECT_TRUE(fs::is_empty(PathOf("spare")));
    EXPECT_EQ(Entries(), (std::set<std::string>{"kept.kvr", "spare"}));
}

// A failure at every step of the rename route, with and without unnamed temporaries: the old
// file stays as it was, the reason is given and no temporary is left in the folder.
TEST_F(SafeFileWriterTest, FailureAtAnyStepOfTheRenameLeavesTheOldFile) {
    // nth is counted per kind. Under the 1000-byte cap, Write 2 fails after 1000 new bytes and
    // Write 3 after 2000.
    const StepFailure cases[] = {
        {"creating the temporary", Call::OpenTmpfile, 1, ENOSPC},
        {"creating the named temporary", Call::OpenNamed, 1, ENOSPC},
        {"the first write", Call::Write, 1, ENOSPC},
        {"a later write, the disk filling up", Call::Write, 3, ENOSPC},
        {"an input/output error on write", Call::Write, 2, EIO},
        {"the flush to disk", Call::Fsync, 1, EIO},
        {"giving the permissions", Call::Fchmod, 1, EIO},
        {"closing", Call::Close, 1, EIO},
        {"the rename", Call::RenameAt, 1, EXDEV},
    };
    for (const bool unnamed : {true, false}) {
        for (const StepFailure& c : cases) {
            // Skips the open that the route being tested never makes: the named open on the
            // unnamed route, and the unnamed open on the named route.
            if (unnamed ? c.call == Call::OpenNamed : c.call == Call::OpenTmpfile) {
                continue;
            }
            SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed" : ", named"));
            const std::string path = PathOf("doc.kvr");
            WriteBytes(path, OldBytes);
            FaultyCalls calls;
            if (!unnamed) {
                calls.WithoutTmpfile();
            }
            // Forces several writes for NewBytes, so that failing a later write leaves a partly
            // written temporary behind to be cleaned up.
            calls.CutWritesTo(1000);
            calls.FailAt(c.call, c.nth, c.error);
            const WriteResult result = SafeFileWriter(calls).Write(path, NewBytes);
            EXPECT_FALSE(result.ok());
            EXPECT_NE(result.failure.find(std::strerror(c.error)), std::string::npos)
                << result.failure;
            // The old contents must survive unchanged, and the only entry left must be the
            // original name.
            EXPECT_EQ(ReadBytes(path), OldBytes);
            EXPECT_EQ(Entries(), std::set<std::string>{"doc.kvr"});
        }
    }
}

TEST_F(SafeFileWriterTest, FailureOnANewFileLeavesNothing) {
    // With no old file, a failure must not leave a new file or a temporary behind.
    for (const Call call : {Call::Write, Call::Fsync, Call::RenameAt}) {
        FaultyCalls calls;
        calls.FailAt(call, 1, ENOSPC);
        EXPECT_FALSE(SafeFileWriter(calls).Write(PathOf("new.kvr"), NewBytes).ok());
        EXPECT_TRUE(Entries().empty());
    }
}

TEST_F(SafeFileWriterTest, UnnamedFileThatCannotBeLinkedIsWrittenUnderAHiddenName) {
    // Both ways of naming an unnamed file fail (no privilege, no /proc).
    class NoLinks : public FaultyCalls {
        // Every link attempt fails and is not counted. Only the LinkAt override differs from
        // FaultyCalls.
        int LinkAt(int, const char*, int, const char*, int) override {
            errno = ENOENT;
            return -1;
        }
    } calls;
    const std::string path = PathOf("doc.kvr");
    WriteBytes(path, OldBytes);
    ASSERT_TRUE(SafeFileWriter(calls).Write(path, NewBytes));
    EXPECT_EQ(ReadBytes(path), NewBytes);
    // Exactly one named open: after the unnamed temporary cannot be linked, the writer falls back
    // to a named one. That name is gone afterwards, as the next line checks.
    EXPECT_EQ(calls.Count(Call::OpenNamed), 1);
    EXPECT_EQ(Entries(), std::set<std::string>{"doc.kvr"});
}

// A hard-linked file is rewritten in place: a failure after part of it was overwritten puts
// the old contents back under both names.
TEST_F(SafeFileWriterTest, FailureWhileRewritingInPlacePutsTheOldContentsBack) {
    const StepFailure cases[] = {
        {"opening", Call::OpenExisting, 1, EACCES},
        {"reserving the room", Call::Reserve, 1, ENOSPC},
        {"the first write", Call::Write, 1, ENOSPC},
        {"a later write", Call::Write, 3, ENOSPC},
        {"setting the length", Call::Ftruncate, 1, EIO},
        {"the flush to disk", Call::Fsync, 1, EIO},
    };
    for (const StepFailure& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = PathOf("one.kvr");
        const std::string other = PathOf("two.kvr");
        // Removes both names from the previous round, since create_hard_link fails when the new
        // name already exists.
        fs::remove(path);
        fs::remove(other);
        WriteBytes(path, OldBytes);
        fs::create_hard_link(path, other);
        FaultyCalls calls;
        // With writes capped, a failure on the third write comes after 2000 bytes of the shared
        // file were already overwritten.
        calls.CutWritesTo(1000);
        calls.FailAt(c.call, c.nth, c.error);
        const WriteResult result = SafeFileWriter(calls).Write(path, NewBytes);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.failure.find(std::strerror(c.error)), std::string::npos) << result.failure;
        // The restore of the old contents must itself have worked. Only the injected error may be
        // reported.
        EXPECT_EQ(result.failure.find("could not be put back"), std::string::npos);
        EXPECT_EQ(ReadBytes(path), OldBytes);
        EXPECT_EQ(ReadBytes(other), OldBytes);
        // Two links mean the restore happened in the same inode, not by putting a new file under
        // one name.
        EXPECT_EQ(fs::hard_link_count(path), 2u);
        EXPECT_EQ(Entries(), (std::set<std::string>{"one.kvr", "two.kvr"}));
    }
}

TEST_F(SafeFileWriterTest, ShrinkingAFileInPlaceCutsItToTheNewLength) {
    const std::string path = PathOf("one.kvr");
    // Starts at 20000 bytes and shrinks to 6, so the in-place rewrite must truncate the tail the
    // new contents do not cover.
    WriteBytes(path, std::string(20000, 'o'));
    fs::create_hard_link(path, PathOf("two.kvr"));
    ASSERT_TRUE(WriteFileSafely(path, "short\n"));
    EXPECT_EQ(ReadBytes(path), "short\n");
    EXPECT_EQ(ReadBytes(PathOf("two.kvr")), "short\n");
}

TEST_F(SafeFileWriterTest, NewFileGetsTheUsualPermissions) {
    // With umask 022, a new file's 0666 becomes 0666 & ~022 = 0644. umask returns the old mask,
    // which is put back straight after.
    const mode_t mask = ::umask(022);
    const WriteResult result = WriteFileSafely(PathOf("new.kvr"), NewBytes);
    ::umask(mask);
    ASSERT_TRUE(result.ok()) << result.failure;
    EXPECT_EQ(Stat(PathOf("new.kvr")).st_mode & 07777, 0644u);
}

TEST_F(SafeFileWriterTest, ProblemsWithTheNameAreReported) {
    WriteBytes(PathOf("plain"), OldBytes);
    // An empty name, a file inside a folder that does not exist, and a file inside a regular file.
    // Each must fail with a reason.
    for (const std::string& path :
         {std::string(), PathOf("missing/new.kvr"), PathOf("plain/new.kvr")}) {
        const WriteResult result = WriteFileSafely(path, NewBytes);
        EXPECT_FALSE(result.ok()) << path;
        EXPECT_FALSE(result.failure.empty()) << path;
    }
    // The failed write under plain/ must leave the file called plain unchanged.
    EXPECT_EQ(ReadBytes(PathOf("plain")), OldBytes);
    EXPECT_EQ(Entries(), std::set<std::string>{"plain"});
}

} // namespace
} // namespace kelvoran
