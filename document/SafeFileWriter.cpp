#include "SafeFileWriter.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvoran {

namespace {

WriteResult Failure(std::string what) {
    return WriteResult{std::move(what)};
}

// "what: the system's reason", from errno as it stands.
WriteResult SystemFailure(const std::string& what) {
    return Failure(what + ": " + std::strerror(errno));
}

// Where the bytes go once symbolic links are followed.
struct Target {
    std::string path; // the file itself, never a link
    bool exists = false;
    struct stat info {}; // valid when exists
};

// Follows a link to the file it names; refuses whatever is not a regular file or a new name.
WriteResult ResolveTarget(const std::string& path, Target& target) {
    struct stat link;
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno == ENOENT) {
            target.path = path; // a new file; a missing folder is reported when it is opened
            return {};
        }
        return SystemFailure("cannot look up the file");
    }
    target.path = path;
    target.info = link;
    if (S_ISLNK(link.st_mode)) {
        if (::stat(path.c_str(), &target.info) != 0) {
            if (errno == ENOENT) {
                return Failure("the file is a symbolic link to nothing");
            }
            if (errno == ELOOP) {
                return Failure("the file is a loop of symbolic links");
            }
            return SystemFailure("cannot follow the symbolic link");
        }
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            return SystemFailure("cannot follow the symbolic link");
        }
        target.path = real;
        std::free(real);
    }
    if (S_ISDIR(target.info.st_mode)) {
        return Failure("the name is a folder");
    }
    if (!S_ISREG(target.info.st_mode)) {
        return Failure("the file is not a regular file (a device, a pipe or a socket)");
    }
    target.exists = true;
    return {};
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name nobody else uses: the process and a counter of this process.
std::string HiddenTemporaryName() {
    static std::atomic<unsigned> counter{0};
    return ".kvrsave-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

// Closes a descriptor on every path out of a scope, unless it was closed on purpose.
class Descriptor {
public:
    Descriptor(FileSystemCalls& calls, int fd) : calls_(calls), fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            calls_.Close(fd_);
        }
    }
    int get() const { return fd_; }
    // The close is checked: some file systems report a failed write only there.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return calls_.Close(fd) == 0;
    }

private:
    FileSystemCalls& calls_;
    int fd_;
};

// Removes a named temporary on every path out of a scope, unless it became the file.
class NamedTemporary {
public:
    explicit NamedTemporary(int folder) : folder_(folder) {}
    NamedTemporary(const NamedTemporary&) = delete;
    NamedTemporary& operator=(const NamedTemporary&) = delete;
    ~NamedTemporary() {
        if (!name_.empty()) {
            ::unlinkat(folder_, name_.c_str(), 0);
        }
    }
    void Set(std::string name) { name_ = std::move(name); }
    const std::string& Name() const { return name_; }
    void Keep() { name_.clear(); }

private:
    int folder_;
    std::string name_;
};

bool WriteAll(FileSystemCalls& calls, int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            errno = ENOSPC; // a device that takes nothing more is as good as full
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

// The file systems without O_TMPFILE say so with one of these.
bool TmpfileUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

bool FolderNotWritable(int error) {
    return error == EACCES || error == EPERM;
}

class WriteJob {
public:
    WriteJob(FileSystemCalls& calls, const Target& target, std::string_view bytes)
        : calls_(calls), target_(target), bytes_(bytes), name_(NameOf(target.path)) {}

    WriteResult Run();

private:
    enum class Route { Done, InPlace, NamedTemporary };
    WriteResult ByRename(int folder, bool unnamed, Route& route);
    WriteResult LinkIntoPlace(int folder, int fd, NamedTemporary& temporary);
    WriteResult InPlace();
    WriteResult PutBack(int fd, const std::string& old, const std::string& reason);

    FileSystemCalls& calls_;
    const Target& target_;
    std::string_view bytes_;
    std::string name_;
};

WriteResult WriteJob::Run() {
    // A rename gives the name a new inode: the other names of a hard-linked file would keep
    // the old contents.
    if (target_.exists && target_.info.st_nlink > 1) {
        return InPlace();
    }
    const std::string folderPath = FolderOf(target_.path);
    const int folderFd = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return SystemFailure("cannot open the folder " + folderPath);
    }
    Descriptor folder(calls_, folderFd);
    Route route = Route::Done;
    WriteResult result = ByRename(folder.get(), true, route);
    if (route == Route::NamedTemporary) {
        route = Route::Done;
        result = ByRename(folder.get(), false, route);
    }
    if (route == Route::InPlace) {
        return InPlace();
    }
    return result;
}

