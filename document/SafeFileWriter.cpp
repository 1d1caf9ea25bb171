#include "SafeFileWriter.h"

#include "HiddenTemporary.h"
#include "SaveJournal.h"
#include "SaveSteps.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvoran {

namespace {

using save::Descriptor;

// How often a save starts again when the file it locked was replaced in the meantime.
constexpr int MostAttempts = 100;

WriteResult Failure(std::string what) {
    return WriteResult{std::move(what)};
}

// "what: the system's reason", from errno as it stands.
WriteResult SystemFailure(const std::string& what) {
    return Failure(what + ": " + std::strerror(errno));
}

enum class TargetKind { New, Regular, Stream };

// Where the bytes go once symbolic links are followed.
struct Target {
    std::string path; // a regular file: the file itself, never a link; a stream: as given
    TargetKind kind = TargetKind::New;
    struct stat info {}; // valid unless New
};

// Follows a link to the file it names; refuses whatever is neither a regular file, a new name,
// a character device nor a FIFO.
WriteResult ResolveTarget(const std::string& path, Target& target) {
    struct stat link;
    target = Target{path};
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno == ENOENT) {
            return {}; // a new file; a missing folder is reported when it is opened
        }
        return SystemFailure("cannot look up the file");
    }
    target.info = link;
    if (S_ISLNK(link.st_mode) && ::stat(path.c_str(), &target.info) != 0) {
        if (errno == ENOENT) {
            return Failure("the file is a symbolic link to nothing");
        }
        if (errno == ELOOP) {
            return Failure("the file is a loop of symbolic links");
        }
        return SystemFailure("cannot follow the symbolic link");
    }
    const mode_t mode = target.info.st_mode;
    if (S_ISCHR(mode) || S_ISFIFO(mode)) {
        // Opened by the name given: a link such as /dev/fd/63 names a pipe no path reaches.
        target.kind = TargetKind::Stream;
        return {};
    }
    if (S_ISDIR(mode)) {
        return Failure("the name is a folder");
    }
    if (S_ISBLK(mode)) {
        return Failure("the file is a disk device, not a regular file");
    }
    if (!S_ISREG(mode)) {
        return Failure("the file is a socket, not a regular file");
    }
    if (S_ISLNK(link.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            return SystemFailure("cannot follow the symbolic link");
        }
        target.path = real;
        std::free(real);
    }
    target.kind = TargetKind::Regular;
    return {};
}

