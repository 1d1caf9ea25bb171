/*
 * Encodes frames into an animated lossless WebP in memory with libwebp's animation encoder. Each
 * add imports one frame and stamps it with a time taken from its index. finish adds an end marker
 * at the time the next frame would start, then assembles and copies out the file.
 */
#include "AnimationEncoder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>

namespace kelvoran {

namespace {

// libwebp's fastest lossless effort: the frames are flat colour and thin lines, which it packs
// well at any effort, and an animation has many of them.
constexpr int LosslessEffort = 0;

class WebpEncoder final : public AnimationEncoder {
public:
    WebpEncoder(int width, int height, AnimationTiming timing)
        : width_(width), height_(height), timing_(timing) {
        WebPAnimEncoderOptions options;
        // These init calls fail when the header and the linked library disagree on version. The
        // config then becomes the lossless preset used for every frame.
        if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config_) ||
            !WebPConfigLosslessPreset(&config_, LosslessEffort)) {
            fail("the WebP encoder does not match its library");
            return;
        }
        options.anim_params.loop_count = timing.loop ? 0 : 1; // 0: forever
        encoder_ = WebPAnimEncoderNew(width, height, &options);
        if (encoder_ == nullptr) {
            fail("the WebP encoder could not start");
        }
    }

    ~WebpEncoder() override {
        if (encoder_ != nullptr) {
            WebPAnimEncoderDelete(encoder_);
        }
    }

    bool add(const QImage& frame) override {
        if (!accepts(frame, width_, height_)) {
            return false;
        }
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) {
            return fail("the WebP encoder does not match its library");
        }
        // Lossless encoding works on ARGB. The import below allocates the picture's pixels, and
        // WebPPictureFree releases them whether or not the frame was added.
        picture.use_argb = 1;
        picture.width = width_;
        picture.height = height_;
        // RGB32 is B, G, R, 0xFF in memory on this little-endian machine.
        const bool imported =
            WebPPictureImportBGRX(&picture, frame.constBits(), frame.bytesPerLine()) != 0;
        const bool added =
            imported && WebPAnimEncoderAdd(encoder_, &picture, timestampOf(frames_), &config_);
        WebPPictureFree(&picture);
        if (!added) {
            return fail(std::string("a WebP frame could not be encoded: ") +
                        WebPAnimEncoderGetError(encoder_));
        }
        ++frames_;
        return true;
    }

    std::optional<std::string> finish() override {
        if (!error().empty() || frames_ == 0) {
            return std::nullopt;
        }
        WebPData data;
        WebPDataInit(&data);
        // A null frame at the time after the last frame ends the animation there, so the last
        // frame lasts one frame time like the rest. At 24 fps with 5 frames, the end falls at 208
        // ms.
        if (!WebPAnimEncoderAdd(encoder_, nullptr, timestampOf(frames_), nullptr) ||
            !WebPAnimEncoderAssemble(encoder_, &data)) {
            fail(std::string("the WebP could not be finished: ") +
                 WebPAnimEncoderGetError(encoder_));
            return std::nullopt;
        }
        // Copied out so the libwebp buffer can be released at once.
        std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
        WebPDataClear(&data);
        return bytes;
    }

private:
    // Frame k starts at the millisecond nearest k / fps.
    int timestampOf(int k) const { return static_cast<int>(std::lround(k * 1000 / timing_.fps)); }

    int width_, height_;
    AnimationTiming timing_;
    WebPConfig config_;
    WebPAnimEncoder* encoder_ = nullptr;
    int frames_ = 0;
};

} // namespace

std::unique_ptr<AnimationEncoder> MakeWebpEncoder(int width, int height, AnimationTiming timing) {
    return std::make_unique<WebpEncoder>(width, height, timing);
}

} // namespace kelvoran
