#include "DocumentFile.h"

#include "DocumentWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvoran {

namespace {

// Closes the descriptor and removes the file unless released; the temporary of a save that
// fails at any step goes away with it.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        CloseDescriptor();
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }

    // Creates a new file next to target, with the permissions a newly created file gets.
    bool Create(const std::string& target) {
        static std::atomic<unsigned> counter{0};
        const std::size_t slash = target.rfind('/');
        const std::string folder =
            slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string candidate = folder + ".kvrsave-" + std::to_string(::getpid()) + "-" +
                                    std::to_string(counter++) + ".tmp";
            const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_ = fd;
                path_ = std::move(candidate);
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    bool WriteAll(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Flushes to disk and closes; the data must be durable before the rename makes it the
    // document.
    bool SyncAndClose() {
        const bool synced = ::fsync(fd_) == 0;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 && synced;
    }

    int Descriptor() const { return fd_; }
    const std::string& Path() const { return path_; }
    void Release() { path_.clear(); }

private:
    void CloseDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    int fd_ = -1;
    std::string path_;
};

// Makes the rename itself durable; a failure here loses nothing that is not already on disk
// in one version or the other, so it is not reported.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// False once the bytes read so far can no longer start with the header line "Kelvoran": the
// first line with its carriage returns dropped, ended by a line feed, control-Z or the end.
bool HeaderStillPossible(std::string_view bytes) {
    static constexpr std::string_view header = "Kelvoran";
    std::size_t matched = 0;
    for (const char c : bytes) {
        if (c == '\r') {
            continue;
        }
        if (matched == header.size()) {
            return c == '\n' || c == 26;
        }
        if (c != header[matched]) {
            return false;
        }
        ++matched;
    }
    return true;
}

// Saving through a symbolic link replaces the document it points to, as writing the file in
// place would, and keeps the link.
std::string ResolveLink(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string resolved(real);
            std::free(real);
            return resolved;
        }
    }
    return path;
}

} // namespace

LoadResult LoadDocumentFile(const std::string& path) {
    LoadResult result;
    result.error = LoadError::Unreadable;
    // Non-blocking, so that a pipe without a writer cannot hang the caller; only regular
    // files are documents (a folder, a pipe or a device such as /dev/zero is not).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return result;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return result;
    }
    std::string bytes;
    char buffer[4096];
    bool failed = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        // A large file that is not a document is refused from its first bytes.
        if (!HeaderStillPossible(bytes)) {
            ::close(fd);
            result.error = LoadError::BadHeader;
            return result;
        }
    }
    ::close(fd);
    if (failed) {
        return result;
    }
    return ParseDocument(bytes);
}

bool SaveDocumentFile(const std::string& name, const Generator& g, const FigureSettings& figure) {
    const std::string bytes = WriteDocument(g, figure);
    const std::string path = ResolveLink(name);
    TemporaryFile temp;
    if (!temp.Create(path)) {
        return false;
    }
    // Replacing a document keeps its permissions, as rewriting it in place would.
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(temp.Descriptor(), existing.st_mode & 07777);
    }
    if (!temp.WriteAll(bytes) || !temp.SyncAndClose()) {
        return false;
    }
    if (::rename(temp.Path().c_str(), path.c_str()) != 0) {
        return false;
    }
    temp.Release();
    SyncFolderOf(path);
    return true;
}

} // namespace kelvoran
