#pragma once

#include "FileSystemCalls.h"

#include <string>

#include <sys/types.h>

namespace kelvoran {

// A new file in a folder that takes another name only once it is whole: an unnamed O_TMPFILE
// where the file system has them, which vanishes with the process, otherwise a hidden
// ".kvrsave-PID-N.tmp". It is locked from the moment it exists, so that the next save in the
// folder can tell a living writer's file from one a killed writer left (FinishKilledSaves);
// its hidden name is removed on every path out unless it was renamed into place.
class HiddenTemporary {
public:
    HiddenTemporary(FileSystemCalls& calls, int folder) : calls_(calls), folder_(folder) {}
    HiddenTemporary(const HiddenTemporary&) = delete;
    HiddenTemporary& operator=(const HiddenTemporary&) = delete;
    ~HiddenTemporary();

    // Creates the file, open for reading and writing. False with errno on failure; an
    // unnamed file the file system does not have fails with TmpfileUnsupported(errno).
    bool Create(bool unnamed, mode_t mode);
    static bool TmpfileUnsupported(int error);

    int fd() const { return fd_; }
    bool unnamed() const { return unnamed_; }
    const std::string& name() const { return name_; }

    // Links an unnamed file into the folder under a hidden name, from which a rename replaces
    // the target in one step (a link cannot replace an existing name). False with errno where
    // it cannot be named (no privilege and no /proc).
    bool GiveName();
    // Closes the file, checked: some file systems report a failed write only there.
    bool CloseFile();
    // Renames the file over name; it then has no name of its own left to remove.
    bool RenameOver(const std::string& name);
    // Hands the open descriptor over to the caller.
    int ReleaseFd();

private:
    FileSystemCalls& calls_;
    int folder_;
    int fd_ = -1;
    bool unnamed_ = false;
    std::string name_;
};

} // namespace kelvoran
