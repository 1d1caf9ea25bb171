#pragma once

#include "FileSystemCalls.h"

#include <string>
#include <string_view>

namespace kelvoran {

// The outcome of writing a file: success, or why it failed in words a user can act on.
struct WriteResult {
    std::string failure; // empty on success

    bool ok() const { return failure.empty(); }
    explicit operator bool() const { return ok(); }
};

// Writes every file both programs produce, so that a failure at any step (a full disk, a
// failing device, a refused rename) leaves the old file exactly as it was and is reported.
//
// The new bytes go to a temporary file in the target's folder (an unnamed O_TMPFILE where the
// file system has it, otherwise a hidden ".kvrsave-PID-N.tmp" that every failure removes);
// every write is checked, the file is flushed to disk, linked over the target by a rename and
// the folder is flushed. A replaced file keeps its permissions and, where the writer may set
// it, its owner and group.
//
// A target that is a symbolic link to a regular file replaces that file and keeps the link.
// Anything that is not a regular file once links are followed (a device such as /dev/full, a
// FIFO, a folder, a link to nothing or a loop of links) is refused and left alone.
//
// Where a rename would lose what the file system knows of the file (a folder the writer cannot
// write, a file with other hard links, an owner the writer cannot give a new file), the file
// is rewritten in place instead, with its old contents held in memory and put back if any step
// fails.
class SafeFileWriter {
public:
    SafeFileWriter() = default;
    explicit SafeFileWriter(FileSystemCalls& calls) : calls_(&calls) {}

    WriteResult Write(const std::string& path, std::string_view bytes) const;

private:
    FileSystemCalls* calls_ = &FileSystemCalls::System();
};

// SafeFileWriter().Write(path, bytes).
WriteResult WriteFileSafely(const std::string& path, std::string_view bytes);

} // namespace kelvoran
