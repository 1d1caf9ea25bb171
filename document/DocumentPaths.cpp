#include "DocumentPaths.h"

namespace kelvoran {

namespace {

// The only folder separator of the file system: ":" and "\\" are ordinary characters of a
// file name here.
constexpr char Separator = '/';

std::size_t FilePartStart(const std::string& path) {
    const std::size_t sep = path.rfind(Separator);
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
