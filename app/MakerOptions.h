#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kelvoran {

struct RenderOptions;

// The options of kelvoran-render for plotter-ready drawings and animations.
struct MakerOptions {
    // Plotter-ready drawings: --plotter makes the SVG one, --hpgl FILE writes HP-GL of the same
    // drawing, --pens N shares the line among N pens.
    bool plotter = false;
    std::optional<std::string> hpglFile;
    int pens = 1;
    // Animations: --animate FILE (.gif, .webp, .mp4, .webm) of the in-betweens of --depths A-B
    // or of the morph into --morph OTHER at --depth; --frames per step, --fps, --loop.
    std::optional<std::string> animateFile;
    std::optional<std::string> morphDocument;
    int framesPerStep = 24;
    double fps = 24;
    bool loop = false;

    bool PlotterReady() const { return plotter || hpglFile.has_value(); }
    bool Animates() const { return animateFile.has_value(); }
};

// The largest --frames and --fps; an animation of more is a mistake, not a wish.
inline constexpr int MaxFramesPerStep = 1000;
inline constexpr double MaxFps = 240;
inline constexpr int MaxPens = 64;

// When args[i] is one of these options, reads it and its value (advancing i) and returns
// true; a bad value sets error.
bool ParseMakerOption(const std::vector<std::string>& args, std::size_t& i, MakerOptions& o,
                      std::string& error);

// What the whole command line must satisfy with these options. Empty when it is good.
std::string CheckMakerOptions(const std::vector<std::string>& args, const RenderOptions& o);

} // namespace kelvoran
