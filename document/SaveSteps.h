#pragma once

#include "FileSystemCalls.h"

#include <cerrno>
#include <string>
#include <string_view>

#include <sys/types.h>

// The small steps the safe writer and its journal share: descriptors that close themselves,
// checked writes, copies a buffer at a time that keep holes, locks and hidden temporaries.
namespace kelvoran::save {

// Closes a descriptor on every path out of a scope, unless it was closed on purpose.
class Descriptor {
public:
    explicit Descriptor(FileSystemCalls& calls, int fd = -1) : calls_(&calls), fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : calls_(other.calls_), fd_(other.fd_) {
        other.fd_ = -1;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor() { Reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Keeps errno: the reason for a failure is read after the scope that failed is left.
    void Reset(int fd = -1) {
        const int error = errno;
        if (fd_ >= 0) {
            calls_->Close(fd_);
        }
        fd_ = fd;
        errno = error;
    }
    // The close is checked: some file systems report a failed write only there.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return calls_->Close(fd) == 0;
    }

private:
    FileSystemCalls* calls_;
    int fd_;
};

// Writes every byte: a short write is continued, an interrupted one repeated, and a descriptor
// that would block (a non-blocking pipe) is waited for. A write that takes nothing is a full
// device. False with errno on failure.
bool WriteAll(FileSystemCalls& calls, int fd, std::string_view bytes);

// Copies length bytes of from, starting at fromOffset, to to at toOffset, a buffer at a time.
// The ranges of from that are holes are skipped when the destination is new (it reads zeros
// there once it is long enough) and otherwise given back as holes or written as zeros, so that
// a sparse file costs neither memory nor disk. False with errno on failure.
enum class Holes { AlreadyZero, MustBeCleared };
bool CopyRange(FileSystemCalls& calls, int from, off_t fromOffset, int to, off_t toOffset,
               off_t length, Holes holes);

// Waits for the file's exclusive lock, through interruptions. False with errno on failure.
bool LockFile(FileSystemCalls& calls, int fd);

// Whether the process may still be running: the leftovers of a living writer are its own.
bool ProcessMayBeAlive(pid_t pid);

// ".kvrsave-PID-N.tmp": a name no other writer uses, of the process and a counter of it.
std::string HiddenTemporaryName();
// Whether a name has that form; the process is given back.
bool IsHiddenTemporaryName(std::string_view name, pid_t& pid);

// The folder part and the last part of a path.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// Flushes a folder so that the names just made or removed in it survive a power cut. A folder
// that cannot be flushed loses nothing that reporting it would keep.
void FlushFolder(FileSystemCalls& calls, int folder);

} // namespace kelvoran::save