// Holds back SIGPIPE while a pipe is written, so that a reader that went away is reported as
// a failed write ("Broken pipe") instead of ending the program with unsaved work.
class BrokenPipeHeldBack {
public:
    BrokenPipeHeldBack() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
    }
    BrokenPipeHeldBack(const BrokenPipeHeldBack&) = delete;
    BrokenPipeHeldBack& operator=(const BrokenPipeHeldBack&) = delete;
    ~BrokenPipeHeldBack() {
        if (!wasPending_) {
            const timespec now{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }

private:
    sigset_t pipe_;
    sigset_t before_;
    bool wasPending_ = false;
};

// A device or a pipe takes the bytes as they come: there is nothing to rename and nothing to
// put back, and a temporary beside /dev/null would be a file in /dev.
WriteResult WriteToStream(FileSystemCalls& calls, const std::string& path, std::string_view bytes) {
    // Without waiting: a FIFO nobody reads would hold the program (and the window) for ever.
    Descriptor file(calls, calls.OpenAt(AT_FDCWD, path.c_str(),
                                        O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    if (!file.valid() && errno == ENXIO) {
        return Failure("nobody is reading the pipe");
    }
    if (!file.valid()) {
        return SystemFailure("cannot open the file for writing");
    }
    struct stat info;
    if (::fstat(file.get(), &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        return Failure("the file was replaced while it was being saved");
    }
    // Once open, the writes may wait for the reader like any other.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0) {
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    BrokenPipeHeldBack heldBack;
    if (!save::WriteAll(calls, file.get(), bytes)) {
        return SystemFailure("cannot write the file");
    }
    if (!file.Close()) {
        return SystemFailure("cannot write the file");
    }
    return {};
}

bool FolderNotWritable(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The spare folder, made (private to the user) when it is missing. -1 with errno on failure.
int OpenSpareFolder(FileSystemCalls& calls, const std::string& path, bool make) {
    if (path.empty() || path[0] != '/') {
        errno = ENOENT;
        return -1;
    }
    if (make) {
        for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
            const std::string part = path.substr(0, slash);
            if (calls.MkdirAt(AT_FDCWD, part.c_str(), 0700) != 0 && errno != EEXIST) {
                return -1;
            }
            if (slash == std::string::npos) {
                break;
            }
        }
    }
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

enum class Outcome { Finished, StartAgain };

class WriteJob {
public:
    WriteJob(FileSystemCalls& calls, Target& target, std::string_view bytes, int folder,
             const std::string& spareFolder)
        : calls_(calls), target_(target), bytes_(bytes), name_(save::NameOf(target.path)),
          folder_(folder), spareFolder_(spareFolder), file_(calls), spareHeld_(calls) {}

    Outcome Run(WriteResult& result);

private:
    enum class Route { Done, InPlace, NamedTemporary };
    Outcome LockTarget(WriteResult& result);
    WriteResult ByRename(bool unnamed, Route& route);
    WriteResult InPlace();
    WriteResult TakeJournal(SaveJournal& journal);
    WriteResult PutBack(SaveJournal& journal, const std::string& reason);

    FileSystemCalls& calls_;
    Target& target_;
    std::string_view bytes_;
    std::string name_;
    int folder_;
    const std::string& spareFolder_;
    Descriptor file_;       // the existing target, locked while it is written
    bool writable_ = false; // file_ is open for writing
    int openError_ = 0;     // why it is not
    FileIdentity identity_;
    Descriptor spareHeld_;
};

Outcome WriteJob::Run(WriteResult& result) {
    if (target_.kind == TargetKind::Regular && LockTarget(result) == Outcome::StartAgain) {
        return Outcome::StartAgain;
    }
    if (!result) {
        return Outcome::Finished;
    }
    // A rename gives the name a new inode: the other names of a hard-linked file would keep
    // the old contents.
    if (target_.kind == TargetKind::Regular && target_.info.st_nlink > 1) {
        result = InPlace();
        return Outcome::Finished;
    }
    Route route = Route::Done;
    result = ByRename(true, route);
    if (route == Route::NamedTemporary) {
        route = Route::Done;
        result = ByRename(false, route);
    }
    if (route == Route::InPlace) {
        result = InPlace();
    }
    return Outcome::Finished;
}

// Opens and locks the existing target, waiting for any other writer of it; then puts back
// what a killed save of it left. A file that cannot even be read is replaced unlocked.
Outcome WriteJob::LockTarget(WriteResult& result) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    file_.Reset(calls_.OpenAt(AT_FDCWD, target_.path.c_str(), O_RDWR | flags, 0));
    writable_ = file_.valid();
    openError_ = errno;
    if (!writable_) {
        file_.Reset(calls_.OpenAt(AT_FDCWD, target_.path.c_str(), O_RDONLY | flags, 0));
        if (!file_.valid()) {
            return Outcome::Finished;
        }
    }
    if (!save::LockFile(calls_, file_.get())) {
        result = SystemFailure("cannot lock the file");
        return Outcome::Finished;
    }
    // The wait may have outlasted the file: another writer may have put a new one in its place.
    struct stat locked;
    struct stat named;
    if (::fstat(file_.get(), &locked) != 0 || ::lstat(target_.path.c_str(), &named) != 0 ||
        !SameInode(locked, named) || !S_ISREG(locked.st_mode)) {
        return Outcome::StartAgain;
    }
    target_.info = locked;
    if (!IdentityOf(file_.get(), identity_)) {
        result = SystemFailure("cannot look up the file");
        return Outcome::Finished;
    }
    Descriptor spare(calls_, OpenSpareFolder(calls_, spareFolder_, false));
    for (const int folder : {folder_, spare.get()}) {
        if (folder >= 0 && !FinishJournalFor(calls_, folder, file_.get(), identity_)) {
            result = SystemFailure("an earlier save of this file was cut short and its old "
                                   "contents cannot be put back");
            return Outcome::Finished;
        }
    }
    return Outcome::Finished;
}

// Writes a temporary file and renames it over the target.
WriteResult WriteJob::ByRename(bool unnamed, Route& route) {
    HiddenTemporary temporary(calls_, folder_);
    if (!temporary.Create(unnamed, 0666)) {
        if (unnamed && HiddenTemporary::TmpfileUnsupported(errno)) {
            route = Route::NamedTemporary;
            return {};
        }
        if (target_.kind == TargetKind::Regular && FolderNotWritable(errno)) {
            // The folder takes no new file, but the file itself may still be writable.
            route = Route::InPlace;
            return {};
        }
        return SystemFailure("cannot create a file in the folder");
    }
    const int fd = temporary.fd();
    if (target_.kind == TargetKind::Regular) {
        struct stat created;
        if (::fstat(fd, &created) != 0) {
            return SystemFailure("cannot look up the new file");
        }
        if (created.st_uid != target_.info.st_uid || created.st_gid != target_.info.st_gid) {
            if (calls_.Fchown(fd, target_.info.st_uid, target_.info.st_gid) != 0) {
                // Only the owner's own file may be given away; the file itself is rewritten so
                // that it stays its owner's.
                route = Route::InPlace;
                return {};
            }
        }
        // After the owner: a change of owner clears the set-user and set-group bits.
        if (calls_.Fchmod(fd, target_.info.st_mode & 07777) != 0) {
            return SystemFailure("cannot give the new file the old one's permissions");
        }
    }
    if (!save::WriteAll(calls_, fd, bytes_)) {
        return SystemFailure("cannot write the file");
    }
    if (calls_.Fsync(fd) != 0) {
        return SystemFailure("cannot flush the file to disk");
    }
    if (temporary.unnamed() && !temporary.GiveName()) {
        // Without the privilege and without /proc the unnamed file cannot be named.
        route = Route::NamedTemporary;
        return {};
    }
    if (!temporary.CloseFile()) {
        return SystemFailure("cannot write the file");
    }
    if (!temporary.RenameOver(name_)) {
        return SystemFailure("cannot put the new file in place of the old");
    }
    // Makes the rename durable. Both names are whole files by now.
    save::FlushFolder(calls_, folder_);
    return {};
}

// The journal beside the file, or in the spare folder when the file's folder takes no new file.
WriteResult WriteJob::TakeJournal(SaveJournal& journal) {
    const std::string what = "cannot keep a copy of the old contents while the file is rewritten";
    if (journal.Take(folder_, name_, file_.get(), identity_)) {
        return {};
    }
    if (!FolderNotWritable(errno) || spareFolder_.empty()) {
        return SystemFailure(what);
    }
    const std::string refused = std::strerror(errno);
    char* folder = ::realpath(save::FolderOf(target_.path).c_str(), nullptr);
    if (folder == nullptr) {
        return SystemFailure(what);
    }
    const std::string foundAs = std::string(folder) + "/" + name_;
    std::free(folder);
    // Held open for as long as the journal is, which removes itself through it.
    spareHeld_.Reset(OpenSpareFolder(calls_, spareFolder_, true));
    if (spareHeld_.valid() && journal.Take(spareHeld_.get(), foundAs, file_.get(), identity_)) {
        return {};
    }
    return Failure(what + ": " + refused + "; nor in " + spareFolder_ + ": " +
                   std::strerror(errno));
}

// Rewrites the file through its own inode, as careful editors do when a rename would lose its
// hard links, its owner or its folder's permission. Its old contents are copied to a journal
// first, never held in memory; the room for the new ones is reserved before anything is
// overwritten, and if a step still fails the old contents are put back from the journal.
WriteResult WriteJob::InPlace() {
    if (!writable_) {
        errno = openError_;
        return SystemFailure("cannot open the file for writing");
    }
    const int fd = file_.get();
    if (bytes_.size() > static_cast<std::size_t>(target_.info.st_size) &&
        calls_.Reserve(fd, static_cast<off_t>(bytes_.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        return SystemFailure("cannot write the file");
    }
    SaveJournal journal(calls_);
    if (WriteResult kept = TakeJournal(journal); !kept) {
        return kept;
    }
    if (::lseek(fd, 0, SEEK_SET) != 0 || !save::WriteAll(calls_, fd, bytes_)) {
        return PutBack(journal, "cannot write the file");
    }
    if (calls_.Ftruncate(fd, static_cast<off_t>(bytes_.size())) != 0) {
        return PutBack(journal, "cannot set the file's length");
    }
    if (calls_.Fsync(fd) != 0) {
        return PutBack(journal, "cannot flush the file to disk");
    }
    // Until the journal is gone the next save would put the old contents back.
    if (!journal.Remove()) {
        return PutBack(journal, "cannot remove the copy of the old contents");
    }
    // The new contents are on disk; the close only gives up the lock.
    return {};
}

WriteResult WriteJob::PutBack(SaveJournal& journal, const std::string& reason) {
    const std::string failure = reason + ": " + std::strerror(errno);
    if (!journal.PutBack(file_.get())) {
        return Failure(failure + "; the old contents could not be put back either (the next "
                                 "save in this folder puts them back)");
    }
    journal.Remove(); // one left behind holds what the file holds again
    return Failure(failure);
}

} // namespace

SafeFileWriter::SafeFileWriter() : SafeFileWriter(FileSystemCalls::System()) {}

SafeFileWriter::SafeFileWriter(FileSystemCalls& calls)
    : SafeFileWriter(calls, DefaultSpareFolder()) {}

SafeFileWriter::SafeFileWriter(FileSystemCalls& calls, std::string spareFolder)
    : calls_(&calls), spareFolder_(std::move(spareFolder)) {}

std::string SafeFileWriter::DefaultSpareFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/kelvoran/unfinished-saves";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/state/kelvoran/unfinished-saves";
    }
    return {};
}

WriteResult SafeFileWriter::Write(const std::string& path, std::string_view bytes) const {
    if (path.empty()) {
        return Failure("no file name");
    }
    for (int attempt = 0; attempt < MostAttempts; ++attempt) {
        Target target;
        if (WriteResult resolved = ResolveTarget(path, target); !resolved) {
            return resolved;
        }
        if (target.kind == TargetKind::Stream) {
            return WriteToStream(*calls_, target.path, bytes);
        }
        const std::string folderPath = save::FolderOf(target.path);
        Descriptor folder(*calls_, ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.valid()) {
            return SystemFailure("cannot open the folder " + folderPath);
        }
        FinishKilledSaves(*calls_, folder.get());
        if (Descriptor spare(*calls_, OpenSpareFolder(*calls_, spareFolder_, false));
            spare.valid()) {
            FinishKilledSaves(*calls_, spare.get());
        }
        WriteResult result;
        if (WriteJob(*calls_, target, bytes, folder.get(), spareFolder_).Run(result) ==
            Outcome::Finished) {
            return result;
        }
    }
    return Failure("the file kept being replaced while it was being saved");
}

WriteResult WriteFileSafely(const std::string& path, std::string_view bytes) {
    return SafeFileWriter().Write(path, bytes);
}

void FinishKilledSavesBeside(const std::string& path) {
    FileSystemCalls& calls = FileSystemCalls::System();
    Descriptor folder(calls,
                      ::open(save::FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) {
        FinishKilledSaves(calls, folder.get());
    }
    Descriptor spare(calls, OpenSpareFolder(calls, SafeFileWriter::DefaultSpareFolder(), false));
    if (spare.valid()) {
        FinishKilledSaves(calls, spare.get());
    }
}

} // namespace kelvoran
