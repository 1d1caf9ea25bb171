#include "HiddenTemporary.h"

#include "SaveSteps.h"

#include <cerrno>

#include <fcntl.h>

namespace kelvoran {

HiddenTemporary::~HiddenTemporary() {
    const int error = errno; // the reason of the failure that left the scope
    if (!name_.empty()) {
        calls_.UnlinkAt(folder_, name_.c_str(), 0);
    }
    if (fd_ >= 0) {
        calls_.Close(fd_);
    }
    errno = error;
}

bool HiddenTemporary::TmpfileUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

bool HiddenTemporary::Create(bool unnamed, mode_t mode) {
    unnamed_ = unnamed;
    if (unnamed) {
        fd_ = calls_.OpenAt(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    } else {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = save::HiddenTemporaryName();
            fd_ = calls_.OpenAt(folder_, name.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd_ >= 0) {
                name_ = std::move(name);
                break;
            }
            if (errno != EEXIST) {
                break;
            }
        }
    }
    if (fd_ < 0) {
        return false;
    }
    // Nobody else knows the file yet, so this never waits. Without locks a cleaner still
    // spares it: its writer's process is alive.
    save::LockFile(calls_, fd_);
    return true;
}

bool HiddenTemporary::GiveName() {
    const std::string viaProc = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = save::HiddenTemporaryName();
        // AT_EMPTY_PATH needs a privilege an ordinary user lacks; /proc is the other way in.
        int linked = calls_.LinkAt(fd_, "", folder_, name.c_str(), AT_EMPTY_PATH);
        if (linked != 0 && errno != EEXIST) {
            linked =
                calls_.LinkAt(AT_FDCWD, viaProc.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW);
        }
        if (linked == 0) {
            name_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool HiddenTemporary::CloseFile() {
    const int fd = fd_;
    fd_ = -1;
    return calls_.Close(fd) == 0;
}

bool HiddenTemporary::RenameOver(const std::string& name) {
    if (calls_.RenameAt(folder_, name_.c_str(), folder_, name.c_str()) != 0) {
        return false;
    }
    name_.clear();
    return true;
}

int HiddenTemporary::ReleaseFd() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

} // namespace kelvoran
