/*
 * Turns a curve's growth across depths, or a morph into another document, into frames.
 * MakeAnimationFrames builds each curve into reused buffers, paints it onto one image and hands it
 * to a sink. RunAnimation's sink feeds the encoder picked by the file's ending and reports
 * progress against AnimationFrameCount, which must agree with those loops. The encoded bytes are
 * finished and written only after every frame is made and no cancel is seen.
 */
#include "AnimationJob.h"

#include "AnimationEncoder.h"
#include "AnimationFormat.h"
#include "AnimationPalette.h"
#include "BuildFigure.h"
#include "CurveBuffer.h"
#include "DepthInBetween.h"
#include "DocumentFile.h"
#include "GeneratorMorph.h"
#include "Initiator.h"
#include "LoadErrorText.h"
#include "RenderJob.h"
#include "SafeFileWriter.h"

#include <string>

namespace kelvoran {

namespace {

std::unique_ptr<AnimationEncoder> EncoderFor(AnimationFormat format, const RenderOptions& o,
                                             const PictureStyle& style) {
    // Every encoder shares the rate and looping; only the GIF one gets a palette from the style,
    // and the video ones the background colour.
    const AnimationTiming timing{o.makers.fps, o.makers.loop};
    switch (format) {
    case AnimationFormat::Gif:
        return MakeGifEncoder(o.width, o.height, timing, AnimationPalette(style));
    case AnimationFormat::Webp:
        return MakeWebpEncoder(o.width, o.height, timing);
    case AnimationFormat::Mp4:
    case AnimationFormat::Webm:
        return MakeVideoEncoder(o.width, o.height, timing, format == AnimationFormat::Webm,
                                style.bgColor);
    }
    return nullptr;
}

} // namespace

int MakeAnimationFrames(const RenderOptions& o, const Generator& g, const FigureSettings& figure,
                        const ViewState& view, const PictureStyle& style, std::FILE* err,
                        const FrameSink& sink) {
    // One image is painted over for each frame, so the sink must use it before returning.
    QImage image(o.width, o.height, QImage::Format_RGB32);
    // The same picture and painter as the PNG's.
    auto paint = [&](const Tpolyline& line) {
        CurvePicture::Build(line, view, style).paintOnto(image);
        return sink(image);
    };
    const int steps = o.makers.framesPerStep;
    auto line = NewCurveBuffer();

    if (o.makers.morphDocument) {
        const LoadResult other = LoadDocumentFile(*o.makers.morphDocument);
        if (other.error != LoadError::None) {
            std::fprintf(err, "kelvoran-render: document refused: %s: %s%s%s\n",
                         o.makers.morphDocument->c_str(), DescribeLoadError(other.error).c_str(),
                         other.detail.empty() ? "" : ": ", other.detail.c_str());
            return RenderRefused;
        }
        std::string refusal = MorphRefusal(g, other.generator);
        if (refusal.empty() && !FigureDepthEnabled(g, figure, o.depth)) {
            refusal = "the curve at depth " + std::to_string(o.depth) + " does not fit the buffer";
        }
        if (!refusal.empty()) {
            std::fprintf(err, "kelvoran-render: cannot morph into %s: %s\n",
                         o.makers.morphDocument->c_str(), refusal.c_str());
            return RenderBadUsage;
        }
        // k runs to steps inclusive, so both ends are drawn: --frames 3 gives t = 0, 1/3, 2/3 and
        // 1, four frames, AnimationFrameCount's 1 * 3 + 1.
        for (int k = 0; k <= steps; ++k) {
            const long double t = static_cast<long double>(k) / steps;
            BuildFigure(MorphGenerator(g, other.generator, t), figure, o.depth, *line);
            if (!paint(*line)) {
                // A refused frame ends the frames without an error; RunAnimation then checks for a
                // cancel.
                break;
            }
        }
        return RenderOk;
    }

    const int first = o.figure.firstDepth, last = o.figure.lastDepth;
    if (!FigureDepthEnabled(g, figure, last)) {
        std::fprintf(err,
                     "kelvoran-render: cannot animate: the curve at depth %d does not fit the "
                     "buffer\n",
                     last);
        return RenderBadUsage;
    }
    auto deeper = NewCurveBuffer();
    auto between = NewCurveBuffer();
    BuildFigure(g, figure, first, *line);
    // Each depth n gives its curve and steps - 1 in-betweens, and the last depth one closing
    // frame: --depths 2-4 with --frames 3 gives 2, two in-betweens, 3, two in-betweens, 4, seven
    // frames in all, 2 * 3 + 1.
    for (int n = first; n < last; ++n) {
        BuildFigure(g, figure, n + 1, *deeper);
        const auto growth =
            DepthInBetween::Make(*line, *deeper, NextLevelCounts(g, n), InitiatorSideCount(figure));
        if (!growth) {
            std::fprintf(err, "kelvoran-render: cannot animate from depth %d to %d\n", n, n + 1);
            return RenderBadUsage;
        }
        if (!paint(*line)) {
            return RenderOk;
        }
        for (int k = 1; k < steps; ++k) {
            growth->At(static_cast<long double>(k) / steps, *between);
            if (!paint(*between)) {
                return RenderOk;
            }
        }
        // The deeper curve becomes the current one and its old buffer is rebuilt at the next
        // depth, so no depth is built twice.
        std::swap(line, deeper);
    }
    paint(*line);
    return RenderOk;
}

int AnimationFrameCount(const RenderOptions& o) {
    const int steps = o.makers.morphDocument ? 1 : o.figure.lastDepth - o.figure.firstDepth;
    return steps * o.makers.framesPerStep + 1;
}

int RunAnimation(const RenderOptions& o, const Generator& g, const FigureSettings& figure,
                 const ViewState& view, const PictureStyle& style, std::FILE* err,
                 const RenderMonitor* monitor, const OutputWrite& write) {
    const std::string& file = *o.makers.animateFile;
    const std::unique_ptr<AnimationEncoder> encoder =
        EncoderFor(*AnimationFormatOf(file), o, style);
    const int frames = AnimationFrameCount(o);
    int added = 0;
    const int status =
        MakeAnimationFrames(o, g, figure, view, style, err, [&](const QImage& frame) {
            // A cancel is seen before each frame, so none is encoded after it; added counts only
            // frames given to the encoder.
            if (monitor != nullptr && monitor->cancelled()) {
                return false;
            }
            const bool taken = encoder->add(frame);
            if (monitor != nullptr) {
                monitor->report(++added, frames);
            }
            return taken;
        });
    if (status != RenderOk) {
        return status;
    }
    // A cancel ends the frames with RenderOk, so it is checked here before anything is finished or
    // written.
    if (monitor != nullptr && monitor->cancelled()) {
        return RenderCancelled;
    }
    const std::optional<std::string> bytes = encoder->finish();
    if (!bytes) {
        std::fprintf(err, "kelvoran-render: cannot write %s: %s\n", file.c_str(),
                     encoder->error().c_str());
        return RenderWriteFailed;
    }
    // Encoding failures and write failures both give RenderWriteFailed with their reason.
    const WriteResult written = write(file, *bytes);
    if (!written) {
        std::fprintf(err, "kelvoran-render: cannot write %s: %s\n", file.c_str(),
                     written.failure.c_str());
        return RenderWriteFailed;
    }
    return RenderOk;
}

} // namespace kelvoran
