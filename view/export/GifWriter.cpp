/*
 * Encodes frames into an animated GIF held in memory, through giflib, with an output callback that
 * appends to the encoder's string. The constructor writes the screen with one global 256-colour
 * palette and, when the timing loops, the looping extension. Each add() maps a frame to palette
 * indices, writes only the rectangle that changed since the frame before, and keeps the frame for
 * the next comparison. finish() closes the stream and returns the bytes, or nothing once any step
 * has failed.
 */
#include "AnimationEncoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelvoran {

namespace {

// Hundredths of a second: GIF's unit of delay. Most readers show delays under two hundredths
// as a tenth of a second, so no frame is shorter.
constexpr int CentisecondsPerSecond = 100;
constexpr int ShortestDelay = 2;
constexpr int PaletteSize = 256;

// The giflib output callback. UserData is the bytes_ string given to EGifOpen, and returning the
// full length tells the library that every byte was taken.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    return length;
}

class GifEncoder final : public AnimationEncoder {
public:
    GifEncoder(int width, int height, AnimationTiming timing, std::vector<std::uint32_t> palette)
        : width_(width), height_(height), timing_(timing), palette_(std::move(palette)),
          nearest_(static_cast<std::uint16_t*>(std::calloc(1u << 24, sizeof(std::uint16_t)))),
          indices_(static_cast<std::size_t>(width) * height),
          previous_(static_cast<std::size_t>(width) * height) {
        // The screen's colour map has exactly 256 entries. A shorter palette is padded by
        // repeating its last colour, or black when it is empty; a longer one is cut.
        palette_.resize(PaletteSize, palette_.empty() ? 0u : palette_.back());
        int error = 0;
        gif_ = EGifOpen(&bytes_, AppendBytes, &error);
        if (gif_ == nullptr || !nearest_) {
            fail("the GIF encoder could not start");
            return;
        }
        EGifSetGifVersion(gif_, true);
        ColorMapObject* map = GifMakeMapObject(PaletteSize, nullptr);
        for (int i = 0; i < PaletteSize; ++i) {
            // Palette entries hold red in the low byte and blue in bits 16-23, the reverse of the
            // frames' 0x00RRGGBB pixels; indexOf reads them the same way.
            map->Colors[i] = GifColorType{static_cast<GifByteType>(palette_[i] & 0xFF),
                                          static_cast<GifByteType>((palette_[i] >> 8) & 0xFF),
                                          static_cast<GifByteType>((palette_[i] >> 16) & 0xFF)};
        }
        const bool ok = EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
        GifFreeMapObject(map);
        if (!ok) {
            fail("the GIF's screen could not be written");
            return;
        }
        if (timing_.loop) {
            // The application extension that makes readers play the frames forever.
            static const GifByteType netscape[] = "NETSCAPE2.0";
            // Sub-block 1 carries a loop count of 0 (little-endian), which means repeat forever.
            // The name is written as its 11 characters, without the string's terminating zero.
            static const GifByteType playsForever[] = {1, 0, 0};
            if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
                EGifPutExtensionBlock(gif_, 11, netscape) != GIF_OK ||
                EGifPutExtensionBlock(gif_, 3, playsForever) != GIF_OK ||
                EGifPutExtensionTrailer(gif_) != GIF_OK) {
                fail("the GIF's loop could not be written");
            }
        }
    }

    ~GifEncoder() override {
        if (gif_ != nullptr) {
            int error = 0;
            EGifCloseFile(gif_, &error);
        }
        std::free(nearest_);
    }

    bool add(const QImage& frame) override {
        if (!accepts(frame, width_, height_)) {
            return false;
        }
        for (int y = 0; y < height_; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y));
            GifByteType* out = indices_.data() + static_cast<std::size_t>(y) * width_;
            for (int x = 0; x < width_; ++x) {
                // The alpha byte is dropped, so only the colour picks the index.
                out[x] = indexOf(row[x] & 0x00FFFFFFu);
            }
        }
        // Only the rectangle that differs from the frame before, the rest left as it was.
        int left = 0, top = 0, right = width_ - 1, bottom = height_ - 1;
        // The first frame is written whole. Later frames are compared with the indices of the
        // frame before, kept in previous_.
        if (frames_ > 0) {
            changedRectangle(left, top, right, bottom);
        }
        const int frameDelay = delayOf(frames_);
        GraphicsControlBlock control{};
        // Each frame stays on the screen under the next one, so everything outside the next
        // frame's rectangle keeps showing it.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = frameDelay;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
            EGifPutImageDesc(gif_, left, top, right - left + 1, bottom - top + 1, false, nullptr) !=
                GIF_OK) {
            return fail("a GIF frame could not be written");
        }
        for (int y = top; y <= bottom; ++y) {
            if (EGifPutLine(gif_, indices_.data() + static_cast<std::size_t>(y) * width_ + left,
                            right - left + 1) != GIF_OK) {
                return fail("a GIF frame could not be written");
            }
        }
        // The next add() overwrites indices_ whole, so the swap keeps this frame as previous_
        // without a copy.
        std::swap(indices_, previous_);
        ++frames_;
        return true;
    }

    std::optional<std::string> finish() override {
        if (!error().empty() || gif_ == nullptr) {
            return std::nullopt;
        }
        int error = 0;
        const bool ok = EGifCloseFile(gif_, &error) == GIF_OK;
        gif_ = nullptr;
        if (!ok || frames_ == 0) {
            fail("the GIF could not be finished");
            return std::nullopt;
        }
        return std::move(bytes_);
    }

