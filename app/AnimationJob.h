#pragma once

#include "CurvePicture.h"
#include "FigureSettings.h"
#include "Generator.h"
#include "RenderJob.h"
#include "RenderMonitor.h"
#include "RenderOptions.h"
#include "ViewTransform.h"

#include <QImage>

#include <cstdio>
#include <functional>

namespace kelvoran {

// One frame of an animation and its place in it.
using FrameSink = std::function<bool(const QImage& frame)>;

// The frames of kelvoran-render's animation, in order, each painted exactly as the PNG of its
// curve is: with --depths A-B, for each depth n from A to B - 1 the curve at n and then
// --frames - 1 in-betweens growing into n + 1 (at t = k / frames), and last the curve at B;
// with --morph, the generator at t = k / frames of the way to the other one for k = 0 .. frames
// at --depth. Stops when the sink returns false. The status is RenderOk, or with a message on
// err RenderBadUsage (a morph refused, a depth that does not fit) or RenderRefused (the other
// document refused).
int MakeAnimationFrames(const RenderOptions& o, const Generator& g, const FigureSettings& figure,
                        const ViewState& view, const PictureStyle& style, std::FILE* err,
                        const FrameSink& sink);

// The number of frames MakeAnimationFrames makes with these options.
int AnimationFrameCount(const RenderOptions& o);

// The whole animation: the frames through the encoder of the file's kind, then the file through
// write; nothing is written when any step fails. With a monitor, every frame is a step, and a
// cancel stops the frames and writes nothing (RenderCancelled). Returns the render status.
int RunAnimation(const RenderOptions& o, const Generator& g, const FigureSettings& figure,
                 const ViewState& view, const PictureStyle& style, std::FILE* err,
                 const RenderMonitor* monitor, const OutputWrite& write);

} // namespace kelvoran