// Writes a temporary file and renames it over the target. An unnamed temporary leaves nothing
// behind however the program ends before the link; a file system without them gets a hidden
// name instead.
WriteResult WriteJob::ByRename(int folder, bool unnamed, Route& route) {
    int fd = -1;
    if (unnamed) {
        fd = calls_.OpenAt(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    }
    NamedTemporary temporary(folder);
    if (!unnamed || (fd < 0 && TmpfileUnsupported(errno))) {
        unnamed = false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = HiddenTemporaryName();
            fd = calls_.OpenAt(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                temporary.Set(std::move(name));
                break;
            }
            if (errno != EEXIST) {
                break;
            }
        }
    }
    if (fd < 0) {
        if (target_.exists && FolderNotWritable(errno)) {
            // The folder takes no new file, but the file itself may still be writable.
            route = Route::InPlace;
            return {};
        }
        return SystemFailure("cannot create a file in the folder");
    }
    Descriptor file(calls_, fd);

    if (target_.exists) {
        struct stat created;
        if (::fstat(file.get(), &created) != 0) {
            return SystemFailure("cannot look up the new file");
        }
        if (created.st_uid != target_.info.st_uid || created.st_gid != target_.info.st_gid) {
            if (calls_.Fchown(file.get(), target_.info.st_uid, target_.info.st_gid) != 0) {
                // Only the owner's own file may be given away; the file itself is rewritten so
                // that it stays its owner's.
                route = Route::InPlace;
                return {};
            }
        }
        // After the owner: a change of owner clears the set-user and set-group bits.
        if (calls_.Fchmod(file.get(), target_.info.st_mode & 07777) != 0) {
            return SystemFailure("cannot give the new file the old one's permissions");
        }
    }
    if (!WriteAll(calls_, file.get(), bytes_)) {
        return SystemFailure("cannot write the file");
    }
    if (calls_.Fsync(file.get()) != 0) {
        return SystemFailure("cannot flush the file to disk");
    }
    if (unnamed && !LinkIntoPlace(folder, file.get(), temporary)) {
        // Without the privilege and without /proc the unnamed file cannot be named.
        route = Route::NamedTemporary;
        return {};
    }
    if (!file.Close()) {
        return SystemFailure("cannot write the file");
    }
    if (calls_.RenameAt(folder, temporary.Name().c_str(), folder, name_.c_str()) != 0) {
        return SystemFailure("cannot put the new file in place of the old");
    }
    temporary.Keep();
    // Makes the rename durable. Both names are whole files by now, so a folder that cannot be
    // flushed loses nothing that could be kept by reporting it.
    calls_.Fsync(folder);
    return {};
}

// Gives the unnamed file a hidden name next to the target, from which a rename replaces the
// target in one step (a link cannot replace an existing name).
WriteResult WriteJob::LinkIntoPlace(int folder, int fd, NamedTemporary& temporary) {
    const std::string viaProc = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = HiddenTemporaryName();
        // AT_EMPTY_PATH needs a privilege an ordinary user lacks; /proc is the other way in.
        int linked = calls_.LinkAt(fd, "", folder, name.c_str(), AT_EMPTY_PATH);
        if (linked != 0 && errno != EEXIST) {
            linked =
                calls_.LinkAt(AT_FDCWD, viaProc.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW);
        }
        if (linked == 0) {
            temporary.Set(std::move(name));
            return {};
        }
        if (errno != EEXIST) {
            return SystemFailure("cannot link the new file into the folder");
        }
    }
    return SystemFailure("cannot link the new file into the folder");
}

// Rewrites the file through its own inode, as careful editors do when a rename would lose
// its hard links, its owner or its folder's permission. The old contents are read first and
// held in memory; the room for the new ones is reserved before anything is overwritten, and
// if a write still fails the old contents are written back.
WriteResult WriteJob::InPlace() {
    const int fd = calls_.OpenAt(AT_FDCWD, target_.path.c_str(),
                                 O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        return SystemFailure("cannot open the file for writing");
    }
    Descriptor file(calls_, fd);
    struct stat now;
    if (::fstat(file.get(), &now) != 0 || !S_ISREG(now.st_mode) ||
        now.st_dev != target_.info.st_dev || now.st_ino != target_.info.st_ino) {
        return Failure("the file was replaced while it was being saved");
    }
    std::string old;
    if (!ReadAll(file.get(), old)) {
        return SystemFailure("cannot read the old contents to keep them");
    }
    if (bytes_.size() > old.size() &&
        calls_.Reserve(file.get(), static_cast<off_t>(bytes_.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        return SystemFailure("cannot write the file");
    }
    if (::lseek(file.get(), 0, SEEK_SET) != 0) {
        return SystemFailure("cannot write the file");
    }
    if (!WriteAll(calls_, file.get(), bytes_)) {
        return PutBack(file.get(), old, "cannot write the file");
    }
    if (calls_.Ftruncate(file.get(), static_cast<off_t>(bytes_.size())) != 0) {
        return PutBack(file.get(), old, "cannot set the file's length");
    }
    if (calls_.Fsync(file.get()) != 0) {
        return PutBack(file.get(), old, "cannot flush the file to disk");
    }
    if (!file.Close()) {
        return SystemFailure("cannot write the file");
    }
    return {};
}

WriteResult WriteJob::PutBack(int fd, const std::string& old, const std::string& reason) {
    const std::string failure = reason + ": " + std::strerror(errno);
    const bool restored = ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(calls_, fd, old) &&
                          calls_.Ftruncate(fd, static_cast<off_t>(old.size())) == 0 &&
                          calls_.Fsync(fd) == 0;
    return Failure(restored ? failure
                            : failure + "; the old contents could not be put back either");
}

} // namespace

WriteResult SafeFileWriter::Write(const std::string& path, std::string_view bytes) const {
    if (path.empty()) {
        return Failure("no file name");
    }
    Target target;
    if (WriteResult resolved = ResolveTarget(path, target); !resolved) {
        return resolved;
    }
    return WriteJob(*calls_, target, bytes).Run();
}

WriteResult WriteFileSafely(const std::string& path, std::string_view bytes) {
    return SafeFileWriter().Write(path, bytes);
}

} // namespace kelvoran
