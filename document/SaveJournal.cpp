#include "SaveJournal.h"

#include "HiddenTemporary.h"
#include "SaveSteps.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kelvoran {

namespace {

using save::Descriptor;

constexpr std::string_view JournalMagic = "kvrsave journal 1\n";
constexpr std::string_view JournalEnd = "\nkvrsave journal end\n";
constexpr std::string_view JournalPrefix = ".kvrsave-";
constexpr std::string_view JournalSuffix = ".journal";
// A header holds a few numbers and a path.
constexpr std::size_t LongestHeader = 8192;

struct JournalHeader {
    FileIdentity identity;
    off_t length = 0;
    std::string foundAs;
    off_t contentStart = 0;
};

std::string FormatHeader(const FileIdentity& id, off_t length, const std::string& foundAs) {
    std::string header(JournalMagic);
    header += "device " + std::to_string(id.device) + "\n";
    header += "inode " + std::to_string(id.inode) + "\n";
    header += id.hasBirth ? "birth " + std::to_string(id.birthSeconds) + " " +
                                std::to_string(id.birthNanoseconds) + "\n"
                          : std::string("birth none\n");
    header += "length " + std::to_string(length) + "\n";
    header += "name " + std::to_string(foundAs.size()) + "\n" + foundAs + "\n";
    return header;
}

// Reads the header back, one "key value" line at a time.
class HeaderParser {
public:
    explicit HeaderParser(std::string_view text) : text_(text) {}

