#pragma once

#include <optional>
#include <string>

namespace kelvoran {

// How paths are spelt: the separator, and whether a leading "X:" names a drive (a ":" then
// also ends a directory part).
struct PathStyle {
    char separator = '/';
    bool driveLetters = false;
};

inline constexpr PathStyle PosixPathStyle{'/', false};
inline constexpr PathStyle WindowsPathStyle{'\\', true};

// Finds the directory entry a path names, of any kind, and gives its name as stored on disk.
// A path that names nothing, a path ending in a separator and a root name no entry.
struct DirectoryLookup {
    virtual ~DirectoryLookup() = default;
    virtual std::optional<std::string> FindEntry(const std::string& path) const = 0;
};

// The real file system. An entry exists when lstat finds it (a dangling link is an entry too,
// as it is listed in its folder). File names are case-sensitive, so the stored name of an
// entry found is the path's last component itself.
class PosixDirectoryLookup : public DirectoryLookup {
public:
    std::optional<std::string> FindEntry(const std::string& path) const override;
};

// Everything before the last separator (or, with drive letters, the last ":"). The separator
// stays when dropping it would lose the root: "/" for "/abc", "C:\" for "C:\abc".
std::string DirectoryPart(const std::string& path, const PathStyle& style = PosixPathStyle);

// A path starting at a root ("/...", or "\..." and "X:..." with drive letters).
bool IsAbsolutePath(const std::string& path, const PathStyle& style = PosixPathStyle);

// A relative path taken against the folder cwd: "curve.kvr" in /home/x becomes
// /home/x/curve.kvr. Absolute and empty paths, and any path when cwd is empty, stay as they
// are. "." and ".." are kept: the directory lookup resolves them as the system does.
std::string MakeAbsolute(const std::string& path, const std::string& cwd,
                         const PathStyle& style = PosixPathStyle);

// path with every component, from the last one back to the first that names nothing, in
// its stored form: found entries take their stored name, and the unfound prefix stays as
// written less one trailing separator, so a root "C:\" becomes "C:" and "/" becomes "", and
// rejoining them gives a single separator. A path that names nothing comes back unchanged
// (less a trailing separator). Meant for absolute paths: the innermost component of a
// relative one would come back after a leading separator, so callers use MakeAbsolute first.
std::string LongFileName(const std::string& path, const DirectoryLookup& lookup,
                         const PathStyle& style = PosixPathStyle);

// The current folder, empty when it cannot be found out.
std::string CurrentFolder();

// A path from outside the program as it is opened: made absolute against the current folder,
// then in its stored form on the real file system.
std::string LongFileName(const std::string& path);

} // namespace kelvoran
