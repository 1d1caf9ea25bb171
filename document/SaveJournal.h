#pragma once

#include "FileSystemCalls.h"

#include <string>

#include <sys/types.h>

namespace kelvoran {

// What tells one file from every other, even after it was deleted and its inode number given
// to a new file: the device, the inode and, where the file system keeps it, the birth time.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool hasBirth = false;
    long long birthSeconds = 0;
    unsigned birthNanoseconds = 0;

    bool SameFileAs(const FileIdentity& other) const;
};

// The identity of an open file. False with errno on failure.
bool IdentityOf(int fd, FileIdentity& identity);

// A copy of a file's old contents, taken before the file is rewritten in place and kept in a
// folder as ".kvrsave-DEVICE-INODE.journal" until the rewrite is on disk.
//
// The copy is written to a hidden temporary, flushed, and only then given its name, so a
// journal under that name is always whole. It starts with a header naming the file it belongs
// to (device, inode, birth time, and the name by which it is found from the folder) and ends
// with a closing line; a file without both is never taken for a journal.
//
// A journal is made, put back and removed only while its file is locked (flock), so a journal
// whose file is not locked was left by a writer that was killed: the next save puts the old
// contents back and removes it (FinishKilledSaves).
class SaveJournal {
public:
    explicit SaveJournal(FileSystemCalls& calls) : calls_(calls) {}
    SaveJournal(const SaveJournal&) = delete;
    SaveJournal& operator=(const SaveJournal&) = delete;
    ~SaveJournal();

    // Copies the locked target into a new journal in folder; the target is found again from
    // the folder by foundAs (its name there, or an absolute path). False with errno on failure,
    // and then no journal is left.
    bool Take(int folder, const std::string& foundAs, int target, const FileIdentity& identity);
    // Writes the old contents back into the target and flushes it. False with errno.
    bool PutBack(int target);
    // Removes the journal once the target's new contents are on disk. False with errno.
    bool Remove();

    static std::string NameFor(const FileIdentity& identity);

private:
    FileSystemCalls& calls_;
    int fd_ = -1;
    int folder_ = -1;
    std::string name_;
    off_t contentStart_ = 0;
    off_t length_ = 0;
};

// Finishes what killed saves left in a folder, without ever waiting for a lock: every file a
// journal names is given its old contents back and the journal is removed, unless a living
// writer holds the file; every hidden temporary whose writer has gone is removed. A journal
// whose file no longer exists is removed as well.
void FinishKilledSaves(FileSystemCalls& calls, int folder);

// With the target locked by the caller: puts back the old contents a killed save's journal in
// folder holds for it, if there is one, and removes the journal. False with errno if there is
// one that cannot be finished.
bool FinishJournalFor(FileSystemCalls& calls, int folder, int target, const FileIdentity& identity);

} // namespace kelvoran
