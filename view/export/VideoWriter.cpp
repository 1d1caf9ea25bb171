/*
 * Encodes a series of same-sized frames into a WebM or MP4 video held entirely in memory. The
 * constructor builds the whole FFmpeg chain and writes the header: muxer, encoder, custom I/O into
 * a MemoryFile, a BGRA-to-YUV converter and one reusable frame. If any step fails, setup stops
 * there and started_ stays false. Each add pads the image to even dimensions, converts it and
 * passes it to send, which moves every packet the encoder has ready into the muxer. finish drains
 * the encoder, writes the trailer and hands over the bytes.
 */
#include "AnimationEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace kelvoran {

namespace {

// The muxer writes here instead of to a file; an MP4 goes back to its start to write its
// index, so the buffer can be sought.
struct MemoryFile {
    std::string bytes;
    // Where the next write lands. A seek may move it anywhere, including past the end.
    std::int64_t position = 0;

    static int Write(void* opaque, std::uint8_t* data, int size) {
        auto* f = static_cast<MemoryFile*>(opaque);
        // A write past the current end grows the string. A gap left by a seek beyond the end is
        // zero-filled by the resize.
        const auto end = static_cast<std::size_t>(f->position) + static_cast<std::size_t>(size);
        if (end > f->bytes.size()) {
            f->bytes.resize(end);
        }
        std::memcpy(f->bytes.data() + f->position, data, static_cast<std::size_t>(size));
        f->position = static_cast<std::int64_t>(end);
        return size;
    }

    // Takes fseek's whence values plus FFmpeg's AVSEEK_SIZE query. The force flag is masked off
    // because seeking in memory costs nothing.
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* f = static_cast<MemoryFile*>(opaque);
        const auto size = static_cast<std::int64_t>(f->bytes.size());
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            f->position = offset;
            break;
        case SEEK_CUR:
            f->position += offset;
            break;
        case SEEK_END:
            f->position = size + offset;
            break;
        default:
            return -1;
        }
        // A negative position is refused and reset to the start.
        if (f->position < 0) {
            f->position = 0;
            return -1;
        }
        return f->position;
    }
};

constexpr int IoBufferSize = 1 << 16;

class VideoEncoder final : public AnimationEncoder {
public:
    // Width and height are rounded up to even because 4:2:0 chroma covers 2x2 blocks, so 801x600
    // becomes 802x600. The pad colour arrives as 0x00BBGGRR and is stored with red and blue
    // swapped and alpha set, as QImage fills: 0x000000FF (red) becomes 0xFFFF0000.
    VideoEncoder(int width, int height, AnimationTiming timing, bool webm, std::uint32_t pad)
        : width_(width), height_(height), videoWidth_(width + width % 2),
          videoHeight_(height + height % 2),
          padColour_(0xFF000000u | ((pad & 0xFF) << 16) | (pad & 0xFF00) | ((pad >> 16) & 0xFF)) {
        av_log_set_level(AV_LOG_ERROR);
        if (avformat_alloc_output_context2(&format_, nullptr, webm ? "webm" : "mp4", nullptr) < 0 ||
            format_ == nullptr) {
            fail("FFmpeg has no muxer for this file");
            return;
        }
        // The first encoder this FFmpeg has, best first.
        static constexpr const char* WebmEncoders[] = {"libvpx-vp9", "libvpx"};
        static constexpr const char* Mp4Encoders[] = {"libx264", "mpeg4"};
        const AVCodec* codec = nullptr;
        // Keeps the first encoder found. codec stays null when none of the names exists.
        for (const char* name : webm ? WebmEncoders : Mp4Encoders) {
            if ((codec = avcodec_find_encoder_by_name(name)) != nullptr) {
                break;
            }
        }
        if (codec == nullptr) {
            fail("FFmpeg has no encoder for this file");
            return;
        }
        codec_ = avcodec_alloc_context3(codec);
        stream_ = avformat_new_stream(format_, nullptr);
        if (codec_ == nullptr || stream_ == nullptr) {
            fail("FFmpeg could not set up the video");
            return;
        }
        // The frame rate becomes a rational with numerator and denominator of at most 100000.
        // Using its inverse as the time base makes one tick one frame, so 30 fps gives 1/30 and
        // pts can simply count frames.
        const AVRational rate = av_d2q(timing.fps, 100000);
        codec_->width = videoWidth_;
        codec_->height = videoHeight_;
        codec_->pix_fmt = AV_PIX_FMT_YUV420P;
        codec_->time_base = av_inv_q(rate);
        codec_->framerate = rate;
        // A keyframe at least every 48 frames.
        codec_->gop_size = 48;
        if (std::strcmp(codec->name, "libx264") == 0) {
            // libx264 at constant quality 18 with a fast preset.
            av_opt_set(codec_->priv_data, "preset", "veryfast", 0);
            av_opt_set(codec_->priv_data, "crf", "18", 0);
        } else if (std::strncmp(codec->name, "libvpx", 6) == 0) {
            // libvpx in constant-quality mode (crf with bit_rate 0), at its fastest realtime
            // setting.
            av_opt_set(codec_->priv_data, "deadline", "realtime", 0);
            av_opt_set(codec_->priv_data, "cpu-used", "8", 0);
            av_opt_set(codec_->priv_data, "crf", "24", 0);
            codec_->bit_rate = 0;
        } else {
            // The mpeg4 fallback gets no quality mode here, so it encodes at a fixed 4 Mbit/s.
            codec_->bit_rate = 4'000'000;
        }
        // A muxer with this flag wants the codec headers in the stream parameters, not repeated in
        // the packets.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) {
            codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        if (avcodec_open2(codec_, codec, nullptr) < 0 ||
            avcodec_parameters_from_context(stream_->codecpar, codec_) < 0) {
            fail("FFmpeg could not open its encoder");
            return;
        }
        // Set before the header is written. The muxer may replace it then, which is why send
        // rescales every packet.
        stream_->time_base = codec_->time_base;
        auto* buffer = static_cast<unsigned char*>(av_malloc(IoBufferSize));
        // Write-only custom I/O: there is no read callback, and opaque is file_. Seek lets the MP4
        // muxer go back and fill in its index.
        io_ = avio_alloc_context(buffer, IoBufferSize, 1, &file_, nullptr, &MemoryFile::Write,
                                 &MemoryFile::Seek);
        if (io_ == nullptr) {
            // No I/O context owns the buffer yet, so it is freed here.
            av_free(buffer);
            fail("FFmpeg could not set up its output");
            return;
        }
        format_->pb = io_;
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        // Input and output sizes match, so only the pixel format changes: from QImage's RGB32
        // bytes (B, G, R, 0xFF on little-endian) to YUV 4:2:0.
        scaler_ =
            sws_getContext(videoWidth_, videoHeight_, AV_PIX_FMT_BGRA, videoWidth_, videoHeight_,
                           AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (frame_ == nullptr || packet_ == nullptr || scaler_ == nullptr) {
            fail("FFmpeg could not set up the frames");
            return;
        }
        frame_->format = AV_PIX_FMT_YUV420P;
        frame_->width = videoWidth_;
        frame_->height = videoHeight_;
        if (av_frame_get_buffer(frame_, 0) < 0 || avformat_write_header(format_, nullptr) < 0) {
            fail("FFmpeg could not start the file");
            return;
        }
        // Filled once only. add overwrites just the width_ x height_ corner, so the extra column
        // or row of an odd size keeps the pad colour.
        padded_ = QImage(videoWidth_, videoHeight_, QImage::Format_RGB32);
        padded_.fill(padColour_);
        started_ = true;
    }

    // pb is detached before the format context is freed. The I/O buffer is freed through
    // io_->buffer because FFmpeg may replace the one allocated in the constructor.
    ~VideoEncoder() override {
        sws_freeContext(scaler_);
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&codec_);
        if (format_ != nullptr) {
            format_->pb = nullptr;
            avformat_free_context(format_);
        }
        if (io_ != nullptr) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
    }