private:
    // The delay after frame k, so that frames start at whole hundredths nearest k / fps.
    int delayOf(int k) const {
        // at(n) is the hundredth nearest to frame n's start. At 25 frames a second at(k) is 4k, so
        // every delay is 4. At 100 frames a second or more a step is 1 or 0 and is raised to
        // ShortestDelay, so such animations play slower than their rate.
        const auto at = [&](int n) { return std::lround(n * CentisecondsPerSecond / timing_.fps); };
        return std::max<int>(ShortestDelay, static_cast<int>(at(k + 1) - at(k)));
    }

    // The palette entry nearest the colour 0x00RRGGBB, worked out once per colour.
    GifByteType indexOf(std::uint32_t rgb) {
        // nearest_ has one entry for each of the 2^24 colours and stores index + 1. Its zeroed
        // start therefore means "not yet known", and index 0 can still be cached.
        std::uint16_t& known = nearest_[rgb];
        if (known == 0) {
            const int r = static_cast<int>((rgb >> 16) & 0xFF),
                      g = static_cast<int>((rgb >> 8) & 0xFF), b = static_cast<int>(rgb & 0xFF);
            int best = 0;
            long bestDistance = -1;
            for (int i = 0; i < PaletteSize; ++i) {
                const int pr = static_cast<int>(palette_[i] & 0xFF);
                const int pg = static_cast<int>((palette_[i] >> 8) & 0xFF);
                const int pb = static_cast<int>((palette_[i] >> 16) & 0xFF);
                const long d =
                    long(r - pr) * (r - pr) + long(g - pg) * (g - pg) + long(b - pb) * (b - pb);
                // Squared distance in RGB; on a tie the lower index wins.
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            known = static_cast<std::uint16_t>(best + 1);
        }
        return static_cast<GifByteType>(known - 1);
    }

    // The smallest rectangle holding every pixel that changed; a single pixel when none did, as
    // a frame must have one.
    void changedRectangle(int& left, int& top, int& right, int& bottom) const {
        // Starts empty, with left past the right edge and right before the left, so the first
        // changed row sets all four sides.
        left = width_;
        top = height_;
        right = -1;
        bottom = -1;
        for (int y = 0; y < height_; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * width_;
            int x0 = 0;
            while (x0 < width_ && indices_[row + x0] == previous_[row + x0]) {
                ++x0;
            }
            if (x0 == width_) {
                continue;
            }
            int x1 = width_ - 1;
            // Needs no bound check, because the pixel at x0 differs and stops the loop.
            while (indices_[row + x1] == previous_[row + x1]) {
                --x1;
            }
            left = std::min(left, x0);
            right = std::max(right, x1);
            top = std::min(top, y);
            bottom = y;
        }
        if (right < 0) {
            // The pixel at the origin is rewritten with its unchanged index, which alters nothing
            // on screen.
            left = top = right = bottom = 0;
        }
    }

    int width_, height_;
    AnimationTiming timing_;
    std::vector<std::uint32_t> palette_;
    std::uint16_t* nearest_; // palette index + 1 per 24-bit colour, 0 while not yet known
    std::vector<GifByteType> indices_, previous_;
    std::string bytes_;
    GifFileType* gif_ = nullptr;
    int frames_ = 0;
};

} // namespace

std::unique_ptr<AnimationEncoder> MakeGifEncoder(int width, int height, AnimationTiming timing,
                                                 std::vector<std::uint32_t> palette) {
    return std::make_unique<GifEncoder>(width, height, timing, std::move(palette));
}

} // namespace kelvoran
