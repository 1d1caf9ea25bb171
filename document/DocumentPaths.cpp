#include "DocumentPaths.h"

namespace kelvoran {

namespace {

// Folder separators of either convention, and the drive colon.
constexpr const char* Separators = "/\\:";

std::size_t FilePartStart(const std::string& path) {
    const std::size_t sep = path.find_last_of(Separators);
    return sep == std::string::npos ? 0 : sep + 1;
}

} // namespace

std::string WithKvrExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot >= FilePartStart(name);
    if (hasExtension && name.compare(dot, std::string::npos, ".kvr") == 0) {
        return name;
    }
    return name + ".kvr";
}

std::string FilePart(const std::string& path) {
    return path.substr(FilePartStart(path));
}

} // namespace kelvoran