    bool Literal(std::string_view expected) {
        if (text_.substr(at_, expected.size()) != expected) {
            return false;
        }
        at_ += expected.size();
        return true;
    }
    template <typename Number> bool Field(std::string_view key, Number& value) {
        return Literal(key) && Literal(" ") && NumberThen(value, '\n');
    }
    template <typename Number> bool NumberThen(Number& value, char after) {
        const char* begin = text_.data() + at_;
        const char* end = text_.data() + text_.size();
        const auto [next, error] = std::from_chars(begin, end, value);
        if (error != std::errc() || next == begin || next == end || *next != after) {
            return false;
        }
        at_ += static_cast<std::size_t>(next - begin) + 1;
        return true;
    }
    bool Bytes(std::size_t count, std::string& out) {
        if (text_.size() - at_ < count) {
            return false;
        }
        out.assign(text_.substr(at_, count));
        at_ += count;
        return true;
    }
    std::size_t position() const { return at_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool StartsAsJournal(int fd) {
    char start[JournalMagic.size()];
    return ::pread(fd, start, sizeof start, 0) == static_cast<ssize_t>(sizeof start) &&
           std::string_view(start, sizeof start) == JournalMagic;
}

// A journal whole from its header to its closing line.
bool ReadJournal(int fd, JournalHeader& header) {
    std::string text(LongestHeader, '\0');
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    if (n <= 0) {
        return false;
    }
    text.resize(static_cast<std::size_t>(n));
    HeaderParser parse(text);
    FileIdentity& id = header.identity;
    std::size_t nameLength = 0;
    if (!parse.Literal(JournalMagic) || !parse.Field("device", id.device) ||
        !parse.Field("inode", id.inode)) {
        return false;
    }
    if (parse.Literal("birth none\n")) {
        id.hasBirth = false;
    } else if (parse.Literal("birth ") && parse.NumberThen(id.birthSeconds, ' ') &&
               parse.NumberThen(id.birthNanoseconds, '\n')) {
        id.hasBirth = true;
    } else {
        return false;
    }
    if (!parse.Field("length", header.length) || header.length < 0 ||
        !parse.Field("name", nameLength) || !parse.Bytes(nameLength, header.foundAs) ||
        !parse.Literal("\n") || header.foundAs.empty()) {
        return false;
    }
    header.contentStart = static_cast<off_t>(parse.position());
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_size != header.contentStart + header.length +
                                                       static_cast<off_t>(JournalEnd.size())) {
        return false;
    }
    char end[JournalEnd.size()];
    return ::pread(fd, end, sizeof end, header.contentStart + header.length) ==
               static_cast<ssize_t>(sizeof end) &&
           std::string_view(end, sizeof end) == JournalEnd;
}

// The old contents back into the target, holes and length included, flushed to disk.
bool RollBack(FileSystemCalls& calls, int journal, off_t contentStart, off_t length, int target) {
    return save::CopyRange(calls, journal, contentStart, target, 0, length,
                           save::Holes::MustBeCleared) &&
           calls.Ftruncate(target, length) == 0 && calls.Fsync(target) == 0;
}

bool RemoveJournal(FileSystemCalls& calls, int folder, const std::string& name) {
    if (calls.UnlinkAt(folder, name.c_str(), 0) != 0 && errno != ENOENT) {
        return false;
    }
    save::FlushFolder(calls, folder);
    return true;
}

bool IsJournalName(std::string_view name) {
    return name.size() > JournalPrefix.size() + JournalSuffix.size() &&
           name.substr(0, JournalPrefix.size()) == JournalPrefix &&
           name.substr(name.size() - JournalSuffix.size()) == JournalSuffix;
}

// Only a journal this user made, readable by nobody else, is ever put back: in a folder others
// may write, a planted one would otherwise overwrite the user's file with anything.
bool OwnJournal(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Whether name in folder is still the file open as fd.
bool StillNamed(int folder, const std::string& name, int fd) {
    struct stat named;
    struct stat open;
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// One journal found in a folder: its file is put back unless a living writer holds it.
void FinishJournal(FileSystemCalls& calls, int folder, const std::string& name) {
    Descriptor journal(calls, calls.OpenAt(folder, name.c_str(),
                                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    if (!journal.valid()) {
        return;
    }
    struct stat info;
    if (::fstat(journal.get(), &info) != 0 || !OwnJournal(info) ||
        !StartsAsJournal(journal.get())) {
        return; // somebody's own file that happens to have such a name, or another user's
    }
    JournalHeader header;
    if (!ReadJournal(journal.get(), header)) {
        // Only whole journals are ever named; this one was damaged and can put nothing back.
        RemoveJournal(calls, folder, name);
        return;
    }
    if (name != SaveJournal::NameFor(header.identity)) {
        return;
    }
    // Beside its file a journal names it plainly; only the spare folder's name a whole path.
    if (header.foundAs.find('/') != std::string::npos && header.foundAs[0] != '/') {
        return;
    }
    Descriptor target(calls, calls.OpenAt(folder, header.foundAs.c_str(),
                                          O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    FileIdentity found;
    if (!target.valid() && errno != ENOENT && errno != ENOTDIR) {
        return; // the file is there but not ours to write; its owner's next save finishes it
    }
    if (!target.valid() || !IdentityOf(target.get(), found) || !found.SameFileAs(header.identity)) {
        // The file is gone, or its name now holds another: there is nothing to put back.
        RemoveJournal(calls, folder, name);
        return;
    }
    if (calls.Flock(target.get(), LOCK_EX | LOCK_NB) != 0) {
        return; // a living writer holds it and finishes its own journal
    }
    // While this waited for nothing, another save may have finished the journal already.
    if (!StillNamed(folder, name, journal.get())) {
        return;
    }
    if (RollBack(calls, journal.get(), header.contentStart, header.length, target.get())) {
        RemoveJournal(calls, folder, name);
    }
}

// A hidden temporary whose writer has gone: neither its process lives nor its lock is held.
void RemoveLeftoverTemporary(FileSystemCalls& calls, int folder, const std::string& name,
                             pid_t writer) {
    if (save::ProcessMayBeAlive(writer)) {
        return;
    }
    Descriptor file(calls, calls.OpenAt(folder, name.c_str(),
                                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    if (!file.valid() || calls.Flock(file.get(), LOCK_EX | LOCK_NB) != 0 ||
        !StillNamed(folder, name, file.get())) {
        return;
    }
    struct stat info;
    if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        calls.UnlinkAt(folder, name.c_str(), 0);
    }
}

} // namespace

bool FileIdentity::SameFileAs(const FileIdentity& other) const {
    if (device != other.device || inode != other.inode) {
        return false;
    }
    return !hasBirth || !other.hasBirth ||
           (birthSeconds == other.birthSeconds && birthNanoseconds == other.birthNanoseconds);
}

bool IdentityOf(int fd, FileIdentity& identity) {
    struct statx info;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) != 0) {
        return false;
    }
    identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    identity.inode = info.stx_ino;
    identity.hasBirth = (info.stx_mask & STATX_BTIME) != 0;
    identity.birthSeconds = identity.hasBirth ? info.stx_btime.tv_sec : 0;
    identity.birthNanoseconds = identity.hasBirth ? info.stx_btime.tv_nsec : 0;
    return true;
}

SaveJournal::~SaveJournal() {
    const int error = errno;
    if (fd_ >= 0) {
        calls_.Close(fd_);
    }
    errno = error;
}

std::string SaveJournal::NameFor(const FileIdentity& identity) {
    return std::string(JournalPrefix) + std::to_string(identity.device) + "-" +
           std::to_string(identity.inode) + std::string(JournalSuffix);
}

bool SaveJournal::Take(int folder, const std::string& foundAs, int target,
                       const FileIdentity& identity) {
    struct stat info;
    if (::fstat(target, &info) != 0) {
        return false;
    }
    const std::string header = FormatHeader(identity, info.st_size, foundAs);
    const std::string name = NameFor(identity);
    for (const bool unnamed : {true, false}) {
        HiddenTemporary copy(calls_, folder);
        if (!copy.Create(unnamed, 0600)) {
            if (unnamed && HiddenTemporary::TmpfileUnsupported(errno)) {
                continue;
            }
            return false;
        }
        const off_t end = static_cast<off_t>(header.size()) + info.st_size;
        if (!save::WriteAll(calls_, copy.fd(), header) ||
            !save::CopyRange(calls_, target, 0, copy.fd(), static_cast<off_t>(header.size()),
                             info.st_size, save::Holes::AlreadyZero) ||
            calls_.Ftruncate(copy.fd(), end) != 0 || ::lseek(copy.fd(), end, SEEK_SET) != end ||
            !save::WriteAll(calls_, copy.fd(), JournalEnd) || calls_.Fsync(copy.fd()) != 0) {
            return false;
        }
        if (copy.unnamed() && !copy.GiveName()) {
            continue; // without the privilege and without /proc: under a hidden name instead
        }
        if (!copy.RenameOver(name)) {
            return false;
        }
        fd_ = copy.ReleaseFd();
        folder_ = folder;
        name_ = name;
        contentStart_ = static_cast<off_t>(header.size());
        length_ = info.st_size;
        save::FlushFolder(calls_, folder);
        return true;
    }
    return false;
}

bool SaveJournal::PutBack(int target) {
    return RollBack(calls_, fd_, contentStart_, length_, target);
}

bool SaveJournal::Remove() {
    return RemoveJournal(calls_, folder_, name_);
}

void FinishKilledSaves(FileSystemCalls& calls, int folder) {
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return;
    }
    DIR* entries = ::fdopendir(listed);
    if (entries == nullptr) {
        ::close(listed);
        return;
    }
    std::vector<std::string> journals;
    std::vector<std::pair<std::string, pid_t>> temporaries;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        pid_t writer = 0;
        if (IsJournalName(name)) {
            journals.emplace_back(name);
        } else if (save::IsHiddenTemporaryName(name, writer)) {
            temporaries.emplace_back(name, writer);
        }
    }
    ::closedir(entries);
    for (const std::string& name : journals) {
        FinishJournal(calls, folder, name);
    }
    for (const auto& [name, writer] : temporaries) {
        RemoveLeftoverTemporary(calls, folder, name, writer);
    }
}

bool FinishJournalFor(FileSystemCalls& calls, int folder, int target,
                      const FileIdentity& identity) {
    const std::string name = SaveJournal::NameFor(identity);
    Descriptor journal(calls, calls.OpenAt(folder, name.c_str(),
                                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    if (!journal.valid()) {
        return errno == ENOENT;
    }
    struct stat info;
    if (::fstat(journal.get(), &info) != 0 || !OwnJournal(info) ||
        !StartsAsJournal(journal.get())) {
        return true; // not a journal of this user's
    }
    JournalHeader header;
    if (!ReadJournal(journal.get(), header) || !header.identity.SameFileAs(identity)) {
        // Damaged, or left for an earlier file that had the same inode: nothing to put back.
        return RemoveJournal(calls, folder, name);
    }
    return RollBack(calls, journal.get(), header.contentStart, header.length, target) &&
           RemoveJournal(calls, folder, name);
}

} // namespace kelvoran
