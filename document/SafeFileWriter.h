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

// Writes every file both programs produce, so that neither a failure at any step (a full disk,
// a failing device, a refused rename), nor a kill at any step, nor a second writer mixes two
// files: every name keeps the old contents or gets the new ones whole.
//
// A regular file (or a new name) is replaced: the new bytes go to a temporary in the target's
// folder (an unnamed O_TMPFILE where the file system has it, otherwise a hidden
// ".kvrsave-PID-N.tmp"), every write is checked, the file is flushed, renamed over the target
// and the folder is flushed. A replaced file keeps its permissions and, where the writer may
// set them, its owner and group. A symbolic link to a regular file replaces that file and keeps
// the link.
//
// Where a rename would lose what the file system knows of the file (other hard links, a folder
// the writer cannot write, an owner the writer cannot give a new file), the file is rewritten
// in place from the bytes given, after its old contents were copied, a buffer at a time, into a
// journal (SaveJournal) beside it, or in the spare folder when its own folder takes no new
// files. Any failure puts the old contents back; a kill leaves the journal, and the next save
// in that folder puts them back.
//
// The target is locked (flock) for the whole write, so a second writer waits for the first.
// Every save first finishes what killed saves left in the folder (FinishKilledSaves).
//
// A character device or a FIFO (after links are followed: /dev/null, a pipe from the shell's
// process substitution) is written directly, every write checked, with no temporary and no
// rename; it stays what it was. A folder, a block device, a socket, a link to nothing and a
// loop of links are refused and left alone.
class SafeFileWriter {
public:
    SafeFileWriter();
    explicit SafeFileWriter(FileSystemCalls& calls);
    // spareFolder holds the journals of files whose own folder takes no new files.
    SafeFileWriter(FileSystemCalls& calls, std::string spareFolder);

    WriteResult Write(const std::string& path, std::string_view bytes) const;

    // "$XDG_STATE_HOME/kelvoran/unfinished-saves", or under "~/.local/state" without it; empty
    // when neither is known.
    static std::string DefaultSpareFolder();

private:
    FileSystemCalls* calls_;
    std::string spareFolder_;
};

// SafeFileWriter().Write(path, bytes).
WriteResult WriteFileSafely(const std::string& path, std::string_view bytes);

// Finishes what saves killed in the folder of path left behind, as every save does first; for
// a program that opens a document before it saves anything there.
void FinishKilledSavesBeside(const std::string& path);

} // namespace kelvoran
