/*
 * Rebuilds a path in the form stored on disk, walking from its last component back. A
 * DirectoryLookup gives each entry's stored name, and the walk recurses on DirectoryPart and
 * rejoins with the separator until a prefix names nothing. The one-argument LongFileName first
 * makes the path absolute against CurrentFolder, then looks entries up with lstat.
 */
#include "LongFileName.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace kelvoran {

namespace {

bool EndsWith(const std::string& text, char c) {
    return !text.empty() && text.back() == c;
}

} // namespace

std::optional<std::string> PosixDirectoryLookup::FindEntry(const std::string& path) const {
    // The empty path and a root such as "/" name no entry, so lstat is never asked about them.
    if (path.empty() || EndsWith(path, '/')) {
        return std::nullopt;
    }
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // Names are case-sensitive here: an entry found is stored under the very name asked for.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirectoryPart(const std::string& path, const PathStyle& style) {
    const std::string delimiters =
        style.driveLetters ? std::string{style.separator, ':'} : std::string{style.separator};
    const std::size_t k = path.find_last_of(delimiters);
    if (k == std::string::npos) {
        return {};
    }
    // With drive letters, "C:\abc" has k = 2 just after "C:", so the separator stays and the
    // result is "C:\". Without them, "/abc" gives "/" and "/a/b" gives "/a".
    const bool atRoot =
        style.driveLetters ? (path[k] == style.separator && k > 0 && path[k - 1] == ':') : k == 0;
    return path.substr(0, atRoot ? k + 1 : k);
}

bool IsAbsolutePath(const std::string& path, const PathStyle& style) {
    if (path.empty()) {
        return false;
    }
    if (path[0] == style.separator) {
        return true;
    }
    return style.driveLetters && path.size() >= 2 && path[1] == ':';
}

std::string MakeAbsolute(const std::string& path, const std::string& cwd, const PathStyle& style) {
    if (path.empty() || cwd.empty() || IsAbsolutePath(path, style)) {
        return path;
    }
    return EndsWith(cwd, style.separator) ? cwd + path : cwd + style.separator + path;
}

std::string LongFileName(const std::string& path, const DirectoryLookup& lookup,
                         const PathStyle& style) {
    // A path ending in a separator names no entry; not asking keeps the recursion finite
    // whatever the lookup answers, as the directory part of a root is the root itself.
    if (!EndsWith(path, style.separator)) {
        if (std::optional<std::string> name = lookup.FindEntry(path)) {
            // Take "/home/x/curve.kvr" where every component exists. curve.kvr is found, and the
            // recursion moves to "/home/x", then "/home", then "/". The root is not looked up and
            // comes back as "", so the joins rebuild the full path with stored names.
            return LongFileName(DirectoryPart(path, style), lookup, style) + style.separator +
                   *name;
        }
    }
    if (EndsWith(path, style.separator)) {
        return path.substr(0, path.size() - 1);
    }
    return path;
}

std::string CurrentFolder() {
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    return error ? std::string() : cwd.string();
}

std::string LongFileName(const std::string& path) {
    return LongFileName(MakeAbsolute(path, CurrentFolder()), PosixDirectoryLookup{});
}

} // namespace kelvoran
