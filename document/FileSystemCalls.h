#pragma once

#include <cstddef>

#include <sys/types.h>

namespace kelvoran {

// The system calls through which the safe writer changes the disk, gathered so that a test can
// make any one of them fail as a full disk, a failing device or a refused rename would, hold a
// writer inside one of them, or end the process there as a kill would. Each has the system
// call's own contract: -1 and errno on failure. The base class makes the real calls.
class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;

    virtual int OpenAt(int folder, const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Ftruncate(int fd, off_t size);
    // Reserves size bytes without changing the file's length.
    virtual int Reserve(int fd, off_t size);
    // Gives back the blocks of a range, which then reads as zeros; the length stays.
    virtual int PunchHole(int fd, off_t offset, off_t length);
    virtual int LinkAt(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    virtual int RenameAt(int fromFolder, const char* from, int toFolder, const char* to);
    virtual int UnlinkAt(int folder, const char* path, int flags);
    virtual int MkdirAt(int folder, const char* path, mode_t mode);
    // flock(2): LOCK_EX, LOCK_NB, LOCK_UN.
    virtual int Flock(int fd, int operation);
    virtual int Close(int fd);

    // The real calls, shared by every writer that is given no others.
    static FileSystemCalls& System();
};

} // namespace kelvoran
