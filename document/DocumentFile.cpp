#include "DocumentFile.h"

#include "DocumentWriter.h"
#include "HeaderMatcher.h"
#include "SafeFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvoran {

LoadResult LoadDocumentFile(const std::string& path) {
    // A save killed while it rewrote this document in place left it half new: the old contents
    // are put back from its journal before the document is read.
    FinishKilledSavesBeside(path);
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
    // Refused before a byte is read. The size the system reports may be stale or, for some
    // files, zero, so the reading below stops at the limit too.
    if (info.st_size > static_cast<off_t>(MaxDocumentBytes)) {
        ::close(fd);
        result.error = LoadError::TooLarge;
        return result;
    }
    std::string bytes;
    HeaderMatcher header;
    char buffer[4096];
    bool failed = false;
    for (;;) {
        // At most one byte beyond the limit is ever read.
        const std::size_t wanted = std::min(sizeof buffer, MaxDocumentBytes + 1 - bytes.size());
        const ssize_t n = ::read(fd, buffer, wanted);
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
        const std::string_view chunk(buffer, static_cast<std::size_t>(n));
        // A file that is not a document is refused from its first bytes.
        if (!header.Feed(chunk)) {
            ::close(fd);
            result.error = LoadError::BadHeader;
            return result;
        }
        bytes.append(chunk);
        if (bytes.size() > MaxDocumentBytes) {
            ::close(fd);
            result.error = LoadError::TooLarge;
            return result;
        }
    }
    ::close(fd);
    if (failed) {
        return result;
    }
    return ParseDocument(bytes);
}

WriteResult SaveDocumentFile(const std::string& path, const Generator& g,
                             const FigureSettings& figure, const DocumentLook& look) {
    return WriteFileSafely(path, WriteDocument(g, figure, look));
}

} // namespace kelvoran
