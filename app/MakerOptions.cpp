/*
 * Reads kelvoran-render's plotter and animation options into MakerOptions, then checks their
 * combinations over the whole command line. ParseMakerOption claims only its own eight options,
 * storing file names as given and range-checking numbers; CheckMakerOptions runs on the filled
 * RenderOptions and returns the first rule broken, in a fixed order, as a message.
 */
#include "MakerOptions.h"

#include "AnimationFormat.h"
#include "FrameName.h"
#include "OptionNumbers.h"
#include "RenderOptions.h"

#include <algorithm>
#include <charconv>

namespace kelvoran {

namespace {

// Matches whole arguments only, anywhere on the line.
bool Given(const std::vector<std::string>& args, const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

} // namespace

bool ParseMakerOption(const std::vector<std::string>& args, std::size_t& i, MakerOptions& o,
                      std::string& error) {
    const std::string& a = args[i];
    if (a == "--plotter") {
        o.plotter = true;
        return true;
    }
    if (a == "--loop") {
        o.loop = true;
        return true;
    }
    if (a != "--hpgl" && a != "--pens" && a != "--animate" && a != "--morph" && a != "--frames" &&
        a != "--fps") {
        return false;
    }
    // A value option with nothing after it is still claimed, with an error.
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return true;
    }
    const std::string& v = args[++i];
    if (a == "--hpgl") {
        o.hpglFile = v;
    } else if (a == "--animate") {
        o.animateFile = v;
    } else if (a == "--morph") {
        o.morphDocument = v;
    } else if (a == "--pens") {
        const auto n = WholeNumber(v);
        if (!n || *n < 1 || *n > MaxPens) {
            error = "--pens takes a whole number from 1 to 64, not '" + v + "'";
        } else {
            o.pens = *n;
        }
    } else if (a == "--frames") {
        const auto n = WholeNumber(v);
        if (!n || *n < 1 || *n > MaxFramesPerStep) {
            error = "--frames takes a whole number from 1 to 1000, not '" + v + "'";
        } else {
            o.framesPerStep = *n;
        }
    } else {
        const auto f = FixedNumber(v);
        // FixedNumber takes a leading minus; the negated range test refuses negatives and a NaN
        // alike.
        if (!f || !(*f >= 0.1 && *f <= MaxFps)) {
            error = "--fps takes a number from 0.1 to 240, not '" + v + "'";
        } else {
            o.fps = *f;
        }
    }
    return true;
}

std::string CheckMakerOptions(const std::vector<std::string>& args, const RenderOptions& o) {
    const MakerOptions& m = o.makers;
    if (Given(args, "--pens") && !m.PlotterReady()) {
        return "--pens needs --plotter or --hpgl";
    }
    if (m.PlotterReady() && o.detail) {
        return "--plotter and --hpgl draw the curve at --depth; they cannot be combined with "
               "--detail";
    }
    // With --depths the HP-GL name is a pattern, one file per depth.
    if (m.hpglFile && o.figure.HasDepths() && !FrameName::Parse(*m.hpglFile)) {
        return "with --depths, '" + *m.hpglFile +
               "' needs one depth field such as %d or %02d (write %% for a percent sign)";
    }
    if (!m.Animates()) {
        // Without --animate these options have nothing to act on, so they are refused rather than
        // ignored.
        for (const char* option : {"--morph", "--frames", "--fps", "--loop"}) {
            if (Given(args, option)) {
                return std::string(option) + " needs --animate";
            }
        }
        return {};
    }
    if (!AnimationFormatOf(*m.animateFile)) {
        return "--animate writes .gif, .webp, .mp4 or .webm, not '" + *m.animateFile + "'";
    }
    // An animation writes only its own file, so every other output and the options that shape them
    // are refused with it.
    for (const char* other : {"--svg", "--emf", "--pdf", "--png", "--points", "--info", "--hpgl",
                              "--plotter", "--detail", "--faint-previous"}) {
        if (Given(args, other)) {
            return std::string("--animate cannot be combined with ") + other;
        }
    }
    if (m.morphDocument) {
        if (o.figure.HasDepths()) {
            return "--morph animates at one --depth; it cannot be combined with --depths";
        }
        if (!o.document) {
            return "--morph needs a document to start from";
        }
    } else if (!o.figure.HasDepths() || o.figure.firstDepth == o.figure.lastDepth) {
        return "--animate needs --depths A-B with A < B, or --morph OTHER";
    }
    return {};
}

} // namespace kelvoran
