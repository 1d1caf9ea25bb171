/*
 * Provides the low-level steps the save path shares: writes that retry until every byte is taken,
 * a copy between descriptors that skips or clears holes, a blocking exclusive lock, and helpers
 * for names and paths. CopyRange finds data ranges with SEEK_DATA and SEEK_HOLE, reads them with
 * pread and writes each buffer through WriteAt, which seeks the destination so every write goes
 * through calls. HiddenTemporaryName and IsHiddenTemporaryName share one ".kvrsave-PID-N.tmp"
 * form, so a folder scan can recover the writing process's pid from the name.
 */
#include "SaveSteps.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

namespace kelvoran::save {

namespace {

// A buffer's worth: large enough for the disk to stream, small enough to keep memory flat.
constexpr std::size_t CopyBufferSize = 1 << 20;

// Waits until a non-blocking descriptor takes more bytes.
bool WaitUntilWritable(int fd) {
    pollfd ready{fd, POLLOUT, 0};
    for (;;) {
        // A timeout of -1 waits with no limit; only an interrupting signal restarts the wait, and
        // any other poll error fails the write.
        const int n = ::poll(&ready, 1, -1);
        if (n >= 0 || errno != EINTR) {
            return n >= 0;
        }
    }
}

bool WriteAt(FileSystemCalls& calls, int fd, off_t offset, std::string_view bytes) {
    // Moves the descriptor's own offset instead of using pwrite, so the bytes still pass through
    // calls.Write; the offset is left just past the written bytes.
    if (::lseek(fd, offset, SEEK_SET) != offset) {
        return false;
    }
    return WriteAll(calls, fd, bytes);
}

// Gives back the blocks of a range, or writes zeros over it where the file system cannot.
bool ClearRange(FileSystemCalls& calls, int fd, off_t offset, off_t length,
                std::vector<char>& buffer) {
    if (length <= 0) {
        return true;
    }
    if (calls.PunchHole(fd, offset, length) == 0) {
        return true;
    }
    // Only "not supported" falls back to writing zeros; any other error, such as EIO, fails the
    // clear.
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
        return false;
    }
    // The buffer is CopyRange's read buffer, so it is zeroed here each time; the next pread
    // overwrites it before any data is written.
    std::fill(buffer.begin(), buffer.end(), '\0');
    while (length > 0) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<off_t>(length, static_cast<off_t>(buffer.size())));
        if (!WriteAt(calls, fd, offset, std::string_view(buffer.data(), n))) {
            return false;
        }
        offset += static_cast<off_t>(n);
        length -= static_cast<off_t>(n);
    }
    return true;
}

// The next range of data at or after offset, before end: [start, stop). False at the end.
// A file system that cannot tell holes from data has data everywhere.
bool NextData(int fd, off_t offset, off_t end, off_t& start, off_t& stop) {
    if (offset >= end) {
        return false;
    }
    start = ::lseek(fd, offset, SEEK_DATA);
    if (start < 0) {
        // ENXIO means offset lies in a hole that runs to end of file; any other error, such as a
        // file system without SEEK_DATA, counts the rest as data.
        if (errno == ENXIO) {
            return false; // only a hole is left
        }
        start = offset;
        stop = end;
        return true;
    }
    if (start >= end) {
        return false;
    }
    stop = ::lseek(fd, start, SEEK_HOLE);
    // SEEK_HOLE stops at end of file at the latest, and a stop past end is clamped so no range
    // runs beyond the copy.
    if (stop < 0 || stop > end) {
        stop = end;
    }
    return true;
}

} // namespace

bool WriteAll(FileSystemCalls& calls, int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitUntilWritable(fd)) {
                return false;
            }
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

bool CopyRange(FileSystemCalls& calls, int from, off_t fromOffset, int to, off_t toOffset,
               off_t length, Holes holes) {
    std::vector<char> buffer(CopyBufferSize);
    // With fromOffset 100, length 50 and data only at 120..130: the gap 100..120 is cleared at
    // toOffset+0..20, 120..130 is copied, then NextData finds no more, so the last gap 130..150 is
    // cleared and the loop ends. With AlreadyZero the gaps are skipped and the destination must
    // already read as zeros there.
    const off_t end = fromOffset + length;
    off_t position = fromOffset;
    off_t start = 0;
    off_t stop = 0;
    while (position < end) {
        if (!NextData(from, position, end, start, stop)) {
            start = stop = end;
        }
        if (holes == Holes::MustBeCleared &&
            !ClearRange(calls, to, toOffset + (position - fromOffset), start - position, buffer)) {
            return false;
        }
        for (off_t at = start; at < stop;) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<off_t>(stop - at, buffer.size()));
            const ssize_t n = ::pread(from, buffer.data(), want, at);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return false;
            }
            if (n == 0) {
                // A zero read inside a range NextData reported as data means the source shrank
                // during the copy.
                errno = EIO; // the file became shorter than it said
                return false;
            }
            if (!WriteAt(calls, to, toOffset + (at - fromOffset),
                         std::string_view(buffer.data(), static_cast<std::size_t>(n)))) {
                return false;
            }
            at += n;
        }
        position = stop;
    }
    return true;
}

bool LockFile(FileSystemCalls& calls, int fd) {
    for (;;) {
        if (calls.Flock(fd, LOCK_EX) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

bool ProcessMayBeAlive(pid_t pid) {
    // Signal 0 only checks the process exists; EPERM means it exists under another user, so it
    // still counts as alive, and a pid of zero or below is never alive.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

std::string HiddenTemporaryName() {
    // The pid keeps names apart between processes, the atomic counter between threads of one
    // process.
    static std::atomic<unsigned> counter{0};
    return ".kvrsave-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

bool IsHiddenTemporaryName(std::string_view name, pid_t& pid) {
    constexpr std::string_view prefix = ".kvrsave-";
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix) {
        return false;
    }
    const std::string_view middle =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const char* end = middle.data() + middle.size();
    const auto [afterPid, pidError] = std::from_chars(middle.data(), end, pid);
    if (pidError != std::errc() || afterPid == end || *afterPid != '-') {
        return false;
    }
    unsigned counter = 0;
    const auto [afterCounter, counterError] = std::from_chars(afterPid + 1, end, counter);
    // Both numbers must be present and nothing may follow the counter, so ".kvrsave-12-.tmp" and
    // ".kvrsave-12-3x.tmp" are rejected.
    return counterError == std::errc() && afterCounter == end && afterPid + 1 != end;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // "a/b/c" gives "a/b", "/a" gives "/", and a bare "c" gives ".".
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void FlushFolder(FileSystemCalls& calls, int folder) {
    // The Fsync result is dropped, so a failed folder flush is never reported to the caller.
    calls.Fsync(folder);
}

} // namespace kelvoran::save
