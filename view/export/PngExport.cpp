#include "PngExport.h"

#include <QBuffer>
#include <QImage>

#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace kelvoran {

namespace {

// Above this many bytes of PNG rows, the whole-buffer compressor would need two more copies of
// the image at once: Qt's writer streams them instead.
constexpr std::size_t MaxWholeBufferRows = std::size_t{256} << 20;

// Row buffers up to this size are kept for the next image.
constexpr std::size_t MaxKeptRows = std::size_t{16} << 20;

// libdeflate's fastest level: what the curve pictures need.
constexpr int CompressionLevel = 1;

constexpr unsigned char ColourTypeRgb = 2;
constexpr unsigned char ColourTypeRgba = 6;
constexpr unsigned char FilterNone = 0;

void PutBigEndian(unsigned char* out, std::uint32_t v) {
    out[0] = static_cast<unsigned char>(v >> 24);
    out[1] = static_cast<unsigned char>(v >> 16);
    out[2] = static_cast<unsigned char>(v >> 8);
    out[3] = static_cast<unsigned char>(v);
}

// A chunk of type type whose data was written at bytes[at + 8 ..]: its length before it and its
// CRC (over type and data) after it.
void CloseChunk(QByteArray& bytes, qsizetype at, const char type[4], std::size_t length) {
    auto* start = reinterpret_cast<unsigned char*>(bytes.data()) + at;
    PutBigEndian(start, static_cast<std::uint32_t>(length));
    std::memcpy(start + 4, type, 4);
    PutBigEndian(start + 8 + length,
                 static_cast<std::uint32_t>(libdeflate_crc32(0, start + 4, 4 + length)));
}

struct CompressorDelete {
    void operator()(libdeflate_compressor* c) const noexcept { libdeflate_free_compressor(c); }
};

// Every PNG row: the filter byte, then R, G, B (and A) of each pixel, from 0xAARRGGBB words.
void WriteRows(const QImage& image, bool alpha, unsigned char* out) {
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        *out++ = FilterNone;
        if (alpha) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = in[x];
                out[0] = static_cast<unsigned char>(p >> 16);
                out[1] = static_cast<unsigned char>(p >> 8);
                out[2] = static_cast<unsigned char>(p);
                out[3] = static_cast<unsigned char>(p >> 24);
                out += 4;
            }
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = in[x];
            out[0] = static_cast<unsigned char>(p >> 16);
            out[1] = static_cast<unsigned char>(p >> 8);
            out[2] = static_cast<unsigned char>(p);
            out += 3;
        }
    }
}

QByteArray QtPngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

} // namespace

QByteArray PngBytes(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    const bool alpha = image.hasAlphaChannel();
    const std::size_t channels = alpha ? 4 : 3;
    const std::size_t rowBytes = 1 + channels * static_cast<std::size_t>(image.width());
    const std::size_t rawSize = rowBytes * static_cast<std::size_t>(image.height());
    if (rawSize > MaxWholeBufferRows) {
        return QtPngBytes(image);
    }
    // Pixels as 0xAARRGGBB words: the window's and the renderer's images are so already.
    const QImage::Format words = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage converted = image.format() == words ? QImage() : image.convertToFormat(words);
    const QImage& pixels = converted.isNull() ? image : converted;

    thread_local std::unique_ptr<libdeflate_compressor, CompressorDelete> compressor;
    if (!compressor) {
        compressor.reset(libdeflate_alloc_compressor(CompressionLevel));
        if (!compressor) {
            return QtPngBytes(image);
        }
    }
    // The rows of window-sized images are kept from one image to the next: fresh pages cost
    // more than reuse. Larger ones are let go with the image.
    thread_local std::vector<unsigned char> keptRaw;
    std::vector<unsigned char> ownRaw;
    std::vector<unsigned char>& raw = rawSize <= MaxKeptRows ? keptRaw : ownRaw;
    raw.resize(rawSize);
    WriteRows(pixels, alpha, raw.data());

    static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr std::size_t ChunkFrame = 12; // length, type, CRC
    constexpr std::size_t HeaderData = 13;
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rawSize);
    QByteArray bytes(static_cast<qsizetype>(sizeof Signature + 3 * ChunkFrame + HeaderData + bound),
                     Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    std::memcpy(out, Signature, sizeof Signature);

    const qsizetype header = sizeof Signature;
    unsigned char* h = out + header + 8;
    PutBigEndian(h, static_cast<std::uint32_t>(image.width()));
    PutBigEndian(h + 4, static_cast<std::uint32_t>(image.height()));
    h[8] = 8; // bits per channel
    h[9] = alpha ? ColourTypeRgba : ColourTypeRgb;
    h[10] = 0; // deflate
    h[11] = 0; // adaptive filtering, each row saying its filter
    h[12] = 0; // not interlaced
    CloseChunk(bytes, header, "IHDR", HeaderData);

    const qsizetype data = header + ChunkFrame + HeaderData;
    const std::size_t packed =
        libdeflate_zlib_compress(compressor.get(), raw.data(), rawSize, out + data + 8, bound);
    if (packed == 0) {
        return QtPngBytes(image);
    }
    CloseChunk(bytes, data, "IDAT", packed);

    const qsizetype end = data + static_cast<qsizetype>(ChunkFrame + packed);
    CloseChunk(bytes, end, "IEND", 0);
    bytes.truncate(end + static_cast<qsizetype>(ChunkFrame));
    return bytes;
}

} // namespace kelvoran
