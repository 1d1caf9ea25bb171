#include "DocumentFile.h"

#include "DocumentWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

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

} // namespace

LoadResult LoadDocumentFile(const std::string& path) {
    LoadResult result;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        result.error = LoadError::Unreadable;
        return result;
    }
    std::string bytes;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
    }
    // Opening a folder succeeds; reading it is what fails.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        result.error = LoadError::Unreadable;
        return result;
    }
    return ParseDocument(bytes);
}

bool SaveDocumentFile(const std::string& path, const Generator& g) {
    const std::string bytes = WriteDocument(g);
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
