#pragma once

#include <optional>
#include <string>

namespace kelvoran {

// The animation files kelvoran-render writes, told apart by the name's ending.
enum class AnimationFormat { Gif, Webp, Mp4, Webm };

// The format of a file name ending in .gif, .webp, .mp4 or .webm (in any letter case).
std::optional<AnimationFormat> AnimationFormatOf(const std::string& fileName);

} // namespace kelvoran
