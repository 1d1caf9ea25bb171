/*
 * Each method forwards its arguments unchanged to the system call of the same purpose and returns
 * that call's result, so a failure shows as -1 with errno set by that call. A subclass can
 * override single methods and keep the rest.
 */
#include "FileSystemCalls.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvoran {

int FileSystemCalls::OpenAt(int folder, const char* path, int flags, mode_t mode) {
    return ::openat(folder, path, flags, mode);
}

ssize_t FileSystemCalls::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileSystemCalls::Fsync(int fd) {
    return ::fsync(fd);
}

int FileSystemCalls::Fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

int FileSystemCalls::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int FileSystemCalls::Ftruncate(int fd, off_t size) {
    return ::ftruncate(fd, size);
}

int FileSystemCalls::Reserve(int fd, off_t size) {
    // fallocate with FALLOC_FL_KEEP_SIZE from offset 0 allocates blocks for the first size bytes,
    // while the length that stat reports stays the same.
    return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
}

int FileSystemCalls::PunchHole(int fd, off_t offset, off_t length) {
    // Linux accepts FALLOC_FL_PUNCH_HOLE only together with FALLOC_FL_KEEP_SIZE, so both flags are
    // passed.
    return ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, offset, length);
}

int FileSystemCalls::LinkAt(int fromFolder, const char* from, int toFolder, const char* to,
                            int flags) {
    return ::linkat(fromFolder, from, toFolder, to, flags);
}

int FileSystemCalls::RenameAt(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::renameat(fromFolder, from, toFolder, to);
}

int FileSystemCalls::UnlinkAt(int folder, const char* path, int flags) {
    return ::unlinkat(folder, path, flags);
}

int FileSystemCalls::MkdirAt(int folder, const char* path, mode_t mode) {
    return ::mkdirat(folder, path, mode);
}

int FileSystemCalls::Flock(int fd, int operation) {
    return ::flock(fd, operation);
}

int FileSystemCalls::Close(int fd) {
    return ::close(fd);
}

FileSystemCalls& FileSystemCalls::System() {
    // A function-local static: it is built on the first call, only once even when threads race,
    // and then shared by every later caller.
    static FileSystemCalls calls;
    return calls;
}

} // namespace kelvoran
