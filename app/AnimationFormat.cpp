/*
 * Maps a file name to one of the four animation formats by the text after its last dot, lowered
 * before comparing, so "Clip.GIF" is Gif and "a.b.webm" is Webm.
 */
#include "AnimationFormat.h"

#include <algorithm>
#include <cctype>

namespace kelvoran {

std::optional<AnimationFormat> AnimationFormatOf(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        return std::nullopt;
    }
    // A name ending in a dot gives an empty ending, which matches none.
    std::string ending = fileName.substr(dot + 1);
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == "gif") {
        return AnimationFormat::Gif;
    }
    if (ending == "webp") {
        return AnimationFormat::Webp;
    }
    if (ending == "mp4") {
        return AnimationFormat::Mp4;
    }
    if (ending == "webm") {
        return AnimationFormat::Webm;
    }
    return std::nullopt;
}

} // namespace kelvoran
