#pragma once

#include <cstddef>

#include <sys/types.h>

namespace kelvoran {

// The system calls through which the safe writer changes the disk, gathered so that a test can
// make any one of them fail as a full disk, a failing device or a refused rename would. Each
// has the system call's own contract: -1 and errno on failure. The base class makes the real
// calls.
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
    virtual int LinkAt(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    virtual int RenameAt(int fromFolder, const char* from, int toFolder, const char* to);
    virtual int Close(int fd);

    // The real calls, shared by every writer that is given no others.
    static FileSystemCalls& System();
};

} // namespace kelvoran
