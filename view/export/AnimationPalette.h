#pragma once

#include <cstdint>
#include <vector>

namespace kelvoran {

struct PictureStyle;

// The colours a frame of this style can hold, for a GIF's 256-colour palette (0x00BBGGRR): the
// antialiased line is a blend of the pen's colour with what lies beneath (the background, or the
// fill), so the palette holds ramps from each ground to each line colour: one colour, 256 steps
// shared among the grounds; with a colour along the curve, 16 colours along the line (8 with a
// fill) and 16 steps each.
std::vector<std::uint32_t> AnimationPalette(const PictureStyle& style);

} // namespace kelvoran
