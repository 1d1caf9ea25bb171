#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvoran {

struct PictureStyle;

// An animation file being made in memory, frame after frame; nothing reaches the disk until the
// caller writes what finish() returns, so a failed or abandoned encode leaves no file.
class AnimationEncoder {
public:
    virtual ~AnimationEncoder() = default;
    // Adds the next frame, the size the encoder was made for (Format_RGB32). False once the
    // encoder has failed; error() then says why.
    virtual bool add(const QImage& frame) = 0;
    // The whole file after the last frame; none on failure.
    virtual std::optional<std::string> finish() = 0;
    const std::string& error() const { return error_; }

protected:
    // True when the encoder has not failed and the frame is the size it was made for, in
    // Format_RGB32; otherwise false, with the reason kept.
    bool accepts(const QImage& frame, int width, int height) {
        if (!error_.empty()) {
            return false;
        }
        if (frame.width() != width || frame.height() != height ||
            frame.format() != QImage::Format_RGB32) {
            return fail("a frame has another size or format");
        }
        return true;
    }
    bool fail(std::string why) {
        if (error_.empty()) {
            error_ = std::move(why);
        }
        return false;
    }

private:
    std::string error_;
};

// How an animation plays: frames per second, and whether it starts again after its last frame
// (GIF and WebP; a video plays once).
struct AnimationTiming {
    double fps = 24;
    bool loop = false;
};

// A GIF (giflib) with one global palette of at most 256 colours (0x00BBGGRR), every pixel
// taking the nearest of them; each frame stores only the rectangle that changed.
std::unique_ptr<AnimationEncoder> MakeGifEncoder(int width, int height, AnimationTiming timing,
                                                 std::vector<std::uint32_t> palette);
// An animated WebP (libwebp's animation encoder), lossless: every frame exactly as painted.
std::unique_ptr<AnimationEncoder> MakeWebpEncoder(int width, int height, AnimationTiming timing);
// A video through FFmpeg: MP4 with H.264 (libx264, else MPEG-4 part 2) or WebM with VP9
// (else VP8), 4:2:0, so an odd width or height gets one more column or row of padColour.
std::unique_ptr<AnimationEncoder> MakeVideoEncoder(int width, int height, AnimationTiming timing,
                                                   bool webm, std::uint32_t padColour);

} // namespace kelvoran