    bool add(const QImage& image) override {
        if (!accepts(image, width_, height_)) {
            return false;
        }
        // Copied row by row because the two images can differ in bytes per line. Each pixel is 4
        // bytes.
        for (int y = 0; y < height_; ++y) {
            std::memcpy(padded_.scanLine(y), image.constScanLine(y),
                        static_cast<std::size_t>(width_) * 4);
        }
        // The encoder may still hold a reference to the previous frame's buffer. In that case this
        // gives the frame a fresh buffer.
        if (av_frame_make_writable(frame_) < 0) {
            return fail("FFmpeg could not reuse its frame");
        }
        const std::uint8_t* source[1] = {padded_.constBits()};
        const int stride[1] = {static_cast<int>(padded_.bytesPerLine())};
        sws_scale(scaler_, source, stride, 0, videoHeight_, frame_->data, frame_->linesize);
        // pts counts frames, one tick each in the 1/fps time base.
        frame_->pts = frames_++;
        return send(frame_);
    }

    std::optional<std::string> finish() override {
        // Nothing is written after an error, after a failed setup, or when no frame was added.
        if (!error().empty() || !started_ || frames_ == 0) {
            return std::nullopt;
        }
        // Sending nullptr drains the frames the encoder still holds. The trailer then writes the
        // MP4 index by seeking back.
        if (!send(nullptr) || av_write_trailer(format_) < 0) {
            fail("FFmpeg could not finish the file");
            return std::nullopt;
        }
        // Pushes the last bytes in the I/O buffer into file_ before they are moved out.
        avio_flush(io_);
        return std::move(file_.bytes);
    }

private:
    // Hands a frame (or the end, nullptr) to the encoder and writes what comes out.
    bool send(AVFrame* frame) {
        if (avcodec_send_frame(codec_, frame) < 0) {
            return fail("FFmpeg refused a frame");
        }
        for (;;) {
            const int got = avcodec_receive_packet(codec_, packet_);
            // EAGAIN means the encoder wants more input. EOF means it is fully drained after the
            // end was sent.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
                return true;
            }
            if (got < 0) {
                return fail("FFmpeg could not encode a frame");
            }
            // Every frame lasts one frame's time, the last one too: without a duration the
            // muxer's edit list would end where the last frame begins and cut it off.
            packet_->duration = 1;
            // Converts from frame ticks to the stream's time base, which the muxer may have chosen
            // when writing the header.
            av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            if (av_interleaved_write_frame(format_, packet_) < 0) {
                return fail("FFmpeg could not write a frame");
            }
        }
    }

    int width_, height_, videoWidth_, videoHeight_;
    std::uint32_t padColour_; // 0xFFRRGGBB, as QImage fills
    MemoryFile file_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    AVIOContext* io_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    QImage padded_;
    bool started_ = false;
    std::int64_t frames_ = 0;
};

} // namespace

// Always returns an encoder. If setup fails, started_ stays false and finish returns nothing.
std::unique_ptr<AnimationEncoder> MakeVideoEncoder(int width, int height, AnimationTiming timing,
                                                   bool webm, std::uint32_t padColour) {
    return std::make_unique<VideoEncoder>(width, height, timing, webm, padColour);
}

} // namespace kelvoran
