/*
 * Builds a GIF palette from blend ramps, each ground (the background, plus the fill if there is
 * one) mixed towards each line colour in even steps; the line colours are the pen alone or samples
 * along the pen-to-end gradient.
 */
#include "AnimationPalette.h"

#include "CurvePicture.h"

#include <cmath>

namespace kelvoran {

namespace {

constexpr int PaletteSize = 256;

// Blends the three low bytes separately and rounds each to nearest; t = 0 gives from, t = 1 gives
// to, and the top byte is dropped.
std::uint32_t Mix(std::uint32_t from, std::uint32_t to, double t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = static_cast<double>((from >> shift) & 0xFFu);
        const double b = static_cast<double>((to >> shift) & 0xFFu);
        out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
    }
    return out;
}

} // namespace

std::vector<std::uint32_t> AnimationPalette(const PictureStyle& style) {
    std::vector<std::uint32_t> grounds{style.bgColor & 0x00FFFFFFu};
    if (style.fill) {
        grounds.push_back(style.fillColor & 0x00FFFFFFu);
    }
    std::vector<std::uint32_t> lines;
    const int groundCount = static_cast<int>(grounds.size());
    if (style.gradient) {
        const int stops = 16 / groundCount;
        for (int k = 0; k < stops; ++k) {
            lines.push_back(Mix(style.PenColor, style.penEndColor, k / double(stops - 1)));
        }
    } else {
        lines.push_back(style.PenColor & 0x00FFFFFFu);
    }
    // With a fill and a gradient: 16 / 2 = 8 line colours, 256 / (2 * 8) = 16 steps, so 2 * 8 * 16
    // = 256 entries.
    const int steps = PaletteSize / (groundCount * static_cast<int>(lines.size()));
    std::vector<std::uint32_t> palette;
    for (std::uint32_t ground : grounds) {
        for (std::uint32_t line : lines) {
            for (int s = 0; s < steps; ++s) {
                palette.push_back(Mix(ground, line, s / double(steps - 1)));
            }
        }
    }
    return palette;
}

} // namespace kelvoran
